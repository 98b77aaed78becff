// Every real root of the polynomial in a closed interval, each with its
// multiplicity, found with certainty. Read this header first.
//
// The polynomial is the exact one. Its coefficients are doubles, and a
// double is an exact binary fraction m * 2^e, so the polynomial is an exact
// mathematical object; the answer is about it, never about a floating-point
// evaluation of it.
//
// Example: x^3 - 3x + 2 = (x - 1)^2 (x + 2) over [-3, 3] gives two roots,
//   {-2, -2, 1}   the double -2 exactly, multiplicity 1
//   { 1,  1, 2}   the double 1 exactly, multiplicity 2
// and x^2 - 2 over [-2, 2] gives two roots that are no doubles, each
// bracketed by two adjacent doubles:
//   {-1.4142135623730951, -1.4142135623730949, 1}
//   { 1.4142135623730949,  1.4142135623730951, 1}
//
// The contract. For each interval [a, b] (the ends in either order):
//   - every distinct real root r with min(a,b) <= r <= max(a,b) is listed
//     exactly once, none is missed and none is invented;
//   - a root that is a double is given exactly (lower == upper == r);
//     every other root lies strictly between two adjacent doubles
//     (lower < r < upper, nothing between them);
//   - its multiplicity is exact, also for roots that touch the axis
//     without a change of sign ((x - 1)^2) and for roots that are no
//     doubles ((x^2 - 2)^2 at +-sqrt(2), multiplicity 2);
//   - the roots come in increasing order. Two distinct roots can share one
//     bracket of adjacent doubles (they are closer than any double can
//     tell); they are then listed one after the other, each once.
// Nothing is allocated, and each call ends in a bounded time.
//
// The proof, in outline (the details are beside the code):
//   1. Exactness. The coefficients scaled by one power of two are integers;
//      all the algebra below is on integer polynomials (roots/
//      integer_polynomial.h), so no step rounds.
//   2. Multiplicities. The square-free decomposition splits p into
//      f_1 f_2^2 f_3^3 ... with every f_k square-free and the f_k pairwise
//      coprime, so each root of p is a simple root of exactly one f_k, and
//      its multiplicity in p is k. It is found modulo two primes and lifted
//      to the integers, then certified exactly: p = +-prod f_k^k multiplied
//      out, and prod f_k square-free modulo a prime that keeps its degree
//      (roots/square_free.h); where that certificate cannot be had, by
//      Musser's decomposition with exact gcds: with c = gcd(p, p') and
//      w = p / c, the factors gcd(w, c), ... (Decompose in
//      roots/all_roots.cc). Both give the same factors.
//   3. Bounding. No positive root of a factor reaches a power of two taken
//      from its coefficients of the sign opposite to the leading one's (a
//      bound of Fujiwara's kind: past it the leading term outweighs them
//      all), and likewise for the negative roots, so the interval is first
//      cut to the two bounds; an empty cut holds no root.
//   4. Counting by Descartes' rule. For f on (lo, hi), the integer
//      polynomial q(t), a positive multiple of f(lo + (hi - lo) t), has its
//      roots in (0, 1) where f has them in (lo, hi); the sign changes of
//      (1 + t)^n q(1 / (1 + t)) bound their number and have its parity, so
//      0 proves none and 1 exactly one. Above 1, the interval is halved at
//      its middle value (the halves' polynomials are 2^n q(t / 2) and that
//      one shifted by one, so the middle is a root exactly when the shifted
//      one's constant is 0), as long as the middle is a double and at most
//      48 levels down. These steps are additions and shifts of bits, made
//      on integers of fixed width (roots/descartes.h).
//   5. Counting by Sturm, where Descartes' rule stops (roots closer than
//      about 2^-48 of the interval, or ends of such different scales that
//      q would be too wide): with the sequence f, f', -rem(f, f'), ...,
//      V(x) the number of sign changes in it at x, f has exactly
//      V(a) - V(b) distinct roots in (a, b]. The signs at a double are
//      exact (roots/exact_sign.h). Each interval of doubles with a count of
//      1 or more is halved at the double in the middle of its doubles (not
//      of its values, so that at most 64 halvings reach neighbouring
//      doubles from any interval).
//   6. Narrowing. An interval with exactly one root of f, which is simple
//      since f is square-free, is narrowed by the sign of f alone, since an
//      isolated simple root is a change of sign, down to neighbouring
//      doubles or a double where f is exactly 0. It is split at the double
//      between its ends whose ordinal has the most trailing zeros (also at
//      most 64 splits), so that short doubles, such as integer roots, are
//      met exactly.
//
// When the answer cannot be given: the zero polynomial (every number is a
// root: kEveryNumber), and coefficients or ends that are not finite (only
// possible when an override masks the overflow fault: kNotFinite).
#ifndef POLYROOT_ROOTS_ALL_ROOTS_H_
#define POLYROOT_ROOTS_ALL_ROOTS_H_

#include <cstdint>

namespace polyroot {

// The dialogue's polynomial has at most this degree (coefficient i of x^i,
// i from 0 to 9).
inline constexpr int32_t kMaxRootsDegree = 9;

struct CertifiedRoot {
  double lower;  // lower == upper: the root is this double exactly;
  double upper;  // otherwise lower < root < upper, adjacent doubles
  int32_t multiplicity;
};

enum class RootsOutcome {
  kRoots,        // `count` roots (0 when the interval holds none)
  kEveryNumber,  // the zero polynomial: every number is a root
  kNotFinite,    // a coefficient or an end is an infinity or a NaN
};

struct IntervalRoots {
  RootsOutcome outcome = RootsOutcome::kRoots;
  int32_t count = 0;
  CertifiedRoot roots[kMaxRootsDegree];
};

// Every real root of sum(coefficients[i] * x^i, i = 0..degree) between the
// ends. `degree` is taken as the dialogue holds it: a negative degree is
// the zero polynomial, a degree above kMaxRootsDegree is taken as
// kMaxRootsDegree. The polynomial's exact form is made once and kept for
// the next call with the same coefficients (the dialogue reads its
// polynomial once and asks about many intervals). The floating-point
// environment is as it was on return.
void FindAllRoots(const double* coefficients, int32_t degree, double a, double b,
                  IntervalRoots* out);

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_ALL_ROOTS_H_
