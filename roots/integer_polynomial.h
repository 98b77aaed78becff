// Polynomials with integer coefficients of fixed width, and the exact
// algebra that the root finder needs of them: the polynomial of the
// dialogue's doubles, derivatives, primitive parts, exact quotients, the
// greatest common divisor, Sturm's remainders and the shift of the argument
// that makes an interval's polynomial (the halvings of Descartes' rule work
// on integers of their own: roots/descartes.h).
//
// Why the widths hold (roots/wide_integer.h). Let B be the bits of the
// largest coefficient of the dialogue's polynomial P scaled to integers:
// a double is m 2^e with |m| < 2^53 and -1074 <= e, and below 2^1024, so
// B <= 1024 + 1074 = 2098. Every polynomial that is kept is a factor of P
// or a primitive Sturm remainder of such a factor f (degree m <= 9):
//   - a factor's coefficients are below 2^(9 + B + 2) (Mignotte's bound
//     2^deg |P|_2, with |P|_2 <= sqrt(10) 2^B): B_f <= 2109;
//   - by the fundamental theorem of remainder sequences every remainder is
//     a multiple of a subresultant of f and f', and its primitive part is
//     no larger than that subresultant, a determinant of order
//     k <= 2m - 1 = 17 whose rows are coefficients of f or f'
//     (below 2^(B_f + 4)): Hadamard's bound gives at most
//     k (B_f + 4 + 1.7) <= 17 * 2115 = 35955 bits < kStoredBits = 40960.
// The pseudo-remainder of A (degree j1) by B on its way: after t steps its
// coefficients are determinants of order t + 1 of one row of A and t rows
// of B, so below |A|_2 |B|_2^t. With A and B in the sequence, A is a
// multiple of the subresultant of order 2m - 1 - 2 j1 or less and B of
// order 2m + 1 - 2 j1 (a remainder after a gap in degrees is a multiple of
// the subresultant of the degree just below its divisor's), and at most
// t = j1 - deg B + 1 <= j1 steps, so the bits are at most
// ((2m - 1 - 2 j1) + j1 (2m + 1 - 2 j1)) 2115, largest at m = 9, j1 = 4:
// 53 * 2115 = 112095 < kWorkBits = 131072. The greatest common divisors of
// the square-free decomposition work on factors of P whose degrees add up
// to at most 9, inside the same bound. TrapUnlessWithin checks each product.
#ifndef POLYROOT_ROOTS_INTEGER_POLYNOMIAL_H_
#define POLYROOT_ROOTS_INTEGER_POLYNOMIAL_H_

#include <cstdint>

#include "roots/all_roots.h"
#include "roots/wide_integer.h"

namespace polyroot {

inline constexpr int32_t kPolynomialTerms = kMaxRootsDegree + 1;

// c[i] multiplies x^i; degree -1 is the zero polynomial. Coefficients above
// the degree are zero.
template <typename Integer>
struct IntegerPolynomial {
  int32_t degree = -1;
  Integer c[kPolynomialTerms];
};

using WorkPolynomial = IntegerPolynomial<WideInteger>;

// A finite nonzero double as odd * 2^exponent, exactly: 0.75 -> {3, -2},
// -6 -> {-3, 1}, the smallest subnormal -> {1, -1074}.
struct DyadicParts {
  int64_t odd;
  int32_t exponent;
};
DyadicParts PartsOf(double x);

// The polynomial sum(coefficients[i] x^i, i = 0..degree) times the power of
// two that makes every coefficient an integer with no common factor of two
// left. Every coefficient must be finite. Returns false for the zero
// polynomial. Examples: {0.5, 0, 1} (x^2 + 0.5) -> 2x^2 + 1; {-6, 11, -6, 1}
// stays.
bool PolynomialOfDoubles(const double* coefficients, int32_t degree, WorkPolynomial* out);

// out = p'. out may be p.
void Derivative(const WorkPolynomial& p, WorkPolynomial* out);

// Divides p by the greatest common divisor of its coefficients, which is
// taken positive, so that every sign stays: 4x - 6 -> 2x - 3, -4x -> -x.
void MakePrimitive(WorkPolynomial* p);

// A negative leading coefficient is made positive (the roots stay).
void MakeLeadingPositive(WorkPolynomial* p);

// The Sturm sequence of f, as the subresultant remainder sequence with the
// signs of Sturm's: each member after f and f' is a positive multiple of
// -rem(before, last), and its coefficients are integers that need no
// common divisor taken out (the divisions by Collins' g h^delta are exact),
// so no greatest common divisor is computed. `keep(member)` is called for
// f, f' and every member after them, in order; `scratch` holds four
// polynomials. For f = x^2 - 2: x^2 - 2, 2x, then 8 (a positive multiple
// of -rem(x^2 - 2, 2x) = 2).
using KeepMember = void (*)(const WorkPolynomial& member, void* context);
void SturmSequence(const WorkPolynomial& f, KeepMember keep, void* context,
                   WorkPolynomial scratch[4]);

// The greatest common divisor of a and b (not both zero), primitive with a
// positive leading coefficient: gcd(x^2 - 1, 2x - 2) = x - 1. Uses `scratch`
// (three polynomials) for the remainders.
void GreatestCommonDivisor(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* out,
                           WorkPolynomial scratch[3]);

// p(x) becomes p(x + s), in place, by the n (n + 1) / 2 steps of Horner's
// rule. Every value on the way stays below (1 + |s|)^n times the largest
// coefficient: n bit_length(1 + |s|) more bits. (The halvings of Descartes'
// rule shift by one on integers of their own: roots/descartes.h.)
void ShiftArgument(WorkPolynomial* p, const WideInteger& s);

// The largest bit length of p's coefficients.
int32_t LargestBits(const WorkPolynomial& p);

// q = a / b where b divides a and b is primitive (so that, by Gauss's lemma,
// q has integer coefficients and every step of the long division is an
// exact division of integers). out may not be a or b.
void ExactQuotient(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* out);

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_INTEGER_POLYNOMIAL_H_
