// Integer polynomials for the tests of roots/: one written out from its
// coefficients, and a readable form to compare and to print.
#ifndef POLYROOT_TESTS_SUPPORT_INTEGER_POLYNOMIALS_H_
#define POLYROOT_TESTS_SUPPORT_INTEGER_POLYNOMIALS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "roots/integer_polynomial.h"
#include "roots/wide_integer.h"

namespace polyroot::testing {

using Coefficients = std::vector<WideInteger>;  // lowest first

// Zero leading coefficients are dropped: {} and {0} are the zero polynomial.
inline WorkPolynomial PolynomialOf(const Coefficients& c) {
  WorkPolynomial p;
  for (size_t i = 0; i < c.size(); ++i) p.c[i] = c[i];
  p.degree = static_cast<int32_t>(c.size()) - 1;
  while (p.degree >= 0 && p.c[p.degree].is_zero()) --p.degree;
  return p;
}

// The coefficients lowest first, separated by spaces: "-3 2" is 2x - 3.
inline std::string Text(const WorkPolynomial& p) {
  if (p.degree < 0) return "zero";
  std::string s;
  for (int32_t i = 0; i <= p.degree; ++i) s += p.c[i].str() + (i < p.degree ? " " : "");
  return s;
}

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_SUPPORT_INTEGER_POLYNOMIALS_H_
