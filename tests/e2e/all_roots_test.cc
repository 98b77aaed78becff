// End-to-end: --all-roots through the real binary. The lines it adds after
// each answer, byte for byte in both encodings, and that removing them gives
// the run without the option; the quiet line and the exit status; the
// plot's marks. The roots of the examples are known exactly (1, 2, 3, -2,
// ...); where a root is no double its digits come from its exact value
// (sqrt(2e20) = 14142135623.7309504880...), never from the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/plot.h"
#include "support/all_roots_lines.h"
#include "support/dialogue_text.h"
#include "support/plot_lines.h"
#include "support/process_runner.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

using namespace all_roots_text;  // NOLINT: the texts read best unqualified here.

// The polynomials of the examples, typed with CR LF.
const std::string kSquareMinusOne = "2\r\n1\r\n0\r\n-1\r\n";      // x^2 - 1
const std::string kCubic(kCubicInput);                            // (x-1)(x-2)(x-3)
const std::string kQuartic = "4\r\n1\r\n0\r\n-5\r\n0\r\n4\r\n";   // x^4 - 5x^2 + 4
const std::string kDoubleOne = "2\r\n1\r\n-2\r\n1\r\n";           // (x - 1)^2
const std::string kCloseRoots = "2\r\n1\r\n-2.001\r\n1.001\r\n";  // near 1 and 1.001
const std::string kTripleOne = "3\r\n1\r\n-3\r\n3\r\n-1\r\n";     // (x - 1)^3
const std::string kBigRoot = "2\r\n1\r\n0\r\n-2e20\r\n";          // +-sqrt(2e20)
const std::string kNoRoot = "2\r\n1\r\n0\r\n1\r\n";               // x^2 + 1
const std::string kZero = "1\r\n0\r\n0\r\n";                      // 0x + 0

// --- The whole dialogue of the examples, byte for byte ---

struct DialogueCase {
  std::string name;
  std::string input;
  std::string expected;  // UTF-8
};

std::ostream& operator<<(std::ostream& os, const DialogueCase& c) { return os << c.name; }

std::vector<DialogueCase> DialogueCases() {
  const std::string quadratic = Start() + Coefficients(2);
  return {
      // Both ends positive: the fifth random try, -0.908, finds the change
      // of sign towards -2, and the halving the root -1.
      {"square_minus_one", kSquareMinusOne + "-2 2\r\nn\r\n",
       quadratic + Echo("1.00ｘ^2 ＋ 0.00ｘ ＋ -1.00") +
           Cycle(Root("-1.00000000") + kHeading + Listed("-1.00000000") + Listed("1.00000000"))},
      // The first midpoint, 2, is a root.
      {"cubic", kCubic + "0 4\r\nn\r\n",
       CubicSetup() + Cycle(Root("2.00000000") + kHeading + Listed("1.00000000") +
                            Listed("2.00000000") + Listed("3.00000000"))},
      {"quartic", kQuartic + "-3 3\r\nn\r\n",
       Start() + Coefficients(4) + Echo("1.00ｘ^4 ＋ 0.00ｘ^3 ＋ -5.00ｘ^2 ＋ 0.00ｘ ＋ 4.00") +
           Cycle(Root("-2.00000000") + kHeading + Listed("-2.00000000") + Listed("-1.00000000") +
                 Listed("1.00000000") + Listed("2.00000000"))},
      // A double root: no change of sign anywhere, but a root.
      {"double_root", kDoubleOne + "0 2\r\nn\r\n",
       quadratic + Echo("1.00ｘ^2 ＋ -2.00ｘ ＋ 1.00") +
           Cycle(NoSignChange() + kHeadingDespite + Listed("1.00000000（2重解）"))},
      // The polynomial is negative only between its roots, 0.001 wide: no
      // random try lands there.
      {"close_roots", kCloseRoots + "0 2\r\nn\r\n",
       quadratic + Echo("1.00ｘ^2 ＋ -2.00ｘ ＋ 1.00") +
           Cycle(NoSignChange() + kHeadingDespite + Listed("1.00000000") + Listed("1.00100000"))},
      // Rounding makes the polynomial's value change sign short of 1.
      {"triple_root", kTripleOne + "0 3\r\nn\r\n",
       Start() + Coefficients(3) + Echo("1.00ｘ^3 ＋ -3.00ｘ^2 ＋ 3.00ｘ ＋ -1.00") +
           Cycle(Root("0.99999976") + kHeading + Listed("1.00000000（3重解）"))},
      // Several intervals: the ends in either order, an end that is a root,
      // an interval without a root.
      {"intervals_of_one_run", kCubic + "4 0\r\ny\r\n3 5\r\ny\r\n4 5\r\nn\r\n",
       CubicSetup() +
           Cycle(Root("2.00000000") + kHeading + Listed("1.00000000") + Listed("2.00000000") +
                 Listed("3.00000000")) +
           Cycle(Root("3.00000000") + kHeading + Listed("3.00000000")) +
           Cycle(NoSignChange() + kNoRealRoot)},
      {"zero_polynomial", kZero + "3 7\r\nn\r\n",
       Start() + Coefficients(1) + Echo("0.00ｘ ＋ 0.00") +
           Cycle(Root("7.00000000") + kEveryNumber)},
  };
}

class AllRootsDialogueTest : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(AllRootsDialogueTest, ExactBytesInBothEncodings) {
  const DialogueCase& c = GetParam();
  for (const bool utf8 : {false, true}) {
    ProcessOptions options;
    options.input = c.input;
    options.arguments = {"--all-roots"};
    if (utf8) options.arguments.push_back("--encoding=utf-8");
    const ProcessResult r = RunProcess(options);
    ASSERT_TRUE(r.exited) << r.Status();
    EXPECT_TRUE(SameBytes(utf8 ? c.expected : ToCp932(c.expected), r.out)) << utf8;
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Options, AllRootsDialogueTest, ::testing::ValuesIn(DialogueCases()),
                         [](const ::testing::TestParamInfo<DialogueCase>& case_info) {
                           return case_info.param.name;
                         });

// --- Added lines only: removed, they leave the run without the option ---

constexpr std::string_view kRootMark = "ｘ＝";

struct AddedCase {
  std::string name;
  std::string input;
  std::vector<std::string> arguments;  // besides --all-roots
  std::vector<std::string> added;      // UTF-8, after each answer in turn
};

std::ostream& operator<<(std::ostream& os, const AddedCase& c) { return os << c.name; }

std::vector<AddedCase> AddedCases() {
  const std::string cubic_roots =
      kHeading + Listed("1.00000000") + Listed("2.00000000") + Listed("3.00000000");
  return {
      {"cubic_three_intervals",
       kCubic + "0 1.5\r\ny\r\n0 4\r\ny\r\n2.5 2.7\r\nn\r\n",
       {},
       {kHeading + Listed("1.00000000"), cubic_roots, kNoRealRoot}},
      // The end 1 is the root; between 0 and 2 no change of sign.
      {"decimals_3",
       kDoubleOne + "-1 1\r\ny\r\n0 2\r\nn\r\n",
       {"--decimals=3"},
       {kHeading + Listed("1.000（2重解）"), kHeadingDespite + Listed("1.000（2重解）")}},
      {"decimals_0",
       kSquareMinusOne + "-2 2\r\nn\r\n",
       {"--decimals=0"},
       {kHeading + Listed("-1") + Listed("1")}},
      // Roots that are exact doubles have every decimal exact.
      {"exact_roots_18_decimals",
       kCubic + "0 4\r\nn\r\n",
       {"--decimals=18"},
       {kHeading + Listed("1.000000000000000000") + Listed("2.000000000000000000") +
        Listed("3.000000000000000000")}},
      // Near 1e10 a double holds about 5 decimals: sqrt(2e20) =
      // 14142135623.73095048801..., the doubles around it
      // 14142135623.73094940... and 14142135623.73095131...
      {"root_near_1e10_18_decimals",
       kBigRoot + "0 2e10\r\nn\r\n",
       {"--decimals=18"},
       {kHeading + Listed("14142135623.730950360000000000") +
        "    （確かなのは小数第5位まで：14142135623.73095）\r\n"}},
      {"root_near_1e10_5_decimals",
       kBigRoot + "-2e10 0\r\nn\r\n",
       {"--decimals=5"},
       {kHeading + Listed("-14142135623.73095")}},
      // Input that ends at the interval: the cycle runs with the ends 0 0.
      {"end_of_input_at_the_interval", kCubic, {}, {kNoRealRoot}},
      {"no_root_at_all", kNoRoot + "-5 5\r\nn\r\n", {}, {kNoRealRoot}},
      // A degree-8 polynomial with roots at 1.66116108907... and
      // 1.66116111702... (SymPy, exact rationals); between them its exact
      // value is 5.2e-13 at both ends of the third interval, but the
      // dialogue's rounded values change sign there, and it writes a root.
      // No interval holds a root.
      {"answer_from_rounding",
       "8\r\n-2.5\r\n-24.610382701084994\r\n-58.928254704527973\r\n109.73325781495325\r\n"
       "512.29576231830777\r\n-28.815765600114496\r\n-1303.666065488851\r\n"
       "-211.14174495915731\r\n1033.4671857493397\r\n"
       "-3.3073135846873289 -3.3296192822294706\r\ny\r\n"
       "1.0318854965583957 0.99975546570818985\r\ny\r\n"
       "1.6611611025457442 1.6611611025475916\r\nn\r\n",
       {},
       {kNoRealRoot, kNoRealRoot, kNoRealRootDespiteAnswer}},
  };
}

class AllRootsAddedTest : public ::testing::TestWithParam<AddedCase> {};

TEST_P(AllRootsAddedTest, RemovedTheyLeaveTheRunWithoutTheOption) {
  const AddedCase& c = GetParam();
  for (const bool utf8 : {false, true}) {
    ProcessOptions options;
    options.input = c.input;
    options.arguments = c.arguments;
    if (utf8) options.arguments.push_back("--encoding=utf-8");
    const ProcessResult without = RunProcess(options);
    options.arguments.push_back("--all-roots");
    const ProcessResult with = RunProcess(options);
    ASSERT_TRUE(with.exited) << with.Status();
    std::vector<std::string> added;
    EXPECT_TRUE(SameBytes(without.out, WithoutAllRootsLines(with.out, utf8, &added))) << utf8;
    ASSERT_EQ(added.size(), c.added.size()) << utf8;
    for (size_t i = 0; i < added.size(); ++i) {
      EXPECT_TRUE(SameBytes(utf8 ? c.added[i] : ToCp932(c.added[i]), added[i])) << i;
    }
    EXPECT_EQ(with.exit_code, without.exit_code);
    EXPECT_EQ(with.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Options, AllRootsAddedTest, ::testing::ValuesIn(AddedCases()),
                         [](const ::testing::TestParamInfo<AddedCase>& case_info) {
                           return case_info.param.name;
                         });

// --- Quiet lines ---

struct QuietCase {
  std::string name;
  std::vector<std::string> arguments;  // besides -q --all-roots
  std::string input;
  std::string out;
  int exit_code;
};

std::ostream& operator<<(std::ostream& os, const QuietCase& c) { return os << c.name; }

std::vector<QuietCase> QuietCases() {
  return {
      {"square_minus_one", {}, kSquareMinusOne + "-2 2\r\n", "-1.00000000 1.00000000\n", 0},
      {"cubic", {}, kCubic + "0 4\r\n", "1.00000000 2.00000000 3.00000000\n", 0},
      {"quartic", {}, kQuartic + "-3 3\r\n", "-2.00000000 -1.00000000 1.00000000 2.00000000\n", 0},
      {"double_root_without_sign_change", {}, kDoubleOne + "0 2\r\n", "1.00000000*2\n", 0},
      {"close_roots", {}, kCloseRoots + "0 2\r\n", "1.00000000 1.00100000\n", 0},
      {"triple_root", {}, kTripleOne + "0 3\r\n", "1.00000000*3\n", 0},
      // Exit 3 when an interval holds no root, whatever the others hold.
      {"an_interval_without_a_root",
       {},
       kCubic + "0 4\r\ny\r\n4 5\r\ny\r\n2.9 3.1\r\n",
       "1.00000000 2.00000000 3.00000000\nno real root\n3.00000000\n",
       3},
      // The tries find no change of sign, but the root is there: exit 0.
      {"double_root_exit_0",
       {},
       kDoubleOne + "0 2\r\ny\r\n0.5 3\r\n",
       "1.00000000*2\n1.00000000*2\n",
       0},
      {"zero_polynomial", {}, kZero + "3 7\r\n", "every number\n", 0},
      {"decimals_3", {"--decimals=3"}, kTripleOne + "0 3\r\n", "1.000*3\n", 0},
      {"decimals_18_near_1e10",
       {"--decimals=18"},
       kBigRoot + "-2e10 2e10\r\n",
       "-14142135623.730950360000000000 14142135623.730950360000000000\n",
       0},
      // As without --all-roots: no line for a cycle past the input, exit 4
      // without any interval, 1 after an error report.
      {"answer_y_then_end_of_input",
       {},
       kCubic + "0 4\r\ny\r\n",
       "1.00000000 2.00000000 3.00000000\n",
       0},
      {"no_interval", {}, kCubic, "", 4},
      {"bad_end", {}, kCubic + "0 4\r\ny\r\n0 abc\r\n", "1.00000000 2.00000000 3.00000000\n", 1},
  };
}

class AllRootsQuietTest : public ::testing::TestWithParam<QuietCase> {};

TEST_P(AllRootsQuietTest, LinesAndExitStatus) {
  const QuietCase& c = GetParam();
  ProcessOptions options;
  options.argv0 = "polyroot";
  options.arguments = {"-q", "--all-roots"};
  options.arguments.insert(options.arguments.end(), c.arguments.begin(), c.arguments.end());
  options.input = c.input;
  const ProcessResult r = RunProcess(options);
  ASSERT_TRUE(r.exited) << r.Status();
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.exit_code, c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(Options, AllRootsQuietTest, ::testing::ValuesIn(QuietCases()),
                         [](const ::testing::TestParamInfo<QuietCase>& case_info) {
                           return case_info.param.name;
                         });

// --- The plot's marks ---

// The 'o' on the axis row of an ASCII plot, the row labelled 0.
int MarksOnTheAxis(const std::string& plot) {
  for (size_t start = 0; start < plot.size();) {
    const size_t end = plot.find("\r\n", start);
    const std::string line = plot.substr(start, end - start);
    const size_t label = line.find_first_not_of(' ');
    if (label != std::string::npos && line.compare(label, 3, "0 +") == 0) {
      return static_cast<int>(std::count(line.begin(), line.end(), 'o'));
    }
    start = end + 2;
  }
  return -1;
}

// With --all-roots every root is marked, after the lines of the roots; the
// plot is the same as without, but for the marks, and removing both leaves
// the dialogue.
TEST(AllRootsOption, PlotMarksEveryRoot) {
  struct Case {
    std::string input;
    int marks_without;
    int marks_with;
  };
  for (const Case& c :
       {Case{kSquareMinusOne + "-2 2\r\nn\r\n", 1, 2}, Case{kCubic + "0 4\r\nn\r\n", 1, 3},
        Case{kQuartic + "-3 3\r\nn\r\n", 1, 4}, Case{kDoubleOne + "0 2\r\nn\r\n", 0, 1}}) {
    ProcessOptions options;
    options.input = c.input;
    options.arguments = {"--plot"};
    const ProcessResult plain = RunProcess(options);
    options.arguments = {"--plot", "--all-roots"};
    const ProcessResult marked = RunProcess(options);
    options.arguments = {};
    const ProcessResult dialogue = RunProcess(options);
    std::vector<std::string> added;
    const std::string without_roots = WithoutAllRootsLines(marked.out, false, &added);
    ASSERT_EQ(added.size(), 1u);
    const std::string plot_plain = PlotAfterFirstAnswer(plain.out, ToCp932("区間 [ａ ｂ] ? "));
    const std::string plot_marked = PlotAfterFirstAnswer(without_roots, ToCp932("区間 [ａ ｂ] ? "));
    ASSERT_EQ(plot_marked.size(), plot_plain.size()) << Readable(plot_marked);
    EXPECT_EQ(MarksOnTheAxis(plot_plain), c.marks_without) << Readable(plot_plain);
    EXPECT_EQ(MarksOnTheAxis(plot_marked), c.marks_with) << Readable(plot_marked);
    std::string unmarked = plot_marked;
    for (size_t i = 0; i < unmarked.size(); ++i) {
      if (unmarked[i] == 'o' && plot_plain[i] != 'o') unmarked[i] = plot_plain[i];
    }
    EXPECT_EQ(unmarked, plot_plain);
    EXPECT_TRUE(SameBytes(
        dialogue.out,
        WithoutPlots(without_roots, {ToCp932(std::string(kRootMark)), ToCp932(NoSignChange())})));
  }
}

// The option as every long option: shortened, and refused with a value.
TEST(AllRootsOption, AbbreviatedAndWithAValue) {
  ProcessOptions options;
  options.argv0 = "polyroot";
  options.input = kCubic + "0 4\r\n";
  options.arguments = {"-q", "--all"};
  const ProcessResult r = RunProcess(options);
  EXPECT_EQ(r.out, "1.00000000 2.00000000 3.00000000\n");
  EXPECT_EQ(r.exit_code, 0);
  options.arguments = {"--all-roots=yes"};
  const ProcessResult refused = RunProcess(options);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "polyroot: option '--all-roots' doesn't allow an argument\n"
            "Try 'polyroot --help' for more information.\n");
}

}  // namespace
}  // namespace polyroot::e2e
