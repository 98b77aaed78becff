#include "roots/exact_sign.h"

#include <cmath>

namespace polyroot {
namespace {

// The filter works where |x| lies in [2^-64, 2^64]: then no value of it
// overflows (|scaled| < 2, so sums stay below 10 * 2 * 2^576), and a result
// that underflows loses at most 2^-1075, which the later steps multiply by
// at most 2^(64 * 8): below kUnderflowAllowance in all.
constexpr double kFilterLargest = 0x1p64;
constexpr double kFilterSmallest = 0x1p-64;
constexpr double kUnderflowAllowance = 0x1p-550;
// Scaled coefficients below this are not kept in double (they would lose
// bits to underflow); such a polynomial always goes the exact way.
constexpr int32_t kSmallestScaledExponent = -1000;

// The double nearest to x / 2^scale, x of `bits` bits, to within 2^-52
// relative: its top 64 bits converted, then scaled.
double ScaledValue(const WideInteger& x, int32_t bits, int32_t scale) {
  const WideInteger magnitude = abs(x);
  const int32_t drop = bits > 64 ? bits - 64 : 0;
  const WideInteger top = magnitude >> static_cast<unsigned>(drop);
  const double value = std::ldexp(static_cast<double>(top.convert_to<uint64_t>()), drop - scale);
  return x.sign() < 0 ? -value : value;
}

}  // namespace

void Keep(const WorkPolynomial& p, KeptPolynomial* out) {
  out->degree = p.degree;
  int32_t largest = 0;
  for (int32_t i = 0; i < kPolynomialTerms; ++i) {
    out->bits[i] = i <= p.degree ? BitLength(p.c[i]) : 0;
    TrapUnlessWithin(out->bits[i], kStoredBits);
    out->c[i] = i <= p.degree ? WideInteger(p.c[i]) : WideInteger(0);
    if (out->bits[i] > largest) largest = out->bits[i];
  }
  const int32_t scale = largest - 1;
  out->filtered = p.degree >= 0;
  for (int32_t i = 0; i < kPolynomialTerms; ++i) {
    out->scaled[i] = 0.0;
    if (out->bits[i] == 0) continue;
    if (out->bits[i] - 1 - scale < kSmallestScaledExponent) out->filtered = false;
    out->scaled[i] = ScaledValue(out->c[i], out->bits[i], scale);
  }
}

namespace {

// 2^(t d) p(x) for x = odd 2^-t (t > 0), p(x) itself for x = odd 2^e
// (e >= 0), by Horner's rule on integers: with e >= 0 every step is
// acc * odd * 2^e + c[i]; with e < 0 c[i] is shifted by t (degree - i)
// instead. *scale is the power of two the result is to be multiplied by.
int32_t ExactHorner(const KeptPolynomial& p, double x, WideInteger* acc, int64_t* scale) {
  const DyadicParts parts = PartsOf(x);
  const int64_t odd = parts.odd;
  const int32_t exponent = parts.exponent;
  // Plain assignments: the accumulator and the term keep their limbs from
  // one step to the next, rather than take a copy's.
  *acc = p.c[p.degree];
  WideInteger term;
  for (int32_t i = p.degree - 1; i >= 0; --i) {
    *acc *= odd;
    if (exponent >= 0) {
      *acc <<= static_cast<unsigned>(exponent);
      *acc += p.c[i];
    } else if (!p.c[i].is_zero()) {
      term = p.c[i];
      term <<= static_cast<unsigned>(-exponent * (p.degree - i));
      *acc += term;
    }
  }
  *scale = exponent >= 0 ? 0 : static_cast<int64_t>(exponent) * p.degree;
  return acc->sign();
}

}  // namespace

int32_t ExactSignAt(const KeptPolynomial& p, double x) {
  if (p.degree < 0) return 0;
  if (x == 0.0) return p.c[0].sign();
  WideInteger acc;
  int64_t scale;
  return ExactHorner(p, x, &acc, &scale);
}

int32_t ExactValueAt(const KeptPolynomial& p, double x, double* mantissa, int64_t* exponent) {
  *mantissa = 0.0;
  *exponent = 0;
  if (p.degree < 0) return 0;
  WideInteger acc;
  int64_t scale = 0;
  if (x == 0.0) {
    acc = WideInteger(p.c[0]);
  } else {
    ExactHorner(p, x, &acc, &scale);
  }
  const int32_t sign = acc.sign();
  if (sign == 0) return 0;
  const int32_t bits = BitLength(acc);
  const int32_t drop = bits > 64 ? bits - 64 : 0;
  const WideInteger top = abs(acc) >> static_cast<unsigned>(drop);
  const double magnitude = static_cast<double>(top.convert_to<uint64_t>());
  *mantissa = sign < 0 ? -magnitude : magnitude;
  *exponent = scale + drop;
  return sign;
}

namespace {

// For |x| far from 1 the double filter is off; there one term usually
// outweighs the sum of all others: the leading one for a large |x|, the
// lowest nonzero one for a small |x|. With 2^ex <= |x| < 2^(ex + 1) and
// 2^(b - 1) <= |c| < 2^b, the term c x^i lies in
// [2^(b - 1 + i ex), 2^(b + i (ex + 1))); nine others, each below the
// bound, stay below 2^4 times the largest of them.
int32_t DominantTermSign(const KeptPolynomial& p, double x) {
  const int32_t ex = std::ilogb(x);
  const bool large = ex > 0;
  int32_t dominant = -1;
  if (large) {
    dominant = p.degree;
  } else {
    for (int32_t i = 0; i <= p.degree && dominant < 0; ++i) {
      if (p.bits[i] != 0) dominant = i;
    }
  }
  const int64_t floor_of_dominant =
      static_cast<int64_t>(p.bits[dominant]) - 1 + static_cast<int64_t>(dominant) * ex;
  for (int32_t i = 0; i <= p.degree; ++i) {
    if (i == dominant || p.bits[i] == 0) continue;
    const int64_t ceiling = static_cast<int64_t>(p.bits[i]) + static_cast<int64_t>(i) * (ex + 1);
    if (ceiling + 4 >= floor_of_dominant) return kUndecided;
  }
  int32_t sign = p.c[dominant].sign();
  if (x < 0 && dominant % 2 == 1) sign = -sign;
  return sign;
}

}  // namespace

int32_t FilteredSignAt(const KeptPolynomial& p, double x) {
  if (p.degree < 0) return 0;
  if (x == 0.0) return p.c[0].sign();
  const double magnitude = std::fabs(x);
  if (!(p.filtered && magnitude >= kFilterSmallest && magnitude <= kFilterLargest)) {
    return DominantTermSign(p, x);
  }
  // Horner in double, and beside it the same sum of magnitudes. The value
  // differs from the exact one by the scaling's rounding (2^-52 of each
  // term) and Horner's (2 degree roundings of 2^-53, Higham's gamma):
  // (2 + 2 degree) 2^-53 of the magnitudes' sum, taken twice over here
  // for the roundings of that sum itself and of extended registers.
  double value = p.scaled[p.degree];
  double sum = std::fabs(value);
  for (int32_t i = p.degree - 1; i >= 0; --i) {
    value = value * x + p.scaled[i];
    sum = sum * magnitude + std::fabs(p.scaled[i]);
  }
  const double bound = sum * (4.0 * p.degree + 4.0) * 0x1p-53 + kUnderflowAllowance;
  if (value > bound) return 1;
  if (value < -bound) return -1;
  return kUndecided;
}

int32_t SignAt(const KeptPolynomial& p, double x) {
  const int32_t filtered = FilteredSignAt(p, x);
  return filtered != kUndecided ? filtered : ExactSignAt(p, x);
}

}  // namespace polyroot
