#include "solver/poly_sign.h"

#include "runtime/check_io.h"
#include "runtime/fp_checks.h"
#include "solver/solver_state.h"

namespace polyroot {

int32_t PolySign(double x) {
  double acc = 0.0;
  const Extended ex = ExtendedFromDouble(x);
  for (int32_t i = Solver.Degree; i >= 0; --i) {
    if (i >= kCoefficientCount) RaiseRangeError();
    const Extended product = CheckedResult(ExtendedFromDouble(acc) * ex);
    const Extended sum = CheckedResult(product + ExtendedFromDouble(Solver.Coefficients[i]));
    acc = StoreDouble(sum);
  }
  if (acc == 0.0) return 0;
  return acc > 0.0 ? 1 : -1;
}

}  // namespace polyroot
