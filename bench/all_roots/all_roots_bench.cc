// The time to find every real root, certified, of each polynomial in a
// file (the lines of tests/roots/roots_probe.cc: DEGREE C0 .. CDEGREE A B),
// each polynomial new to the finder (so its exact form is made each time,
// as for the first interval of a run). Prints the mean microseconds per
// polynomial over the file, after one warm-up pass.
//   all_roots_bench FILE [PASSES]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "roots/all_roots.h"
#include "roots/limb_pool.h"

namespace {

struct Case {
  double c[polyroot::kMaxRootsDegree + 1];
  int32_t degree;
  double a, b;
};

constexpr int kMaxCases = 100000;
Case cases[kMaxCases];

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: all_roots_bench FILE [PASSES]\n");
    return 2;
  }
  const int passes = argc > 2 ? std::atoi(argv[2]) : 5;
  std::FILE* f = std::fopen(argv[1], "r");
  if (f == nullptr) return 1;
  int n = 0;
  char line[8192];
  while (n < kMaxCases && std::fgets(line, sizeof line, f) != nullptr) {
    char* p = line;
    char* end = nullptr;
    Case& c = cases[n];
    c.degree = static_cast<int32_t>(std::strtol(p, &end, 10));
    if (end == p) continue;
    p = end;
    for (int i = 0; i <= polyroot::kMaxRootsDegree; ++i) c.c[i] = 0.0;
    for (int i = 0; i <= c.degree && i <= polyroot::kMaxRootsDegree; ++i) {
      c.c[i] = std::strtod(p, &end);
      p = end;
    }
    c.a = std::strtod(p, &end);
    c.b = std::strtod(end, &end);
    ++n;
  }
  std::fclose(f);
  polyroot::IntervalRoots roots;
  long found = 0;
  for (int i = 0; i < n; ++i) {  // warm-up
    polyroot::FindAllRoots(cases[i].c, cases[i].degree, cases[i].a, cases[i].b, &roots);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int pass = 0; pass < passes; ++pass) {
    for (int i = 0; i < n; ++i) {
      polyroot::FindAllRoots(cases[i].c, cases[i].degree, cases[i].a, cases[i].b, &roots);
      found += roots.count;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d polynomials, %ld roots, %.2f us per polynomial, pool peak %zu bytes\n", n,
              found / passes, seconds * 1e6 / (static_cast<double>(n) * passes),
              polyroot::LimbPoolPeak());
  return 0;
}
