// Facts about one extended operation that the unit would flag but that the
// program, whose unit runs masked, finds on the operands and the result: a
// denormal operand, a result too small for a normal number, a result that
// had to be rounded. Exact integer arithmetic on the fields, so that the
// answers are the same for the x87 type and the software one.
//
//   SumIsExact(1, 2^-70, 1 + 2^-70 rounded = 1)   -> false
//   ProductIsExact(3, 5)                          -> true
//   QuotientIsExact(1, 10)                        -> false (0.1 has no binary form)
//   QuotientIsExact(3, 0.75)                      -> true  (4)
//   IsTinyExtended(2^-16400)                      -> true  (below 2^-16382)
#ifndef POLYROOT_ARITH_EXACTNESS_H_
#define POLYROOT_ARITH_EXACTNESS_H_

#include "arith/extended.h"

namespace polyroot {

// An extended value with exponent field 0 and a significand that is not 0:
// below the normal range (a pseudo-denormal too).
bool IsDenormalExtended(Extended x);

// A double with exponent field 0 that is not a zero.
bool IsSubnormalDouble(double d);

// A finite result below 2^-16382 in magnitude that is not a zero.
bool IsTinyExtended(Extended r);

// Whether a + b is representable, so that the sum `r` the unit gave is that
// value exactly. True when an operand is not finite (nothing is rounded
// then); false for an infinite sum of finite operands.
bool SumIsExact(Extended a, Extended b, Extended r);

// Whether a * b is representable in the extended format (64 significant
// bits, nothing below 2^-16445, nothing from 2^16384 up). True when an
// operand is not finite or is zero.
bool ProductIsExact(Extended a, Extended b);

// Whether a / b is representable likewise. True when a is zero or not
// finite, or b is zero or not finite.
bool QuotientIsExact(Extended a, Extended b);

}  // namespace polyroot

#endif  // POLYROOT_ARITH_EXACTNESS_H_
