// The points where a floating-point condition can arise, checked on the
// result (the unit itself runs masked; see arith/fp_environment.h). When
// the condition faults under StartupControlWord, the run ends with its error
// report at the location right after the check; when it is masked, the
// IEEE 754 default result (an infinity, a NaN, a rounded value) is used and
// the run goes on.
//
// Invalid operation, division by zero and overflow fault by default. A
// denormal operand, underflow and an inexact result fault only where the
// fault-mask override unmasks them (QuietConditionsFault); each check below
// tests for them only then, in the order the unit detects them: a denormal
// operand before the operation, then a result too small, then one rounded.
// Every check is forced inline (a plain `inline` is only a hint, which a
// compiler may decline for the software type's larger code), so each point
// has a call of its own and the report's address tells which check failed.
#ifndef POLYROOT_ERRORS_FP_CHECKS_H_
#define POLYROOT_ERRORS_FP_CHECKS_H_

#include <cmath>
#include <cstdint>

#include "arith/exactness.h"
#include "arith/extended.h"
#include "arith/fp_environment.h"

namespace polyroot {

// Reports `c` as a fault at the caller's location if it faults; else returns.
void SignalCondition(FpCondition c);

// The first of the quiet conditions that faults for an operation, given what
// is true of it; kNone when none does (or none is true).
FpCondition QuietCondition(bool denormal_operand, bool tiny_result, bool inexact_result);

// The same for a + b = r, a * b = r, a / b = r and a store of x as d.
FpCondition SumCondition(Extended a, Extended b, Extended r);
FpCondition ProductCondition(Extended a, Extended b, Extended r);
FpCondition QuotientCondition(Extended a, Extended b, Extended r);
FpCondition StoreCondition(Extended x, double d);

// A stored double taken up as an operand: a subnormal one is a denormal
// operand.
[[gnu::always_inline]] inline Extended LoadDouble(double d) {
  if (QuietConditionsFault() && IsSubnormalDouble(d)) {
    SignalCondition(FpCondition::kDenormalOperand);
  }
  return ExtendedFromDouble(d);
}

// Stores round to double here; a finite value past the double range is an
// overflow. An infinity is stored as it is, and a value below the double
// range becomes subnormal or zero without a fault (unless underflow is
// unmasked: then that is an underflow; a rounded value is inexact).
[[gnu::always_inline]] inline double StoreDouble(Extended x) {
  const double d = RoundToDouble(x);
  // Tested on the double first: the common case costs no extended compare.
  if (std::isinf(d) && !IsInfinite(x) && !IsNaN(x)) {
    SignalCondition(FpCondition::kOverflow);
  }
  if (QuietConditionsFault()) [[unlikely]] {
    const FpCondition c = StoreCondition(x, d);
    if (c != FpCondition::kNone) SignalCondition(c);
  }
  return d;
}

// The four operations as the unit does them, checked for the quiet
// conditions only (nothing else can arise where they are used alone).
[[gnu::always_inline]] inline Extended SumOf(Extended a, Extended b) {
  const Extended r = a + b;
  if (QuietConditionsFault()) [[unlikely]] {
    const FpCondition c = SumCondition(a, b, r);
    if (c != FpCondition::kNone) SignalCondition(c);
  }
  return r;
}

[[gnu::always_inline]] inline Extended DifferenceOf(Extended a, Extended b) {
  const Extended r = a - b;
  if (QuietConditionsFault()) [[unlikely]] {
    const FpCondition c = SumCondition(a, -b, r);
    if (c != FpCondition::kNone) SignalCondition(c);
  }
  return r;
}

[[gnu::always_inline]] inline Extended ProductOf(Extended a, Extended b) {
  const Extended r = a * b;
  if (QuietConditionsFault()) [[unlikely]] {
    const FpCondition c = ProductCondition(a, b, r);
    if (c != FpCondition::kNone) SignalCondition(c);
  }
  return r;
}

// For divisors that are never zero (the program divides by powers of ten
// and by 2 only).
[[gnu::always_inline]] inline Extended QuotientOf(Extended a, Extended b) {
  const Extended r = a / b;
  if (QuietConditionsFault()) [[unlikely]] {
    const FpCondition c = QuotientCondition(a, b, r);
    if (c != FpCondition::kNone) SignalCondition(c);
  }
  return r;
}

// A NaN made from non-NaN operands is an invalid operation (0 * Inf, Inf - Inf).
[[gnu::always_inline]] inline Extended CheckedResult(Extended r) {
  if (IsNaN(r)) SignalCondition(FpCondition::kInvalidOperation);
  return r;
}

// A finite product past the extended range is an overflow; 0 * Inf is invalid.
// (Overflow is found before a rounded result, as the unit does.)
[[gnu::always_inline]] inline Extended CheckedProduct(Extended a, Extended b) {
  const Extended r = a * b;
  if (IsInfinite(r) && !IsInfinite(a) && !IsInfinite(b)) SignalCondition(FpCondition::kOverflow);
  if (QuietConditionsFault()) [[unlikely]] {
    const FpCondition c = ProductCondition(a, b, r);
    if (c != FpCondition::kNone) SignalCondition(c);
  }
  return CheckedResult(r);
}

// x rounded to an integer (x in [0, 2^64)): a rounded fraction is inexact.
[[gnu::always_inline]] inline uint64_t CheckedRoundToUint64(Extended x) {
  const uint64_t n = RoundToUint64(x);
  if (QuietConditionsFault() && !(ExtendedFromUint(n) == x)) {
    SignalCondition(FpCondition::kInexact);
  }
  return n;
}

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_FP_CHECKS_H_
