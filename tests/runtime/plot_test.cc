// The plot of --plot: its frame in both encodings at every width, where the
// curve, the axis and the root land, what is left out, and that drawing it
// leaves the dialogue alone.
#include "runtime/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "errors/pending_io_error.h"
#include "platform/host.h"
#include "runtime/run_state.h"
#include "solver/random_real.h"
#include "solver/solver_state.h"
#include "solver/steps_record.h"
#include "streams/output.h"
#include "support/memory_console.h"
#include "support/splitmix.h"

namespace polyroot {
namespace {

// Coefficients from x^0 up.
struct Polynomial {
  std::vector<double> c;
  int32_t Degree() const { return static_cast<int32_t>(c.size()) - 1; }
};

struct Drawn {
  std::vector<std::string> lines;  // without CR LF
  std::string bytes;
};

Drawn Draw(const Polynomial& p, double left, double right, bool found, double root,
           Encoding encoding, int32_t columns = 60, int32_t decimals = 8) {
  double coefficients[kCoefficientCount] = {};
  for (size_t i = 0; i < p.c.size(); ++i) coefficients[i] = p.c[i];
  const PlotRequest request{coefficients, p.Degree(), left,    right,   found,
                            root,         decimals,   columns, encoding};
  static char out[kPlotCapacity];
  const size_t n = DrawPlot(request, out);
  Drawn d;
  d.bytes.assign(out, n);
  for (size_t start = 0; start < n;) {
    const size_t end = d.bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at byte " << start;
      break;
    }
    d.lines.push_back(d.bytes.substr(start, end - start));
    start = end + 2;
  }
  return d;
}

// The characters of a line: one per ASCII byte, one per 3-byte braille
// character; anything else is reported.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < line.size();) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (b >= 0x20 && b < 0x7F) {
      cells.push_back(line.substr(i, 1));
      ++i;
    } else if (b == 0xE2 && i + 2 < line.size() && (line[i + 1] & 0xFC) == 0xA0) {
      cells.push_back(line.substr(i, 3));  // U+2800 to U+28FF
      i += 3;
    } else {
      ADD_FAILURE() << "byte " << static_cast<int>(b) << " in " << line;
      ++i;
    }
  }
  return cells;
}

// Where the graph's cells begin: after the margin's label, a blank and the frame.
size_t GraphStart(const std::string& line) {
  const size_t frame = line.find_first_of("+|");
  return frame == std::string::npos ? line.size() : frame + 1;
}

// The width a plot asked for `columns` may take: 40 to 240.
size_t WidthFor(int32_t columns) { return columns < 40 ? 40 : columns > 240 ? 240 : columns; }

TEST(Plot, FramesFitTheWidthInBothEncodings) {
  const Polynomial cubic{{-6, 11, -6, 1}};
  for (const Encoding encoding : {kCp932, kUtf8}) {
    for (const int32_t columns : {10, 40, 72, 100, 240, 1000}) {
      const Drawn d = Draw(cubic, 0, 4, true, 2.0, encoding, columns);
      ASSERT_EQ(d.lines.size(), static_cast<size_t>(kPlotLines)) << columns;
      for (const std::string& line : d.lines) {
        EXPECT_LE(Cells(line).size(), WidthFor(columns)) << columns << ": " << line;
        EXPECT_NE(line.back(), ' ') << "blanks at a line's end are dropped";
      }
      if (encoding == kCp932) {
        for (const char ch : d.bytes) {
          EXPECT_TRUE(ch == '\r' || ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << int(ch);
        }
      }
    }
  }
}

// The plot's width for a terminal: its own from 40 to 240 columns, 72 for no
// terminal, and no plot at all (0) for a terminal narrower than 40, where
// the lines would wrap.
TEST(Plot, ColumnsForATerminal) {
  const struct {
    int32_t terminal;
    int32_t plot;
  } cases[] = {{0, 72}, {1, 0}, {39, 0}, {40, 40}, {80, 80}, {240, 240}, {241, 240}};
  for (const auto& c : cases) EXPECT_EQ(PlotColumns(c.terminal), c.plot) << c.terminal;
}

// Values near the smallest subnormals still spread over the rows: 5e-324 x
// - 5e-324 over [0, 1] is -5e-324 left of 0.5 and 0 from there on (the
// product rounds to 0 or to 5e-324), so the curve runs along the bottom row,
// climbs at the middle and runs along the axis, the top row. Halving such
// values would make them all 0: one row, the top.
TEST(Plot, SubnormalValuesKeepTheirRows) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const Drawn d = Draw(Polynomial{{-tiny, tiny}}, 0, 1, false, 0.0, kCp932, 40);
  ASSERT_EQ(d.lines.size(), static_cast<size_t>(kPlotLines));
  std::vector<std::string> graph;
  for (int row = 0; row < kPlotGraphRows; ++row) {
    graph.push_back(d.lines[row].substr(GraphStart(d.lines[row])));
  }
  const size_t step = graph[10].find_last_of('*');
  ASSERT_NE(step, std::string::npos) << graph[10];
  EXPECT_EQ(graph[10], std::string(step + 1, '*')) << "the bottom row from the left end";
  EXPECT_EQ(graph[0].find('*'), step + 1) << graph[0];
  EXPECT_EQ(graph[0].substr(step + 1), std::string(graph[0].size() - step - 1, '*'))
      << "the top row to the right end";
  EXPECT_NEAR(static_cast<double>(step), graph[0].size() / 2.0, 2) << "the climb at x = 0.5";
  for (int row = 1; row < 10; ++row) {
    const size_t first = graph[row].find('*');
    EXPECT_NEAR(static_cast<double>(first), static_cast<double>(step), 1) << row << graph[row];
    EXPECT_LE(graph[row].size(), step + 2) << row << ": only the climb";
  }
}

// y = x over [-1, 1] in ASCII: the curve climbs from the bottom left to the
// top right, one row a step, and crosses the axis in the middle row at the
// root, which is marked there and written under it.
TEST(Plot, LineThroughTheOriginInAscii) {
  const Drawn d = Draw(Polynomial{{0, 1}}, -1, 1, true, 0.0, kCp932, 41);
  ASSERT_EQ(d.lines.size(), static_cast<size_t>(kPlotLines));
  EXPECT_EQ(d.lines[0].substr(0, GraphStart(d.lines[0])), " 1 +");
  EXPECT_EQ(d.lines[5].substr(0, GraphStart(d.lines[5])), " 0 +");
  EXPECT_EQ(d.lines[10].substr(0, GraphStart(d.lines[10])), "-1 +");
  EXPECT_EQ(d.lines[3].substr(0, GraphStart(d.lines[3])), "   |");
  const size_t graph = GraphStart(d.lines[0]);
  const size_t cells = 41 - graph;
  int previous_top = kPlotGraphRows;
  for (size_t col = 0; col < cells; ++col) {
    int top = -1, bottom = -1;
    for (int row = 0; row < kPlotGraphRows; ++row) {
      const std::string& line = d.lines[row];
      const char ch = graph + col < line.size() ? line[graph + col] : ' ';
      if (ch == '*' || ch == 'o') {
        if (top < 0) top = row;
        bottom = row;
      }
    }
    ASSERT_GE(top, 0) << "column " << col << " has no curve";
    EXPECT_LE(top, previous_top) << "the curve goes down at column " << col;
    EXPECT_LE(bottom - top, 1) << "a straight line is no steeper than a row a column";
    previous_top = top;
  }
  EXPECT_EQ(d.lines[10][graph], '*');
  EXPECT_EQ(d.lines[0][graph + cells - 1], '*');
  EXPECT_EQ(d.lines[5].find('o'), graph + cells / 2);
  EXPECT_EQ(d.lines[5].find_first_not_of("-*o", graph), std::string::npos) << d.lines[5];
  // The ends under the first and last cells, the root's digits centred on
  // its cell (18 of 37) with at least a blank to either side.
  EXPECT_EQ(d.lines[11], std::string(graph, ' ') + "-1" + std::string(11, ' ') + "0.00000000" +
                             std::string(13, ' ') + "1");
}

// The same line in braille: four dot rows a row, two dot columns a cell.
// The axis is dotted; the curve crosses it at the mark.
TEST(Plot, LineThroughTheOriginInBraille) {
  const Drawn d = Draw(Polynomial{{0, 1}}, -1, 1, true, 0.0, kUtf8, 41);
  ASSERT_EQ(d.lines.size(), static_cast<size_t>(kPlotLines));
  const std::vector<std::string> top = Cells(d.lines[0]);
  const std::vector<std::string> axis = Cells(d.lines[5]);
  const std::vector<std::string> bottom = Cells(d.lines[10]);
  const size_t graph = GraphStart(d.lines[0]);
  const size_t cells = 41 - graph;
  ASSERT_EQ(axis.size(), graph + cells);
  // 74 dot columns climb 43 dot rows, 0.59 a column; each column fills half
  // the way to its neighbours' rows. The first cell: dot rows 43 and 42 in
  // its left column (dots 7 and 3), 42 in its right (dot 6). The last: rows
  // 1 and 0 on the left (dots 2 and 1), 0 on the right (dot 4).
  EXPECT_EQ(bottom[graph], "\u2864");  // ⡤
  EXPECT_EQ(top.back(), "\u280B");     // ⠋
  EXPECT_EQ(axis[graph + cells / 2], "o");
  // y = 0 is dot row 22 (43 / 2 rounded up), the third row of the axis
  // row's cells, dotted in each cell's left column (dot 3) away from the curve.
  EXPECT_EQ(axis[graph + 1], "\u2804");  // ⠄
  EXPECT_EQ(axis[graph + cells - 2], "\u2804");
}

TEST(Plot, ValuesThatAreNotFiniteAreLeftOut) {
  // x^3 overflows near both ends of [-1e103, 1e103], and the coefficient
  // infinity makes every value infinite or NaN.
  const double inf = std::numeric_limits<double>::infinity();
  for (const Encoding encoding : {kCp932, kUtf8}) {
    const Drawn overflowing = Draw(Polynomial{{0, 0, 0, 1}}, -1e103, 1e103, true, 0.0, encoding);
    const Drawn infinite = Draw(Polynomial{{0, inf}}, -1, 1, false, 0.0, encoding);
    for (const Drawn* d : {&overflowing, &infinite}) {
      ASSERT_EQ(d->lines.size(), static_cast<size_t>(kPlotLines));
      for (const std::string& line : d->lines) {
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      }
    }
    // Nothing finite at all: the range -1 to 1, only the axis drawn.
    EXPECT_EQ(infinite.lines[0].substr(0, 4), " 1 +");
    EXPECT_EQ(infinite.lines[10].substr(0, 4), "-1 +");
    for (int row = 0; row < kPlotGraphRows; ++row) {
      if (row == 5) continue;
      EXPECT_EQ(infinite.lines[row].size(), GraphStart(infinite.lines[row])) << row;
    }
  }
  // The finite values of x^3 reach past 1e306 either way: both labels are
  // numbers in the exponent form.
  const Drawn d = Draw(Polynomial{{0, 0, 0, 1}}, -1e103, 1e103, true, 0.0, kCp932);
  EXPECT_NE(d.lines[0].find("e+30"), std::string::npos) << d.lines[0];
  EXPECT_NE(d.lines[10].find("-"), std::string::npos) << d.lines[10];
  EXPECT_NE(d.lines[10].find("e+30"), std::string::npos) << d.lines[10];
}

// Any doubles at all, the ones that break arithmetic included: always the
// plot's lines within the width, and y labels that are numbers. (Run under
// the sanitizers, this also finds an undefined conversion.)
TEST(Plot, AnyNumbersGiveItsLinesWithinTheWidth) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double specials[] = {0.0,    -0.0,    1.0,      -1.0, 1e-310, -4.9e-324, 1e308,
                             -1e308, 1.5e154, 2.5e-160, inf,  -inf,   nan,       7.0};
  testing::SplitMix64 random(1616);
  auto draw = [&] {
    if (random.Coin()) return specials[random.Below(sizeof specials / sizeof specials[0])];
    double d;
    const uint64_t bits = random.Next();
    std::memcpy(&d, &bits, sizeof d);
    return d;
  };
  for (int round = 0; round < 400; ++round) {
    Polynomial p;
    p.c.resize(1 + random.Below(kCoefficientCount));
    for (double& c : p.c) c = draw();
    const double left = draw();
    const double right = random.Below(5) == 0 ? left : draw();
    const Encoding encoding = random.Coin() ? kUtf8 : kCp932;
    const int32_t columns = random.Below(300);
    const Drawn d =
        Draw(p, left, right, random.Coin(), draw(), encoding, columns, random.Below(19));
    ASSERT_EQ(d.lines.size(), static_cast<size_t>(kPlotLines)) << "round " << round;
    for (int row = 0; row < kPlotLines; ++row) {
      const std::string& line = d.lines[row];
      EXPECT_LE(Cells(line).size(), WidthFor(columns)) << "round " << round << ": " << line;
      if (row < kPlotGraphRows) {
        const std::string margin = line.substr(0, GraphStart(line));
        EXPECT_EQ(margin.find_first_of("in"), std::string::npos) << "round " << round << margin;
      }
    }
  }
}

// A root at an end: its digits are pushed inside, up to one blank from the
// end's value, in both encodings.
TEST(Plot, RootDigitsAtTheRightEndKeepOneBlank) {
  for (const Encoding encoding : {kCp932, kUtf8}) {
    const Drawn d = Draw(Polynomial{{-1, 1}}, 0, 1, true, 1.0, encoding, 40);
    const std::string& ends = d.lines[11];
    const std::string tail = "1.00000000 1";
    ASSERT_GE(ends.size(), tail.size());
    EXPECT_EQ(ends.substr(ends.size() - tail.size()), tail) << ends;
  }
}

TEST(Plot, EqualEndsZeroPolynomialAndReversedEnds) {
  // Equal ends: one x-label, the value everywhere.
  const Drawn equal = Draw(Polynomial{{-6, 11, -6, 1}}, 2.5, 2.5, false, 0.0, kCp932);
  EXPECT_EQ(equal.lines[11], std::string(GraphStart(equal.lines[0]), ' ') + "2.5");
  EXPECT_EQ(equal.lines[10].substr(0, GraphStart(equal.lines[10])), "-0.375 +");
  // The zero polynomial: the curve on the axis in the middle row.
  const Drawn zero = Draw(Polynomial{{0}}, 3, 7, true, 7.0, kCp932);
  EXPECT_EQ(zero.lines[5].substr(0, 4), " 0 +");
  EXPECT_EQ(zero.lines[5].back(), 'o') << "the root is the right end";
  // The ends in either order give one plot.
  for (const Encoding encoding : {kCp932, kUtf8}) {
    EXPECT_EQ(Draw(Polynomial{{-2, 0, 1}}, -2, 2, true, -1.414213562625667, encoding).bytes,
              Draw(Polynomial{{-2, 0, 1}}, 2, -2, true, -1.414213562625667, encoding).bytes);
  }
}

// The hook draws from the dialogue's polynomial and writes beside the
// dialogue: nothing the dialogue keeps changes, and the buffer's bytes and
// count stay as they were.
TEST(Plot, PlotAnswerLeavesTheDialogueAlone) {
  platform::MemoryConsole console("");
  PrepareOutput(console, kUtf8);
  polyroot::CurrentRun.output_encoding = kUtf8;
  polyroot::CurrentRun.plot = true;  // no host: not a terminal, 72 columns
  Solver = SolverState{};
  Solver.Degree = 3;
  const double cubic[] = {-6, 11, -6, 1};
  std::memcpy(Solver.Coefficients, cubic, sizeof cubic);
  Solver.LeftEnd = 0.9999999997671694;
  Solver.RightEnd = 1.0000000004656613;
  Solver.LeftSign = -1;
  Solver.RightSign = 1;
  RandomSeed = 12345;
  PendingIOError = 0;
  WriteText("x", 1);  // waits in the buffer
  const SolverState before = Solver;
  PlotAnswer(IntervalAnswer{0, 1.5, true, 0.9999999997671694, 8});
  EXPECT_EQ(std::memcmp(&before, &Solver, sizeof before), 0);
  EXPECT_EQ(RandomSeed, 12345u);
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(StandardOutput.count, 1u);
  EXPECT_TRUE(console.output().empty()) << "the plot waits for the byte before it";
  FinishOutput();
  const Drawn plot = Draw(Polynomial{{-6, 11, -6, 1}}, 0, 1.5, true, 0.9999999997671694, kUtf8, 72);
  EXPECT_TRUE(console.output() == "x" + plot.bytes) << console.output();
  polyroot::CurrentRun = RunState{};
}

// A host that draws the graph itself (the page) gets the plot's numbers
// through its sink and no byte of the plot's lines: the ends, the y range,
// the values at kGraphSamples points (each reads back as the double it
// was), the root with the dialogue's digits and the halvings' brackets.
std::string graph_received;
void ReceiveGraph(const char* bytes, size_t size) { graph_received.assign(bytes, size); }

std::vector<std::string> GraphLine(const std::string& text, const std::string& word) {
  std::istringstream lines(text);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first != word) continue;
    for (std::string f; fields >> f;) found.push_back(f);
    found.push_back("|");  // the line's end
  }
  return found;
}

TEST(Plot, GraphSinkGetsTheNumbersInsteadOfTheLines) {
  platform::MemoryConsole console("");
  PrepareOutput(console, kUtf8);
  polyroot::CurrentRun.output_encoding = kUtf8;
  polyroot::CurrentRun.plot = true;
  polyroot::CurrentRun.graph_sink = ReceiveGraph;
  polyroot::CurrentRun.steps = true;
  Solver = SolverState{};
  Solver.Degree = 3;
  const double cubic[] = {-6, 11, -6, 1};
  std::memcpy(Solver.Coefficients, cubic, sizeof cubic);
  Steps = StepsRecord{};
  Steps.halvings = 2;
  Steps.halving[0] = HalvingStep{0.0, 1.5, 0.75, -1};
  Steps.halving[1] = HalvingStep{0.75, 1.5, 1.125, 1};
  graph_received.clear();
  // Reversed ends: the graph goes from the lower one.
  PlotAnswer(IntervalAnswer{1.5, 0, true, 0.9999999997671694, 3});
  FinishOutput();
  EXPECT_TRUE(console.output().empty()) << console.output();
  const std::string& g = graph_received;
  EXPECT_EQ(GraphLine(g, "interval"), (std::vector<std::string>{"0", "1.5", "|"}));
  // The top of the range is the curve's hump near x = 1.42, between two points.
  const std::vector<std::string> range = GraphLine(g, "range");
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[0], "-6");
  EXPECT_GT(std::strtod(range[1].c_str(), nullptr), 0.3848);
  EXPECT_LT(std::strtod(range[1].c_str(), nullptr), 0.3850);
  const std::vector<std::string> values = GraphLine(g, "values");
  ASSERT_EQ(values.size(), static_cast<size_t>(kGraphSamples) + 1);
  EXPECT_EQ(values.front(), "-6");
  EXPECT_EQ(values[kGraphSamples - 1], "0.375");
  // x = 1.5 / 479 * 160 is no root: the value is written in full, all 17
  // digits ("-1.8690..." and 16 more). The plot's Horner is in double for
  // the eye only; the x87 may keep more bits between its steps (and in x
  // here, unless stored), so the value is compared within a few ulps.
  volatile double stored_x = 1.5 * (160.0 / (kGraphSamples - 1));
  const double x = stored_x;
  EXPECT_NEAR(std::strtod(values[160].c_str(), nullptr), ((x - 6) * x + 11) * x - 6, 1e-14);
  EXPECT_EQ(values[160].size(), 19u) << values[160];
  EXPECT_EQ(GraphLine(g, "root"), (std::vector<std::string>{"0.99999999976716936", "1.000", "|"}));
  EXPECT_EQ(GraphLine(g, "bracket"),
            (std::vector<std::string>{"0", "1.5", "|", "0.75", "1.5", "|"}));
  EXPECT_LE(g.size(), kGraphCapacity);
  polyroot::CurrentRun = RunState{};
  Steps = StepsRecord{};
}

// A terminal whose window a person resizes between the answers.
class ResizedTerminal final : public platform::Host {
 public:
  explicit ResizedTerminal(std::vector<int32_t> widths) : widths_(std::move(widths)) {}
  Encoding StreamEncoding(EncodingChoice, platform::Stream, platform::TextUse) override {
    return kUtf8;
  }
  int32_t TerminalColumns() override { return widths_.at(asked_++); }
  int CloseOutput() override { return 0; }
  void BeforeRun(bool, Encoding) override {}
  void AfterRun() override {}
  void DescribeError(int, char* out, size_t capacity) override {
    if (capacity > 0) out[0] = '\0';
  }

 private:
  std::vector<int32_t> widths_;
  size_t asked_ = 0;
};

// Each plot takes the terminal's width when it is drawn: widened, narrowed,
// too narrow for a plot, and wide again.
TEST(Plot, EachPlotTakesTheTerminalsWidthAtItsTime) {
  ResizedTerminal terminal({50, 100, 30, 45});
  platform::MemoryConsole console("");
  PrepareOutput(console, kUtf8);
  polyroot::CurrentRun.output_encoding = kUtf8;
  polyroot::CurrentRun.plot = true;
  polyroot::CurrentRun.host = &terminal;
  Solver = SolverState{};
  Solver.Degree = 3;
  const double cubic[] = {-6, 11, -6, 1};
  std::memcpy(Solver.Coefficients, cubic, sizeof cubic);
  const double root = 0.9999999997671694;
  WriteText("x", 1);  // the answer's line before the plots
  std::string expected = "x";
  for (const int32_t columns : {50, 100, 0, 45}) {
    PlotAnswer(IntervalAnswer{0, 1.5, true, root, 8});
    if (columns != 0) {
      expected += Draw(Polynomial{{-6, 11, -6, 1}}, 0, 1.5, true, root, kUtf8, columns).bytes;
    }
  }
  FinishOutput();
  EXPECT_TRUE(console.output() == expected) << console.output();
  polyroot::CurrentRun = RunState{};
}

}  // namespace
}  // namespace polyroot
