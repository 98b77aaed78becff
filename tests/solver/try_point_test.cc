// TryPointInDouble against the try statement it stands in for: the seed's
// value times the width plus the left end in extended, stored as a double.
// Whenever the double route is taken its bits must be the statement's.
// Cases are drawn where the two could part: products of 52 to 55 bits (the
// limit), sums of 62 to 66 bits (ties included), cancellation, zeros of both
// signs, and widths and ends at the edges of the allowed exponents.
#include "solver/try_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "arith/extended.h"
#include "solver/random_real.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using testing::DoubleBits;

double Statement(uint32_t seed, double width, double left) {
  return RoundToDouble(RandomValue(seed) * ExtendedFromDouble(width) + ExtendedFromDouble(left));
}

// Checks one try; returns whether the double route was taken.
bool CheckTry(uint32_t seed, double width, double left) {
  double point = 0.0;
  if (!TryPointInDouble(seed, width, left, &point)) return false;
  EXPECT_EQ(DoubleBits(point), DoubleBits(Statement(seed, width, left)))
      << std::hexfloat << "seed " << seed << ", width " << width << ", left " << left;
  return true;
}

// A double with exponent e whose significand has exactly `span` significant
// bits (1 to 53): the hidden bit, random bits between, and the lowest one set.
double WithSpan(std::mt19937_64& rng, int32_t span, int32_t e) {
  uint64_t significand = uint64_t{1} << 52;
  if (span > 1) {
    const uint64_t middle = (rng() & ((uint64_t{1} << (span - 1)) - 1)) | 1;
    significand |= middle << (53 - span);
  }
  return std::ldexp(static_cast<double>(significand), e - 52);
}

// A seed with exactly `span` significant bits, at a random place.
uint32_t SeedWithSpan(std::mt19937_64& rng, int32_t span) {
  uint32_t seed = 1;
  if (span > 1)
    seed = static_cast<uint32_t>((rng() | 1) & ((uint64_t{1} << (span - 1)) - 1)) |
           (uint32_t{1} << (span - 1));
  return seed << (rng() % (33 - span));
}

TEST(TryPoint, DoubleRouteGivesTheStatementsBits) {
  std::mt19937_64 rng(20261213);
  int64_t taken = 0;
  const int32_t exponents[] = {-990, -989, -900, -60, -1, 0, 1, 10, 60, 1000, 1020, 1021};
  for (int32_t i = 0; i < 2'000'000; ++i) {
    // Products right at the 53-bit limit, and one or two bits past it.
    const int32_t seed_span = 1 + static_cast<int32_t>(rng() % 32);
    const int32_t width_span =
        std::clamp(53 - seed_span + static_cast<int32_t>(rng() % 5) - 2, 1, 53);
    const uint32_t seed = i % 13 == 0 ? static_cast<uint32_t>(rng()) : SeedWithSpan(rng, seed_span);
    const int32_t width_exponent = i % 3 == 0 ? exponents[rng() % std::size(exponents)]
                                              : static_cast<int32_t>(rng() % 120) - 60;
    double width = WithSpan(rng, width_span, width_exponent);
    if (rng() & 1) width = -width;
    // Left ends about the product's size, 60 to 66 bits away, or far.
    const double product = static_cast<double>(seed) * 0x1p-32 * width;
    const int32_t product_exponent = product == 0.0 ? 0 : std::ilogb(product);
    int32_t left_exponent = product_exponent + static_cast<int32_t>(rng() % 25) - 12;
    if (i % 4 == 0) {
      left_exponent =
          product_exponent + ((rng() & 1) ? 1 : -1) * (8 + static_cast<int32_t>(rng() % 6));
    }
    left_exponent = std::clamp(left_exponent, -1022, 1023);
    double left = WithSpan(rng, 1 + static_cast<int32_t>(rng() % 53), left_exponent);
    if (rng() & 1) left = -left;
    if (i % 9 == 0) left = -product;                                // cancels exactly
    if (i % 17 == 0) left = (rng() & 1) ? 0.0 : -0.0;               // zero left end
    if (i % 19 == 0) width = (rng() & 1) ? 0.0 : -0.0;              // equal ends
    if (i % 23 == 0) width = static_cast<double>(rng() % 9) - 4.0;  // small integers
    if (i % 29 == 0) left = static_cast<double>(rng() % 9) - 4.0;
    if (CheckTry(seed, width, left)) ++taken;
    if (::testing::Test::HasFailure()) return;
  }
  if (try_point::kDoubleArithmetic) {
    EXPECT_GT(taken, 100'000);  // the route is exercised
  }
}

// The run's own sequence of seeds, on intervals a person types: ends of a
// few bits take the route at every try, a width of 53 bits at none.
TEST(TryPoint, TheRunsSeedsOnTypedIntervals) {
  constexpr int32_t kTries = 10'000;
  struct Interval {
    double left, right;
    int32_t taken;  // of kTries
  };
  const Interval intervals[] = {
      {0, 1, kTries}, {0, 1.5, kTries},    {-2, 2, kTries}, {1, 2, kTries},  {3, -3, kTries},
      {0, 0, kTries}, {-0.0, 0.0, kTries}, {0.1, 0.4, 0},   {-3.2, -2.9, 0}, {1e300, 0, 0},
  };
  for (const Interval& k : intervals) {
    const double width = RoundToDouble(ExtendedFromDouble(k.right) - ExtendedFromDouble(k.left));
    RandomSeed = 0;
    int32_t taken = 0;
    for (int32_t i = 0; i < kTries; ++i) taken += CheckTry(NextRandomSeed(), width, k.left) ? 1 : 0;
    if (try_point::kDoubleArithmetic) {
      EXPECT_EQ(taken, k.taken) << k.left << " " << k.right;
    }
  }
}

TEST(TryPoint, TakesTheDoubleRouteOnlyWithinItsLimits) {
  if (FLT_EVAL_METHOD != 0)
    GTEST_SKIP() << "double arithmetic is wider here: the route is never taken";
  const double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    uint32_t seed;
    double width, left;
    bool taken;
  };
  const Case cases[] = {
      {1, 1.0, 0.0, true},
      {0xFFFFFFFF, 1.0, 0.0, true},                    // a 32-bit seed
      {0xFFFFFFFF, 0x1.fffffp+0, 0.0, true},           // 32 + 21 bits
      {0xFFFFFFFF, 0x1.fffff8p+0, 0.0, false},         // 32 + 22 bits
      {0x80000000, 0x1p-1, 0.0, true},                 // 1 + 1 bits
      {0x80000001, 0x1.fffffffffffffp+0, 0.0, false},  // 32 + 53 bits
      // 1 + 53 bits: the product is exact, but past the bound, which
      // allows for the one bit more that a product may need.
      {0x80000000, 0x1.fffffffffffffp+0, 0.0, false},
      {0, 0.3, -2.0, true},      // the value 0
      {5, 0.0, -2.0, true},      // equal ends
      {1, 1.0, 0x1p30, true},    // 2^30 + 2^-32: 63 bits
      {1, 1.0, -0x1p30, true},   // 2^-32 - 2^30
      {3, 1.0, 0x1.8p30, true},  // a carry: 2^31 + 3 * 2^-32, 64 bits
      // 2^31 + 2^-32 needs 64 bits, but the bound allows for a carry.
      {1, 1.0, 0x1p31, false},
      // (2 - 2^-52) + (2^-51 + 2^-63) = 2 + 2^-52 + 2^-63 needs 65 bits: the
      // extended sum rounds to the tie 2 + 2^-52, which then rounds to even,
      // 2, where the double sum rounds up to 2 + 2^-51.
      {4097, 0x1p-31, 0x1.fffffffffffffp+0, false},
      {1, 0x1p-990, 0.0, true},   // the product 2^-1022
      {1, 0x1p-991, 0.0, false},  // would be subnormal
      {1, 0x1p1021, 0.0, true},
      {1, 0x1p1022, 0.0, false},  // too close to the top of the range
      {1, 1.0, 0x1p1022, false},
      {1, 1.0, 0x1p-1060, false},  // a subnormal left end
      {1, kInfinity, 0.0, false},
      {0, kInfinity, 0.0, false},  // 0 * inf is invalid
      {1, 1.0, kInfinity, false},
      {1, std::numeric_limits<double>::quiet_NaN(), 0.0, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CheckTry(k.seed, k.width, k.left), k.taken)
        << std::hexfloat << k.seed << " " << k.width << " " << k.left;
  }
}

// TryLandsWithin may answer true only where the statement's point lies in
// [lo, hi]. Regions are drawn with an end on the point, a few units in the
// last place either side of it, or far; values of every size, 53-bit widths
// and ends, subnormals and zeros.
TEST(TryPoint, LandsWithinOnlyWhereTheStatementsPointDoes) {
  std::mt19937_64 rng(1213);
  int64_t shown = 0;
  for (int32_t i = 0; i < 1'000'000; ++i) {
    const uint32_t seed = static_cast<uint32_t>(rng());
    const int32_t scale = i % 5 == 0 ? static_cast<int32_t>(rng() % 2000) - 1000
                                     : static_cast<int32_t>(rng() % 40) - 20;
    double width = WithSpan(rng, 1 + static_cast<int32_t>(rng() % 53), scale);
    double left = WithSpan(rng, 1 + static_cast<int32_t>(rng() % 53),
                           scale + static_cast<int32_t>(rng() % 9) - 4);
    if (rng() & 1) width = -width;
    if (rng() & 1) left = -left;
    if (i % 31 == 0) left = 0.0;
    if (i % 37 == 0) width = std::ldexp(width, -1100);  // subnormal or zero
    const double point = Statement(seed, width, left);
    const auto near = [&](int32_t ulps) {
      double x = point;
      for (int32_t k = 0; k < std::abs(ulps); ++k) {
        x = std::nextafter(x, ulps < 0 ? -HUGE_VAL : HUGE_VAL);
      }
      return x;
    };
    // An end on the point or up to 3 units in the last place from it, on
    // either side (so the point may lie just outside), or far away.
    const int32_t lo_ulps = static_cast<int32_t>(rng() % 7) - 3;
    const int32_t hi_ulps = static_cast<int32_t>(rng() % 7) - 3;
    const double far = std::ldexp(1.0, scale + 8);
    const double lo = i % 3 == 0 ? near(lo_ulps) : -far;
    const double hi = i % 3 == 1 ? near(hi_ulps) : far;
    if (!TryLandsWithin(seed, width, left, lo, hi)) continue;
    ++shown;
    ASSERT_TRUE(point >= lo && point <= hi)
        << std::hexfloat << "seed " << seed << ", width " << width << ", left " << left
        << ", point " << point << ", region " << lo << " " << hi;
  }
  if (try_point::kDoubleArithmetic) {
    EXPECT_GT(shown, 100'000);  // the shortcut is exercised
  }
}

TEST(TryPoint, LandsWithinNeverAnswersForValuesOutOfBounds) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    uint32_t seed;
    double width, left, lo, hi;
  };
  const Case cases[] = {
      {1, 1.0, 0.0, 0.0, 0x1p-32},                      // the point is an end
      {0x80000000, 1.0, 0.0, -1.0, 0.5},                // 0.5, an end
      {0x80000000, 1.0, 0.0, 0.5000000000000001, 1.0},  // just beyond the region
      {7, kInfinity, 0.0, -kInfinity, kInfinity},       // an infinite product
      {7, 1.0, kInfinity, -kInfinity, kInfinity},       // an infinite end
      {7, kNaN, 0.0, -kInfinity, kInfinity},
      {7, 1.0, 0.0, kNaN, 1.0},
      {7, 0x1p1020, 0x1p1020, -kInfinity, kInfinity},   // past 2^1000
      {7, -0x1p1021, 0x1p1022, -kInfinity, kInfinity},  // a large sum that cancels
  };
  for (const Case& k : cases) {
    EXPECT_FALSE(TryLandsWithin(k.seed, k.width, k.left, k.lo, k.hi))
        << std::hexfloat << k.seed << " " << k.width << " " << k.left << " " << k.lo << " " << k.hi;
  }
  if (try_point::kDoubleArithmetic) {
    EXPECT_TRUE(TryLandsWithin(0x80000000, 1.0, 0.0, 0.25, 0.75));  // 0.5, well inside
  }
}

}  // namespace
}  // namespace polyroot
