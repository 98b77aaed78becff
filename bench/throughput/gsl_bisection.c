// The same intervals solved with GSL's bisection solver, as a user of GSL
// would: the polynomial in double (gsl_poly_eval), the same pseudo-random
// tries (in double) when both ends have the same sign, then
// gsl_root_fsolver_bisection until gsl_root_test_interval(lo, hi, 1e-9, 0).
// Reads a dialogue script of gen_intervals.py through 128-byte stdio
// buffers; writes "x=<root %.8f>" or "no sign change" for each interval.
// Benchmark code only.
#include <gsl/gsl_errno.h>
#include <gsl/gsl_poly.h>
#include <gsl/gsl_roots.h>

#include "script_reader.h"

static int degree;
static double coefficients[kMaxDegree + 1];

static double Polynomial(double x, void* params) {
  (void)params;
  return gsl_poly_eval(coefficients, degree + 1, x);
}

static int Sign(double y) { return y == 0.0 ? 0 : y > 0.0 ? 1 : -1; }

int main(void) {
  static char in_buffer[128], out_buffer[128];
  setvbuf(stdin, in_buffer, _IOFBF, sizeof in_buffer);
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  gsl_set_error_handler_off();

  degree = (int)strtol(NextToken(), NULL, 10);
  SkipLine();
  if (degree < 0 || degree > kMaxDegree) return 2;
  for (int i = degree; i >= 0; --i) {
    coefficients[i] = strtod(NextToken(), NULL);
    SkipLine();
  }
  gsl_function f = {Polynomial, NULL};
  gsl_root_fsolver* solver = gsl_root_fsolver_alloc(gsl_root_fsolver_bisection);
  for (;;) {
    const double left = strtod(NextToken(), NULL);
    double right = strtod(NextToken(), NULL);
    SkipLine();
    const int left_sign = Sign(Polynomial(left, NULL));
    int right_sign = Sign(Polynomial(right, NULL));
    const double width = right - left;
    for (int tries = 0; left_sign * right_sign > 0 && tries < 100; ++tries) {
      right = (double)RandomReal() * width + left;
      right_sign = Sign(Polynomial(right, NULL));
    }
    if (left_sign * right_sign > 0) {
      fputs("no sign change\n", stdout);
    } else if (left_sign == 0 || right_sign == 0) {
      printf("x=%.8f\n", right_sign == 0 ? right : left);
    } else {
      gsl_root_fsolver_set(solver, &f, left < right ? left : right, left < right ? right : left);
      int status;
      do {
        gsl_root_fsolver_iterate(solver);
        status = gsl_root_test_interval(gsl_root_fsolver_x_lower(solver),
                                        gsl_root_fsolver_x_upper(solver), 1e-9, 0);
      } while (status == GSL_CONTINUE);
      printf("x=%.8f\n", gsl_root_fsolver_root(solver));
    }
    const int answer = getc_unlocked(stdin);
    SkipLine();
    if (answer == EOF || answer == 'n' || answer == 'N') break;
  }
  gsl_root_fsolver_free(solver);
  fflush(stdout);
  return 0;
}
