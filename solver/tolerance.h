// The halving's loop test, |RightEnd - LeftEnd| > tolerance with the
// difference in extended, decided in double where that is certain.
//
// The tolerance is an extended value (1e-9 by default, the extended value
// nearest to it; --tolerance sets another), never rounded to double. The
// double difference d and the extended one e = fl64(x) are roundings of the
// same exact difference x of two doubles, so each is within a relative
// 2^-52 of x (d is x itself where x is below 2^-1022: such a difference is
// exact). For a tolerance T between 2^-1000 and 2^1000 the margins are T's
// double times 1 +- 1e-12, so (each margin rounded once more)
//   above >= T (1 + 0.99e-12),  below <= T (1 - 0.99e-12), and
//   d > above: x >= d (1 - 2^-52) > T (1 + 2^-41), so e > T: the test is true;
//   d < below: x <= d (1 + 2^-52) < T (1 - 2^-41), so e < T: the test is false;
// an infinite d means x >= 2^1023 > T. Only in between, for a NaN, or for a
// tolerance outside those bounds (whose margins are +Inf and 0, which no d
// passes) is the extended difference needed. Nor where the fault-mask
// override lets a denormal operand or a rounded result fault: the extended
// difference is checked for them at every test. All of this holds as well
// where double arithmetic is carried out in extended registers.
#ifndef POLYROOT_SOLVER_TOLERANCE_H_
#define POLYROOT_SOLVER_TOLERANCE_H_

#include <cmath>

#include "arith/extended.h"
#include "errors/fp_checks.h"

namespace polyroot {

struct Tolerance {
  Extended value;
  double above;  // a double difference above it is surely wider than `value`
  double below;  // one below it surely is not
};

// The margins of `value`, a positive finite extended value.
Tolerance MakeTolerance(Extended value);

// quiet_conditions_fault: QuietConditionsFault(), which the halving reads
// once for its whole loop.
inline bool WiderThanTolerance(const Tolerance& t, double l, double r,
                               bool quiet_conditions_fault = QuietConditionsFault()) {
  // Where the quiet conditions fault, the extended difference must be
  // checked for them every time.
  if (!quiet_conditions_fault) {
    const double d = std::fabs(r - l);
    if (d > t.above) return true;
    if (d < t.below) return false;
  }
  return Abs(DifferenceOf(LoadDouble(r), LoadDouble(l))) > t.value;
}

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_TOLERANCE_H_
