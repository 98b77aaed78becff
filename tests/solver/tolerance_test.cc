// WiderThanTolerance against the halving's own test, |r - l| > Tolerance
// with the difference in extended, on pairs whose difference lies at and
// around the tolerance (where the double answer must step aside), far from
// it, and at the ends of the range.
#include "solver/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "arith/extended.h"
#include "solver/solver_state.h"

namespace polyroot {
namespace {

bool Statement(double l, double r) {
  return Abs(ExtendedFromDouble(r) - ExtendedFromDouble(l)) > ExtendedFromBits(kToleranceBits);
}

TEST(Tolerance, MarginsLieWellOutsideTheTolerance) {
  const Extended tolerance = ExtendedFromBits(kToleranceBits);
  // Far more than a double's half unit near 1e-9 (about 1e-25) on each side.
  EXPECT_GT(ExtendedFromDouble(kAboveTolerance) - tolerance, ExtendedFromDouble(1e-22));
  EXPECT_GT(tolerance - ExtendedFromDouble(kBelowTolerance), ExtendedFromDouble(1e-22));
}

TEST(Tolerance, AgreesWithTheExtendedTest) {
  std::mt19937_64 rng(20261212);
  const double inf = std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < 2'000'000; ++i) {
    const double l = std::ldexp(1.0 + static_cast<double>(rng() >> 11) * 0x1p-53,
                                static_cast<int32_t>(rng() % 80) - 40) *
                     ((rng() & 1) ? 1 : -1);
    double r;
    switch (i % 4) {
      case 0:  // the difference near the tolerance, in steps of a few units of r
        r = std::nextafter(l + 1e-9 * ((rng() & 1) ? 1 : -1), 0.0);
        for (int32_t k = static_cast<int32_t>(rng() % 64); k > 0; --k)
          r = std::nextafter(r, (rng() & 1) ? inf : -inf);
        break;
      case 1:  // anywhere from 1e-12 to 1e-6 apart
        r = l + std::ldexp(1.0, -static_cast<int32_t>(20 + rng() % 21)) * ((rng() & 1) ? 1 : -1);
        break;
      case 2:  // any other double
        r = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int32_t>(rng() % 2100) - 1100);
        break;
      default: {  // ends of the range and specials
        const double specials[] = {0.0,
                                   -0.0,
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(),
                                   inf,
                                   -inf,
                                   std::numeric_limits<double>::quiet_NaN()};
        r = specials[rng() % std::size(specials)];
        break;
      }
    }
    ASSERT_EQ(WiderThanTolerance(l, r), Statement(l, r))
        << std::hexfloat << "l = " << l << ", r = " << r;
    ASSERT_EQ(WiderThanTolerance(r, l), Statement(r, l))
        << std::hexfloat << "l = " << r << ", r = " << l;
  }
}

TEST(Tolerance, Examples) {
  const double tol_double = static_cast<double>(1e-9L);
  EXPECT_TRUE(WiderThanTolerance(0.0, 1.5));
  EXPECT_FALSE(WiderThanTolerance(1.0, 1.0));
  EXPECT_FALSE(WiderThanTolerance(1.0, 1.0 + 0.5e-9));
  EXPECT_TRUE(WiderThanTolerance(1.0, 1.0 + 2e-9));
  // Between the margins: the extended difference decides.
  EXPECT_EQ(WiderThanTolerance(0.0, tol_double), Statement(0.0, tol_double));
  EXPECT_TRUE(
      WiderThanTolerance(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()));
  EXPECT_FALSE(WiderThanTolerance(std::numeric_limits<double>::quiet_NaN(), 1.0));
}

}  // namespace
}  // namespace polyroot
