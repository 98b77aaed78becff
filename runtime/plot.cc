#include "runtime/plot.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "arith/extended.h"
#include "numbers/real_text.h"
#include "runtime/all_roots_lines.h"
#include "runtime/run_state.h"

namespace polyroot {
namespace {

// A braille character is a cell of 2 x 4 dots; an ASCII character is one dot.
constexpr int kBrailleCellColumns = 2;
constexpr int kBrailleCellRows = 4;
constexpr int kMaxDotRows = kPlotGraphRows * kBrailleCellRows;
constexpr int kMaxDotColumns = kPlotMaxColumns * kBrailleCellColumns;
// Bit of the dot in column j (0, 1) and row k (0 to 3) of a braille cell;
// the character is U+2800 plus the bits of its dots.
constexpr uint8_t kBrailleDot[kBrailleCellColumns][kBrailleCellRows] = {{0x01, 0x02, 0x04, 0x40},
                                                                        {0x08, 0x10, 0x20, 0x80}};

// Enough digits to tell the y range apart, and the typed ends in full.
constexpr int kYLabelDigits = 6;
constexpr int kXLabelDigits = 10;
constexpr size_t kLabelSize = 32;  // "%.10g" of any double, with its terminator

constexpr char kCurve = '*';
constexpr char kAxis = '-';
constexpr char kRootMark = 'o';
constexpr char kTick = '+';  // the frame at a labelled row
constexpr char kFrame = '|';

// The plot's own working areas: fixed, like every area of the program.
struct Canvas {
  int rows;     // dot rows
  int columns;  // dot columns
  bool curve[kMaxDotRows][kMaxDotColumns];
  double value[kMaxDotColumns];  // the polynomial at each dot column's x
  bool finite[kMaxDotColumns];
};
Canvas canvas;
char plot_text[kPlotCapacity];
char graph_text[kGraphCapacity];
static_assert(kGraphSamples <= kMaxDotColumns, "the graph's samples fit the canvas");

// Horner's rule in double, for the eye only: a value that is not finite is
// left out of the plot, and nothing here is checked.
double ValueAt(const double* coefficients, int32_t degree, double x) {
  const int32_t top = degree < kCoefficientCount - 1 ? degree : kCoefficientCount - 1;
  double acc = 0.0;
  for (int32_t i = top; i >= 0; --i) acc = acc * x + coefficients[i];
  return acc;
}

size_t Label(double value, int digits, char* out) {
  const int n = std::snprintf(out, kLabelSize, "%.*g", digits, value);
  return n > 0 && static_cast<size_t>(n) < kLabelSize ? static_cast<size_t>(n) : 0;
}

// How far `v` lies on the way from `from` to `to` (0 at `from`, 1 at `to`).
// A way longer than the largest double (ends near both limits) is measured
// in halves, which are exact there; a shorter one is measured whole, since
// halving a subnormal value loses it (5e-324 / 2 rounds to 0, and every
// value would look alike).
double Fraction(double v, double from, double to) {
  const double way = to - from;
  if (std::isfinite(way)) return (v - from) / way;
  return (v / 2 - from / 2) / (to / 2 - from / 2);
}

// The dot row of `y` in the range [lo, hi] (lo <= 0 <= hi, lo < hi): hi
// gives row 0, lo the last row.
int DotRow(double y, double lo, double hi, int rows) {
  const double t = Fraction(y, hi, lo);
  const double r = t * (rows - 1) + 0.5;
  if (!(r > 0)) return 0;
  if (r >= rows - 1) return rows - 1;
  return static_cast<int>(r);
}

// The dot column of `x` in [lo, hi], or -1 when it has none.
int DotColumn(double x, double lo, double hi, int columns) {
  if (!std::isfinite(x)) return -1;
  if (!(hi > lo)) return 0;
  const double t = Fraction(x, lo, hi);
  const double c = t * (columns - 1) + 0.5;
  if (!(c > 0)) return 0;
  if (c >= columns - 1) return columns - 1;
  return static_cast<int>(c);
}

// The curve from one dot column to the next: each column takes half of the
// vertical way, so that a steep part stays connected.
void DrawCurve(double lo, double hi) {
  Canvas& c = canvas;
  for (int i = 0; i < c.columns; ++i) {
    if (!c.finite[i]) continue;
    const int r = DotRow(c.value[i], lo, hi, c.rows);
    int from = r;
    int to = r;
    for (const int j : {i - 1, i + 1}) {
      if (j < 0 || j >= c.columns || !c.finite[j]) continue;
      const int half_way = (r + DotRow(c.value[j], lo, hi, c.rows)) / 2;
      if (half_way < from) from = half_way;
      if (half_way > to) to = half_way;
    }
    for (int k = from; k <= to; ++k) c.curve[k][i] = true;
  }
}

// The polynomial at `columns` points from lo_x to hi_x, both included, and
// the y range: the finite values and 0, or -1 to 1 when that is empty.
void SampleValues(const PlotRequest& r, int columns, double lo_x, double hi_x, double* lo,
                  double* hi) {
  Canvas& c = canvas;
  c.columns = columns;
  *lo = 0.0;
  *hi = 0.0;
  for (int i = 0; i < columns; ++i) {
    const double t = columns > 1 ? static_cast<double>(i) / (columns - 1) : 0.0;
    const double x = i == columns - 1 ? hi_x : lo_x + (hi_x - lo_x) * t;
    c.value[i] = ValueAt(r.coefficients, r.degree, x);
    c.finite[i] = std::isfinite(c.value[i]);
    if (!c.finite[i]) continue;
    if (c.value[i] < *lo) *lo = c.value[i];
    if (c.value[i] > *hi) *hi = c.value[i];
  }
  if (!(*hi > *lo)) {
    *lo = -1.0;  // all zero, or nothing finite: the axis in the middle
    *hi = 1.0;
  }
}

class Writer {
 public:
  explicit Writer(char* out) : out_(out) {}
  void Put(const char* bytes, size_t n) {
    if (n > kPlotCapacity - size_) n = kPlotCapacity - size_;
    std::memcpy(out_ + size_, bytes, n);
    size_ += n;
  }
  void Put(char ch) { Put(&ch, 1); }
  void Blanks(size_t n) {
    for (size_t i = 0; i < n; ++i) Put(' ');
  }
  void Braille(uint8_t bits) {
    const char utf8[3] = {'\xE2', static_cast<char>(0xA0 | (bits >> 6)),
                          static_cast<char>(0x80 | (bits & 0x3F))};
    Put(utf8, sizeof utf8);
  }
  // Ends a line: blanks at its end are dropped, then CR LF.
  void EndLine() {
    while (size_ > line_start_ && out_[size_ - 1] == ' ') --size_;
    Put("\r\n", 2);
    line_start_ = size_;
  }
  size_t size() const { return size_; }

 private:
  char* out_;
  size_t size_ = 0;
  size_t line_start_ = 0;
};

struct Layout {
  bool braille;
  int margin;                   // width of the y labels
  int cells;                    // character columns of the graph
  int axis_row;                 // dot row of y = 0
  int root_column;              // dot column of the root, -1 when none
  bool marked[kMaxDotColumns];  // dot columns of further marks
  char top[kLabelSize], bottom[kLabelSize];
  size_t top_size, bottom_size;
};

// One character cell of the graph.
void PutCell(Writer& w, const Layout& l, int cell_row, int cell) {
  const Canvas& c = canvas;
  const int per_row = l.braille ? kBrailleCellRows : 1;
  const int per_column = l.braille ? kBrailleCellColumns : 1;
  const bool on_axis = l.axis_row / per_row == cell_row;
  if (on_axis) {
    bool mark = l.root_column >= 0 && l.root_column / per_column == cell;
    for (int j = 0; j < per_column; ++j) mark = mark || l.marked[cell * per_column + j];
    if (mark) {
      w.Put(kRootMark);
      return;
    }
  }
  if (!l.braille) {
    if (c.curve[cell_row][cell]) {
      w.Put(kCurve);
    } else {
      w.Put(on_axis ? kAxis : ' ');
    }
    return;
  }
  uint8_t bits = 0;
  for (int j = 0; j < kBrailleCellColumns; ++j) {
    for (int k = 0; k < kBrailleCellRows; ++k) {
      const int row = cell_row * kBrailleCellRows + k;
      const int column = cell * kBrailleCellColumns + j;
      // The axis is dotted (one dot a cell), so the curve stands out on it.
      const bool axis = row == l.axis_row && j == 0;
      if (c.curve[row][column] || axis) bits |= kBrailleDot[j][k];
    }
  }
  if (bits == 0) {
    w.Put(' ');
  } else {
    w.Braille(bits);
  }
}

void PutGraphRow(Writer& w, const Layout& l, int cell_row) {
  const int per_row = l.braille ? kBrailleCellRows : 1;
  const bool axis = l.axis_row / per_row == cell_row;
  const char* label = "";
  size_t label_size = 0;
  if (axis) {
    label = "0";
    label_size = 1;
  } else if (cell_row == 0) {
    label = l.top;
    label_size = l.top_size;
  } else if (cell_row == kPlotGraphRows - 1) {
    label = l.bottom;
    label_size = l.bottom_size;
  }
  w.Blanks(static_cast<size_t>(l.margin) - label_size);
  w.Put(label, label_size);
  w.Put(' ');
  w.Put(label_size != 0 ? kTick : kFrame);
  for (int cell = 0; cell < l.cells; ++cell) PutCell(w, l, cell_row, cell);
  w.EndLine();
}

// The ends' values under the graph's first and last columns, and the root's
// digits under the root where they fit between them.
void PutEndsLine(Writer& w, const Layout& l, const PlotRequest& r, double lo, double hi) {
  char line[kPlotMaxColumns];
  const size_t width = static_cast<size_t>(l.cells);
  std::memset(line, ' ', width);
  char left[kLabelSize], right[kLabelSize];
  const size_t left_size = Label(lo, kXLabelDigits, left);
  const size_t right_size = Label(hi, kXLabelDigits, right);
  size_t free_from = 0;
  size_t free_to = width;
  if (left_size <= width) {
    std::memcpy(line, left, left_size);
    free_from = left_size + 1;
  }
  if (hi != lo && free_from + right_size <= width) {
    std::memcpy(line + width - right_size, right, right_size);
    free_to = width - right_size - 1;
  }
  if (l.root_column >= 0 && free_to > free_from) {
    char digits[kRealTextSize];
    const size_t n = RealText(ExtendedFromDouble(r.root), 0, r.decimals, digits);
    const int per_column = l.braille ? kBrailleCellColumns : 1;
    const long cell = l.root_column / per_column;
    long start = cell - static_cast<long>(n / 2);
    if (n <= free_to - free_from) {
      if (start < static_cast<long>(free_from)) start = static_cast<long>(free_from);
      if (start + static_cast<long>(n) > static_cast<long>(free_to)) {
        start = static_cast<long>(free_to - n);
      }
      std::memcpy(line + start, digits, n);
    }
  }
  w.Blanks(static_cast<size_t>(l.margin) + 2);
  w.Put(line, width);
  w.EndLine();
}

// Appends the graph's words and numbers, never beyond kGraphCapacity.
class GraphWriter {
 public:
  explicit GraphWriter(char* out) : out_(out) {}
  void Put(const char* bytes, size_t n) {
    if (n > kGraphCapacity - size_) n = kGraphCapacity - size_;
    std::memcpy(out_ + size_, bytes, n);
    size_ += n;
  }
  void Word(const char* word) { Put(word, std::strlen(word)); }
  void Number(double value) {
    char text[kGraphNumberSize + 1];
    const int n = std::snprintf(text, sizeof text, " %.17g", value);
    if (n > 0 && static_cast<size_t>(n) < sizeof text) Put(text, static_cast<size_t>(n));
  }
  void Root(double value, const char* digits, size_t size) {
    Word("root");
    Number(value);
    Put(" ", 1);
    Put(digits, size);
    Put("\n", 1);
  }
  size_t size() const { return size_; }

 private:
  char* out_;
  size_t size_ = 0;
};

}  // namespace

size_t DescribeGraph(const PlotRequest& r, const IntervalRoots* roots, const StepsRecord* steps,
                     char* out) {
  const double lo_x = r.left < r.right ? r.left : r.right;
  const double hi_x = r.left < r.right ? r.right : r.left;
  double lo = 0.0;
  double hi = 0.0;
  SampleValues(r, kGraphSamples, lo_x, hi_x, &lo, &hi);
  GraphWriter w(out);
  w.Word("interval");
  w.Number(lo_x);
  w.Number(hi_x);
  w.Word("\nrange");
  w.Number(lo);
  w.Number(hi);
  w.Word("\nvalues");
  for (int i = 0; i < kGraphSamples; ++i) w.Number(canvas.value[i]);
  w.Word("\n");
  if (roots != nullptr) {
    static RootDigits digits;
    for (int32_t i = 0; i < roots->count && i < kMaxRootsDegree; ++i) {
      FormRootDigits(roots->roots[i], r.decimals, &digits);
      w.Root(roots->roots[i].lower, digits.text, digits.size);
    }
  } else if (r.found) {
    char digits[kRealTextSize];
    const size_t n = RealText(ExtendedFromDouble(r.root), 0, r.decimals, digits);
    w.Root(r.root, digits, n);
  }
  if (steps != nullptr) {
    const int32_t recorded =
        steps->halvings < kMaxRecordedHalvings ? steps->halvings : kMaxRecordedHalvings;
    for (int32_t i = 0; i < recorded && i < kGraphBrackets; ++i) {
      w.Word("bracket");
      w.Number(steps->halving[i].left);
      w.Number(steps->halving[i].right);
      w.Word("\n");
    }
  }
  return w.size();
}

int32_t PlotColumns(int32_t terminal_columns) {
  if (terminal_columns <= 0) return kPlotDefaultColumns;
  // Narrower, the plot's lines would wrap into a mess: none is drawn.
  if (terminal_columns < kPlotMinColumns) return 0;
  if (terminal_columns > kPlotMaxColumns) return kPlotMaxColumns;
  return terminal_columns;
}

size_t DrawPlot(const PlotRequest& r, char* out) {
  Layout l{};
  l.braille = r.encoding == kUtf8;
  const int columns = r.columns < kPlotMinColumns   ? kPlotMinColumns
                      : r.columns > kPlotMaxColumns ? kPlotMaxColumns
                                                    : r.columns;
  const double lo_x = r.left < r.right ? r.left : r.right;
  const double hi_x = r.left < r.right ? r.right : r.left;

  // The y range comes from the values, the labels from the range, the
  // margin from the labels and the number of points from the margin: the
  // margin only grows until the labels fit (a label has at most 13 bytes).
  Canvas& c = canvas;
  c.rows = kPlotGraphRows * (l.braille ? kBrailleCellRows : 1);
  double lo = 0.0;
  double hi = 0.0;
  for (l.margin = 1;;) {
    l.cells = columns - l.margin - 2;
    SampleValues(r, l.cells * (l.braille ? kBrailleCellColumns : 1), lo_x, hi_x, &lo, &hi);
    l.top_size = Label(hi, kYLabelDigits, l.top);
    l.bottom_size = Label(lo, kYLabelDigits, l.bottom);
    const int needed = static_cast<int>(l.top_size > l.bottom_size ? l.top_size : l.bottom_size);
    if (needed <= l.margin) break;
    l.margin = needed;
  }
  std::memset(c.curve, 0, sizeof c.curve);
  DrawCurve(lo, hi);
  l.axis_row = DotRow(0.0, lo, hi, c.rows);
  l.root_column = r.found ? DotColumn(r.root, lo_x, hi_x, c.columns) : -1;
  for (int32_t i = 0; i < r.mark_count; ++i) {
    const int column = DotColumn(r.marks[i], lo_x, hi_x, c.columns);
    if (column >= 0) l.marked[column] = true;
  }

  Writer w(out);
  for (int row = 0; row < kPlotGraphRows; ++row) PutGraphRow(w, l, row);
  PutEndsLine(w, l, r, lo_x, hi_x);
  return w.size();
}

void PlotAnswer(const IntervalAnswer& answer) {
  // The width now: the window may have changed since the last plot. A
  // drawn graph has no columns to fit: it takes the widest plot's samples.
  const int32_t columns =
      CurrentRun.graph_sink != nullptr
          ? kPlotMaxColumns
          : PlotColumns(CurrentRun.host != nullptr ? CurrentRun.host->TerminalColumns() : 0);
  if (columns == 0) return;  // a terminal too narrow for any plot
  PlotRequest request{Solver.Coefficients, Solver.Degree, answer.typed_left,
                      answer.typed_right,  answer.found,  answer.root,
                      answer.decimals,     columns,       CurrentRun.output_encoding};
  static double marks[kMaxRootsDegree];
  if (CurrentRun.all_roots) {
    // Found by the lines of --all-roots, which come first.
    const IntervalRoots& roots = AnswerRoots();
    if (roots.outcome == RootsOutcome::kRoots) {
      for (int32_t i = 0; i < roots.count && i < kMaxRootsDegree; ++i) {
        marks[i] = roots.roots[i].lower;  // a double apart at most: the same dot
      }
      request.marks = marks;
      request.mark_count = roots.count < kMaxRootsDegree ? roots.count : kMaxRootsDegree;
    }
  }
  // The graph's place in the output: a terminal has had every byte before
  // it (the answer's line end delivered the buffer, and the lines beside it
  // went out at once).
  if (CurrentRun.graph_sink != nullptr) {
    const IntervalRoots* roots =
        CurrentRun.all_roots && AnswerRoots().outcome == RootsOutcome::kRoots ? &AnswerRoots()
                                                                              : nullptr;
    CurrentRun.graph_sink(
        graph_text, DescribeGraph(request, roots, CurrentRun.steps ? &Steps : nullptr, graph_text));
    return;
  }
  WriteAside(plot_text, DrawPlot(request, plot_text));
}

}  // namespace polyroot
