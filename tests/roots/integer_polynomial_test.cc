// The integer algebra under the root finder, each step against its
// definition: derivatives down to degree 0, primitive parts with their
// signs, exact quotients, the shift of the argument, and the exact value at
// a double that the secant step of the narrowing reads. (The finder would
// give right answers with some of these wrong: a wrong value only slows
// the narrowing, which falls back on halving; the fallback decomposition
// is reached by few polynomials. So they are held to their definitions
// here.)
#include "roots/integer_polynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "roots/exact_sign.h"
#include "roots/wide_integer.h"
#include "tests/support/integer_polynomials.h"
#include "tests/support/splitmix.h"

namespace polyroot {
namespace {

using testing::Coefficients;
using testing::PolynomialOf;
using testing::Text;

TEST(IntegerPolynomial, DerivativesDownToTheZeroPolynomial) {
  const struct {
    Coefficients p;
    const char* derivative;
  } cases[] = {
      {{-6, 11, -6, 1}, "11 -12 3"},
      {{-3, 2}, "2"},  // a linear polynomial's derivative is its slope, not zero
      {{5}, "zero"},
      {{}, "zero"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, "0 0 0 0 0 0 0 0 -9"},
  };
  for (const auto& c : cases) {
    WorkPolynomial out;
    Derivative(PolynomialOf(c.p), &out);
    EXPECT_EQ(Text(out), c.derivative) << Text(PolynomialOf(c.p));
    // In place, and nothing left above the new degree.
    WorkPolynomial same = PolynomialOf(c.p);
    Derivative(same, &same);
    EXPECT_EQ(Text(same), c.derivative) << "in place";
    for (int32_t i = same.degree + 1; i < kPolynomialTerms; ++i) EXPECT_TRUE(same.c[i].is_zero());
  }
}

TEST(IntegerPolynomial, PrimitivePartsKeepEverySign) {
  const struct {
    Coefficients p;
    const char* primitive;
  } cases[] = {
      {{-6, 4}, "-3 2"}, {{0, -4}, "0 -1"},        {{6, 0, -9, 3}, "2 0 -3 1"},
      {{-7}, "-1"},      {{15, 10, 6}, "15 10 6"},  // no common divisor, though every pair has one
  };
  for (const auto& c : cases) {
    WorkPolynomial p = PolynomialOf(c.p);
    MakePrimitive(&p);
    EXPECT_EQ(Text(p), c.primitive);
  }
}

TEST(IntegerPolynomial, DoublesBecomeIntegersWithNoCommonTwo) {
  const struct {
    std::vector<double> c;
    std::string integers;
  } cases[] = {
      {{0.5, 0, 1}, "1 0 2"},
      {{-6, 11, -6, 1}, "-6 11 -6 1"},
      {{4, 0, -4, 0, 1}, "4 0 -4 0 1"},
      {{0.75, -0.25}, "3 -1"},
      {{6, 10}, "3 5"},
      {{0x1p-1074, 1}, "1 " + WideInteger(WideInteger(1) << 1074).str()},
  };
  for (const auto& c : cases) {
    WorkPolynomial p;
    ASSERT_TRUE(PolynomialOfDoubles(c.c.data(), static_cast<int32_t>(c.c.size()) - 1, &p));
    EXPECT_EQ(Text(p), c.integers);
  }
  const double zero[] = {0, 0, 0};
  WorkPolynomial p;
  EXPECT_FALSE(PolynomialOfDoubles(zero, 2, &p));
}

// The quotient times the divisor gives the dividend back, for random
// products of random factors (the divisor made primitive, as required).
TEST(IntegerPolynomial, ExactQuotientAndShiftAgainstTheirDefinitions) {
  testing::SplitMix64 random(7);
  for (int32_t trial = 0; trial < 200; ++trial) {
    const int32_t degree_a = random.Below(5);
    const int32_t degree_b = 1 + random.Below(4);
    Coefficients ca, cb;
    for (int32_t i = 0; i <= degree_a; ++i) ca.push_back(random.Below(201) - 100);
    for (int32_t i = 0; i <= degree_b; ++i) cb.push_back(random.Below(201) - 100);
    if (ca.back().is_zero()) ca.back() = 1;
    if (cb.back().is_zero()) cb.back() = -1;
    const WorkPolynomial a = PolynomialOf(ca);
    WorkPolynomial b = PolynomialOf(cb);
    MakePrimitive(&b);
    WorkPolynomial product;
    product.degree = a.degree + b.degree;
    for (int32_t i = 0; i <= a.degree; ++i) {
      for (int32_t j = 0; j <= b.degree; ++j) product.c[i + j] += a.c[i] * b.c[j];
    }
    WorkPolynomial quotient;
    ExactQuotient(product, b, &quotient);
    ASSERT_EQ(Text(quotient), Text(a)) << "(" << Text(product) << ") / (" << Text(b) << ")";

    // p(x + s) at several x equals p at x + s, by Horner's rule on both.
    const WideInteger s = random.Below(41) - 20;
    WorkPolynomial shifted = product;
    ShiftArgument(&shifted, s);
    ASSERT_EQ(shifted.degree, product.degree);
    for (int32_t x = -3; x <= 3; ++x) {
      WideInteger at_shifted = 0;
      WideInteger at_sum = 0;
      for (int32_t i = product.degree; i >= 0; --i) {
        at_shifted = at_shifted * x + shifted.c[i];
        at_sum = at_sum * (s + x) + product.c[i];
      }
      ASSERT_EQ(at_shifted, at_sum) << "p = " << Text(product) << ", s = " << s << ", x = " << x;
    }
  }
}

// p(x) exactly, as an integer V and a power of two: x = odd 2^e, and p's
// coefficients are integers, so p(x) = sum c_i odd^i 2^(e i).
void ExactValue(const KeptPolynomial& p, double x, WideInteger* value, int64_t* scale) {
  *value = 0;
  *scale = 0;
  if (x == 0) {
    *value = p.c[0];
    return;
  }
  const DyadicParts parts = PartsOf(x);
  const int64_t e = parts.exponent;
  // With e < 0 every term is multiplied by 2^(-e degree) to make it whole.
  const int64_t lift = e < 0 ? -e * p.degree : 0;
  WideInteger power = 1;
  for (int32_t i = 0; i <= p.degree; ++i) {
    *value += (p.c[i] * power) << static_cast<unsigned>(e * i + lift);
    power *= parts.odd;
  }
  *scale = -lift;
}

// The value that the secant step reads: its sign is p(x)'s, and
// mantissa * 2^exponent is p(x) to within 2^-52 of it, at random points
// and beside the roots, where the values are smallest and cancel most.
TEST(ExactSign, TheValueAtADoubleIsCloseToTheExactOne) {
  testing::SplitMix64 random(20261214);
  for (int32_t trial = 0; trial < 200; ++trial) {
    double c[10] = {};
    const int32_t degree = 1 + random.Below(9);
    for (int32_t i = 0; i <= degree; ++i) c[i] = random.Below(41) - 20;
    if (c[degree] == 0) c[degree] = 1;
    WorkPolynomial work;
    ASSERT_TRUE(PolynomialOfDoubles(c, degree, &work));
    KeptPolynomial kept;
    Keep(work, &kept);
    std::vector<double> points = {0.0, 1.0, -1.0, 0x1p-40, -0x1p+40};
    for (int32_t i = 0; i < 8; ++i) {
      const double x = std::ldexp(static_cast<double>(random.Next() >> 11), -53) * 24 - 12;
      points.push_back(x);
      points.push_back(std::nextafter(std::round(x), 1e300));
    }
    for (double x : points) {
      double mantissa = 0;
      int64_t exponent = 0;
      const int32_t sign = ExactValueAt(kept, x, &mantissa, &exponent);
      WideInteger value;
      int64_t scale;
      ExactValue(kept, x, &value, &scale);
      ASSERT_EQ(sign, value.sign()) << "trial " << trial << " at " << x;
      if (sign == 0) {
        EXPECT_EQ(mantissa, 0.0);
        continue;
      }
      // |M 2^exponent - V 2^scale| 2^52 <= |V| 2^scale, both sides brought
      // to the smaller power of two.
      // The 64 bits under the value, rounded to a double, can round up to 2^64.
      ASSERT_LE(std::fabs(mantissa), 0x1p64);
      int power_of_mantissa = 0;
      const double fraction = std::frexp(mantissa, &power_of_mantissa);
      WideInteger m = static_cast<int64_t>(std::ldexp(fraction, 53));
      exponent += power_of_mantissa - 53;
      const int64_t low = std::min(exponent, scale);
      const WideInteger got = m << static_cast<unsigned>(exponent - low);
      const WideInteger want = value << static_cast<unsigned>(scale - low);
      const WideInteger error = abs(got - want);
      EXPECT_LE(WideInteger(error << 52), abs(want))
          << "trial " << trial << " at " << x << ": " << mantissa << " * 2^" << exponent;
    }
  }
}

}  // namespace
}  // namespace polyroot
