// End-to-end: the options that add to the dialogue, through the real binary.
// --quiet: one ASCII line per interval, exit 0 or 3, the report on standard
// error in the locale's encoding, each line as soon as it is found.
// --decimals=N: the root's decimals, in the dialogue and in quiet lines
// (its usage errors are rows of command_line_test.cc).
// --plot: the plot after each answer, in the output's encoding and width.
// (That the dialogue's own bytes stay as they are with --plot, and that
// quiet lines are the dialogue's answers, is checked over the whole dialogue
// table in dialogue_test.cc.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "runtime/plot.h"
#include "support/dialogue_text.h"
#include "support/plot_lines.h"
#include "support/process_runner.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

const std::string kCubic(kCubicInput);
const std::string kSqrt2 = "2\r\n1\r\n0\r\n-2\r\n";  // x^2 - 2

const std::vector<std::string> kUtf8Locale = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

// --- Quiet lines ---

struct QuietCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;  // ASCII lines
  int exit_code;
  std::string err = "";  // UTF-8 report, converted to code page 932 (the "C" locale)
};

std::ostream& operator<<(std::ostream& os, const QuietCase& c) { return os << c.name; }

const std::string kNoInterval = "polyroot: no interval in the input\n";

std::vector<QuietCase> QuietCases() {
  const std::vector<std::string> q = {"-q"};
  const std::vector<std::string> quiet = {"--quiet"};
  return {
      // Roots and no sign change, and how input ends.
      {"roots_then_input_ends_at_the_question", q, kCubic + "0 1.5\r\ny\r\n1 2\r\n",
       "1.00000000\n2.00000000\n", 0},
      {"answer_n_ends", quiet, kCubic + "0 1.5\r\nn\r\n4 5\r\n", "1.00000000\n", 0},
      {"root_after_random_tries", q, kSqrt2 + "-2 2\r\n", "-1.41421356\n", 0},
      {"large_root", q, "2\r\n1\r\n0\r\n-2e14\r\n0 2e7\r\n", "14142135.62373095\n", 0},
      {"no_sign_change_is_exit_3", q, kCubic + "4 5\r\ny\r\n0 1.5\r\n",
       "no sign change\n1.00000000\n", 3},
      {"sign_change_at_the_100th_try_is_a_root", q, "2\r\n1\r\n-1.475\r\n0.54385\r\n0 1\r\n",
       "0.73000000\n", 0},
      // An interval cycle whose interval read met the end of input runs as in
      // the dialogue, with its ends read as zeros (here: no sign change), but
      // is no interval of the input: no line, no exit 3.
      {"answer_y_then_end_of_input", q, kCubic + "0 1.5\r\ny\r\n", "1.00000000\n", 0},
      // A run that ends before its first interval is no success: exit 4 and
      // a line on standard error, so that a script can tell.
      {"ctrl_z_on_the_interval_line", q, kCubic + "\x1a\r\n0 1.5\r\n", "", 4, kNoInterval},
      {"no_input_at_all", q, "", "", 4, kNoInterval},
      {"input_ends_among_the_coefficients", q, "3\r\n1\r\n", "", 4, kNoInterval},
      // Everything on one line: the degree's line holds the rest, which is
      // skipped with it.
      {"everything_on_one_line", q, "1 1 -1 0 2 n\n", "", 4, kNoInterval},
      {"input_ends_after_the_coefficients", q, kCubic, "", 4, kNoInterval},
      // One number is an interval; the missing end reads as 0, as ever.
      {"input_ends_at_the_second_end", q, kCubic + "1.5", "1.00000000\n", 0},
      // Error reports go to standard error; the lines before them stay.
      {"bad_degree", q, "abc\r\n", "", 1, Report("EInOutError", kNotANumber)},
      {"bad_end_after_a_root", q, kCubic + "0 1.5\r\ny\r\n0 abc\r\n", "1.00000000\n", 1,
       Report("EInOutError", kNotANumber)},
      {"width_overflow", q, "0\r\n1\r\n-1e308 1e308\r\n", "", 1,
       Report("EOverflow", kFloatOverflow)},
      {"degree_10", q, "10\r\n1\r\n", "", 1, Report("ERangeError", kRangeCheck)},
      // The same faults where no line is written: 0 x Inf in the cycle that
      // input has ended before.
      {"fault_in_the_cycle_after_the_input", q, "1\r\n1e5120\r\n0\r\n", "", 1,
       Report("EInvalidOp", kInvalidOp)},
      // The root's decimals.
      {"decimals_0", {"-q", "--decimals=0"}, kSqrt2 + "-2 2\r\n", "-1\n", 0},
      {"decimals_18", {"--decimals=18", "-q"}, kSqrt2 + "-2 2\r\n", "-1.414213562625667110\n", 0},
      {"decimals_3_no_sign_change",
       {"-q", "--decimals", "3"},
       kCubic + "0 1.5\r\ny\r\n4 5\r\n",
       "1.000\nno sign change\n",
       3},
  };
}

class QuietTest : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietTest, LinesExitCodeAndReport) {
  const QuietCase& c = GetParam();
  ProcessOptions options;
  options.argv0 = "polyroot";
  options.arguments = c.arguments;
  options.input = c.input;
  const ProcessResult r = RunProcess(options);
  ASSERT_TRUE(r.exited) << r.Status();
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_TRUE(SameBytes(ToCp932(c.err), r.err));
}

INSTANTIATE_TEST_SUITE_P(Options, QuietTest, ::testing::ValuesIn(QuietCases()),
                         [](const ::testing::TestParamInfo<QuietCase>& case_info) {
                           return case_info.param.name;
                         });

// The report in the locale's encoding, whatever standard error is (here a pipe).
TEST(QuietOutput, ReportInTheLocalesEncoding) {
  ProcessOptions options;
  options.arguments = {"-q"};
  options.input = "abc\r\n";
  options.environment = kUtf8Locale;
  const ProcessResult utf8 = RunProcess(options);
  EXPECT_TRUE(SameBytes(Report("EInOutError", kNotANumber), utf8.err));
  options.arguments = {"-q", "--encoding=cp932"};  // a forced choice holds
  const ProcessResult cp932 = RunProcess(options);
  EXPECT_TRUE(SameBytes(ToCp932(Report("EInOutError", kNotANumber)), cp932.err));
  EXPECT_EQ(utf8.exit_code, 1);
  EXPECT_EQ(cp932.exit_code, 1);
}

// A quiet line that cannot be written is the run's error: the report on
// standard error with the system's number, or 103 without a standard output.
// The number is worded as the system means it, as the dialogue words it: 5
// is EIO on Linux ("I/O エラー (5)"), never the access denied that the I/O
// map says of Windows' 5.
TEST(QuietOutput, WriteFailuresAreReported) {
  struct Case {
    const char* name;
    OutputKind output;
    std::size_t close_output_after;
    std::string message;
  };
  for (const Case& c :
       {Case{"dev_full", OutputKind::kDevFull, std::string::npos, IoError(DiskFullCode())},
        Case{"closed", OutputKind::kClosed, std::string::npos, IoError(ClosedOutputCode())},
        Case{"reader_gone", OutputKind::kPipe, 0, IoError(BrokenPipeCode())},
        // A terminal whose other side is closed: every write fails with EIO.
        Case{"terminal_hung_up", OutputKind::kHungUpTerminal, std::string::npos,
             "I/O エラー (5)"}}) {
    // Wine puts a console of its own between the program and a terminal.
    if (c.output == OutputKind::kHungUpTerminal && WindowsBuild() != nullptr) continue;
    ProcessOptions options;
    options.arguments = {"-q"};
    options.input = kCubic + "0 1.5\r\ny\r\n1 2\r\n";
    options.output_kind = c.output;
    options.close_output_after = c.close_output_after;
    const ProcessResult r = RunProcess(options);
    EXPECT_EQ(r.exit_code, 1) << c.name << ": " << r.Status();
    EXPECT_TRUE(SameBytes(ToCp932(Report("EInOutError", c.message)), r.err)) << c.name;
  }
}

// A script in a pipe sees each line as soon as the interval is answered,
// while the program waits for more input.
TEST(QuietOutput, EachLineArrivesWhenFound) {
  ProcessOptions options;
  options.arguments = {"-q"};
  options.input = kCubic + "0 1.5\r\n";
  options.close_input = false;
  Process p(options);
  ASSERT_TRUE(p.PumpUntil([&] { return p.out() == "1.00000000\n"; }, Millis(10000))) << p.out();
  ASSERT_TRUE(p.Write("y\r\n4 5\r\n"));
  ASSERT_TRUE(p.PumpUntil([&] { return p.out() == "1.00000000\nno sign change\n"; }, Millis(10000)))
      << p.out();
  ASSERT_TRUE(p.Write("y\r\n1 2\r\n"));
  p.CloseInput();
  const ProcessResult r = p.Finish();
  EXPECT_EQ(r.out, "1.00000000\nno sign change\n2.00000000\n");
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err, "");
}

// --- The root's decimals in the dialogue ---

TEST(DecimalsOption, RootInTheDialogue) {
  struct Case {
    const char* argument;
    std::string root;
  };
  // The end written, exactly -1.41421356262566710881..., to 0, 8 and 18
  // decimals: below 10 a value shows 17 decimals of its own, zeros after them.
  for (const Case& c : {Case{"--decimals=0", "-1"}, Case{"--decimals=8", "-1.41421356"},
                        Case{"--decimals=18", "-1.414213562625667110"}}) {
    ProcessOptions options;
    options.arguments = {c.argument};
    options.input = kSqrt2 + "-2 2\r\nn\r\n";
    const ProcessResult r = RunProcess(options);
    const std::string expected =
        Start() + Coefficients(2) + Echo("1.00ｘ^2 ＋ 0.00ｘ ＋ -2.00") + Cycle(Root(c.root));
    EXPECT_TRUE(SameBytes(ToCp932(expected), r.out)) << c.argument;
    EXPECT_EQ(r.exit_code, 0) << c.argument;
  }
}

// --- The halving's tolerance ---

// Each polynomial with its true root, worked out here in long double, at
// several tolerances: the root written (18 decimals: every digit a double
// has) lies within the tolerance of the true one, or within a unit in the
// last place where the tolerance is finer than neighbouring doubles (the
// halving ends there), or, for (x-1)^9, within its flat region, where the
// computed sign is noise: each Horner step is stored as a double, so the
// error is up to about 2 * 9 * 2^-53 * (1 + |x|)^9, and |x-1|^9 below that
// (with |x| up to 1.1) has no sign to trust. The root is written with 17
// decimals of its own (the 18th is a zero), which adds up to half a unit of
// the 17th.
TEST(ToleranceOption, RootsAreWithinTheirTolerance) {
  struct Case {
    const char* name;
    std::string polynomial;  // the degree and the coefficients
    std::string interval;
    long double root;
    long double flat;  // how far from the root the sign may be wrong
  };
  const long double kFlat9 = std::pow(2.0L * 9 * 0x1p-53L * std::pow(2.1L, 9), 1.0L / 9);
  const long double kWritten = 0.5e-17L;
  const Case cases[] = {
      {"x^2-2", "2\r\n1\r\n0\r\n-2\r\n", "0 2", std::sqrt(2.0L), 0},
      {"x^3-2", "3\r\n1\r\n0\r\n0\r\n-2\r\n", "-3 5", std::cbrt(2.0L), 0},
      {"(x-1)^9", "9\r\n1\r\n-9\r\n36\r\n-84\r\n126\r\n-126\r\n84\r\n-36\r\n9\r\n-1\r\n", "0.5 1.7",
       1.0L, kFlat9},
      {"root_near_1e8", "2\r\n1\r\n0\r\n-2e16\r\n", "1e8 2e8", std::sqrt(2e16L), 0},
      {"root_near_1e-8", "2\r\n1\r\n0\r\n-2e-16\r\n", "0 1",
       std::sqrt(static_cast<long double>(2e-16)), 0},
  };
  for (const Case& c : cases) {
    for (const char* tolerance : {"1e-9", "1e-13", "1e-17", "1e-300"}) {
      ProcessOptions options;
      options.arguments = {"-q", "--decimals=18", std::string("--tolerance=") + tolerance};
      options.input = c.polynomial + c.interval + "\r\n";
      const ProcessResult r = RunProcess(options);
      const std::string where = std::string(c.name) + " at " + tolerance;
      ASSERT_EQ(r.exit_code, 0) << where << ": " << r.err;
      const long double root = std::strtold(r.out.c_str(), nullptr);
      const long double ulp =
          std::nextafter(static_cast<double>(root), HUGE_VAL) - static_cast<double>(root);
      // Where long double is only a double (32-bit ARM, MIPS), the true
      // root worked out here is itself a rounding away.
      const long double reference = std::numeric_limits<long double>::epsilon() * c.root;
      const long double allowed =
          std::max({std::strtold(tolerance, nullptr), static_cast<long double>(ulp), c.flat}) +
          kWritten + reference;
      EXPECT_LE(std::fabs(root - c.root), allowed) << where << ": " << r.out;
    }
  }
}

// A finer tolerance gives more true digits; the default is 1e-9, written
// out or not.
TEST(ToleranceOption, DefaultAndFinerDigits) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {{"-q", "--decimals=12"}, "-1.414213562626\n"},
      {{"-q", "--decimals=12", "--tolerance=1e-9"}, "-1.414213562626\n"},
      {{"-q", "--decimals=12", "--tol", "1e-13"}, "-1.414213562373\n"},
  };
  for (const Case& c : cases) {
    ProcessOptions options;
    options.arguments = c.arguments;
    options.input = kSqrt2 + "-2 2\r\n";
    const ProcessResult r = RunProcess(options);
    EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(r.exit_code, 0);
  }
}

// --- Plots ---

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

struct PlotCase {
  std::string name;
  std::string input;
  bool utf8;
  std::string answer;  // UTF-8: the answer line the plot follows
  std::vector<std::string> plot;
};

std::ostream& operator<<(std::ostream& os, const PlotCase& c) { return os << c.name; }

// Looked at on a terminal (tmux) before being written down here: the
// curves, the axis at y = 0 with the root marked 'o' on it, the y range in
// the margin and the typed ends with the root's digits under the graph.
std::vector<PlotCase> PlotCases() {
  return {
      {"cubic_root_by_bisection_ascii",
       kCubic + "0 1.5\r\nn\r\n",
       false,
       "ｘ＝1.00000000",
       {
           "0.384878 +                                          ********************",
           "       0 +-------------------------------**********o*-------------------",
           "         |                         *******",
           "         |                    ******",
           "         |                *****",
           "         |            *****",
           "         |         ****",
           "         |      ****",
           "         |   ****",
           "         | ***",
           "      -6 +**",
           "          0                                   1.00000000             1.5",
       }},
      {"cubic_root_by_bisection_braille",
       kCubic + "0 1.5\r\nn\r\n",
       true,
       "ｘ＝1.00000000",
       {
           "       0 +⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⣀⣀⣀o⡤⡤⡴⡒⡒⡒⡒⡒⡋⡉⡉⡉⡉⡉⡉⡉⡉⡉⡉⡉",
           "         |                              ⣀⣀⡤⠤⠖⠒⠋⠉⠁",
           "         |                        ⢀⣀⡤⠖⠚⠉⠁",
           "         |                    ⣀⡤⠖⠚⠉",
           "         |                ⣀⡤⠖⠋⠁",
           "         |            ⢀⣠⠴⠋⠁",
           "         |         ⢀⣠⠖⠋",
           "         |      ⢀⣠⠖⠋",
           "         |    ⣀⡴⠋",
           "         | ⢀⣠⠞⠁",
           "      -6 +⡴⠋",
           "          0                                   1.00000000             1.5",
       }},
      {"sqrt2_after_random_tries_ascii",
       kSqrt2 + "-2 2\r\nn\r\n",
       false,
       "ｘ＝-1.41421356",
       {
           "       2 +**                                                          **",
           "         | ***                                                      ***",
           "         |   ***                                                  ***",
           "         |     **                                                **",
           "         |      ***                                            ***",
           "       0 +--------*o**--------------------------------------****--------",
           "         |           ***                                  ***",
           "         |             ****                            ****",
           "         |                ****                      ****",
           "         |                   ******            ******",
           "-1.99893 +                        **************",
           "          -2  -1.41421356                                              2",
       }},
      {"sqrt2_after_random_tries_braille",
       kSqrt2 + "-2 2\r\nn\r\n",
       true,
       "ｘ＝-1.41421356",
       {
           "       2 +⠹⣄                                                          ⣠⠏",
           "         | ⠈⢧⡀                                                      ⢀⡼⠁",
           "         |   ⠙⣆                                                    ⣰⠋",
           "         |    ⠈⠳⣄                                                ⣠⠞⠁",
           "         |      ⠈⠳⣄                                            ⣠⠞⠁",
           "       0 +⠄⠄⠄⠄⠄⠄⠄⠄⠌o⣄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⠄⣤⠞⠅⠄⠄⠄⠄⠄⠄⠄⠄",
           "         |          ⠈⠳⣄                                    ⣠⠞⠁",
           "         |            ⠈⠓⢦⡀                              ⢀⡴⠚⠁",
           "         |               ⠉⠳⢤⡀                        ⢀⡤⠞⠉",
           "         |                  ⠉⠓⠦⣄⡀                ⢀⣠⠴⠚⠉",
           "-1.99974 +                      ⠉⠙⠒⠲⠤⢤⣀⣀⣀⣀⣀⣀⡤⠤⠖⠒⠋⠉",
           "          -2  -1.41421356                                              2",
       }},
      // No sign change: the curve keeps above the axis; nothing is marked.
      {"cubic_no_sign_change_ascii",
       kCubic + "4 5\r\nn\r\n",
       false,
       "ｆ(ｘ)が異符号になる２点が見つかりません",
       {
           "24 +                                                               *****",
           "   |                                                         *******",
           "   |                                                  ********",
           "   |                                          *********",
           "   |                                 **********",
           "   |                        **********",
           "   |             ************",
           "   |**************",
           "   |*",
           "   |",
           " 0 +--------------------------------------------------------------------",
           "    4                                                                  5",
       }},
      {"cubic_no_sign_change_braille",
       kCubic + "4 5\r\nn\r\n",
       true,
       "ｆ(ｘ)が異符号になる２点が見つかりません",
       {
           "24 +                                                              ⣀⣠⠤⠖⠚⠉",
           "   |                                                       ⢀⣀⣠⠤⠖⠚⠉⠁",
           "   |                                                 ⣀⣠⠤⠴⠒⠋⠉",
           "   |                                         ⢀⣀⣠⠤⠴⠒⠋⠉⠁",
           "   |                                 ⢀⣀⣠⠤⠴⠒⠚⠉⠉",
           "   |                        ⢀⣀⣀⡤⠤⠖⠒⠚⠉⠉",
           "   |              ⢀⣀⣀⡤⠤⠴⠒⠒⠋⠉⠉",
           "   |  ⢀⣀⣀⣠⠤⠤⠴⠒⠒⠚⠉⠉⠉",
           "   |⠉⠉⠉",
           "   |",
           " 0 +⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀⡀",
           "    4                                                                  5",
       }},
  };
}

class PlotTest : public ::testing::TestWithParam<PlotCase> {};

// Through a pipe: 72 columns, code page 932 with an ASCII plot, or UTF-8
// with braille.
TEST_P(PlotTest, GoldenPlotAfterTheAnswer) {
  const PlotCase& c = GetParam();
  ProcessOptions options;
  options.arguments = {"--plot"};
  if (c.utf8) options.arguments.push_back("--encoding=utf-8");
  options.input = c.input;
  const ProcessResult r = RunProcess(options);
  EXPECT_EQ(r.exit_code, 0) << r.Status();
  const std::string marker = c.utf8 ? c.answer : ToCp932(c.answer);
  EXPECT_EQ(PlotAfterFirstAnswer(r.out, marker), Lines(c.plot));
}

INSTANTIATE_TEST_SUITE_P(Options, PlotTest, ::testing::ValuesIn(PlotCases()),
                         [](const ::testing::TestParamInfo<PlotCase>& case_info) {
                           return case_info.param.name;
                         });

// Over several cycles that draw random tries (x^2 - 2 from -2 to 2 twice,
// a cycle with 100 tries, -3 to 3) with 18 decimals, where another draw
// would change the tries and so the roots' last digits (all three differ):
// with the plots removed, the same bytes as without them.
TEST(PlotOption, LeavesTheRandomSequenceAndTheRootsAlone) {
  for (const char* encoding : {"--encoding=cp932", "--encoding=utf-8"}) {
    ProcessOptions options;
    options.input = kSqrt2 + "-2 2\r\ny\r\n-2 2\r\ny\r\n5 6\r\ny\r\n-3 3\r\nn\r\n";
    options.arguments = {"--decimals=18", encoding};
    const ProcessResult plain = RunProcess(options);
    ASSERT_EQ(plain.exit_code, 0);
    const bool utf8 = std::string(encoding) == "--encoding=utf-8";
    const std::string root = utf8 ? "ｘ＝" : ToCp932("ｘ＝");
    const std::string none = utf8 ? NoSignChange() : ToCp932(NoSignChange());
    std::vector<std::string> roots;
    for (size_t at = plain.out.find(root); at != std::string::npos;
         at = plain.out.find(root, at + 1)) {
      roots.push_back(plain.out.substr(at, plain.out.find("\r\n", at) - at));
    }
    ASSERT_EQ(roots.size(), 3u) << Readable(plain.out);
    EXPECT_NE(roots[0], roots[1]);
    EXPECT_NE(roots[1], roots[2]);
    options.arguments.push_back("--plot");
    const ProcessResult plotted = RunProcess(options);
    EXPECT_TRUE(SameBytes(plain.out, WithoutPlots(plotted.out, {root, none}))) << encoding;
    EXPECT_EQ(plotted.exit_code, 0);
  }
}

// A report after a plot, on a pipe where both wait in the output for the
// end of the run: the plot in its place, the report after it, exit 1.
TEST(PlotOption, ReportAfterAPlot) {
  ProcessOptions options;
  options.arguments = {"--plot"};
  options.input = kCubic + "0 1.5\r\ny\r\n0 abc\r\n";
  const ProcessResult r = RunProcess(options);
  const std::string expected = CubicSetup() + Cycle(Root("1.00000000")) + IntervalPrompt() +
                               Report("EInOutError", kNotANumber);
  const std::string dialogue = WithoutPlots(r.out, {ToCp932("ｘ＝"), ToCp932(NoSignChange())});
  EXPECT_TRUE(SameBytes(ToCp932(expected), dialogue));
  const PlotCase golden = PlotCases()[0];  // the cubic over 0 1.5, ASCII
  ASSERT_EQ(golden.name, "cubic_root_by_bisection_ascii");
  EXPECT_EQ(PlotAfterFirstAnswer(r.out, ToCp932("ｘ＝")), Lines(golden.plot));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "");
}

// The cubic and its interval 0 1.5 typed at a terminal of `columns` columns
// with --plot, answered "n" once the repeat question shows.
ProcessResult CubicWithPlotAtATerminal(unsigned short columns) {
  ProcessOptions options;
  options.arguments = {"--plot"};
  options.input_kind = InputKind::kTerminal;
  options.output_kind = OutputKind::kTerminal;
  options.terminal_columns = columns;
  options.close_input = false;
  Process p(options);
  const std::string cp932_prompt = ToCp932("何次方程式ですか [1-9] ? ");
  EXPECT_TRUE(
      p.PumpUntil([&] { return p.out().find(cp932_prompt) != std::string::npos; }, Millis(10000)));
  EXPECT_TRUE(p.Write("3\r1\r-6\r11\r-6\r0 1.5\r"));
  const std::string repeat = ToCp932("区間を変更して調べますか [y/n] ? ");
  EXPECT_TRUE(p.PumpUntil([&] { return p.out().find(repeat) != std::string::npos; }, Millis(10000)))
      << Readable(p.out());
  EXPECT_TRUE(p.Write("n\r"));
  return p.Finish();
}

// In a terminal the plot takes the terminal's width: the one drawn for that
// many columns, each line no wider.
TEST(PlotOption, TakesTheTerminalsWidth) {
  for (const unsigned short columns : {50, 132}) {
    const ProcessResult r = CubicWithPlotAtATerminal(columns);
    EXPECT_EQ(r.exit_code, 0);
    const std::string plot = PlotAfterFirstAnswer(r.out, ToCp932("ｘ＝1.00000000"));
    const double cubic[kCoefficientCount] = {-6, 11, -6, 1};
    char drawn[kPlotCapacity];
    const size_t n = DrawPlot(
        PlotRequest{cubic, 3, 0, 1.5, true, 0.9999999997671694, 8, columns, kCp932}, drawn);
    EXPECT_EQ(plot, std::string(drawn, n)) << columns;
    for (size_t start = 0, end; (end = plot.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      EXPECT_LE(end - start, columns) << plot.substr(start, end - start);
    }
  }
}

// A terminal narrower than the narrowest plot (40 columns) gets no plot,
// rather than lines that wrap: the dialogue's bytes alone.
TEST(PlotOption, TooNarrowATerminalGetsNoPlot) {
  for (const unsigned short columns : {1, 39}) {
    const ProcessResult r = CubicWithPlotAtATerminal(columns);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(SameBytes(ToCp932(CubicSetup() + Cycle(Root("1.00000000"))), r.out)) << columns;
  }
}

}  // namespace
}  // namespace polyroot::e2e
