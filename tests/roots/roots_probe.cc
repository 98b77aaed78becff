// The root finder on the command line, for the differential test against an
// exact oracle (sympy_oracle.py): each input line is
//   DEGREE C0 C1 ... CDEGREE A B
// in any form strtod reads (hexadecimal floats carry doubles exactly); each
// output line is the interval's roots, "LOWER UPPER MULTIPLICITY" per root
// in hexadecimal floats, separated by " ; ", or "none", "every" or
// "not-finite".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "roots/all_roots.h"

int main() {
  char line[8192];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    char* p = line;
    char* end = nullptr;
    const long degree = std::strtol(p, &end, 10);
    if (end == p) continue;
    p = end;
    double c[polyroot::kMaxRootsDegree + 1] = {};
    for (long i = 0; i <= degree && i <= polyroot::kMaxRootsDegree; ++i) {
      c[i] = std::strtod(p, &end);
      p = end;
    }
    const double a = std::strtod(p, &end);
    p = end;
    const double b = std::strtod(p, &end);
    polyroot::IntervalRoots roots;
    polyroot::FindAllRoots(c, static_cast<int32_t>(degree), a, b, &roots);
    if (roots.outcome == polyroot::RootsOutcome::kEveryNumber) {
      std::puts("every");
    } else if (roots.outcome == polyroot::RootsOutcome::kNotFinite) {
      std::puts("not-finite");
    } else if (roots.count == 0) {
      std::puts("none");
    } else {
      for (int32_t i = 0; i < roots.count; ++i) {
        std::printf("%s%a %a %d", i == 0 ? "" : " ; ", roots.roots[i].lower, roots.roots[i].upper,
                    roots.roots[i].multiplicity);
      }
      std::putchar('\n');
    }
    std::fflush(stdout);
  }
  return 0;
}
