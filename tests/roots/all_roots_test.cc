// The exact root finder on known answers (the differential test against
// SymPy, tests/roots/sympy_oracle.py, covers families and random
// polynomials), and the sign filter against the exact route.
#include "roots/all_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "roots/exact_sign.h"
#include "roots/wide_integer.h"
#include "tests/support/splitmix.h"

namespace polyroot {
namespace {

struct Expected {
  double lower, upper;
  int32_t multiplicity;
};

struct RootsCase {
  const char* name;
  std::vector<double> coefficients;  // lowest first
  double a, b;
  std::vector<Expected> roots;
};

// sqrt(2) = 1.41421356237309504880..., between these neighbouring doubles.
constexpr double kBelowSqrt2 = 0x1.6a09e667f3bccp+0;
constexpr double kAboveSqrt2 = 0x1.6a09e667f3bcdp+0;

class AllRootsTable : public ::testing::TestWithParam<RootsCase> {};

TEST_P(AllRootsTable, EveryRootOnceWithItsMultiplicity) {
  const RootsCase& c = GetParam();
  double coefficients[kMaxRootsDegree + 1] = {};
  for (size_t i = 0; i < c.coefficients.size(); ++i) coefficients[i] = c.coefficients[i];
  const int32_t degree = static_cast<int32_t>(c.coefficients.size()) - 1;
  for (const bool reversed : {false, true}) {
    IntervalRoots out;
    FindAllRoots(coefficients, degree, reversed ? c.b : c.a, reversed ? c.a : c.b, &out);
    ASSERT_EQ(out.outcome, RootsOutcome::kRoots);
    ASSERT_EQ(out.count, static_cast<int32_t>(c.roots.size())) << (reversed ? "reversed" : "");
    for (int32_t i = 0; i < out.count; ++i) {
      EXPECT_EQ(out.roots[i].lower, c.roots[i].lower) << i;
      EXPECT_EQ(out.roots[i].upper, c.roots[i].upper) << i;
      EXPECT_EQ(out.roots[i].multiplicity, c.roots[i].multiplicity) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Known, AllRootsTable,
    ::testing::Values(
        RootsCase{"two_simple", {-1, 0, 1}, -2, 2, {{-1, -1, 1}, {1, 1, 1}}},
        RootsCase{"cubic", {-6, 11, -6, 1}, 0, 4, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}}},
        RootsCase{"touching_the_axis", {1, -2, 1}, 0, 2, {{1, 1, 2}}},
        RootsCase{"triple", {-1, 3, -3, 1}, 0, 3, {{1, 1, 3}}},
        RootsCase{"ninefold", {-1, 9, -36, 84, -126, 126, -84, 36, -9, 1}, -5, 5, {{1, 1, 9}}},
        RootsCase{"double_and_simple", {2, -3, 0, 1}, -3, 3, {{-2, -2, 1}, {1, 1, 2}}},
        RootsCase{"irrational",
                  {-2, 0, 1},
                  -2,
                  2,
                  {{-kAboveSqrt2, -kBelowSqrt2, 1}, {kBelowSqrt2, kAboveSqrt2, 1}}},
        RootsCase{"irrational_double_roots",
                  {4, 0, -4, 0, 1},
                  -2,
                  2,
                  {{-kAboveSqrt2, -kBelowSqrt2, 2}, {kBelowSqrt2, kAboveSqrt2, 2}}},
        RootsCase{"roots_at_both_ends", {-3, -2, 1}, -1, 3, {{-1, -1, 1}, {3, 3, 1}}},
        RootsCase{"interval_a_root", {-6, 11, -6, 1}, 2, 2, {{2, 2, 1}}},
        RootsCase{"interval_a_point_no_root", {-6, 11, -6, 1}, 2.5, 2.5, {}},
        RootsCase{"no_real_root", {1, 0, 1}, -10, 10, {}},
        RootsCase{"nonzero_constant", {5}, -1, 1, {}},
        RootsCase{"whole_range",
                  {-2, 0, 1},
                  -std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::max(),
                  {{-kAboveSqrt2, -kBelowSqrt2, 1}, {kBelowSqrt2, kAboveSqrt2, 1}}},
        RootsCase{"smallest_subnormal_root", {-0x1p-1074, 1}, -1, 1, {{0x1p-1074, 0x1p-1074, 1}}},
        // x^9 - 2 (6144 x - 1)^2: two roots 2^-68 apart around 1/6144,
        // between the same two neighbouring doubles; each listed once.
        RootsCase{"two_roots_in_one_bracket",
                  {-2, 24576, -75497472, 0, 0, 0, 0, 0, 0, 1},
                  0,
                  1,
                  {{0x1.5555555555555p-13, 0x1.5555555555556p-13, 1},
                   {0x1.5555555555555p-13, 0x1.5555555555556p-13, 1}}},
        // The ends themselves neighbouring doubles around sqrt(2).
        RootsCase{"interval_of_two_neighbours",
                  {-2, 0, 1},
                  kBelowSqrt2,
                  kAboveSqrt2,
                  {{kBelowSqrt2, kAboveSqrt2, 1}}},
        RootsCase{"zero_and_a_tiny_root", {0, -1e-300, 1}, -1, 1, {{0, 0, 1}, {1e-300, 1e-300, 1}}},
        // Roots at the middles of Descartes' halvings (0, then -16 and 16).
        RootsCase{"roots_at_halving_middles", {-256, 0, 1}, -32, 32, {{-16, -16, 1}, {16, 16, 1}}},
        // 1 and 1 + 2^-51, closer than Descartes' halvings go (and no
        // middle of (0, 3) is either): Sturm's sequence separates them.
        RootsCase{"roots_two_doubles_apart",
                  {1 + 0x1p-51, -(2 + 0x1p-51), 1},
                  0,
                  3,
                  {{1, 1, 1}, {1 + 0x1p-51, 1 + 0x1p-51, 1}}},
        // -(x + 3) (3x + 8)^5 (x^2 + 2), whose exact decomposition starts a
        // gcd's chain with two polynomials of degree 4 (it looped without
        // end), and the same with its roots times 2^70, too wide for the
        // decomposition by primes: the exact route itself.
        RootsCase{"fivefold_not_a_double",
                  {-196608, -434176, -497664, -412928, -253680, -105858, -27486, -3969, -243},
                  -25,
                  25,
                  {{-3, -3, 1}, {-0x1.5555555555556p+1, -0x1.5555555555555p+1, 5}}},
        RootsCase{
            "fivefold_at_a_scale_of_2_pow_70",
            {-0x1.8p+577, -0x1.a8p+508, -0x1.e6p+438, -0x1.934p+368, -0x1.ef78p+297, -0x1.9d82p+226,
             -0x1.ad78p+154, -0x1.f02p+81, -0x1.e6p+7},
            -0x1p73,
            0x1p73,
            {{-0x1.8p+71, -0x1.8p+71, 1}, {-0x1.5555555555556p+71, -0x1.5555555555555p+71, 5}}},
        // Ends of far different scales: the interval's polynomial would be
        // too wide for Descartes' rule, and Sturm's sequence counts.
        RootsCase{
            "ends_far_apart_in_scale", {-2, 0, 1}, 1e-300, 2, {{kBelowSqrt2, kAboveSqrt2, 1}}}),
    [](const ::testing::TestParamInfo<RootsCase>& param) { return std::string(param.param.name); });

TEST(AllRoots, TheZeroPolynomialAndInfinitiesHaveNoList) {
  const double zero[kMaxRootsDegree + 1] = {};
  IntervalRoots out;
  FindAllRoots(zero, 3, 0, 1, &out);
  EXPECT_EQ(out.outcome, RootsOutcome::kEveryNumber);
  FindAllRoots(zero, -1, 0, 1, &out);  // a negative degree holds no term
  EXPECT_EQ(out.outcome, RootsOutcome::kEveryNumber);

  const double inf = std::numeric_limits<double>::infinity();
  double c[kMaxRootsDegree + 1] = {-1, 0, 1};
  FindAllRoots(c, 2, -inf, 2, &out);
  EXPECT_EQ(out.outcome, RootsOutcome::kNotFinite);
  c[1] = std::numeric_limits<double>::quiet_NaN();
  FindAllRoots(c, 2, -2, 2, &out);
  EXPECT_EQ(out.outcome, RootsOutcome::kNotFinite);
  // A coefficient above the degree is no term of the polynomial.
  double above[kMaxRootsDegree + 1] = {-1, 1, inf};
  FindAllRoots(above, 1, 0, 2, &out);
  ASSERT_EQ(out.outcome, RootsOutcome::kRoots);
  EXPECT_EQ(out.count, 1);
}

TEST(AllRoots, AnotherPolynomialIsNotAnsweredFromTheLastOne) {
  double c[kMaxRootsDegree + 1] = {-1, 0, 1};
  IntervalRoots out;
  FindAllRoots(c, 2, -2, 2, &out);
  ASSERT_EQ(out.count, 2);
  c[0] = -4;  // x^2 - 4
  FindAllRoots(c, 2, -3, 3, &out);
  ASSERT_EQ(out.count, 2);
  EXPECT_EQ(out.roots[0].lower, -2.0);
  EXPECT_EQ(out.roots[1].lower, 2.0);
  FindAllRoots(c, 1, -10, 10, &out);  // the same array, degree 1: -4 + 0x
  EXPECT_EQ(out.count, 0);
}

TEST(AllRoots, LeavesTheFloatingPointEnvironmentAsItWas) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const double c[kMaxRootsDegree + 1] = {-2, 0, 1};
  IntervalRoots out;
  FindAllRoots(c, 2, -2, 2, &out);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// The double filter of SignAt decides only where its error bound allows,
// so it must agree with the exact route everywhere: at random points, at
// the roots themselves (integers), and at the neighbours of every bracket,
// where the values are smallest.
TEST(ExactSign, TheFilterAgreesWithTheExactRoute) {
  testing::SplitMix64 random(20261213);
  int32_t compared = 0;
  for (int32_t trial = 0; trial < 300; ++trial) {
    double c[kMaxRootsDegree + 1] = {};
    const int32_t degree = 1 + random.Below(kMaxRootsDegree);
    for (int32_t i = 0; i <= degree; ++i) {
      c[i] = trial % 2 == 0
                 ? random.Below(41) - 20
                 : std::ldexp(static_cast<double>(random.Next() >> 11), -53 + random.Below(17) - 8);
      if (random.Coin()) c[i] = -c[i];
    }
    if (c[degree] == 0) c[degree] = 1;
    WorkPolynomial work;
    ASSERT_TRUE(PolynomialOfDoubles(c, degree, &work));
    KeptPolynomial kept;
    Keep(work, &kept);
    std::vector<double> points;
    for (int32_t i = 0; i < 20; ++i)
      points.push_back(std::ldexp(static_cast<double>(random.Next() >> 11), -53) * 40 - 20);
    for (int32_t i = -20; i <= 20; ++i) points.push_back(i);
    IntervalRoots out;
    FindAllRoots(c, degree, -30, 30, &out);
    for (int32_t i = 0; i < out.count; ++i) {
      for (double x : {out.roots[i].lower, out.roots[i].upper}) {
        points.push_back(x);
        points.push_back(std::nextafter(x, -1e300));
        points.push_back(std::nextafter(x, 1e300));
      }
    }
    for (double x : points) {
      ASSERT_EQ(SignAt(kept, x), ExactSignAt(kept, x)) << "trial " << trial << " at " << x;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace polyroot

namespace polyroot {
namespace {

// Polynomials made from their roots, so that the answer is known without
// the finder: integer and half-integer roots with multiplicities (doubles,
// found exactly), and the pairs +-sqrt(k) of x^2 - k for a k that is no
// square (no doubles: each bracket must hold sqrt(k), which integers tell:
// lower^2 < k < upper^2 for the positive one). The coefficients stay below
// 2^53, so the doubles hold them exactly.
struct Planted {
  std::vector<double> coefficients;               // lowest first
  std::vector<std::pair<double, int32_t>> exact;  // root, multiplicity
  int32_t square_free_k = 0;                      // 0: no x^2 - k factor
  int32_t k_multiplicity = 0;
};

void MultiplyBy(std::vector<double>* p, double root) {  // p *= (x - root)
  p->push_back(0);
  for (size_t i = p->size() - 1; i > 0; --i) (*p)[i] = (*p)[i - 1] - root * (*p)[i];
  (*p)[0] = -root * (*p)[0];
}

Planted MakePlanted(testing::SplitMix64* random) {
  Planted planted;
  planted.coefficients = {1};
  int32_t degree = 0;
  if (random->Coin()) {
    const int32_t ks[] = {2, 3, 5, 6, 7};
    planted.square_free_k = ks[random->Below(5)];
    planted.k_multiplicity = 1 + random->Below(2);
    for (int32_t m = 0; m < planted.k_multiplicity; ++m) {
      // times x^2 - k
      std::vector<double>& p = planted.coefficients;
      std::vector<double> shifted(p.size() + 2, 0);
      for (size_t i = 0; i < p.size(); ++i) {
        shifted[i + 2] += p[i];
        shifted[i] -= planted.square_free_k * p[i];
      }
      p = shifted;
      degree += 2;
    }
  }
  while (degree < kMaxRootsDegree && (degree < 2 || random->Below(4) != 0)) {
    const double root = (random->Below(13) - 6) / (random->Coin() ? 1.0 : 2.0);
    bool seen = false;
    for (auto& [r, m] : planted.exact) {
      if (r == root) {
        ++m;
        seen = true;
      }
    }
    if (!seen) planted.exact.push_back({root, 1});
    MultiplyBy(&planted.coefficients, root);
    ++degree;
  }
  std::sort(planted.exact.begin(), planted.exact.end());
  return planted;
}

// lower^2 < k < upper^2 for positive doubles, exactly: with x = m 2^e the
// square is m^2 2^(2e), compared as integers.
bool SquareBelow(double x, int32_t k) {
  int exponent;
  const WideInteger m = static_cast<int64_t>(std::ldexp(std::frexp(x, &exponent), 53));
  WideInteger square = m * m;  // x^2 = square * 2^(2 (exponent - 53))
  WideInteger right = k;
  const int shift = 2 * (exponent - 53);
  if (shift >= 0) {
    square <<= static_cast<unsigned>(shift);
  } else {
    right <<= static_cast<unsigned>(-shift);
  }
  return square < right;
}

TEST(AllRoots, PlantedRootsAreFoundExactlyWithTheirMultiplicities) {
  testing::SplitMix64 random(7);
  for (int32_t trial = 0; trial < 400; ++trial) {
    const Planted planted = MakePlanted(&random);
    double c[kMaxRootsDegree + 1] = {};
    for (size_t i = 0; i < planted.coefficients.size(); ++i) c[i] = planted.coefficients[i];
    const int32_t degree = static_cast<int32_t>(planted.coefficients.size()) - 1;
    IntervalRoots out;
    FindAllRoots(c, degree, -8, 8, &out);
    ASSERT_EQ(out.outcome, RootsOutcome::kRoots);
    std::vector<std::pair<double, int32_t>> exact;
    int32_t brackets = 0;
    for (int32_t i = 0; i < out.count; ++i) {
      const CertifiedRoot& r = out.roots[i];
      if (i > 0) {
        ASSERT_LE(out.roots[i - 1].upper, r.lower) << "trial " << trial;
      }
      if (r.lower == r.upper) {
        exact.push_back({r.lower, r.multiplicity});
        continue;
      }
      ++brackets;
      ASSERT_NE(planted.square_free_k, 0) << "trial " << trial;
      ASSERT_EQ(r.multiplicity, planted.k_multiplicity) << "trial " << trial;
      ASSERT_EQ(std::nextafter(r.lower, 9.0), r.upper) << "trial " << trial;
      const double lower = std::fabs(r.lower < 0 ? r.upper : r.lower);
      const double upper = std::fabs(r.lower < 0 ? r.lower : r.upper);
      EXPECT_TRUE(SquareBelow(lower, planted.square_free_k)) << "trial " << trial;
      EXPECT_FALSE(SquareBelow(upper, planted.square_free_k)) << "trial " << trial;
    }
    EXPECT_EQ(exact, planted.exact) << "trial " << trial;
    EXPECT_EQ(brackets, planted.square_free_k != 0 ? 2 : 0) << "trial " << trial;
  }
}

}  // namespace
}  // namespace polyroot
