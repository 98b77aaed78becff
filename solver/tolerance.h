// The halving's loop test, |RightEnd - LeftEnd| > Tolerance with the
// difference in extended, decided in double where that is certain.
//
// Tolerance is the extended value nearest to 1e-9; it is not a double. The
// double difference d = fl53(r - l) and the extended one fl64(r - l) are
// roundings of the same exact difference, and rounding is monotonic, so:
//   d > kAboveTolerance: the exact difference exceeds Tolerance by far more
//     than either rounding can take away, and the test is true;
//   d < kBelowTolerance: likewise below, and the test is false;
// and only in between (or for a NaN) is the extended difference needed. (Not
// where the fault-mask override lets a denormal operand or a rounded result
// fault: the extended difference is checked for them at every test.)
// This holds as well where double arithmetic is carried out in extended
// registers, and for an infinite double difference (the extended one is
// then beyond the double range, or infinite, too).
#ifndef POLYROOT_SOLVER_TOLERANCE_H_
#define POLYROOT_SOLVER_TOLERANCE_H_

#include <cmath>

#include "arith/extended.h"
#include "errors/fp_checks.h"
#include "solver/solver_state.h"

namespace polyroot {

// 1e-9 (1 +- 1e-12): the margins are 1e-21, and half a unit in the last
// place of a double near 1e-9 is about 1e-25.
inline constexpr double kAboveTolerance = 1.000000000001e-9;
inline constexpr double kBelowTolerance = 0.999999999999e-9;

// quiet_conditions_fault: QuietConditionsFault(), which the halving reads
// once for its whole loop.
inline bool WiderThanTolerance(double l, double r,
                               bool quiet_conditions_fault = QuietConditionsFault()) {
  // Where the quiet conditions fault, the extended difference must be
  // checked for them every time.
  if (!quiet_conditions_fault) {
    const double d = std::fabs(r - l);
    if (d > kAboveTolerance) return true;
    if (d < kBelowTolerance) return false;
  }
  return Abs(DifferenceOf(LoadDouble(r), LoadDouble(l))) > ExtendedFromBits(kToleranceBits);
}

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_TOLERANCE_H_
