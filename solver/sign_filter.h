// A fast first opinion on PolySign: the polynomial in plain double
// arithmetic, with an error bound. When the double value is farther from
// zero than the bound, PolySign's extended evaluation has the same sign, and
// that evaluation (a chain of x87 steps, each waiting for a store to double
// and a reload, about twice the latency of a double step) is not needed.
//
//   FilteredSign(x, c, n) = +1 or -1: PolySign(x) is that sign, no fault
//                           can arise on the way, nothing else changes;
//                         = 0: not settled here, PolySign must evaluate.
//
// Why the sign is certain. Let u = 2^-53, p(x) = sum c_i x^i and
// q = sum |c_i| |x|^i. One extended step is
//   acc' = fl53(fl64(fl64(acc * x) + c_i)),
// three roundings, each with a relative error of at most u (2^-64 < u), so
// over n steps (the first, 0 * x + c_n, is exact) the stored result r has
//   |r - p(x)| <= g(3n) q,   g(k) = k u / (1 - k u).
// The double evaluation s below (Estrin's scheme, see EstrinAt) puts each
// term through at most 2n roundings:
//   |s - p(x)| <= g(2n) q,
// and its companion b, the same scheme on |c_i| at some a >= |x|, falls
// short of q(a) >= q by at most the same factors: q <= b / (1 - 2n u). (q
// only grows with |x|, so a bound worked out once at a serves every point
// up to a: the points of one search all lie between its two ends.) Hence
//   |r - s| <= (g(3n) + g(2n)) q <= 5n u (1 + 1e-14) b   for n <= 9,
// and when |s| exceeds that, r is not zero and has the sign of s. The
// factor used is 6n u: it covers the rounding of the bound itself, and it
// stays sufficient where double arithmetic is carried out in extended
// registers (two roundings, 2^-64 and 2^-53, per operation).
//
// The relative bounds hold above the subnormal range. Below it each rounding
// errs by at most 2^-1074 absolutely (2^-1022 where subnormals are flushed to
// zero), and an error made on the way is multiplied afterwards by at most
// |x|^9; with |x| <= 2^64 and fewer than 32 roundings in either evaluation
// that is below 32 * 2^-1022 * 2^576 = 2^-441, so 2^-400 is added to the
// bound.
//
// No fault can arise in a settled evaluation. At x = 0 every step stores a
// coefficient. With 2^-64 <= |x| <= 2^64 and b <= 2^400, the partial sum
// after k more steps is at most q / |x|^k (1 + 3n u) < b 2^576 (1 + 4n u) <
// 2^977 in magnitude: no overflow, no infinity, so no invalid operation
// either. The double evaluation itself cannot settle wrongly by
// overflowing: rounding is monotonic, so each of its partial values is at
// most the matching partial value of b, and an infinity in s makes b
// infinite. Anything outside these limits is left to PolySign; a NaN or an
// infinite coefficient makes b a NaN or an infinity, which fails the test.
#ifndef POLYROOT_SOLVER_SIGN_FILTER_H_
#define POLYROOT_SOLVER_SIGN_FILTER_H_

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace polyroot {

namespace sign_filter {

inline constexpr double kUnit = 0x1p-53;
inline constexpr double kMinAbsX = 0x1p-64;
inline constexpr double kMaxAbsX = 0x1p64;
inline constexpr double kMaxBound = 0x1p400;
inline constexpr double kUnderflowAllowance = 0x1p-400;

// 6n u for n = 0 to 9 (exact: small multiples of a power of two).
inline constexpr double kBoundFactor[] = {
    0 * 6 * kUnit, 1 * 6 * kUnit, 2 * 6 * kUnit, 3 * 6 * kUnit, 4 * 6 * kUnit,
    5 * 6 * kUnit, 6 * 6 * kUnit, 7 * 6 * kUnit, 8 * 6 * kUnit, 9 * 6 * kUnit};

// Estrin's scheme: the coefficients in pairs c[2k] + c[2k+1] x, those in
// pairs with x^2, then x^4 and x^8: log2 of the degree levels of dependent
// operations instead of n steps. Recursively, the first 2^(L-1) of len
// coefficients plus the rest times x^(2^(L-1)), with 2^(L-1) < len <= 2^L.
// A term passes through at most 2n roundings on the way (2, 3, 5, 6, 7, 8,
// 10, 11, 11 for degrees 1 to 9, counting those of the power of x it is
// multiplied by), no more than with Horner's rule, so the bound above holds.
// The absolute values go the same way with |x|; the higher powers of x are
// never negative, so they serve both.
// Number is double here; the tests put a type through the same code that
// counts the roundings.
inline double Magnitude(double d) { return std::fabs(d); }

constexpr int32_t HalfOf(int32_t len) {
  int32_t half = 1;
  while (2 * half < len) half *= 2;
  return half;
}

constexpr int32_t LevelOf(int32_t half) {
  int32_t level = 0;
  while ((1 << level) < half) ++level;
  return level;
}

// powers[j] = x^(2^j) as computed, powers[0] = x (|x| for the magnitudes).
template <bool kMagnitudes, typename Number, int32_t Lo, int32_t Len>
inline Number Estrin(const Number* c, const Number* powers) {
  if constexpr (Len == 1) {
    if constexpr (kMagnitudes) {
      return Magnitude(c[Lo]);
    } else {
      return c[Lo];
    }
  } else {
    constexpr int32_t kHalf = HalfOf(Len);
    constexpr int32_t kLevel = LevelOf(kHalf);
    const Number low = Estrin<kMagnitudes, Number, Lo, kHalf>(c, powers);
    const Number high = Estrin<kMagnitudes, Number, Lo + kHalf, Len - kHalf>(c, powers);
    return low + high * powers[kLevel];
  }
}

template <bool kMagnitudes, int32_t N, typename Number>
inline Number EstrinAt(Number x, const Number* c) {
  Number powers[4] = {x, x, x, x};
  for (int32_t j = 1; j < 4; ++j) powers[j] = powers[j - 1] * powers[j - 1];
  return Estrin<kMagnitudes, Number, 0, N + 1>(c, powers);
}

// s: the value of c[0..N] at x.
template <int32_t N, typename Number>
inline Number ValueAt(Number x, const Number* c) {
  return EstrinAt<false, N>(x, c);
}

// b: sum |c_i| a^i, for a >= 0.
template <int32_t N, typename Number>
inline Number MagnitudeAt(Number a, const Number* c) {
  return EstrinAt<true, N>(a, c);
}

// Calls f(std::integral_constant<int32_t, n>{}) for 0 <= n <= 9.
template <typename F>
[[gnu::always_inline]] inline void ByDegree(int32_t n, F&& f) {
  switch (n) {
    case 0:
      f(std::integral_constant<int32_t, 0>{});
      break;
    case 1:
      f(std::integral_constant<int32_t, 1>{});
      break;
    case 2:
      f(std::integral_constant<int32_t, 2>{});
      break;
    case 3:
      f(std::integral_constant<int32_t, 3>{});
      break;
    case 4:
      f(std::integral_constant<int32_t, 4>{});
      break;
    case 5:
      f(std::integral_constant<int32_t, 5>{});
      break;
    case 6:
      f(std::integral_constant<int32_t, 6>{});
      break;
    case 7:
      f(std::integral_constant<int32_t, 7>{});
      break;
    case 8:
      f(std::integral_constant<int32_t, 8>{});
      break;
    case 9:
      f(std::integral_constant<int32_t, 9>{});
      break;
    default:
      __builtin_unreachable();  // callers pass 0 <= n <= 9
  }
}

}  // namespace sign_filter

// The bound for every point x with |x| <= extent: the magnitudes b are
// worked out once, at the extent, since q only grows with |x|. A bound with
// a negative extent settles nothing.
struct SignBound {
  double extent = -1.0;
  double bound = 0.0;
};

// c[0..n] the coefficients (c[i] multiplies x^i), 0 <= n <= 9 here and below.
inline SignBound MakeSignBound(const double* c, int32_t n, double extent) {
  using namespace sign_filter;
  if (!(extent >= 0.0 && extent <= kMaxAbsX)) return {};
  double b;
  ByDegree(n, [&](auto degree) { b = MagnitudeAt<degree()>(extent, c); });
  if (!(b <= kMaxBound)) return {};
  return {extent, b * kBoundFactor[n] + kUnderflowAllowance};
}

// +1 or -1 when the double value at x settles PolySign's sign, else 0; for
// a degree N known where it is called (the halving's loop is made once per
// degree, so that no step looks the degree up).
template <int32_t N>
[[gnu::always_inline]] inline int32_t BoundedSignOfDegree(const SignBound& sb, double x,
                                                          const double* c) {
  using namespace sign_filter;
  const double ax = std::fabs(x);
  if (!(ax <= sb.extent)) return 0;  // NaN too
  if (!(ax >= kMinAbsX) && x != 0.0) return 0;
  const double s = ValueAt<N>(x, c);
  if (s > sb.bound) return 1;
  if (s < -sb.bound) return -1;
  return 0;
}

// The same for any degree n.
[[gnu::always_inline]] inline int32_t BoundedSign(const SignBound& sb, double x, const double* c,
                                                  int32_t n) {
  int32_t sign;
  sign_filter::ByDegree(n, [&](auto degree) { sign = BoundedSignOfDegree<degree()>(sb, x, c); });
  return sign;
}

// The same for one point, with the bound worked out at |x|.
inline int32_t FilteredSign(double x, const double* c, int32_t n) {
  return BoundedSign(MakeSignBound(c, n, std::fabs(x)), x, c, n);
}

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_SIGN_FILTER_H_
