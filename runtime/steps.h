// --steps: after each interval's answer, the search as the dialogue made it,
// for a person learning the method. First the signs at the typed ends and
// the random tries (each try's point and sign; beyond kStepsListedTries a
// count line for all but the last), then every halving: its number, the
// ends before it, the midpoint, the sign there and the distance between the
// ends; then a line saying why the halving stopped. The cubic
// x^3 - 6x^2 + 11x - 6 over "0 1.5" with 8 decimals (columns right-aligned,
// each as wide as its widest cell, the Japanese ones two columns a character):
//   試行           ｘ  ｆ(ｘ)
//     ａ  0.00000000      -
//     ｂ  1.50000000      +
//   二分         左端          右端          中点  ｆ(中点)         幅
//      1  0.0000000000  1.5000000000  0.7500000000         -   1.50e+00
//   ...
//     31  0.9999999998  1.0000000012  1.0000000005         +   1.40e-09
//   幅が許容誤差以下になり終了
// The numbers have one form for the whole table: fixed with at least the
// answer's decimals, or, where that cannot tell them apart within 20
// decimals (or a value reaches 1e15), the exponent form; either with just
// enough digits that every halving's ends and midpoint read differently,
// so that no two rows look alike.
//
// In quiet mode the same steps go to standard error as ASCII lines of
// tab-separated fields, ended by LF, each number with the fewest digits
// that read back as the same double, the signs as -1, 0, 1, and the
// interval's number (from 1, as its quiet line) first:
//   1 end a 0 -1 / 1 end b 1.5 1 / 1 try 1 x sign /
//   1 halving 1 left right midpoint sign width / 1 stop tolerance
// (the stop word is tolerance, root, neighbours, none or no-sign-change).
#ifndef POLYROOT_RUNTIME_STEPS_H_
#define POLYROOT_RUNTIME_STEPS_H_

#include <cstddef>
#include <cstdint>

#include "runtime/plot.h"
#include "solver/dialogue.h"
#include "solver/steps_record.h"
#include "streams/output.h"
#include "text/text.h"

namespace polyroot {

inline constexpr int32_t kStepsListedTries = 10;
inline constexpr int32_t kStepsMaxFixedDecimals = 20;
inline constexpr double kStepsMaxFixedMagnitude = 1e15;
// A line of the table is at most this long: three numbers of at most 38
// bytes (a sign, 15 digits, the point and 20 decimals, or 24 in the
// exponent form), a step of 4 digits, the sign's and the distance's
// cells, the blanks and CR LF come to 151. The largest table, every try and every halving that
// can be recorded with its lines around them, and a plot must fit beside
// one delivery of the output buffer, twice.
inline constexpr size_t kStepsMaxLine = 160;
inline constexpr size_t kStepsCapacity =
    (static_cast<size_t>(kMaxRecordedHalvings) + kMaxTries + 8) * kStepsMaxLine;
static_assert(2 * (kStepsCapacity + kPlotCapacity) <= kAsideCapacity,
              "two tables and two plots must fit beside one delivery of the output buffer");

// The form of the table's numbers: "%.*f" or "%.*e" with `digits`.
struct StepsNumberForm {
  bool exponent;
  int32_t digits;
};

// The form for a record whose answer has `decimals` decimals.
StepsNumberForm ChooseStepsNumberForm(const StepsRecord& record, int32_t decimals);

// Receives the table's bytes, a piece at a time, in order.
using StepsSink = void (*)(const char* bytes, size_t size);

// The table of the record's search, each line ended by CR LF, in
// `encoding`; `found` as the answer's (no halving section without it).
void DrawSteps(const StepsRecord& record, int32_t decimals, bool found, Encoding encoding,
               StepsSink sink);

// The quiet lines of the record's search for the interval numbered
// `interval`, each ended by LF.
void DrawQuietSteps(const StepsRecord& record, int32_t interval, bool found, StepsSink sink);

// For the answer hooks: the table beside the dialogue (WriteAside), or in
// quiet mode the lines on standard error.
void StepsAnswer(const IntervalAnswer& answer);
void QuietStepsAnswer(const IntervalAnswer& answer);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_STEPS_H_
