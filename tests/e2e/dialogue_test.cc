// End-to-end: the whole dialogue through the real binary, input bytes on a
// pipe, standard output compared byte for byte, and the exit code.
//
// Expected output is written in UTF-8 for reading and converted to code page
// 932. The roots, the random tries and the echoed numbers below were worked
// out by hand and with a separate x87 long double model of the root search
// (Horner with extended intermediates rounded to double at each store, the
// linear congruential draws, the bisection with the 80-bit tolerance, and the
// fixed-form digit rounding), not taken from the program.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/all_roots_lines.h"
#include "support/dialogue_text.h"
#include "support/plot_lines.h"
#include "support/process_runner.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

struct DialogueCase {
  std::string name;
  std::string input;     // bytes on standard input
  std::string expected;  // UTF-8; converted to code page 932
  int exit_code;
  // The last interval cycle's interval read meets the end of input (it runs
  // with its ends as zeros): no interval of the input, no line with --quiet.
  bool last_interval_past_the_input = false;
};

std::ostream& operator<<(std::ostream& os, const DialogueCase& c) { return os << c.name; }

const std::string kCubic(kCubicInput);

// The typical run: the cubic and the interval "0 1.5".
std::string Typical() { return CubicSetup() + Cycle(Root("1.00000000")); }

// The cubic, the interval "0 1.5", then a second cycle with "1 2".
std::string TypicalThenOneTwo() {
  return CubicSetup() + Cycle(Root("1.00000000")) + Cycle(Root("2.00000000"));
}

std::string QuadraticRoot2Setup() {
  return Start() + Coefficients(2) + Echo("1.00ｘ^2 ＋ 0.00ｘ ＋ -2.00");
}

std::vector<DialogueCase> Cases() {
  // A CR LF split across two reads of 128 bytes: the cubic (18 bytes), then
  // "0 1.5" padded with blanks so that its CR is byte 127 and its LF byte 128.
  std::string split_interval = "0 1.5" + std::string(127 - 18 - 5, ' ') + "\r\n";
  // A 33-byte degree token: only its first 32 bytes are read (degree 5).
  std::string long_degree = std::string(31, '0') + "56";
  // A 65-byte token: the first 64 bytes are the first end (0.5), the 65th the second (3).
  std::string long_end = "0.5" + std::string(61, '0') + "3";

  return {
      // The main run and the ends of an interval.
      {"typical_run", kCubic + "0 1.5\r\nn\r\n", Typical(), 0},
      {"reversed_ends", kCubic + "1.5 0\r\nn\r\n", CubicSetup() + Cycle(Root("1.00000000")), 0},
      {"left_end_is_root", kCubic + "1 5\r\nn\r\n", CubicSetup() + Cycle(Root("1.00000000")), 0},
      {"right_end_is_root", kCubic + "0 1\r\nn\r\n", CubicSetup() + Cycle(Root("1.00000000")), 0},
      {"both_ends_roots_writes_right", kCubic + "1 2\r\nn\r\n",
       CubicSetup() + Cycle(Root("2.00000000")), 0},
      {"equal_ends_at_root", kCubic + "1 1\r\nn\r\n", CubicSetup() + Cycle(Root("1.00000000")), 0},
      {"exact_root_at_second_midpoint", "1\r\n2\r\n-3\r\n0 2\r\nn\r\n",
       Start() + Coefficients(1) + Echo("2.00ｘ ＋ -3.00") + Cycle(Root("1.50000000")), 0},

      // Random tries: four for x^2 - 2 on "-2 2"; the sign change found by
      // the 100th try; none in 100 tries; the sequence going on across cycles
      // (the quartic finds 3 first, then 1 from the next draws).
      {"sqrt2_after_four_tries", "2\r\n1\r\n0\r\n-2\r\n-2 2\r\nn\r\n",
       QuadraticRoot2Setup() + Cycle(Root("-1.41421356")), 0},
      {"sign_change_at_100th_try", "2\r\n1\r\n-1.475\r\n0.54385\r\n0 1\r\nn\r\n",
       Start() + Coefficients(2) + Echo("1.00ｘ^2 ＋ -1.48ｘ ＋ 0.54") + Cycle(Root("0.73000000")),
       0},
      {"no_sign_change_then_equal_ends", kCubic + "4 5\r\ny\r\n2.5 2.5\r\nn\r\n",
       CubicSetup() + Cycle(NoSignChange()) + Cycle(NoSignChange()), 0},
      {"random_sequence_continues_across_cycles",
       "4\r\n1\r\n-10\r\n35\r\n-50\r\n24\r\n0.5 4.5\r\ny\r\n0.5 4.5\r\nn\r\n",
       Start() + Coefficients(4) +
           Echo("1.00ｘ^4 ＋ -10.00ｘ^3 ＋ 35.00ｘ^2 ＋ -50.00ｘ ＋ 24.00") +
           Cycle(Root("3.00000000")) + Cycle(Root("1.00000000")),
       0},
      {"large_root_bisection_ends", "2\r\n1\r\n0\r\n-2e14\r\n0 2e7\r\nn\r\n",
       Start() + Coefficients(2) + Echo("1.00ｘ^2 ＋ 0.00ｘ ＋ -200000000000000.00") +
           Cycle(Root("14142135.62373095")),
       0},

      // Degrees.
      {"degree_0_nonzero_constant", "0\r\n5\r\n3 7\r\nn\r\n",
       Start() + Coefficients(0) + Echo("0.00ｘ ＋ 5.00") + Cycle(NoSignChange()), 0},
      {"degree_0_zero_writes_right_end", "0\r\n0\r\n3 7\r\nn\r\n",
       Start() + Coefficients(0) + Echo("0.00ｘ ＋ 0.00") + Cycle(Root("7.00000000")), 0},
      {"all_coefficients_zero", "2\r\n0\r\n0\r\n0\r\n3 7\r\nn\r\n",
       Start() + Coefficients(2) + Echo("0.00ｘ^2 ＋ 0.00ｘ ＋ 0.00") + Cycle(Root("7.00000000")),
       0},
      {"negative_degree", "-1\r\n3 7\r\nn\r\n",
       Start() + Coefficients(-1) + Echo("0.00ｘ ＋ 0.00") + Cycle(Root("7.00000000")), 0},

      // Extra and missing tokens, empty lines and other separators.
      {"extra_tokens_discarded", "3 4\r\n1 2\r\n-6\r\n11\r\n-6\r\n0 1.5 7\r\nn\r\n", Typical(), 0},
      {"interval_on_two_lines", kCubic + "0\r\n1.5 junk\r\nn\r\n", Typical(), 0},
      {"empty_lines_and_tab_between_numbers",
       "\r\n3\r\n1\r\n\r\n-6\r\n11\r\n-6\r\n\r\n0\t1.5\r\nn\r\n", Typical(), 0},

      // The repeat question.
      {"answer_N", kCubic + "0 1.5\r\nN\r\n", Typical(), 0},
      {"answer_no", kCubic + "0 1.5\r\nno\r\n", Typical(), 0},
      {"answer_No", kCubic + "0 1.5\r\nNo\r\n", Typical(), 0},
      {"answer_y_repeats", kCubic + "0 1.5\r\ny\r\n1 2\r\nn\r\n", TypicalThenOneTwo(), 0},
      {"answer_Y_repeats", kCubic + "0 1.5\r\nY\r\n1 2\r\nn\r\n", TypicalThenOneTwo(), 0},
      {"answer_blank_then_n_repeats", kCubic + "0 1.5\r\n n\r\n1 2\r\nn\r\n", TypicalThenOneTwo(),
       0},
      {"answer_fullwidth_N_repeats", kCubic + "0 1.5\r\n\x82\x6D\r\n1 2\r\nn\r\n",
       TypicalThenOneTwo(), 0},
      {"answer_empty_line_discards_next_line", kCubic + "0 1.5\r\n\r\nignored\r\n1 2\r\nn\r\n",
       TypicalThenOneTwo(), 0},

      // Line ends: LF alone is taken as CR LF; a lone CR ends a line.
      {"lf_line_ends", "3\n1\n-6\n11\n-6\n0 1.5\nn\n", Typical(), 0},
      {"cr_line_ends", "3\r1\r-6\r11\r-6\r0 1.5\rn\r", Typical(), 0},
      {"mixed_line_ends", "3\n1\r\n-6\r11\n-6\r\n0 1.5\rn\n", Typical(), 0},
      {"lf_empty_answer_line_discards_next_line", "3\n1\n-6\n11\n-6\n0 1.5\n\nignored\n1 2\nn\n",
       TypicalThenOneTwo(), 0},
      {"cr_lf_split_across_reads", kCubic + split_interval + "n\r\n", Typical(), 0},

      // Ctrl-Z (byte 26): the end of input wherever it stands.
      {"ctrl_z_inside_degree_line",
       "3\x1a"
       "4\r\n1\r\n-6\r\n11\r\n-6\r\n0 1.5\r\nn\r\n",
       Start() + Coefficients(3) + Echo("0.00ｘ^3 ＋ 0.00ｘ^2 ＋ 0.00ｘ ＋ 0.00") +
           Cycle(Root("0.00000000")),
       0, true},
      {"ctrl_z_alone_on_interval_line", kCubic + "\x1a\r\n0 1.5\r\nn\r\n",
       CubicSetup() + Cycle(NoSignChange()), 0, true},
      {"ctrl_z_as_answer_ends", kCubic + "0 1.5\r\n\x1a\r\ny\r\n1 2\r\n", Typical(), 0},

      // Token cuts at 32 (integer) and 64 (real) bytes.
      {"degree_token_cut_at_32_bytes",
       long_degree + "\r\n0\r\n0\r\n0\r\n0\r\n1\r\n-3\r\n0 4\r\nn\r\n",
       Start() + Coefficients(5) +
           Echo("0.00ｘ^5 ＋ 0.00ｘ^4 ＋ 0.00ｘ^3 ＋ 0.00ｘ^2 ＋ 1.00ｘ ＋ -3.00") +
           Cycle(Root("3.00000000")),
       0},
      {"end_token_cut_at_64_bytes", kCubic + long_end + "\r\nn\r\n",
       CubicSetup() + Cycle(Root("3.00000000")), 0},

      // End of input at each read: numbers read as 0, the repeat question ends the run.
      {"eof_at_degree", "",
       Start() + Coefficients(0) + Echo("0.00ｘ ＋ 0.00") + Cycle(Root("0.00000000")), 0, true},
      {"eof_at_first_coefficient", "3\r\n",
       Start() + Coefficients(3) + Echo("0.00ｘ^3 ＋ 0.00ｘ^2 ＋ 0.00ｘ ＋ 0.00") +
           Cycle(Root("0.00000000")),
       0, true},
      {"eof_at_third_coefficient", "3\r\n1\r\n-6\r\n",
       Start() + Coefficients(3) + Echo("1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 0.00ｘ ＋ 0.00") +
           Cycle(Root("0.00000000")),
       0, true},
      {"eof_at_last_coefficient", "3\r\n1\r\n-6\r\n11\r\n",
       Start() + Coefficients(3) + Echo("1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ 0.00") +
           Cycle(Root("0.00000000")),
       0, true},
      {"eof_at_first_end", kCubic, CubicSetup() + Cycle(NoSignChange()), 0, true},
      {"eof_at_second_end", kCubic + "1.5", CubicSetup() + Cycle(Root("1.00000000")), 0},
      {"eof_at_repeat_question", kCubic + "0 1.5\r\n", Typical(), 0},
  };
}

class DialogueTest : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueTest, WritesExactBytesAndExitCode) {
  const DialogueCase& c = GetParam();
  ProcessOptions options;
  options.input = c.input;
  ProcessResult result = RunProcess(options);
  ASSERT_FALSE(result.timed_out) << "the run did not end; output so far: " << Readable(result.out);
  EXPECT_TRUE(SameBytes(ToCp932(c.expected), result.out));
  EXPECT_TRUE(result.exited) << result.Status();
  EXPECT_EQ(result.exit_code, c.exit_code) << result.Status();
  EXPECT_EQ(result.err, "") << Readable(result.err);
}

// The options that only add to the dialogue, over the whole table.

constexpr std::string_view kRootMark = "ｘ＝";
const std::string kNoSignChangeLine = NoSignChange();

// --plot in both encodings, its plots removed, and --decimals=8 leave every
// byte of the dialogue and its exit code.
TEST_P(DialogueTest, WithPlotOrDecimals8TheDialogueKeepsEveryByte) {
  const DialogueCase& c = GetParam();
  struct Run {
    std::vector<std::string> arguments;
    std::string expected;  // bytes
    std::vector<std::string> answer_marks;
  };
  const std::string cp932 = ToCp932(c.expected);
  const Run runs[] = {
      {{"--decimals=8"}, cp932, {}},
      {{"--plot"}, cp932, {ToCp932(kRootMark), ToCp932(kNoSignChangeLine)}},
      {{"--plot", "--encoding=utf-8"}, c.expected, {std::string(kRootMark), kNoSignChangeLine}},
  };
  for (const Run& run : runs) {
    ProcessOptions options;
    options.input = c.input;
    options.arguments = run.arguments;
    const ProcessResult result = RunProcess(options);
    ASSERT_FALSE(result.timed_out) << Readable(result.out);
    const std::string dialogue =
        run.answer_marks.empty() ? result.out : WithoutPlots(result.out, run.answer_marks);
    EXPECT_TRUE(SameBytes(run.expected, dialogue)) << run.arguments.back();
    if (!run.answer_marks.empty()) {
      EXPECT_GT(result.out.size(), dialogue.size()) << "no plot with " << run.arguments.back();
    }
    EXPECT_EQ(result.exit_code, c.exit_code) << result.Status();
    EXPECT_EQ(result.err, "") << Readable(result.err);
  }
}

// --all-roots only adds lines after each answer, in both encodings, and
// with --plot its lines come first: removing them (and the plots) leaves
// every byte of the dialogue and its exit code.
TEST_P(DialogueTest, WithAllRootsTheDialogueKeepsEveryByte) {
  const DialogueCase& c = GetParam();
  struct Run {
    std::vector<std::string> arguments;
    bool utf8;
  };
  for (const Run& run :
       {Run{{"--all-roots"}, false}, Run{{"--all-roots", "--encoding=utf-8"}, true},
        Run{{"--plot", "--all-roots"}, false}}) {
    ProcessOptions options;
    options.input = c.input;
    options.arguments = run.arguments;
    const ProcessResult result = RunProcess(options);
    ASSERT_FALSE(result.timed_out) << Readable(result.out);
    std::vector<std::string> added;
    std::string dialogue = WithoutAllRootsLines(result.out, run.utf8, &added);
    if (run.arguments.front() == "--plot") {
      dialogue = WithoutPlots(dialogue, {ToCp932(kRootMark), ToCp932(kNoSignChangeLine)});
    }
    const std::string expected = run.utf8 ? c.expected : ToCp932(c.expected);
    EXPECT_TRUE(SameBytes(expected, dialogue)) << run.arguments.back();
    for (const std::string& lines : added) {
      EXPECT_FALSE(lines.empty()) << "an answer without lines of its roots";
    }
    EXPECT_EQ(result.exit_code, c.exit_code) << result.Status();
    EXPECT_EQ(result.err, "") << Readable(result.err);
  }
}

// --quiet writes the dialogue's answers, one ASCII line each, and no line for
// a cycle that the input has no interval for; exit 3 when a line says that
// there is no sign change, and exit 4 with a line on standard error when the
// input held no interval at all.
TEST_P(DialogueTest, QuietLinesAreTheDialoguesAnswers) {
  const DialogueCase& c = GetParam();
  std::vector<std::string> answers;
  for (size_t pos = 0;;) {
    const size_t root = c.expected.find(kRootMark, pos);
    const size_t none = c.expected.find(kNoSignChangeLine, pos);
    if (root == std::string::npos && none == std::string::npos) break;
    if (root < none) {
      const size_t digits = root + kRootMark.size();
      const size_t end = c.expected.find("\r\n", digits);
      answers.push_back(c.expected.substr(digits, end - digits));
      pos = end;
    } else {
      answers.push_back("no sign change");
      pos = none + kNoSignChangeLine.size();
    }
  }
  if (c.last_interval_past_the_input) answers.pop_back();
  std::string expected;
  int exit_code = 0;
  for (const std::string& a : answers) {
    expected += a + "\n";
    if (a == "no sign change") exit_code = 3;
  }
  std::string err;
  if (answers.empty()) {
    exit_code = 4;
    err = "polyroot: no interval in the input\n";
  }
  ProcessOptions options;
  options.argv0 = "polyroot";
  options.input = c.input;
  options.arguments = {"--quiet"};
  const ProcessResult result = RunProcess(options);
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.exit_code, exit_code) << result.Status();
  EXPECT_EQ(result.err, err) << Readable(result.err);
}

INSTANTIATE_TEST_SUITE_P(e2e, DialogueTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DialogueCase>& case_info) {
                           return case_info.param.name;
                         });

// The typical run against the code page 932 bytes of the dialogue's texts,
// written out in hexadecimal: it checks the conversion of the expectations
// above as much as the program.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  int high = -1;
  for (char ch : hex) {
    int v = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      bytes += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  return bytes;
}

TEST(e2eBytes, TypicalRunIsThe239BytesOfTheTexts) {
  const std::string crlf = "0D 0A";
  const std::string title =
      "8D 82 8E 9F 95 FB 92 F6 8E AE 82 CC 8E C0 90 94 89 F0 81 69 93 F1 95 AA 96 40 81 6A";
  const std::string degree_prompt =
      "89 BD 8E 9F 95 FB 92 F6 8E AE 82 C5 82 B7 82 A9 20 5B 31 2D 39 5D 20 3F 20";
  const std::string heading = "8C 57 90 94 82 F0 93 FC 82 EA 82 C4 82 AD 82 BE 82 B3 82 A2";
  const std::string prompt_a = "20 20 82 81", prompt_q = "20 3F 20";
  const std::string echo =
      "31 2E 30 30 82 98 5E 33 20 81 7B 20 2D 36 2E 30 30 82 98 5E 32 20 81 7B 20 31 31 2E 30 30 "
      "82 98 20 81 7B "
      "20 2D 36 2E 30 30 20 81 81 20 30 0D 0A";
  const std::string interval_prompt =
      "89 F0 82 F0 92 54 82 B7 8B E6 8A D4 20 5B 82 81 20 82 82 5D 20 3F 20";
  const std::string x_equals = "82 98 81 81";
  const std::string repeat =
      "8B E6 8A D4 82 F0 95 CF 8D 58 82 B5 82 C4 92 B2 82 D7 82 DC 82 B7 82 A9 20 5B 79 2F 6E 5D "
      "20 3F 20";
  std::string hex = title + crlf + crlf + degree_prompt + crlf + heading + crlf;
  for (const char* digit : {"33", "32", "31", "30"}) hex += prompt_a + digit + prompt_q;
  hex += crlf + echo + crlf + interval_prompt + x_equals + "31 2E 30 30 30 30 30 30 30 30" + crlf +
         crlf + repeat;
  const std::string expected = FromHex(hex);
  ASSERT_EQ(expected.size(), 239u);
  EXPECT_TRUE(SameBytes(expected, ToCp932(Typical())));

  ProcessOptions options;
  options.input = "3\r\n1\r\n-6\r\n11\r\n-6\r\n0 1.5\r\nn\r\n";
  ProcessResult result = RunProcess(options);
  EXPECT_TRUE(SameBytes(expected, result.out));
  EXPECT_EQ(result.exit_code, 0) << result.Status();
}

}  // namespace
}  // namespace polyroot::e2e
