// The square-free decomposition of an integer polynomial found modulo two
// primes and then certified exactly: the fast path in front of Musser's
// decomposition by subresultant gcds (Decompose in roots/all_roots.cc),
// which stays the answer whenever this one cannot prove its own.
//
// The contract. For p primitive of degree 1 to 9, DecomposeByPrimes says
// one of three things, each certain:
//   kSquareFree   p is square-free: p itself is its one factor, of
//                 multiplicity 1;
//   kFactored     p = s F_1^m_1 F_2^m_2 ... exactly, s = +-1, with the F_k
//                 square-free, pairwise coprime and m_1 < m_2 < ...; each
//                 F_k primitive, its leading coefficient positive, except
//                 a factor of multiplicity 1, which has the sign of p's
//                 leading coefficient: the very polynomials Musser's
//                 decomposition gives, in its order;
//   kUncertified  nothing is proven (a prime divides the leading
//                 coefficient, the primes disagree, a factor is too wide
//                 for the lift): the exact route decides.
//
// Example: p = 12x^3 - 8x^2 - x + 1 = (2x - 1)^2 (3x + 1). Modulo a prime
// q, Yun's algorithm gives the monic x + 1/3 (multiplicity 1) and
// x - 1/2 (multiplicity 2); 12 (x + 1/3) = 12x + 4 and 12 (x - 1/2) =
// 12x - 6 modulo two primes, lifted to the integers by the Chinese
// remainder theorem, with their contents taken out, are 3x + 1 and 2x - 1;
// (3x + 1) (2x - 1)^2 equals p exactly, and (3x + 1) (2x - 1) is
// square-free modulo q: kFactored, {3x + 1, 1}, {2x - 1, 2}.
//
// The proof, in outline (the details are beside the code):
//   1. Modulo a prime q that does not divide lc(p) and is above the
//      degree, a common factor of p and p' over the integers stays one of
//      the same degree, so gcd(p, p') = 1 modulo q proves p square-free.
//   2. Otherwise Yun's algorithm, valid in a characteristic above the
//      degree, gives monic f_k modulo each of two such primes. If
//      p = s F_1 F_2^2 ... over the integers, lc(p) f_k is
//      (lc(p) / lc(F_k)) F_k modulo q for the primes that do not spoil the
//      decomposition, an integer polynomial, recovered by the Chinese
//      remainder theorem when its coefficients are below half the primes'
//      product. Whatever the primes did, what follows checks the result.
//   3. The certificate, exact: p = s prod F_k^k, multiplied out in integers
//      and compared; and Q = prod F_k square-free modulo q1 with q1 not
//      dividing lc(Q), which by 1 makes Q square-free over the rationals,
//      so the F_k are square-free and pairwise coprime. A decomposition
//      with these properties is unique up to constant factors, so the
//      F_k, primitive and with the signs above, are Musser's.
#ifndef POLYROOT_ROOTS_SQUARE_FREE_H_
#define POLYROOT_ROOTS_SQUARE_FREE_H_

#include <cstdint>

#include "roots/integer_polynomial.h"

namespace polyroot {

// The factors' m deg F add up to the degree, at most 9, and distinct
// multiplicities 1 + 2 + 3 + 4 are already 10: at most three factors.
inline constexpr int32_t kMaxSquareFreeFactors = 3;

// A factor lifted from its residues: the coefficients are below 2^61.
struct LiftedFactor {
  int32_t degree = -1;
  int32_t multiplicity = 0;
  int64_t c[kPolynomialTerms] = {};
};

struct LiftedFactors {
  int32_t count = 0;
  LiftedFactor factors[kMaxSquareFreeFactors];
};

enum class SquareFreeOutcome {
  kSquareFree,   // p itself, multiplicity 1
  kFactored,     // out's factors, certified
  kUncertified,  // the exact decomposition decides
};

// The square-free decomposition of p (primitive, degree 1 or more) by the
// primes, certified (above). `out` is filled only for kFactored.
SquareFreeOutcome DecomposeByPrimes(const WorkPolynomial& p, LiftedFactors* out);

// The certificate alone (proof step 3): whether p = s F_1^m_1 F_2^m_2 ...
// exactly, s the sign of lc(p) and every F_k's leading coefficient
// positive, with prod F_k square-free modulo the first of the primes that
// does not divide lc(p). DecomposeByPrimes says kFactored only when it
// holds, whatever its residues gave; p = (x - 1)^2 (x - 2) certifies
// {x - 2, 1}, {x - 1, 2}, but neither {(x - 1)^2 (x - 2), 1} nor
// {(x - 1) (x - 2), 1}, {x - 1, 1}.
bool CertifiesDecomposition(const WorkPolynomial& p, const LiftedFactors& factors);

// out = the factor as an integer polynomial.
void WidenFactor(const LiftedFactor& factor, WorkPolynomial* out);

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_SQUARE_FREE_H_
