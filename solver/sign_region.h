// Whether the polynomial keeps one sign on a whole interval, in the sense
// the random tries need: PolySign(x) is that sign, and no fault arises, for
// every double x in [lo, hi]. An interval without a change of sign sends
// all 100 tries into it; once this holds, a try that lands inside needs no
// evaluation at all.
//
//   KeepsSignOn(c, n, lo, hi, sign) = true: proved as below;
//                                   = false: not proved (nothing is known).
//
// Why it is certain. On |x| <= A (A the larger of |lo|, |hi|, at most 2^64)
// the extended steps are finite and err by at most E, the bound of
// solver/sign_filter.h worked out at max(A, 1) (see the argument there; at
// |x| < 1 every partial sum is at most sum |c_i| = q(1)). So a polynomial
// with sign * p(x) > E on all of [lo, hi] gives PolySign(x) = sign there.
//
// That is shown piece by piece (the interval halved up to kMaxDepth times)
// with the Taylor expansion at a point m of the piece, radius rho:
//   sign * p(m + t) >= sign * T_0 - sum_{k>=1} |T_k| rho^k   for |t| <= rho.
// The T_k come from the Taylor shift (Horner's scheme n times over) in
// double. Along any path from a coefficient to a T_k there are at most
// 3n + 1 roundings, so |T^_k - T_k| <= g(3n+1) S_k with S_k the same shift
// on |c_i| and |m| in exact arithmetic, and all of them together cost at
// most g(3n+1) sum_k S_k rho^k = g(3n+1) q(|m| + rho): one evaluation of
// the magnitudes (solver/sign_filter.h) instead of a second shift. The
// factor (4n + 4) u covers g(3n + 1), and every sum of non-negative terms
// is rounded up by a factor of its own. Subnormal results err by
// at most 2^-1074 absolutely: fewer than 2^7 operations, each error carried
// into a T_k by at most a binomial coefficient (< 2^9) times |m|^9 <= 2^576
// and then by rho^9 <= 2^90, less than 2^-385 in all; 2^-380 is allowed.
#ifndef POLYROOT_SOLVER_SIGN_REGION_H_
#define POLYROOT_SOLVER_SIGN_REGION_H_

#include <cstdint>

namespace polyroot {

namespace sign_region {

inline constexpr int32_t kMaxDepth = 3;  // at most 8 pieces
inline constexpr double kMaxRadius = 0x1p10;
inline constexpr double kUnderflowAllowance = 0x1p-380;

// The Taylor shift in place: a[0..n] the coefficients of p(x) on entry, of
// p(m + t) in t on return. Number is double here; the tests count roundings
// with it.
// Pass k leaves the coefficient of t^k in a[k] (pass 0: p(m) in a[0]).
template <typename Number>
inline void TaylorShiftPass(Number* a, int32_t n, Number m, int32_t k) {
  for (int32_t i = n - 1; i >= k; --i) a[i] = a[i] + m * a[i + 1];
}

template <typename Number>
inline void TaylorShift(Number* a, int32_t n, Number m) {
  for (int32_t k = 0; k < n; ++k) TaylorShiftPass(a, n, m, k);
}

}  // namespace sign_region

// c[0..n] the coefficients (c[i] multiplies x^i), 0 <= n <= 9; sign +1 or -1.
bool KeepsSignOn(const double* c, int32_t n, double lo, double hi, int32_t sign);

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_SIGN_REGION_H_
