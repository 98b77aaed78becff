// The sign of a kept integer polynomial at a double, exact: -1, 0 or +1.
//
// A double is odd * 2^k, so p(x) times 2^(-k deg p) (when k < 0) is an
// integer, formed by Horner's rule without rounding. That is the slow way;
// most signs are decided first in double arithmetic with an error bound,
// and only a value within the bound of zero goes the exact way:
//   p(x) = 2x^2 - 1 at 0.7071067811865476 (just above 1/sqrt(2)): the value
//   in double is 4.4e-16, within the bound, so the exact value decides: +1.
#ifndef POLYROOT_ROOTS_EXACT_SIGN_H_
#define POLYROOT_ROOTS_EXACT_SIGN_H_

#include <cstdint>

#include "roots/integer_polynomial.h"

namespace polyroot {

struct KeptPolynomial {
  int32_t degree = -1;
  WideInteger c[kPolynomialTerms];
  // The coefficients divided by one power of two (the largest in [1, 2)),
  // rounded to double; only when none of them is below 2^-1000 then.
  bool filtered = false;
  double scaled[kPolynomialTerms] = {};
  int32_t bits[kPolynomialTerms] = {};  // of each |c[i]|, 0 for 0
};

inline constexpr int32_t kUndecided = 2;

// Keeps p (its coefficients fit kStoredBits: integer_polynomial.h).
void Keep(const WorkPolynomial& p, KeptPolynomial* out);

// The sign of p(x); x finite.
int32_t SignAt(const KeptPolynomial& p, double x);

// The sign of p(x) where the double filter (or, for |x| far from 1, one
// term that outweighs all others) decides it; kUndecided elsewhere.
int32_t FilteredSignAt(const KeptPolynomial& p, double x);

// p(x) exactly, returned as its sign and rounded as mantissa * 2^exponent
// (|mantissa| at most 2^64, to within 2^-52 of the value), for the secant
// step of the narrowing.
int32_t ExactValueAt(const KeptPolynomial& p, double x, double* mantissa, int64_t* exponent);

// The sign of p(x) by the exact route alone (for tests of the filter).
int32_t ExactSignAt(const KeptPolynomial& p, double x);

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_EXACT_SIGN_H_
