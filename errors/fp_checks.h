// The points where a floating-point condition can arise, checked on the
// result (the unit itself runs masked; see arith/fp_environment.h). When
// the condition faults under StartupControlWord, the run ends with its error
// report at the location right after the check; when it is masked, the
// IEEE 754 default result (an infinity, a NaN) is used and the run goes on.
#ifndef POLYROOT_ERRORS_FP_CHECKS_H_
#define POLYROOT_ERRORS_FP_CHECKS_H_

#include <cmath>

#include "arith/extended.h"
#include "arith/fp_environment.h"

namespace polyroot {

// Reports `c` as a fault at the caller's location if it faults; else returns.
void SignalCondition(FpCondition c);

// Stores round to double here; a finite value past the double range is an
// overflow. An infinity is stored as it is, and a value below the double
// range becomes subnormal or zero without a fault.
inline double StoreDouble(Extended x) {
  const double d = RoundToDouble(x);
  // Tested on the double first: the common case costs no extended compare.
  if (std::isinf(d) && !IsInfinite(x) && !IsNaN(x)) {
    SignalCondition(FpCondition::kOverflow);
  }
  return d;
}

// A NaN made from non-NaN operands is an invalid operation (0 * Inf, Inf - Inf).
inline Extended CheckedResult(Extended r) {
  if (IsNaN(r)) SignalCondition(FpCondition::kInvalidOperation);
  return r;
}

// A finite product past the extended range is an overflow.
inline Extended CheckedProduct(Extended a, Extended b) {
  const Extended r = a * b;
  if (IsInfinite(r) && !IsInfinite(a) && !IsInfinite(b)) SignalCondition(FpCondition::kOverflow);
  return CheckedResult(r);
}

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_FP_CHECKS_H_
