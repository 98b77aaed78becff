/*
 * Decides which quiet floating-point condition an operation raised, if any. Each operation works
 * out three facts: a denormal operand, a tiny result and an inexact result. QuietCondition then
 * returns the first of these whose fault is enabled, in the unit's order.
 */
#include "errors/fp_checks.h"

#include <cfloat>

namespace polyroot {

FpCondition QuietCondition(bool denormal_operand, bool tiny_result, bool inexact_result) {
  if (denormal_operand && FaultEnabled(FpCondition::kDenormalOperand)) {
    return FpCondition::kDenormalOperand;
  }
  if (tiny_result && FaultEnabled(FpCondition::kUnderflow)) return FpCondition::kUnderflow;
  if (inexact_result && FaultEnabled(FpCondition::kInexact)) return FpCondition::kInexact;
  return FpCondition::kNone;
}

FpCondition SumCondition(Extended a, Extended b, Extended r) {
  return QuietCondition(IsDenormalExtended(a) || IsDenormalExtended(b), IsTinyExtended(r),
                        !SumIsExact(a, b, r));
}

FpCondition ProductCondition(Extended a, Extended b, Extended r) {
  // A product of finite non-zero operands that comes out as zero is too small as well.
  const bool vanished = r == ExtendedFromInt(0) && !(a == ExtendedFromInt(0)) &&
                        !(b == ExtendedFromInt(0)) && !IsInfinite(a) && !IsInfinite(b);
  return QuietCondition(IsDenormalExtended(a) || IsDenormalExtended(b),
                        IsTinyExtended(r) || vanished, !ProductIsExact(a, b));
}

FpCondition QuotientCondition(Extended a, Extended b, Extended r) {
  // A zero quotient counts as vanished only when b is finite; with b infinite a zero is the exact
  // answer, as in 1 / Inf = 0.
  const bool vanished = r == ExtendedFromInt(0) && !(a == ExtendedFromInt(0)) && !IsInfinite(b);
  return QuietCondition(IsDenormalExtended(a) || IsDenormalExtended(b),
                        IsTinyExtended(r) || vanished, !QuotientIsExact(a, b));
}

FpCondition StoreCondition(Extended x, double d) {
  // Too small for a normal double before it is rounded: subnormal or zero.
  const bool tiny = !(x == ExtendedFromInt(0)) && Abs(x) < ExtendedFromDouble(DBL_MIN);
  // A NaN never compares equal, so without the NaN test every stored NaN would count as inexact;
  // an infinity is stored unrounded.
  const bool inexact = !IsNaN(x) && !IsInfinite(x) && !(ExtendedFromDouble(d) == x);
  return QuietCondition(false, tiny, inexact);
}

}  // namespace polyroot
