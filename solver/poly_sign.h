// The sign of the polynomial at x, by Horner's rule from index Degree down:
// acc = acc * x + Coefficients[i], the product and the sum in extended, acc
// stored as a double after every step. Returns 0 when acc is zero (-0 too),
// +1 when it is positive, -1 otherwise. A stored step past the double range
// is an overflow fault; 0 * Inf and Inf - Inf are invalid operations.
#ifndef POLYROOT_SOLVER_POLY_SIGN_H_
#define POLYROOT_SOLVER_POLY_SIGN_H_

#include <cstdint>

#include "solver/sign_filter.h"
#include "solver/solver_state.h"

namespace polyroot {

int32_t PolySign(double x);

// For the many points of one search: the double value's error bound worked
// out once, for every x with |x| <= extent (solver/sign_filter.h), and
// PolySign with it. A point beyond the extent, or one the bound does not
// settle, goes through PolySign itself.
SignBound PrepareSignBound(double extent);
int32_t PolySignWithin(const SignBound& bound, double x);

// PolySignWithin where the caller knows the degree N (0 to 9) and has made
// its loop for it: the double evaluation inline, without a call or a look
// at the degree.
template <int32_t N>
inline int32_t PolySignWithinDegree(const SignBound& bound, double x) {
  const int32_t sign = BoundedSignOfDegree<N>(bound, x, Solver.Coefficients);
  if (sign != 0) return sign;
  return PolySign(x);
}

// Whether PolySign is shown to be `sign` on all of [lo, hi] (see
// solver/sign_region.h); false when it is not shown.
bool KeepsSign(double lo, double hi, int32_t sign);

// PolySign without the double-precision first opinion (solver/sign_filter.h):
// the extended steps themselves, always.
int32_t HornerSign(double x);

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_POLY_SIGN_H_
