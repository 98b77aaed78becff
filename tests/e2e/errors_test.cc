// End-to-end: every error the dialogue can reach ends the run with the
// two-line report right after the output that preceded it, exit code 1, and
// nothing on standard error (standard output is a working pipe here). Only
// the eight address digits of the report are masked; the rows that run their
// input twice check that those digits are the same in both runs, although the
// program is loaded at a different address each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/code_location.h"
#include "support/dialogue_text.h"
#include "support/process_runner.h"
#include "support/wine.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

struct ErrorCase {
  std::string name;
  std::string input;
  std::string expected;  // UTF-8: the output before the failure, then the report
  InputKind input_kind = InputKind::kPipe;
  std::string argv0 = "";  // empty: the binary's path
  bool run_twice = false;  // run again and compare the reported addresses
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) { return os << c.name; }

const std::string kCubic(kCubicInput);

std::string InOut(std::string_view message) { return Report("EInOutError", message); }
std::string Range() { return Report("ERangeError", kRangeCheck); }
std::string Overflow() { return Report("EOverflow", kFloatOverflow); }
std::string Invalid() { return Report("EInvalidOp", kInvalidOp); }

// The cubic's output up to the interval prompt.
std::string AtCubicInterval() { return CubicSetup() + IntervalPrompt(); }

std::vector<ErrorCase> Cases() {
  return {
      // EInOutError 106: a malformed or out-of-range number, after the rest
      // of its line is read (so the report follows the prompt directly).
      {"degree_abc", "abc\r\n3\r\n", Start() + InOut(kNotANumber)},
      {"degree_beyond_32_bits", "2147483648\r\n", Start() + InOut(kNotANumber)},
      {"coefficient_abc", "3\r\n1\r\nabc\r\n-6\r\n",
       Start() + CoefficientsUpTo(3, 2) + InOut(kNotANumber)},
      {"interval_first_end_abc", kCubic + "abc 1\r\n", AtCubicInterval() + InOut(kNotANumber)},
      {"interval_second_end_abc", kCubic + "0 1.5abc\r\nn\r\n",
       AtCubicInterval() + InOut(kNotANumber)},
      {"interval_fullwidth_space_is_no_separator",
       kCubic + "1\x81\x40"
                "2\r\nn\r\n",
       AtCubicInterval() + InOut(kNotANumber)},

      // EInOutError from the stream itself: no standard input (104), a read
      // that fails (a directory: EISDIR, 21).
      {"stdin_closed", "", Start() + InOut(IoError(104)), InputKind::kClosed},
      {"stdin_is_a_directory", "", Start() + InOut(IoError(21)), InputKind::kDirectory},

      // ERangeError: the prompt for index 10 or 12, a value read, then the
      // index check; an input error of that read is never reported.
      {"degree_10", "10\r\n5\r\n", Start() + CoefficientsUpTo(10, 10) + Range()},
      {"degree_12_value_malformed", "12\r\nabc\r\n", Start() + CoefficientsUpTo(12, 12) + Range()},
      {"degree_12_then_ctrl_z",
       "12\x1a"
       "34\r\n5\r\n",
       Start() + CoefficientsUpTo(12, 12) + Range()},

      // EOverflow: a value beyond the double range stored, a value beyond the
      // extended range inside the read, Width, a Horner step.
      {"coefficient_1e400", "1\r\n1e400\r\n0\r\n", Start() + CoefficientsUpTo(1, 1) + Overflow()},
      {"coefficient_just_above_largest_double", "1\r\n-1.7976931348623159e308\r\n0\r\n",
       Start() + CoefficientsUpTo(1, 1) + Overflow()},
      {"coefficient_1e4933_beyond_extended", "1\r\n1e4933\r\n0\r\n",
       Start() + CoefficientsUpTo(1, 1) + Overflow()},
      {"interval_end_1e400", kCubic + "0 1e400\r\nn\r\n", AtCubicInterval() + Overflow()},
      {"interval_abc_1e400_reports_overflow", kCubic + "abc 1e400\r\nn\r\n",
       AtCubicInterval() + Overflow()},
      {"width_overflow", "0\r\n1\r\n-1e308 1e308\r\nn\r\n",
       Start() + Coefficients(0) + Echo("0.00ｘ ＋ 1.00") + IntervalPrompt() + Overflow()},
      {"horner_step_overflow", "1\r\n2\r\n0\r\n1e308 1\r\nn\r\n",
       Start() + Coefficients(1) + Echo("2.00ｘ ＋ 0.00") + IntervalPrompt() + Overflow()},

      // EInvalidOp: only from an infinity that was read.
      {"horner_zero_times_infinity", "1\r\n1e5120\r\n0\r\n0 1\r\nn\r\n",
       Start() + Coefficients(1) + Echo("+Infｘ ＋ 0.00") + IntervalPrompt() + Invalid()},
      {"horner_infinity_minus_infinity", "1\r\n1e5120\r\n-1e5120\r\n1 2\r\nn\r\n",
       Start() + Coefficients(1) + Echo("+Infｘ ＋ -Inf") + IntervalPrompt() + Invalid()},
      {"width_of_equal_infinities", "-1\r\n1e5120 1e5120\r\nn\r\n",
       Start() + Coefficients(-1) + Echo("0.00ｘ ＋ 0.00") + IntervalPrompt() + Invalid()},

      // The file name in the report is the base name of argv[0] (10 bytes
      // here, so the report is 93 bytes).
      {"file_name_from_argv0", "abc\r\n",
       Start() + Report("EInOutError", kNotANumber, "solver.exe"), InputKind::kPipe,
       "/nowhere/solver.exe"},
      // A name in UTF-8, as Linux names files, is written in the report's
      // code page 932 (the expectation is converted whole); a character code
      // page 932 has not becomes '?'.
      {"file_name_from_argv0_in_code_page_932", "abc\r\n",
       Start() + Report("EInOutError", kNotANumber, "ポリ"), InputKind::kPipe, "/nowhere/ポリ"},
      {"file_name_from_argv0_without_a_code_page_932_form", "abc\r\n",
       Start() + Report("EInOutError", kNotANumber, "ポリ?.x"), InputKind::kPipe,
       "/nowhere/ポリé.x"},

      // The address is relative to the program's image, so address
      // randomisation does not move it: one error raised by a check of the
      // input, one by a check of a floating-point result.
      {"same_address_in_two_runs_input_check", "abc\r\n", Start() + InOut(kNotANumber),
       InputKind::kPipe, "", true},
      {"same_address_in_two_runs_overflow", "1\r\n1e400\r\n0\r\n",
       Start() + CoefficientsUpTo(1, 1) + Overflow(), InputKind::kPipe, "", true},
  };
}

// The eight address digits of the report in `out`, empty when there is none.
std::string ReportedAddress(const std::string& out) {
  const std::string before = ToCp932(" の ");
  const std::size_t at = out.rfind(before);
  return at == std::string::npos ? "" : out.substr(at + before.size(), 8);
}

class ErrorReportTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorReportTest, ReportFollowsOutputAndExitCodeIsOne) {
  const ErrorCase& c = GetParam();
  ProcessOptions options;
  options.input = c.input;
  options.input_kind = c.input_kind;
  options.argv0 = c.argv0;
  ProcessResult result = RunProcess(options);
  ASSERT_FALSE(result.timed_out) << "the run did not end; output so far: " << Readable(result.out);
  EXPECT_TRUE(SameBytes(ToCp932(c.expected), result.out));
  EXPECT_TRUE(result.exited) << result.Status();
  EXPECT_EQ(result.exit_code, 1) << result.Status();
  EXPECT_EQ(result.err, "") << "standard error: " << Readable(result.err);
  if (c.run_twice) {
    const ProcessResult again = RunProcess(options);
    ASSERT_EQ(ReportedAddress(result.out).size(), 8u) << Readable(result.out);
    EXPECT_EQ(ReportedAddress(again.out), ReportedAddress(result.out)) << Readable(again.out);
  }
}

INSTANTIATE_TEST_SUITE_P(e2e, ErrorReportTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ErrorCase>& case_info) {
                           return case_info.param.name;
                         });

// The report's address is the location just after the check that failed,
// in the dialogue's own code: addr2line maps it back to that check's line.
struct AddressCase {
  std::string name;
  std::string input;
  CodePlace place;
};

std::ostream& operator<<(std::ostream& os, const AddressCase& c) { return os << c.name; }

const AddressCase kAddressCases[] = {
    {"index_check",
     "10\r\n5\r\n",
     {"solver/dialogue.cc", "CheckIndex(i);  // after the read", 0,
      "ReadCoefficients|RunDialogue"}},
    {"check_io_after_the_degree",
     "abc\r\n",
     {"solver/dialogue.cc", "Solver.Degree = ReadInteger();", 2, "RunDialogue"}},
    {"store_of_a_coefficient",
     "1\r\n1e400\r\n0\r\n",
     {"solver/dialogue.cc", "Solver.Coefficients[i] = StoreDouble(value);", 0,
      "ReadCoefficients|RunDialogue"}},
};

class ErrorAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ErrorAddressTest, PointsJustAfterTheFailedCheck) {
  const AddressCase& c = GetParam();
  ProcessOptions options;
  options.input = c.input;
  const ProcessResult r = RunProcess(options);
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.exit_code, 1) << r.Status();
  const std::string program =
      WindowsBuild() != nullptr ? WindowsProgram("polyroot.exe") : std::string(POLYROOT_BINARY);
  EXPECT_TRUE(ReportPointsAt(program, r.out, false, c.place));
}

INSTANTIATE_TEST_SUITE_P(e2e, ErrorAddressTest, ::testing::ValuesIn(kAddressCases),
                         [](const ::testing::TestParamInfo<AddressCase>& case_info) {
                           return case_info.param.name;
                         });

// Where the report is UTF-8 (a forced choice on standard output, or quiet
// mode's standard error in a UTF-8 locale) the name stays as it is. Quiet
// mode's line about a missing interval names the program as usage errors
// do, and as GNU tools do: argv[0] as started, its bytes as they are.
TEST(e2eFileName, StaysUtf8InAUtf8Report) {
  const std::string name = "/nowhere/ポリé";
  ProcessOptions options;
  options.argv0 = name;
  options.input = "abc\r\n";
  options.arguments = {"--encoding=utf-8"};
  const ProcessResult forced = RunProcess(options);
  EXPECT_TRUE(SameBytes(Start() + Report("EInOutError", kNotANumber, "ポリé"), forced.out));
  options.arguments = {"-q"};
  options.environment = {"LC_ALL=C.UTF-8"};
  const ProcessResult quiet = RunProcess(options);
  EXPECT_TRUE(SameBytes(Report("EInOutError", kNotANumber, "ポリé"), quiet.err));
  options.input = "";
  const ProcessResult no_interval = RunProcess(options);
  EXPECT_EQ(no_interval.err, "/nowhere/ポリé: no interval in the input\n");
  EXPECT_EQ(no_interval.exit_code, 4);
  options.environment = {};  // the "C" locale
  const ProcessResult cp932 = RunProcess(options);
  EXPECT_EQ(cp932.err, "/nowhere/ポリé: no interval in the input\n");
}

TEST(e2eBytes, ReportForATenByteFileNameIs93Bytes) {
  EXPECT_EQ(ToCp932(Report("EInOutError", kNotANumber, "solver.exe")).size(), 93u);
}

}  // namespace
}  // namespace polyroot::e2e
