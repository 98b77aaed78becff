// A fast first opinion on PolySign: Horner's rule in plain double
// arithmetic, with an error bound. When the double value is farther from
// zero than the bound, PolySign's extended evaluation has the same sign, and
// that evaluation (a chain of x87 steps, each waiting for a store to double
// and a reload, about twice the latency of a double step) is not needed.
//
//   FilteredSign(x, c, n) = +1 or -1: PolySign(x) is that sign, no fault
//                           can arise on the way, nothing else changes;
//                         = 0: not settled here, PolySign must evaluate.
//
// Why the sign is certain. Let u = 2^-53, p(x) = sum c_i x^i and
// q = sum |c_i| |x|^i. One extended step is
//   acc' = fl53(fl64(fl64(acc * x) + c_i)),
// three roundings, each with a relative error of at most u (2^-64 < u), so
// over n steps (the first, 0 * x + c_n, is exact) the stored result r has
//   |r - p(x)| <= g(3n) q,   g(k) = k u / (1 - k u).
// The double evaluation s below rounds twice per step (a product, a sum):
//   |s - p(x)| <= g(2n) q,
// and its companion b, Horner's rule on |c_i| and |x|, rounds towards q from
// below by at most the same factors: q <= b / (1 - 2n u). Hence
//   |r - s| <= (g(3n) + g(2n)) q <= 5n u (1 + 1e-14) b   for n <= 9,
// and when |s| exceeds that, r is not zero and has the sign of s. The
// factor used is 6n u: it covers the rounding of the bound itself, and it
// stays sufficient where double arithmetic is carried out in extended
// registers (two roundings, 2^-64 and 2^-53, per operation).
//
// The relative bounds hold above the subnormal range. Below it each rounding
// errs by at most 2^-1074 absolutely (2^-1022 where subnormals are flushed to
// zero), and an error made at one step is multiplied by |x| at most nine
// times afterwards; with |x| <= 2^64 that is below 10 * 2^-1022 * 2^576 <
// 2^-442 per evaluation, so 2^-400 is added to the bound.
//
// No fault can arise in a settled evaluation. At x = 0 every step stores a
// coefficient. With 2^-64 <= |x| <= 2^64 and b <= 2^400, the partial sum
// after k more steps is at most q / |x|^k (1 + 3n u) < b 2^576 (1 + 4n u) <
// 2^977 in magnitude: no overflow, no infinity, so no invalid operation
// either. Anything outside these limits is left to PolySign; a NaN or an
// infinite coefficient makes b a NaN or an infinity, which fails the test.
#ifndef POLYROOT_SOLVER_SIGN_FILTER_H_
#define POLYROOT_SOLVER_SIGN_FILTER_H_

#include <cmath>
#include <cstdint>

namespace polyroot {

namespace sign_filter {

inline constexpr double kUnit = 0x1p-53;
inline constexpr double kMinAbsX = 0x1p-64;
inline constexpr double kMaxAbsX = 0x1p64;
inline constexpr double kMaxBound = 0x1p400;
inline constexpr double kUnderflowAllowance = 0x1p-400;

}  // namespace sign_filter

// c[0..n] the coefficients (c[i] multiplies x^i), 0 <= n <= 9.
inline int32_t FilteredSign(double x, const double* c, int32_t n) {
  using namespace sign_filter;
  const double ax = std::fabs(x);
  if (!(x == 0.0 || (ax >= kMinAbsX && ax <= kMaxAbsX))) return 0;
  double s = c[n];
  double b = std::fabs(c[n]);
  for (int32_t i = n - 1; i >= 0; --i) {
    s = s * x + c[i];
    b = b * ax + std::fabs(c[i]);
  }
  if (!(b <= kMaxBound)) return 0;
  const double bound = b * (6.0 * n * kUnit) + kUnderflowAllowance;
  if (s > bound) return 1;
  if (s < -bound) return -1;
  return 0;
}

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_SIGN_FILTER_H_
