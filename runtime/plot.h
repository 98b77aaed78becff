// A plot of the polynomial over an interval, for a person at a terminal:
// eleven rows of the curve with the x-axis (the row of y = 0) and the root
// marked on it, then a line with the ends' values and the root's digits.
// The left margin gives the top and bottom of the y range and the axis's 0.
// UTF-8 plots draw the curve in braille dots (2 x 4 per character cell)
// and the axis as a dotted row; every other plot is plain ASCII ('*' for
// the curve, '-' for the axis).
// Both mark the root with 'o' (and every root with --all-roots) and use
// only characters one column wide.
//
// The cubic x^3 - 6x^2 + 11x - 6 over "0 1.5" (root 1) in 40 ASCII columns:
//    0.38378 +                   ***********
//          0 +---------------****o----------
//            |            ****
//            |         ****
//   ...
//            | ***
//            |**
//         -6 +*
//             0             1.00000000   1.5
//
// The values are the polynomial's in double at the plot's own points; a
// value that is not finite is left out. Nothing of the dialogue is read but
// the polynomial, and nothing is changed: no dialogue state, no random
// draw, no PendingIOError, no floating-point check.
#ifndef POLYROOT_RUNTIME_PLOT_H_
#define POLYROOT_RUNTIME_PLOT_H_

#include <cstddef>
#include <cstdint>

#include "numbers/real_text.h"
#include "roots/all_roots.h"
#include "solver/dialogue.h"
#include "solver/solver_state.h"
#include "solver/steps_record.h"
#include "streams/output.h"
#include "text/text.h"

namespace polyroot {

inline constexpr int32_t kPlotDefaultColumns = 72;  // when the output is no terminal
inline constexpr int32_t kPlotMinColumns = 40;
inline constexpr int32_t kPlotMaxColumns = 240;
inline constexpr int32_t kPlotGraphRows = 11;
inline constexpr int32_t kPlotLines = kPlotGraphRows + 1;  // and the line of the ends
// A braille cell takes 3 bytes in UTF-8; every line ends with CR LF.
inline constexpr size_t kPlotCapacity = kPlotLines * (3 * kPlotMaxColumns + 2);
static_assert(2 * kPlotCapacity <= kAsideCapacity,
              "two plots must fit beside one delivery of the output buffer");

struct PlotRequest {
  const double* coefficients;  // kCoefficientCount of them, element i for x^i
  int32_t degree;              // terms from min(degree, 9) down; none when negative
  double left, right;          // the ends as typed, in either order
  bool found;                  // whether `root` is marked
  double root;
  int32_t decimals;   // of the root's digits, as the dialogue writes them
  int32_t columns;    // taken as kPlotMinColumns..kPlotMaxColumns
  Encoding encoding;  // kUtf8: braille; kCp932: ASCII
  // Further points marked 'o' on the axis (--all-roots: every root).
  const double* marks = nullptr;
  int32_t mark_count = 0;
};

// Forms the plot's kPlotLines lines, each ended by CR LF, into `out`
// (kPlotCapacity bytes); returns their length.
size_t DrawPlot(const PlotRequest& request, char* out);

// A graph that the system draws itself (a browser page) takes the plot's
// numbers rather than its lines: the same values at kGraphSamples points
// (the points of the widest braille plot), the y range, the roots with the
// digits the dialogue writes for them, and with --steps the first
// kGraphBrackets halvings' ends. Lines ended by LF, numbers as "%.17g"
// (each reads back as the same double; "inf" and "nan" are no value):
//   interval LO HI          the ends, lower first
//   range YLO YHI           the y range of the plot (0 inside it)
//   values Y1 Y2 ...        the polynomial at LO + (HI - LO) * i / (n - 1)
//   root X DIGITS           every marked root (--all-roots: all of them)
//   bracket LEFT RIGHT      each halving's ends before it, in order
inline constexpr int32_t kGraphSamples = 2 * kPlotMaxColumns;
inline constexpr int32_t kGraphBrackets = 64;
inline constexpr size_t kGraphNumberSize = 26;  // "%.17g" of any double, a blank before it
inline constexpr size_t kGraphCapacity = 64 + 2 * 2 * kGraphNumberSize +
                                         kGraphSamples * kGraphNumberSize +
                                         kMaxRootsDegree * (16 + kGraphNumberSize + kRealTextSize) +
                                         kGraphBrackets * (16 + 2 * kGraphNumberSize);

// The graph's text for `request` into `out` (kGraphCapacity bytes); its
// roots are `roots`' (with the digits of --all-roots' lines) when that is
// not null, else the request's root when found; the brackets are those of
// `steps` when it is not null. Returns its length.
size_t DescribeGraph(const PlotRequest& request, const IntervalRoots* roots,
                     const StepsRecord* steps, char* out);

// The columns of a plot for a terminal `terminal_columns` wide (0: no
// terminal): 80 -> 80, 0 -> 72, 500 -> 240; a terminal narrower than
// kPlotMinColumns gets no plot: 39 -> 0.
int32_t PlotColumns(int32_t terminal_columns);

// The dialogue's answer hook for --plot: draws the answered interval with
// the dialogue's polynomial and writes it beside the dialogue
// (WriteAside), after the answer's line and after the lines of
// --all-roots, whose roots it marks too, as wide as the terminal is now;
// nothing when it is too narrow for a plot (PlotColumns). A run with a
// graph sink sends DescribeGraph's text there instead, and writes nothing.
void PlotAnswer(const IntervalAnswer& answer);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_PLOT_H_
