// End-to-end: --forgiving, for a person typing. Each row is what was typed
// and the exact bytes that come back: a number that cannot be read gets a
// note quoting it and the same prompt again, full-width forms read as ASCII
// in code page 932 and in UTF-8, the degree must be 1 to 9, an interval
// whose computation overflows gets a note and the run goes on, the echo
// shows the fewest digits that read back, and the end of input before the
// polynomial and an interval are complete ends the run with a note and no
// answer (exit 4 when no interval was answered). A fault that is not the
// person's (a failed read) is reported as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogue_text.h"
#include "support/process_runner.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

const std::string kCubic(kCubicInput);
const std::string kCubicEcho = Echo("1ｘ^3 ＋ -6ｘ^2 ＋ 11ｘ ＋ -6");
const std::string kDegreePrompt = "何次方程式ですか [1-9] ? ";

// The notes, as the person reads them.
const std::string kForDegree = "次数は 1 から 9 までの整数で入れてください\r\n";
const std::string kForCoefficient = "係数は 2、-1.5、1e-10 のような数で入れてください\r\n";
const std::string kForInterval = "区間は 0 1.5 のように 2 つの数で入れてください\r\n";
std::string NoNumber(const std::string& typed, const std::string& expected) {
  return "「" + typed + "」は数として読めません。" + expected;
}
std::string OutOfRange(const std::string& typed) {
  return "「" + typed + "」は範囲の外です。" + kForDegree;
}
std::string TooLarge(const std::string& typed, const std::string& expected) {
  return "「" + typed + "」は大きすぎて扱えません。" + expected;
}
std::string TooLong(const std::string& typed, const std::string& expected) {
  return "「" + typed + "」は長すぎて読めません。" + expected;
}
const std::string kInputEnded =
    "入力が終わりました。方程式と区間がそろわないので、解を求めずに終わります\r\n";
const std::string kOverflowed = "この区間では計算の値が大きくなりすぎ、解を求められません\r\n";

std::string CubicThroughEcho() { return Start() + Coefficients(3) + kCubicEcho; }
std::string CubicRoot() { return CubicThroughEcho() + Cycle(Root("1.00000000")); }
std::string CoefficientPrompt(int i) { return "  ａ" + std::to_string(i) + " ? "; }

struct ForgivingCase {
  std::string name;
  std::string input;
  std::string out;  // UTF-8, compared as code page 932 unless `utf8`
  int exit_code;
  std::vector<std::string> arguments = {};  // besides --forgiving
  bool utf8 = false;                        // --encoding=utf-8: the output is compared as is
  std::string err = "";                     // UTF-8, compared as code page 932
  InputKind input_kind = InputKind::kPipe;
};

std::ostream& operator<<(std::ostream& os, const ForgivingCase& c) { return os << c.name; }

std::vector<ForgivingCase> Cases() {
  const std::string kCubicCp932 =
      "\x82\x52\r\n\x82\x50\r\n\x81\x7C\x82\x55\r\n\x82\x50\x82\x50\r\n"
      "\x81\x7C\x82\x55\r\n";  // ３ １ －６ １１ －６
  const std::string kCubicUtf8 = "３\r\n１\r\n－６\r\n１１\r\n−６\r\n";  // U+2212 in the last
  return {
      // Typed right, the dialogue is the program's own but for the echo.
      {"typical_run", kCubic + "0 1.5\r\nn\r\n", CubicRoot(), 0},
      {"abbreviated_option", kCubic + "0 1.5\r\nn\r\n", CubicRoot(), 0, {"--forg"}},

      // Each bad token at the degree: the note, the prompt again.
      {"degree_bad_tokens",
       "1l\r\n1,5\r\n3.5\r\nabc\r\n$\r\n３x\r\n3\r\n1\r\n-6\r\n11\r\n-6\r\n0 1.5\r\nn\r\n",
       Start() + NoNumber("1l", kForDegree) + kDegreePrompt + NoNumber("1,5", kForDegree) +
           kDegreePrompt + NoNumber("3.5", kForDegree) + kDegreePrompt +
           NoNumber("abc", kForDegree) + kDegreePrompt + NoNumber("$", kForDegree) + kDegreePrompt +
           NoNumber("３x", kForDegree) + kDegreePrompt + Coefficients(3) + kCubicEcho +
           Cycle(Root("1.00000000")),
       0},
      // The degree's range, asked again at once (degree 12 never asks for ａ12).
      {"degree_outside_1_to_9",
       "0\r\n-1\r\n10\r\n12\r\n2147483648\r\n" + std::string(33, '9') +
           "\r\n$1\r\n2\r\n-3\r\n0 2\r\nn\r\n",
       Start() + OutOfRange("0") + kDegreePrompt + OutOfRange("-1") + kDegreePrompt +
           OutOfRange("10") + kDegreePrompt + OutOfRange("12") + kDegreePrompt +
           OutOfRange("2147483648") + kDegreePrompt +
           TooLong(std::string(24, '9') + "…", kForDegree) + kDegreePrompt + Coefficients(1) +
           Echo("2ｘ ＋ -3") + Cycle(Root("1.50000000")),
       0},
      // Each bad token at a coefficient; the rest of its line goes with it.
      {"coefficient_bad_tokens",
       "3\r\n1l\r\n1,5 2\r\n1e\r\n--1\r\n1.2.3\r\nＥ５ｘ\r\n1\r\n-6\r\n11\r\n-6\r\n0 1.5\r\nn\r\n",
       Start() + "\r\n係数を入れてください\r\n" + CoefficientPrompt(3) +
           NoNumber("1l", kForCoefficient) + CoefficientPrompt(3) +
           NoNumber("1,5", kForCoefficient) + CoefficientPrompt(3) +
           NoNumber("1e", kForCoefficient) + CoefficientPrompt(3) +
           NoNumber("--1", kForCoefficient) + CoefficientPrompt(3) +
           NoNumber("1.2.3", kForCoefficient) + CoefficientPrompt(3) +
           NoNumber("Ｅ５ｘ", kForCoefficient) + CoefficientPrompt(3) + CoefficientPrompt(2) +
           CoefficientPrompt(1) + CoefficientPrompt(0) + "\r\n" + kCubicEcho +
           Cycle(Root("1.00000000")),
       0},
      // Numbers past the double range, and one too long to be one number.
      {"coefficient_too_large_or_too_long",
       "1\r\n1e400\r\n-1e4933\r\n1e5120\r\n" + std::string(70, '1') + "\r\n1\r\n-1\r\n0 2\r\nn\r\n",
       Start() + "\r\n係数を入れてください\r\n" + CoefficientPrompt(1) +
           TooLarge("1e400", kForCoefficient) + CoefficientPrompt(1) +
           TooLarge("-1e4933", kForCoefficient) + CoefficientPrompt(1) +
           TooLarge("1e5120", kForCoefficient) + CoefficientPrompt(1) +
           TooLong(std::string(24, '1') + "…", kForCoefficient) + CoefficientPrompt(1) +
           CoefficientPrompt(0) + "\r\n" + Echo("1ｘ ＋ -1") + Cycle(Root("1.00000000")),
       0},
      // An interval: the first bad end asks again for both; the second end
      // may come on the next line, as ever.
      {"interval_bad_ends", kCubic + "1,5 2\r\n0 1l\r\n0\r\n1..5\r\n0\r\n1.5 7\r\nn\r\n",
       CubicThroughEcho() + IntervalPrompt() + NoNumber("1,5", kForInterval) +
           "解を探す区間 [ａ ｂ] ? " + NoNumber("1l", kForInterval) + "解を探す区間 [ａ ｂ] ? " +
           NoNumber("1..5", kForInterval) + "解を探す区間 [ａ ｂ] ? " + Root("1.00000000") +
           RepeatQuestion(),
       0},

      // Full-width digits, signs and point, and the ideographic space, in
      // code page 932 and in UTF-8: the run of the typical input.
      {"full_width_cp932", kCubicCp932 + "\x82\x4F\x81\x40\x82\x50\x81\x44\x82\x54\r\nn\r\n",
       CubicRoot(), 0},
      {"full_width_utf8", kCubicUtf8 + "０　１．５\r\nn\r\n", CubicRoot(), 0},
      {"full_width_utf8_shown_in_utf8",
       kCubicUtf8 + "０　１．５\r\nn\r\n",
       CubicRoot(),
       0,
       {"--encoding=utf-8"},
       true},
      // The echo shows what was read, where two decimals showed "0.00".
      {"echo_fewest_digits", "1\r\n１ｅ－１０\r\n-1e-10\r\n0 2\r\nn\r\n",
       Start() + Coefficients(1) + Echo("1e-10ｘ ＋ -1e-10") + Cycle(Root("1.00000000")), 0},
      {"echo_fewest_digits_decimals", "2\r\n1\r\n-1.475\r\n0.54385\r\n0 1\r\nn\r\n",
       Start() + Coefficients(2) + Echo("1ｘ^2 ＋ -1.475ｘ ＋ 0.54385") + Cycle(Root("0.73000000")),
       0},
      // The typed text is quoted in the dialogue's encoding, whatever the
      // encoding it was typed in.
      {"quote_utf8_typed_cp932_shown", "１l\r\n1\r\n1\r\n-1\r\n0 2\r\nn\r\n",
       Start() + NoNumber("１l", kForDegree) + kDegreePrompt + Coefficients(1) + Echo("1ｘ ＋ -1") +
           Cycle(Root("1.00000000")),
       0},
      {"quote_cp932_typed_utf8_shown",
       "\x82\x50l\r\n1\r\n1\r\n-1\r\n0 2\r\nn\r\n",
       Start() + NoNumber("１l", kForDegree) + kDegreePrompt + Coefficients(1) + Echo("1ｘ ＋ -1") +
           Cycle(Root("1.00000000")),
       0,
       {"--encoding=utf-8"},
       true},

      // An interval whose computation overflows (x^3 - 1 at -1e308): the
      // note, and on to the repeat question; the next interval is answered.
      {"interval_overflow_goes_on", "3\r\n1\r\n0\r\n0\r\n-1\r\n-1e308 1e308\r\ny\r\n0 2\r\nn\r\n",
       Start() + Coefficients(3) + Echo("1ｘ^3 ＋ 0ｘ^2 ＋ 0ｘ ＋ -1") + Cycle(kOverflowed) +
           Cycle(Root("1.00000000")),
       0},
      // The width alone overflows.
      {"interval_width_overflow", "1\r\n0\r\n1\r\n-1e308 1e308\r\nn\r\n",
       Start() + Coefficients(1) + Echo("0ｘ ＋ 1") + Cycle(kOverflowed), 0},
      {"interval_end_too_large", kCubic + "0 1e400\r\n0 1.5\r\nn\r\n",
       CubicThroughEcho() + IntervalPrompt() + TooLarge("1e400", kForInterval) +
           "解を探す区間 [ａ ｂ] ? " + Root("1.00000000") + RepeatQuestion(),
       0},

      // The end of input at each prompt: a note and no answer.
      {"end_of_input_at_the_degree", "", Start() + kInputEnded, 4},
      {"end_of_input_after_a_bad_degree", "abc\r\n",
       Start() + NoNumber("abc", kForDegree) + kDegreePrompt + kInputEnded, 4},
      {"end_of_input_at_a_coefficient", "3\r\n1\r\n",
       Start() + "\r\n係数を入れてください\r\n" + CoefficientPrompt(3) + CoefficientPrompt(2) +
           kInputEnded,
       4},
      {"end_of_input_at_the_interval", kCubic, CubicThroughEcho() + IntervalPrompt() + kInputEnded,
       4},
      {"end_of_input_at_the_second_end", kCubic + "0\r\n",
       CubicThroughEcho() + IntervalPrompt() + kInputEnded, 4},
      {"ctrl_z_at_the_interval",
       kCubic + "\x1a"
                "0 1.5\r\n",
       CubicThroughEcho() + IntervalPrompt() + kInputEnded, 4},
      // After an answer: the next interval is not answered either, but the
      // run has answered one.
      {"end_of_input_at_the_next_interval", kCubic + "0 1.5\r\ny\r\n",
       CubicRoot() + IntervalPrompt() + kInputEnded, 0},
      // At the repeat question it ends as ever.
      {"end_of_input_at_the_repeat_question", kCubic + "0 1.5\r\n", CubicRoot(), 0},

      // Quiet: the notes on standard error after the program's name, the
      // prompts nowhere, an overflow a line of its own.
      {"quiet_notes_on_standard_error",
       "1l\r\n1\r\n1\r\n-1\r\n1,5 2\r\n0 2\r\ny\r\n-1e308 1e308\r\n",
       "1.00000000\noverflow\n",
       3,
       {"-q"},
       false,
       "polyroot: 「1l」は数として読めません。次数は 1 から 9 までの整数で入れてください\n"
       "polyroot: 「1,5」は数として読めません。区間は 0 1.5 のように 2 つの数で入れてください\n"
       "polyroot: この区間では計算の値が大きくなりすぎ、解を求められません\n"},
      {"quiet_end_of_input_before_an_interval",
       "3\r\n1\r\n",
       "",
       4,
       {"-q"},
       false,
       "polyroot: 入力が終わりました。方程式と区間がそろわないので、解を求めずに終わります\n"
       "polyroot: no interval in the input\n"},

      // A fault that is not the person's is reported as ever.
      {"forgiving_stdin_is_a_directory",
       "",
       Start() + Report("EInOutError", IoError(21)),
       1,
       {},
       false,
       "",
       InputKind::kDirectory},
  };
}

class ForgivingTest : public ::testing::TestWithParam<ForgivingCase> {};

TEST_P(ForgivingTest, ExactBytesAndExitCode) {
  const ForgivingCase& c = GetParam();
  ProcessOptions options;
  options.argv0 = "polyroot";
  options.arguments = c.arguments;
  if (options.arguments.empty() || options.arguments[0] != "--forg") {
    options.arguments.insert(options.arguments.begin(), "--forgiving");
  }
  options.input = c.input;
  options.input_kind = c.input_kind;
  const ProcessResult r = RunProcess(options);
  ASSERT_TRUE(r.exited) << r.Status();
  EXPECT_TRUE(SameBytes(c.utf8 ? c.out : ToCp932(c.out), r.out));
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_TRUE(SameBytes(ToCp932(c.err), r.err));
}

INSTANTIATE_TEST_SUITE_P(e2e, ForgivingTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ForgivingCase>& case_info) {
                           return case_info.param.name;
                         });

}  // namespace
}  // namespace polyroot::e2e
