// Polynomials for the tests of the sign filter and the sign regions: the
// definition of PolySign's evaluation to compare with, a readable form of a
// case, and draws of coefficients, points and polynomials from roots.
#ifndef POLYROOT_TESTS_SUPPORT_POLYNOMIALS_H_
#define POLYROOT_TESTS_SUPPORT_POLYNOMIALS_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "arith/extended.h"
#include "solver/solver_state.h"

namespace polyroot::testing {

inline constexpr int32_t kMaxDegree = kCoefficientCount - 1;

struct Reference {
  int32_t sign;
  bool every_step_finite;
};

// The definition: acc = acc * x + c[i] in extended, stored as a double.
inline Reference ExtendedHorner(double x, const double* c, int32_t n) {
  double acc = 0.0;
  bool finite = true;
  for (int32_t i = n; i >= 0; --i) {
    acc = RoundToDouble(ExtendedFromDouble(acc) * ExtendedFromDouble(x) + ExtendedFromDouble(c[i]));
    finite = finite && std::isfinite(acc);
  }
  const int32_t sign = acc == 0.0 ? 0 : (acc > 0.0 ? 1 : -1);
  return {sign, finite};
}

inline std::string Describe(double x, const double* c, int32_t n) {
  std::string out = "x = ";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", x);
  out += buf;
  out += ", c[0..n] =";
  for (int32_t i = 0; i <= n; ++i) {
    std::snprintf(buf, sizeof buf, " %a", c[i]);
    out += buf;
  }
  return out;
}

class Draw {
 public:
  explicit Draw(uint64_t seed) : rng_(seed) {}

  uint64_t Bits() { return rng_(); }
  int32_t Int(int32_t lo, int32_t hi) {
    return static_cast<int32_t>(lo + rng_() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool Coin() { return (rng_() & 1) != 0; }

  // A random significand and sign, the binary exponent in [lo, hi].
  double Scaled(int32_t lo, int32_t hi) {
    const double m = 1.0 + static_cast<double>(rng_() >> 11) * 0x1p-53;
    const double v = std::ldexp(m, Int(lo, hi));
    return Coin() ? -v : v;
  }

  // Anything a double can hold, specials included.
  double AnyDouble() {
    switch (Int(0, 9)) {
      case 0:
        return 0.0;
      case 1:
        return -0.0;
      case 2:
        return std::numeric_limits<double>::infinity() * (Coin() ? 1 : -1);
      case 3:
        return std::numeric_limits<double>::quiet_NaN();
      case 4:
        return std::ldexp(static_cast<double>(rng_() >> 12), -1074) *
               (Coin() ? 1 : -1);  // subnormal
      default: {
        double d;
        const uint64_t b = rng_();
        std::memcpy(&d, &b, sizeof d);
        return d;
      }
    }
  }

  // An extent for a bound shared with other points: |x| itself, a little or
  // much more, the far end of some interval, or just short of |x|.
  double ExtentFor(double x) {
    const double a = std::fabs(x);
    switch (Int(0, 5)) {
      case 0:
        return a;
      case 1:
        return Step(a, Int(1, 3));
      case 2:
        return a * (1.0 + static_cast<double>(Int(1, 8)));
      case 3:
        return std::max(a, std::fabs(Scaled(-70, 70)));
      case 4:
        return Step(a, -1);
      default:
        return std::fabs(Scaled(-70, 70));
    }
  }

  // k units in the last place away from x.
  static double Step(double x, int32_t k) {
    const double toward =
        k > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < (k > 0 ? k : -k); ++i) x = std::nextafter(x, toward);
    return x;
  }

 private:
  std::mt19937_64 rng_;
};

// Coefficients of prod (x - r_j) times a scale, rounded to double.
inline int32_t FromRoots(Draw& draw, double* c, double* roots, double spread) {
  const int32_t n = draw.Int(1, kMaxDegree);
  long double e[kCoefficientCount] = {1.0L};
  const double centre = draw.Scaled(-4, 4);
  for (int32_t j = 0; j < n; ++j) {
    // Clusters: a root often repeats a previous one, or sits next to it.
    if (j > 0 && draw.Int(0, 3) == 0) {
      roots[j] = Draw::Step(roots[draw.Int(0, j - 1)], draw.Int(-2, 2));
    } else {
      roots[j] = centre + draw.Scaled(-20, 0) * spread;
    }
    for (int32_t i = j + 1; i > 0; --i) e[i] = e[i - 1] - roots[j] * e[i];
    e[0] = -roots[j] * e[0];
  }
  const double scale = draw.Scaled(-30, 30);
  for (int32_t i = 0; i <= n; ++i) c[i] = static_cast<double>(e[i] * scale);
  return n;
}

// A number that counts the roundings behind it (the most over the terms it
// holds), for putting through the double evaluations' own code: a sum or a
// product is one more rounding after those of its operands.
struct Roundings {
  int32_t most;
};
inline Roundings operator+(Roundings a, Roundings b) { return {std::max(a.most, b.most) + 1}; }
inline Roundings operator*(Roundings a, Roundings b) { return {a.most + b.most + 1}; }
inline Roundings Magnitude(Roundings r) { return r; }  // found by argument-dependent lookup

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_SUPPORT_POLYNOMIALS_H_
