// MidpointInDouble against the halving statement it stands in for: the sum
// in extended, halved, stored as a double. Whenever the double route is
// taken its bits must be the statement's. Pairs are drawn where the two
// could part: sums that need 54 to 64 bits (ties included), exponents just
// inside and outside the allowed gap, cancellation, results at the bottom
// of the normal range and near the top of the double range.
#include "solver/midpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include "arith/extended.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using testing::DoubleBits;

double Statement(double l, double r) {
  return RoundToDouble((ExtendedFromDouble(l) + ExtendedFromDouble(r)) / ExtendedFromDouble(2.0));
}

// Checks one pair both ways round; returns whether the double route was taken.
bool CheckPair(double l, double r) {
  bool taken = false;
  for (int k = 0; k < 2; ++k) {
    double m = 0.0;
    if (MidpointInDouble(l, r, &m)) {
      taken = true;
      EXPECT_EQ(DoubleBits(m), DoubleBits(Statement(l, r)))
          << std::hexfloat << "l = " << l << ", r = " << r;
    }
    std::swap(l, r);
  }
  return taken;
}

double WithExponent(std::mt19937_64& rng, int32_t e) {
  const double m = 1.0 + static_cast<double>(rng() >> 11) * 0x1p-53;
  return std::ldexp(m, e);
}

TEST(Midpoint, DoubleRouteGivesTheStatementsBits) {
  std::mt19937_64 rng(20261212);
  const int32_t exponents[] = {-1074, -1022, -1021, -1020, -1019, -1000, -60,  -1,
                               0,     1,     60,    1000,  1020,  1021,  1022, 1023};
  for (int32_t i = 0; i < 2'000'000; ++i) {
    const int32_t base = i % 3 == 0 ? exponents[rng() % std::size(exponents)]
                                    : static_cast<int32_t>(rng() % 2098) - 1074;
    const int32_t gap = static_cast<int32_t>(rng() % 14);
    double l = WithExponent(rng, base);
    double r = WithExponent(rng, std::min(base + gap, 1023));
    if (rng() & 1) r = -r;
    if (i % 5 == 0) r = std::nextafter(l, (rng() & 1) ? 1e308 : -1e308);  // neighbours
    if (i % 7 == 0) l = (rng() & 1) ? 0.0 : -0.0;
    if (i % 11 == 0) {  // ends of the double range, subnormals, specials
      const double specials[] = {std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min(),
                                 0x1p-1020,
                                 0x1p1022,
                                 std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
      r = specials[rng() % std::size(specials)] * ((rng() & 1) ? 1 : -1);
    }
    CheckPair(l, r);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(Midpoint, TakesTheDoubleRouteOnlyWithinItsLimits) {
  if (FLT_EVAL_METHOD != 0)
    GTEST_SKIP() << "double arithmetic is wider here: the route is never taken";
  struct Case {
    double l, r;
    bool taken;
  };
  const Case cases[] = {
      {0.0, 1.5, true},
      {1.0, 2.0, true},
      {-1.0, 1.0, true},
      {1.0 + 0x1p-52, 1.0 + 0x1p-51, true},  // a 54-bit sum, rounded to even
      {1.0, 0x1p10, true},                   // exponents 10 apart
      {1.0, 0x1p11, false},                  // 11 apart: the sum may need 65 bits
      // 11 apart, and the 65-bit sum rounds to 64 bits as a tie that then
      // rounds up: the double route would give 0x1.0010000000001p+11.
      {0x1.fffffffffffffp+11, 0x1.0000000001fffp+0, false},
      {0x1p-1022, -0x1.8p-1022, true},  // the smallest normals
      {0x1p-1022, 0x1.0000000000001p-1013, true},
      {0.0, 0x1p-1060, false},  // subnormal
      {0x1p-1060, 0x1p-1061, false},
      {0x1p1021, 0x1p1021, true},
      {0x1p1022, 1.0, false},  // too close to the top of the range
      {std::numeric_limits<double>::infinity(), 1.0, false},
      {std::numeric_limits<double>::quiet_NaN(), 1.0, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CheckPair(k.l, k.r), k.taken) << std::hexfloat << k.l << " " << k.r;
  }
}

// The halving trusts StaysInDoubleRoute once it holds: every later pair of
// ends must satisfy it again, and the double midpoint must be the
// statement's. Random halvings from pairs at the edges of the condition.
TEST(Midpoint, DoubleRouteStaysForEveryLaterPair) {
  if (FLT_EVAL_METHOD != 0)
    GTEST_SKIP() << "double arithmetic is wider here: the route is never taken";
  std::mt19937_64 rng(7);
  const int32_t bases[] = {-1030, -1022, -1021, -1015, -1000, -1,   0,
                           1,     1000,  1012,  1018,  1021,  1022, 1023};
  for (int32_t i = 0; i < 20'000; ++i) {
    const int32_t base = bases[rng() % std::size(bases)];
    const int32_t other = std::clamp(base + static_cast<int32_t>(rng() % 23) - 11, -1074, 1023);
    double l = WithExponent(rng, base);
    double r = WithExponent(rng, other);
    if (rng() & 1) {
      l = -l;
      r = -r;
    }
    if (!StaysInDoubleRoute(l, r)) continue;
    for (int32_t step = 0; step < 70; ++step) {
      ASSERT_TRUE(StaysInDoubleRoute(l, r)) << std::hexfloat << l << " " << r;
      const double m = (l + r) * 0.5;
      ASSERT_EQ(DoubleBits(m), DoubleBits(Statement(l, r))) << std::hexfloat << l << " " << r;
      if (m == l || m == r) break;
      if (rng() & 1) {
        l = m;
      } else {
        r = m;
      }
    }
  }
  EXPECT_FALSE(StaysInDoubleRoute(-1.0, 1.0));    // opposite signs: a midpoint can be 0
  EXPECT_FALSE(StaysInDoubleRoute(0.0, 1.0));     // zero
  EXPECT_FALSE(StaysInDoubleRoute(1.0, 0x1p11));  // 11 exponents apart
  EXPECT_TRUE(StaysInDoubleRoute(-1.0, -0x1p10));
}

}  // namespace
}  // namespace polyroot
