// WiderThanTolerance against the halving's own test, |r - l| > tolerance
// with the difference in extended, for the default tolerance and others
// (with margins and without), on pairs whose difference lies at and around
// the tolerance (where the double answer must step aside), far from it, and
// at the ends of the range.
#include "solver/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "arith/extended.h"
#include "solver/dialogue.h"

namespace polyroot {
namespace {

// A double as memory holds it. Where double arithmetic runs in extended
// registers (the x87 in 32 bits), a sum such as l + near may otherwise keep
// bits that no double has, and the two tests would be asked about different
// pairs.
double Stored(double x) {
  volatile double memory = x;
  return memory;
}

bool Statement(const Tolerance& t, double l, double r) {
  return Abs(ExtendedFromDouble(r) - ExtendedFromDouble(l)) > t.value;
}

Extended DefaultTolerance() { return ExtendedFromBits(kDefaultToleranceBits); }

TEST(Tolerance, DefaultMarginsLieWellOutsideTheTolerance) {
  const Tolerance t = MakeTolerance(DefaultTolerance());
  // Far more than a double's half unit near 1e-9 (about 1e-25) on each side.
  EXPECT_GT(ExtendedFromDouble(t.above) - t.value, ExtendedFromDouble(1e-22));
  EXPECT_GT(t.value - ExtendedFromDouble(t.below), ExtendedFromDouble(1e-22));
  EXPECT_LT(ExtendedFromDouble(t.above) - t.value, ExtendedFromDouble(1e-20));
}

// Tolerances with margins, at their bounds, and past them (no margins: the
// extended difference always decides).
std::vector<Extended> Tolerances() {
  return {DefaultTolerance(),
          ExtendedFromDouble(1e-13),
          ExtendedFromDouble(3.0) / ExtendedFromDouble(7e15),  // not a double
          ExtendedFromDouble(0x1p-1000),
          ExtendedFromDouble(0x1.fffffffffffffp-1001),
          ExtendedFromDouble(1e-320),
          ExtendedFromDouble(1e5),
          ExtendedFromDouble(0x1p1000),
          ExtendedFromDouble(0x1p1000) * ExtendedFromDouble(2.0),
          ExtendedFromDouble(1e300) * ExtendedFromDouble(1e300)};
}

TEST(Tolerance, AgreesWithTheExtendedTest) {
  std::mt19937_64 rng(20261212);
  const double inf = std::numeric_limits<double>::infinity();
  for (const Extended value : Tolerances()) {
    const Tolerance t = MakeTolerance(value);
    const double near = RoundToDouble(value);
    for (int32_t i = 0; i < 400'000; ++i) {
      const double l = std::ldexp(1.0 + static_cast<double>(rng() >> 11) * 0x1p-53,
                                  static_cast<int32_t>(rng() % 80) - 40) *
                       ((rng() & 1) ? 1 : -1);
      double r;
      switch (i % 5) {
        case 0:  // the difference near the tolerance, in steps of a few units of r
          r = std::nextafter(Stored(l + near * ((rng() & 1) ? 1 : -1)), 0.0);
          for (int32_t k = static_cast<int32_t>(rng() % 64); k > 0; --k)
            r = std::nextafter(r, (rng() & 1) ? inf : -inf);
          break;
        case 1:  // anywhere from 1e-12 to 1e-6 apart
          r = Stored(l + std::ldexp(1.0, -static_cast<int32_t>(20 + rng() % 21)) *
                             ((rng() & 1) ? 1 : -1));
          break;
        case 2:  // any other double
          r = std::ldexp(static_cast<double>(rng() >> 11),
                         static_cast<int32_t>(rng() % 2100) - 1100);
          break;
        case 3: {  // a pair the tolerance apart, at the tolerance's own scale
          const double base = Stored(std::ldexp(static_cast<double>(rng() >> 11), -53) * near);
          r = Stored(base + near);
          for (int32_t k = static_cast<int32_t>(rng() % 8); k > 0; --k)
            r = std::nextafter(r, (rng() & 1) ? inf : -inf);
          if (std::isfinite(base) && std::isfinite(r)) {
            ASSERT_EQ(WiderThanTolerance(t, base, r), Statement(t, base, r))
                << std::hexfloat << "l = " << base << ", r = " << r;
          }
          break;
        }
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
      ASSERT_EQ(WiderThanTolerance(t, l, r), Statement(t, l, r))
          << std::hexfloat << "l = " << l << ", r = " << r << ", tolerance near " << near;
      ASSERT_EQ(WiderThanTolerance(t, r, l), Statement(t, r, l))
          << std::hexfloat << "l = " << r << ", r = " << l << ", tolerance near " << near;
    }
  }
}

TEST(Tolerance, Examples) {
  const Tolerance t = MakeTolerance(DefaultTolerance());
  const double tol_double = static_cast<double>(1e-9L);
  EXPECT_TRUE(WiderThanTolerance(t, 0.0, 1.5));
  EXPECT_FALSE(WiderThanTolerance(t, 1.0, 1.0));
  EXPECT_FALSE(WiderThanTolerance(t, 1.0, 1.0 + 0.5e-9));
  EXPECT_TRUE(WiderThanTolerance(t, 1.0, 1.0 + 2e-9));
  // Between the margins: the extended difference decides.
  EXPECT_EQ(WiderThanTolerance(t, 0.0, tol_double), Statement(t, 0.0, tol_double));
  EXPECT_TRUE(WiderThanTolerance(t, -std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::max()));
  EXPECT_FALSE(WiderThanTolerance(t, std::numeric_limits<double>::quiet_NaN(), 1.0));
  // Neighbouring doubles are wider than a tolerance below their gap.
  const Tolerance tiny = MakeTolerance(ExtendedFromDouble(1e-300));
  EXPECT_TRUE(WiderThanTolerance(tiny, 1.0, std::nextafter(1.0, 2.0)));
}

}  // namespace
}  // namespace polyroot
