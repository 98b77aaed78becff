// KeepsSignOn against the extended evaluation: whenever it claims that the
// polynomial keeps a sign on [lo, hi], the extended steps must give that
// sign, with every step finite, at the ends, next to the ends, at points
// drawn inside and next to the roots nearest the interval. Intervals are
// drawn between neighbouring roots (down to a few units in the last place
// from them), around clusters of roots, outside all roots, across zero, and
// with coefficients near the limits of the bounds.
//
// The normal run draws 200,000 intervals; POLYROOT_EXHAUSTIVE=1 draws 20
// million.
#include "solver/sign_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/exhaustive.h"
#include "support/polynomials.h"

namespace polyroot {
namespace {

using namespace polyroot::testing;

std::string DescribeInterval(double lo, double hi, int32_t sign, const double* c, int32_t n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%a, %a] sign %d, ", lo, hi, sign);
  return buf + Describe(lo, c, n);
}

// Where a claim is made, tests it at points of the interval; returns the claim.
bool CheckInterval(Draw& draw, const double* c, int32_t n, double lo, double hi, int32_t sign,
                   const double* roots, int32_t root_count) {
  if (!KeepsSignOn(c, n, lo, hi, sign)) return false;
  double points[64];
  int32_t count = 0;
  points[count++] = lo;
  points[count++] = hi;
  for (int32_t k = 1; k <= 4; ++k) {
    points[count++] = std::min(Draw::Step(lo, k), hi);
    points[count++] = std::max(Draw::Step(hi, -k), lo);
  }
  for (int32_t k = 0; k < 24; ++k) {
    const double t = static_cast<double>(draw.Bits() >> 11) * 0x1p-53;
    points[count++] = std::clamp(lo + (hi - lo) * t, lo, hi);
  }
  for (int32_t r = 0; r < root_count && count < 62; ++r) {  // the roots themselves, if inside
    points[count++] = std::clamp(roots[r], lo, hi);
    points[count++] = std::clamp(Draw::Step(roots[r], draw.Int(-3, 3)), lo, hi);
  }
  for (int32_t k = 0; k < count; ++k) {
    const Reference ref = ExtendedHorner(points[k], c, n);
    EXPECT_TRUE(ref.every_step_finite)
        << "at " << points[k] << ": " << DescribeInterval(lo, hi, sign, c, n);
    EXPECT_EQ(ref.sign, sign) << std::hexfloat << "at " << points[k] << ": "
                              << DescribeInterval(lo, hi, sign, c, n);
  }
  return true;
}

void RunDraws(uint64_t seed, int64_t count) {
  Draw draw(seed);
  double c[kCoefficientCount];
  double roots[kCoefficientCount];
  for (int64_t k = 0; k < count; ++k) {
    int32_t n = 0;
    double lo = 0.0;
    double hi = 0.0;
    int32_t root_count = 0;
    switch (k % 4) {
      case 0:
      case 1: {  // between neighbouring roots, shrunk by a little or a lot
        n = FromRoots(draw, c, roots, k % 4 == 0 ? 1.0 : 0x1p-12);
        root_count = n;
        for (int32_t i = 1; i < n; ++i) {  // in order
          for (int32_t j = i; j > 0 && roots[j - 1] > roots[j]; --j)
            std::swap(roots[j - 1], roots[j]);
        }
        const int32_t gap = draw.Int(0, n);  // gap 0: left of all roots, gap n: right of all
        const double left = gap > 0 ? roots[gap - 1] : roots[0] - draw.Scaled(-4, 2) * 4;
        const double right = gap < n ? roots[gap] : roots[n - 1] + draw.Scaled(-4, 2) * 4;
        if (draw.Coin()) {
          lo = Draw::Step(std::min(left, right), draw.Int(0, 6));
          hi = Draw::Step(std::max(left, right), -draw.Int(0, 6));
        } else {
          const double w = std::fabs(right - left);
          lo = std::min(left, right) + w * draw.Int(1, 40) / 100.0;
          hi = std::max(left, right) - w * draw.Int(1, 40) / 100.0;
        }
        break;
      }
      case 2: {  // any coefficients, any interval near zero or far out
        n = draw.Int(0, kMaxDegree);
        for (int32_t i = 0; i <= n; ++i) c[i] = draw.Int(0, 5) == 0 ? 0.0 : draw.Scaled(-40, 40);
        lo = draw.Scaled(-70, 12);
        hi = draw.Coin() ? lo + std::fabs(draw.Scaled(-60, 12)) : -lo;
        break;
      }
      default: {  // magnitudes at the limits of the bounds, and specials
        n = draw.Int(0, kMaxDegree);
        for (int32_t i = 0; i <= n; ++i) {
          c[i] = draw.Int(0, 9) == 0
                     ? draw.AnyDouble()
                     : draw.Scaled(draw.Coin() ? 300 : -1074, draw.Coin() ? 420 : -900);
        }
        lo = draw.Coin() ? draw.AnyDouble() : draw.Scaled(-80, 66);
        hi = draw.Coin() ? Draw::Step(lo, draw.Int(0, 1000)) : draw.Scaled(-80, 66);
        break;
      }
    }
    if (!(lo <= hi)) std::swap(lo, hi);
    const int32_t at_lo = ExtendedHorner(lo, c, n).sign;
    CheckInterval(draw, c, n, lo, hi, at_lo != 0 ? at_lo : 1, roots, root_count);
    CheckInterval(draw, c, n, lo, hi, at_lo != 0 ? -at_lo : -1, roots, root_count);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SignRegion, ClaimsHoldAtEveryPointTried) { RunDraws(20261212, 200'000); }

TEST(SignRegion, Exhaustive) {
  if (!ExhaustiveRequested()) GTEST_SKIP() << "set POLYROOT_EXHAUSTIVE=1 for 20 million intervals";
  RunDraws(3, 20'000'000);
}

TEST(SignRegion, ProvesPlainCasesAndNothingFalse) {
  struct Case {
    const char* what;
    double c[kCoefficientCount];
    int32_t n;
    double lo, hi;
    int32_t sign;
    bool proved;
  };
  const Case cases[] = {
      {"x^2 + 1 on [-1, 1]", {1, 0, 1}, 2, -1, 1, 1, true},
      {"x^2 + 1 is not negative", {1, 0, 1}, 2, -1, 1, -1, false},
      {"(x - 1)(x - 2) between its roots", {2, -3, 1}, 2, 1.1, 1.9, -1, true},
      {"(x - 1)(x - 2) across a root", {2, -3, 1}, 2, 0.5, 1.5, 1, false},
      {"x - 1 up to its root", {-1, 1}, 1, 1, 2, 1, false},
      {"x - 1 from just past its root", {-1, 1}, 1, 1 + 0x1p-40, 2, 1, true},
      {"a constant", {-3}, 0, -5, 5, -1, true},
      {"zero", {0, 0}, 1, 1, 2, 1, false},
      {"wider than the pieces can cover", {1, 0, 1}, 2, -0x1p20, 0x1p20, 1, false},
      {"past 2^64", {1, 0, 1}, 2, 0x1p64, 0x1p65, 1, false},
      {"NaN end", {1, 0, 1}, 2, std::nan(""), 1, 1, false},
      {"ends the wrong way round", {1, 0, 1}, 2, 1, -1, 1, false},
      {"coefficients past the bound", {0x1p401, 0, 1}, 2, -1, 1, 1, false},
      {"the typical run's cubic past its largest root", {-6, 11, -6, 1}, 3, 3.25, 5, 1, true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(KeepsSignOn(k.c, k.n, k.lo, k.hi, k.sign), k.proved) << k.what;
}

// The error bound counts at most 3n + 1 roundings from a coefficient to a
// Taylor coefficient: Roundings goes through the shift's own code.

TEST(SignRegion, TaylorShiftRoundsEachTermAtMostThreeNPlusOneTimes) {
  for (int32_t n = 0; n <= kMaxDegree; ++n) {
    Roundings a[kCoefficientCount];
    for (Roundings& r : a) r = {0};
    sign_region::TaylorShift(a, n, Roundings{0});
    for (int32_t k = 0; k <= n; ++k)
      EXPECT_LE(a[k].most, 3 * n + 1) << "degree " << n << ", T_" << k;
  }
}

TEST(SignRegion, TaylorShiftGivesTheExpansionAtM) {
  double cube[] = {-1, 3, -3, 1};  // (x - 1)^3 = t^3 at m = 1
  sign_region::TaylorShift(cube, 3, 1.0);
  EXPECT_EQ(cube[0], 0.0);
  EXPECT_EQ(cube[1], 0.0);
  EXPECT_EQ(cube[2], 0.0);
  EXPECT_EQ(cube[3], 1.0);
  double square[] = {0, 0, 1};  // x^2 = 4 + 4t + t^2 at m = 2
  sign_region::TaylorShift(square, 2, 2.0);
  EXPECT_EQ(square[0], 4.0);
  EXPECT_EQ(square[1], 4.0);
  EXPECT_EQ(square[2], 1.0);
}

}  // namespace
}  // namespace polyroot
