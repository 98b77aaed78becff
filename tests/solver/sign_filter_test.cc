// FilteredSign against the extended evaluation it stands in for: whenever
// the filter settles a sign, the extended Horner steps (product and sum in
// extended, a store to double after each step) must give that sign, with
// every stored step finite (no fault could have fired). Cases are drawn
// where the filter could go wrong: points at and next to roots, clusters of
// roots, heavy cancellation, magnitudes near the filter's limits, subnormal
// and huge values, zeros, infinities and NaNs.
//
// The normal run draws about a million cases; POLYROOT_EXHAUSTIVE=1 draws
// 200 million.
#include "solver/sign_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "arith/extended.h"
#include "solver/poly_sign.h"
#include "solver/solver_state.h"
#include "support/exhaustive.h"
#include "support/polynomials.h"

namespace polyroot {
namespace {

using namespace polyroot::testing;

// A settled sign must be the extended steps' sign, with every step finite.
void CheckSettled(int32_t settled, double x, const double* c, int32_t n, const char* how) {
  if (settled == 0) return;
  const Reference ref = ExtendedHorner(x, c, n);
  EXPECT_TRUE(ref.every_step_finite)
      << how << " settled where a step is not finite: " << Describe(x, c, n);
  EXPECT_EQ(settled, ref.sign) << how << ": " << Describe(x, c, n);
}

// Checks one point, with its own bound and with one shared by every point
// up to `extent` (which may be below |x|: then nothing may be settled).
void CheckCase(double x, const double* c, int32_t n, double extent) {
  CheckSettled(FilteredSign(x, c, n), x, c, n, "FilteredSign");
  const int32_t bounded = BoundedSign(MakeSignBound(c, n, extent), x, c, n);
  if (!(std::fabs(x) <= extent)) {
    EXPECT_EQ(bounded, 0) << "settled beyond the extent " << extent << ": " << Describe(x, c, n);
  }
  CheckSettled(bounded, x, c, n, "BoundedSign");
}

void RunDraws(uint64_t seed, int64_t count) {
  Draw draw(seed);
  double c[kCoefficientCount];
  double roots[kCoefficientCount];
  int32_t n = 0;
  auto check = [&](double x) { CheckCase(x, c, n, draw.ExtentFor(x)); };
  for (int64_t k = 0; k < count; ++k) {
    switch (k % 6) {
      case 0: {  // near the roots, a few units in the last place around each
        n = FromRoots(draw, c, roots, 1.0);
        const double r = roots[draw.Int(0, n - 1)];
        check(Draw::Step(r, draw.Int(-40, 40)));
        check(r + draw.Scaled(-60, -10));
        break;
      }
      case 1: {  // tight clusters of roots: heavy cancellation between them
        n = FromRoots(draw, c, roots, 0x1p-20);
        check(roots[0] + draw.Scaled(-50, -5));
        break;
      }
      case 2: {  // ordinary coefficients and points
        n = draw.Int(0, kMaxDegree);
        for (int32_t i = 0; i <= n; ++i) c[i] = draw.Int(0, 7) == 0 ? 0.0 : draw.Scaled(-20, 20);
        check(draw.Scaled(-10, 10));
        break;
      }
      case 3: {  // magnitudes around the filter's limits on x and on the bound
        n = draw.Int(0, kMaxDegree);
        for (int32_t i = 0; i <= n; ++i) c[i] = draw.Scaled(-1074, 1023);
        const double edges[] = {0x1p-64, 0x1p64, std::nextafter(0x1p-64, 0.0),
                                std::nextafter(0x1p64, 1e300)};
        const double x = draw.Coin() ? edges[draw.Int(0, 3)] : draw.Scaled(-70, 70);
        check(draw.Coin() ? x : -x);
        for (int32_t i = 0; i <= n; ++i)
          c[i] = draw.Scaled(360, 420) / static_cast<double>(1 + draw.Int(0, 1000));
        check(draw.Scaled(-3, 3));
        break;
      }
      case 4: {  // tiny values: products and sums in and below the subnormal range
        n = draw.Int(0, kMaxDegree);
        for (int32_t i = 0; i <= n; ++i) c[i] = draw.Scaled(-1074, -900);
        check(draw.Scaled(-64, 64));
        c[0] = draw.Scaled(-1074, -1000);
        check(draw.Scaled(-64, 10));
        break;
      }
      default: {  // anything at all, infinities, NaNs and signed zeros included
        n = draw.Int(0, kMaxDegree);
        for (int32_t i = 0; i <= n; ++i) c[i] = draw.AnyDouble();
        check(draw.AnyDouble());
        break;
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SignFilter, AgreesWithTheExtendedStepsWheneverItSettles) { RunDraws(20261212, 1'000'000); }

TEST(SignFilter, Exhaustive) {
  if (!ExhaustiveRequested()) GTEST_SKIP() << "set POLYROOT_EXHAUSTIVE=1 for 200 million cases";
  RunDraws(1, 200'000'000);
}

TEST(SignFilter, SharedBoundSettlesNothingBeyondItsExtent) {
  const double c[] = {-2, 0, 1};  // x^2 - 2
  const SignBound up_to_one = MakeSignBound(c, 2, 1.0);
  EXPECT_EQ(BoundedSign(up_to_one, 1.0, c, 2), -1);
  EXPECT_EQ(BoundedSign(up_to_one, -0.5, c, 2), -1);
  EXPECT_EQ(BoundedSign(up_to_one, 2.0, c, 2), 0);
  EXPECT_EQ(BoundedSign(MakeSignBound(c, 2, 0x1p65), 2.0, c, 2), 0);  // extent past 2^64: no bound
  EXPECT_EQ(BoundedSign(MakeSignBound(c, 2, std::nan("")), 2.0, c, 2), 0);
  EXPECT_EQ(BoundedSign(SignBound{}, 0.0, c, 2), 0);
}

// Where the double value is far from zero the filter must answer; where the
// extended steps alone can tell, or a fault may arise, it must not.
TEST(SignFilter, SettlesPlainCasesAndLeavesTheRest) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double x;
    double c[kCoefficientCount];
    int32_t n;
    int32_t expected;  // 0: must be left to the extended steps
  };
  const Case cases[] = {
      {"constant", 123.0, {5}, 0, 1},
      {"x^2 - 2 at 1", 1.0, {-2, 0, 1}, 2, -1},
      {"x^2 - 2 at 2", 2.0, {-2, 0, 1}, 2, 1},
      {"cubic of the typical run between its roots", 1.5, {-6, 11, -6, 1}, 3, 1},
      {"x = 0 takes c0", 0.0, {-1e100, 1e100, 1e100}, 2, -1},
      {"at an exact root", 2.0, {-6, 11, -6, 1}, 3, 0},
      {"zero polynomial", 0.5, {0, 0, 0}, 2, 0},
      {"constant below the underflow allowance", 1.0, {0x1p-500}, 0, 0},
      {"x beyond 2^64", 0x1p65, {1, 1}, 1, 0},
      {"x below 2^-64", 0x1p-65, {1, 1}, 1, 0},
      {"infinite x", inf, {1, 1}, 1, 0},
      {"NaN x", nan, {1, 1}, 1, 0},
      {"infinite coefficient", 1.0, {1, inf}, 1, 0},
      {"NaN coefficient", 1.0, {nan, 1}, 1, 0},
      {"bound past 2^400", 2.0, {0x1p401, 1}, 1, 0},
      {"(x - 1)^3 next to 1: the cancellation is all rounding",
       1.0 + 0x1p-30,
       {-1, 3, -3, 1},
       3,
       0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(FilteredSign(k.x, k.c, k.n), k.expected) << k.what;
    EXPECT_EQ(BoundedSign(MakeSignBound(k.c, k.n, std::fabs(k.x)), k.x, k.c, k.n), k.expected)
        << k.what;
    if (k.expected != 0) {
      EXPECT_EQ(ExtendedHorner(k.x, k.c, k.n).sign, k.expected) << k.what;
    }
  }
}

// PolySign and PolySignWithin (with a bound shared up to an extent beyond
// the point or short of it), which ask the filter first, and HornerSign,
// which never does, agree on the dialogue's own state (the filter is used only for degrees
// 0 to 9; other degrees go to the checked steps, which are not called here).
TEST(SignFilter, PolySignAndPolySignWithinEqualHornerSign) {
  Draw draw(7);
  const SolverState saved = Solver;
  double roots[kCoefficientCount];
  for (int32_t k = 0; k < 100'000; ++k) {
    Solver = SolverState{};
    Solver.Degree = FromRoots(draw, Solver.Coefficients, roots, 1.0);
    const double x = k % 2 == 0 ? Draw::Step(roots[0], draw.Int(-3, 3)) : draw.Scaled(-8, 8);
    if (!ExtendedHorner(x, Solver.Coefficients, Solver.Degree).every_step_finite) continue;
    ASSERT_EQ(PolySign(x), HornerSign(x)) << Describe(x, Solver.Coefficients, Solver.Degree);
    const SignBound bound = PrepareSignBound(std::fabs(x) * (k % 3 == 0 ? 0.5 : 2.0));
    ASSERT_EQ(PolySignWithin(bound, x), HornerSign(x))
        << Describe(x, Solver.Coefficients, Solver.Degree);
  }
  Solver.Degree = -1;
  EXPECT_EQ(PolySign(3.0), 0);  // no steps at all: acc stays 0
  Solver = saved;
}

// The bound rests on each term of the double evaluation passing through at
// most 2n roundings: Roundings goes through the evaluation's own code.

template <int32_t N>
void ExpectRoundingsWithinTwoN() {
  Roundings c[N + 1];
  for (Roundings& r : c) r = {0};
  EXPECT_LE(sign_filter::ValueAt<N>(Roundings{0}, c).most, 2 * N) << "degree " << N;
  EXPECT_LE(sign_filter::MagnitudeAt<N>(Roundings{0}, c).most, 2 * N) << "degree " << N;
}

TEST(SignFilter, NoTermIsRoundedMoreThanTwiceTheDegree) {
  ExpectRoundingsWithinTwoN<0>();
  ExpectRoundingsWithinTwoN<1>();
  ExpectRoundingsWithinTwoN<2>();
  ExpectRoundingsWithinTwoN<3>();
  ExpectRoundingsWithinTwoN<4>();
  ExpectRoundingsWithinTwoN<5>();
  ExpectRoundingsWithinTwoN<6>();
  ExpectRoundingsWithinTwoN<7>();
  ExpectRoundingsWithinTwoN<8>();
  ExpectRoundingsWithinTwoN<9>();
}

}  // namespace
}  // namespace polyroot
