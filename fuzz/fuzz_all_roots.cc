// The exact root finder on arbitrary coefficients and ends: it must never
// crash, hang or allocate, and its answer must keep its invariants: the
// roots inside the interval and increasing, each a double or a bracket of
// two neighbouring doubles, every given double a root, the multiplicities
// at least 1 and adding up to at most the degree, and the same answer
// again after another polynomial came between.
//
// Input: one byte for the degree (-1 to 10), one for the kind of values,
// then up to 12 values (10 coefficients, the two ends): raw doubles, or
// small integers that make roots at doubles and repeated roots likely.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "roots/all_roots.h"
#include "roots/exact_sign.h"
#include "roots/integer_polynomial.h"

namespace {

bool counting = false;
size_t allocations = 0;

void Check(bool condition, const char* what) {
  if (!condition) {
    __builtin_printf("property failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

// Every allocation passes the sanitizer's hook: counted while the finder runs.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(
      [](const volatile void*, size_t) {
        if (counting) ++allocations;
      },
      [](const volatile void*) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace polyroot;
  if (size < 2) return 0;
  const int32_t degree = static_cast<int32_t>(data[0] % 12) - 1;
  const bool small = (data[1] & 1) != 0;
  data += 2;
  size -= 2;
  double values[kMaxRootsDegree + 3] = {};
  for (double& v : values) {
    if (small) {
      if (size < 1) break;
      v = static_cast<int8_t>(data[0]) / 8.0;
      data += 1;
      size -= 1;
    } else {
      if (size < 8) break;
      std::memcpy(&v, data, 8);
      data += 8;
      size -= 8;
    }
  }
  const double* coefficients = values;
  const double a = values[kMaxRootsDegree + 1];
  const double b = values[kMaxRootsDegree + 2];

  IntervalRoots out;
  counting = true;
  allocations = 0;
  FindAllRoots(coefficients, degree, a, b, &out);
  counting = false;
  Check(allocations == 0, "nothing allocated");

  const int32_t terms = degree < 0 ? 0 : (degree > kMaxRootsDegree ? kMaxRootsDegree : degree) + 1;
  bool finite = std::isfinite(a) && std::isfinite(b);
  bool all_zero = true;
  for (int32_t i = 0; i < terms; ++i) {
    if (!std::isfinite(coefficients[i])) finite = false;
    if (coefficients[i] != 0.0) all_zero = false;
  }
  if (!finite && !(all_zero && std::isfinite(a) && std::isfinite(b))) {
    Check(out.outcome == RootsOutcome::kNotFinite || out.outcome == RootsOutcome::kEveryNumber,
          "infinities give no list");
    return 0;
  }
  if (all_zero) {
    Check(out.outcome == RootsOutcome::kEveryNumber, "the zero polynomial");
    return 0;
  }
  Check(out.outcome == RootsOutcome::kRoots, "a list");
  const double lo = a < b ? a : b;
  const double hi = a < b ? b : a;
  int32_t multiplicities = 0;
  WorkPolynomial work;
  PolynomialOfDoubles(coefficients, degree, &work);
  KeptPolynomial kept;
  Keep(work, &kept);
  for (int32_t i = 0; i < out.count; ++i) {
    const CertifiedRoot& r = out.roots[i];
    Check(lo <= r.lower && r.lower <= r.upper && r.upper <= hi, "inside the interval");
    Check(r.lower == r.upper || std::nextafter(r.lower, hi) == r.upper, "a double or neighbours");
    if (r.lower == r.upper) Check(ExactSignAt(kept, r.lower) == 0, "a double given is a root");
    Check(r.multiplicity >= 1, "multiplicity at least 1");
    multiplicities += r.multiplicity;
    if (i > 0) Check(out.roots[i - 1].lower <= r.lower, "increasing");
  }
  Check(multiplicities <= work.degree, "multiplicities within the degree");

  // The same answer after another polynomial came between.
  const double other[kMaxRootsDegree + 1] = {-2, 0, 1};
  IntervalRoots between;
  FindAllRoots(other, 2, -2, 2, &between);
  IntervalRoots again;
  FindAllRoots(coefficients, degree, a, b, &again);
  Check(again.count == out.count, "the same count again");
  for (int32_t i = 0; i < out.count; ++i) {
    Check(again.roots[i].lower == out.roots[i].lower &&
              again.roots[i].upper == out.roots[i].upper &&
              again.roots[i].multiplicity == out.roots[i].multiplicity,
          "the same roots again");
  }
  return 0;
}
