#include "solver/poly_sign.h"

#include <cmath>

#include "errors/check_io.h"
#include "errors/fp_checks.h"
#include "solver/sign_filter.h"
#include "solver/sign_region.h"
#include "solver/solver_state.h"

namespace polyroot {
namespace {

// The double-precision shortcuts take degrees 0 to 9; any other degree
// goes to the extended steps, whose checks deal with it. Where the quiet
// conditions fault, every step must be checked for them: no shortcut.
bool InFilterRange(int32_t degree) {
  return degree >= 0 && degree < kCoefficientCount && !QuietConditionsFault();
}

int32_t SignOf(double acc) {
  if (acc == 0.0) return 0;
  return acc > 0.0 ? 1 : -1;
}

// Horner's rule with every check at its step: the index check, an invalid
// product or sum, an overflow at the store (and, where they fault, a
// denormal operand, underflow and a rounded result).
[[gnu::noinline]] int32_t CheckedPolySign(double x) {
  double acc = 0.0;
  const Extended ex = LoadDouble(x);
  for (int32_t i = Solver.Degree; i >= 0; --i) {
    if (i >= kCoefficientCount) RaiseRangeError();
    const Extended product = CheckedResult(ProductOf(LoadDouble(acc), ex));
    const Extended sum = CheckedResult(SumOf(product, LoadDouble(Solver.Coefficients[i])));
    acc = StoreDouble(sum);
  }
  (void)LoadDouble(acc);  // the sign is read off the stored value, an operand like any other
  return SignOf(acc);
}

}  // namespace

// The same steps without the checks first. None of them can fire when the
// last stored acc is finite: a NaN product or sum, or an infinity from an
// overflowing store, leaves every later product, sum and store infinite or
// NaN (Inf * 0 and Inf - Inf are NaN, and NaN stays NaN). So a finite result
// is the checked one, and anything else runs again with the checks, which
// then fire (or not) exactly where they would have. (A denormal operand,
// underflow or a rounded result leaves no such trace: where the override
// lets them fault, the checked steps run at once.)
int32_t HornerSign(double x) {
  const int32_t degree = Solver.Degree;
  if (degree >= kCoefficientCount || QuietConditionsFault()) return CheckedPolySign(x);
  double acc = 0.0;
  const Extended ex = ExtendedFromDouble(x);
  for (int32_t i = degree; i >= 0; --i) {
    acc = RoundToDouble(ExtendedFromDouble(acc) * ex + ExtendedFromDouble(Solver.Coefficients[i]));
  }
  if (!std::isfinite(acc)) return CheckedPolySign(x);
  return SignOf(acc);
}

SignBound PrepareSignBound(double extent) {
  if (!InFilterRange(Solver.Degree)) return {};
  return MakeSignBound(Solver.Coefficients, Solver.Degree, extent);
}

int32_t PolySignWithin(const SignBound& bound, double x) {
  // Where the quiet conditions fault, PrepareSignBound gave a bound that
  // settles nothing, and the masks stay as they are for the whole run: so
  // only the degree, which picks the evaluation, is tested at every point.
  if (Solver.Degree >= 0 && Solver.Degree < kCoefficientCount) {
    const int32_t sign = BoundedSign(bound, x, Solver.Coefficients, Solver.Degree);
    if (sign != 0) return sign;
  }
  return PolySign(x);
}

bool KeepsSign(double lo, double hi, int32_t sign) {
  return InFilterRange(Solver.Degree) &&
         KeepsSignOn(Solver.Coefficients, Solver.Degree, lo, hi, sign);
}

int32_t PolySign(double x) {
  if (InFilterRange(Solver.Degree)) {
    const int32_t sign = FilteredSign(x, Solver.Coefficients, Solver.Degree);
    if (sign != 0) return sign;
  }
  return HornerSign(x);
}

}  // namespace polyroot
