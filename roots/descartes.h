// Descartes' rule of signs on integers of fixed width, for the halvings
// that isolate the roots of one square-free factor (roots/all_roots.cc,
// FactorRoots::Isolate). Read roots/all_roots.h first: step 4 of its proof
// is what this file computes.
//
// An interval's polynomial q has its roots in (0, 1) where the factor has
// them in the interval. Each step of the isolation is a count of sign
// changes, a reversal, a shift of the argument by one (additions only) and
// shifts of bits, on up to ten integers of some tens to a few thousand
// bits. Boost's integers pay a call, a sign and a size check for each of
// those additions; here every coefficient of a polynomial has the same
// width of 64-bit words, in two's complement, so an addition is one loop
// of add-with-carry and a sign is the top bit of the top word. Nothing
// grows by itself: before a step, MakeRoom widens the polynomial to hold
// what the step can make (the growth bounds are beside each function).
//
// Example: q(t) = 16t^2 - 16t + 3 = (4t - 1)(4t - 3), roots 1/4 and 3/4.
//   DescartesBound(q): (1 + t)^2 q(1 / (1 + t)) = 3t^2 - 10t + 3, two
//     changes: 2 (two roots or none, it cannot tell);
//   HalveArgument(q): 4 q(t / 2) = 16t^2 - 32t + 12, the common 4 taken
//     out: 4t^2 - 8t + 3, the left half (its root 1/2 is q's 1/4);
//   ShiftArgumentByOne of that: 4t^2 - 1, the right half (root 1/2, q's 3/4);
//   each half then has a bound of 1: exactly one root.
//
// The polynomials live on a stack of fixed size (WordStack): the isolation
// goes depth first, and each level keeps one pending half there.
#ifndef POLYROOT_ROOTS_DESCARTES_H_
#define POLYROOT_ROOTS_DESCARTES_H_

#include <cstdint>

#include "roots/integer_polynomial.h"

namespace polyroot {

// The bits that an interval's polynomial may have when the isolation
// starts (FactorRoots::IntervalPolynomial refuses wider ones), and the
// levels it may go down.
inline constexpr int32_t kDescartesBits = 4096;
inline constexpr int32_t kMaxDescartesDepth = 48;

// Coefficient i of a polynomial of degree 1 to kMaxRootsDegree: the
// integer in words[i * width], ..., words[i * width + width - 1], lowest
// word first, two's complement.
struct WordPolynomial {
  int32_t degree = 0;
  int32_t width = 0;
  uint64_t* words = nullptr;
  uint64_t* Coefficient(int32_t i) const { return words + i * width; }
};

// Polynomials last in, first out, in storage of its own. The isolation at
// depth k holds one polynomial per level above it, the one it works on
// and one of the same width for DescartesBound: at most
// kMaxDescartesDepth + 3 in all. A half at depth k has at most
// kDescartesBits + n k + n + 4 bits (roots/all_roots.cc, Isolate), and
// MakeRoom asks for 2n + 2 more and one word of rounding: with n = 9 and
// k = 48, 4,561 bits, 72 words. Going past the storage stops the program
// (a fault of the program, reported as one): the bounds make it
// impossible.
class WordStack {
 public:
  static constexpr int32_t kMaxWidth =
      (kDescartesBits + kMaxRootsDegree * (kMaxDescartesDepth + 3) + 4 + 2 + 63) / 64 + 1;
  static constexpr int32_t kMaxEntries = kMaxDescartesDepth + 3;
  static constexpr int32_t kWords = kMaxEntries * kPolynomialTerms * kMaxWidth;

  // A new top polynomial of `width` words a coefficient; its words are not set.
  WordPolynomial& Push(int32_t degree, int32_t width);
  // q's exact copy as the new top; q must be the top.
  WordPolynomial& PushCopyOfTop();
  // q (every coefficient below 2^kDescartesBits in magnitude) as the new top.
  WordPolynomial& PushWide(const WorkPolynomial& q);
  void Pop();
  WordPolynomial& Top() { return entries_[count_ - 1]; }
  WordPolynomial& BelowTop() { return entries_[count_ - 2]; }
  int32_t Count() const { return count_; }

  // Widens the top polynomial so that its coefficients can grow by `extra`
  // bits without overflow; its values stay.
  void MakeRoom(int32_t extra);

 private:
  uint64_t* Take(int32_t words);

  WordPolynomial entries_[kMaxEntries];
  int32_t count_ = 0;
  int32_t used_ = 0;  // words of storage_ held by the entries
  uint64_t storage_[kWords];
};

// The bits of the largest coefficient of p, as a signed value needs them
// besides its sign: b with -2^b <= c < 2^b for every coefficient c.
int32_t SignificantBits(const WordPolynomial& p);

// The sign of coefficient i: -1, 0 or +1.
int32_t CoefficientSign(const WordPolynomial& p, int32_t i);

// Descartes' bound on q's roots in (0, 1): the sign changes of
// (1 + t)^n q(1 / (1 + t)), which are at least as many as those roots,
// counted with multiplicity, and of the same parity; 0, 1 or 2 (2 or
// more), so 0 proves none and 1 exactly one, a simple one. Needs room for
// q.degree more bits (the shift by one's growth; q(1), a sum of n + 1
// terms, needs fewer), and one free place on the stack, for a scratch of
// q's width; q must be the top.
int32_t DescartesBound(WordStack* stack);

// q(t) becomes 2^n q(t / 2): coefficient i times 2^(n - i), at most n bits
// more; then every coefficient is divided by the largest power of two that
// divides them all (the roots stay, and the signs).
void HalveArgument(WordPolynomial* q);

// q(t) becomes q(t + 1): every value on the way is below 2^n times q's
// largest coefficient (roots/integer_polynomial.h, ShiftArgument), so it
// needs room for n bits more.
void ShiftArgumentByOne(WordPolynomial* q);

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_DESCARTES_H_
