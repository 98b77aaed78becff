#include "solver/sign_region.h"

#include <cmath>

#include "solver/sign_filter.h"
#include "solver/solver_state.h"

namespace polyroot {
namespace {

using namespace sign_region;

constexpr double kUnit = 0x1p-53;

// A bound on the exact value of a non-negative quantity computed with at
// most `roundings` rounded operations: (1 - u)^r (1 + 2(r + 2)u) (1 - u) > 1.
// The factor is exact (an even multiple of u above 1).
double RoundedUp(double v, int32_t roundings) { return v * (1.0 + 2.0 * (roundings + 2) * kUnit); }

// sign * p > bound on all of [lo, hi], from the Taylor expansion at a point
// of the piece, or from its two halves (up to `depth` more times).
bool CertifyPiece(const double* c, int32_t n, double lo, double hi, int32_t sign, double bound,
                  int32_t depth) {
  double m = lo + (hi - lo) * 0.5;
  if (m < lo) m = lo;
  if (m > hi) m = hi;
  const double rho = RoundedUp(std::fmax(hi - m, m - lo), 1);
  if (rho <= kMaxRadius) {
    double t[kCoefficientCount] = {};
    for (int32_t i = 0; i <= n; ++i) t[i] = c[i];
    TaylorShiftPass(t, n, m, 0);
    // The other sign at m: a change of sign inside, most likely; give up
    // at once rather than halving towards it. (Giving up is always safe.)
    if (!(sign * t[0] > 0.0)) return false;
    for (int32_t k = 1; k < n; ++k) TaylorShiftPass(t, n, m, k);
    // sum over k >= 1 of |T^_k| rho^k, three roundings a step
    double tail = 0.0;
    for (int32_t k = n; k >= 1; --k) tail = (tail + std::fabs(t[k])) * rho;
    // The errors of all T^_k together: sum over k of S_k rho^k = q(|m| + rho).
    const double reach = RoundedUp(std::fabs(m) + rho, 1);
    double q = 0.0;
    sign_filter::ByDegree(n,
                          [&](auto degree) { q = sign_filter::MagnitudeAt<degree()>(reach, c); });
    const double error_factor = (4 * n + 4) * kUnit;  // covers g(3n + 1)
    const double errors = RoundedUp(error_factor * RoundedUp(q, 2 * n), 1);
    const double need = RoundedUp(RoundedUp(tail, 3 * n) + errors + bound + kUnderflowAllowance, 3);
    if (sign * t[0] > need) return true;  // false for a NaN or an infinity anywhere
  }
  if (depth == 0) return false;
  return CertifyPiece(c, n, lo, m, sign, bound, depth - 1) &&
         CertifyPiece(c, n, m, hi, sign, bound, depth - 1);
}

}  // namespace

bool KeepsSignOn(const double* c, int32_t n, double lo, double hi, int32_t sign) {
  if (!(lo <= hi) || (sign != 1 && sign != -1)) return false;
  const double extent = std::fmax(std::fabs(lo), std::fabs(hi));
  if (!(extent <= sign_filter::kMaxAbsX)) return false;
  // The extended steps' error on all of [lo, hi] (|x| <= extent), worked
  // out at no less than 1: below 1 the partial sums are bounded by q(1).
  const SignBound steps = MakeSignBound(c, n, extent < 1.0 ? 1.0 : extent);
  if (steps.extent < 0.0) return false;
  return CertifyPiece(c, n, lo, hi, sign, steps.bound, kMaxDepth);
}

}  // namespace polyroot
