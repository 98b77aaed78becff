// Descartes' rule on integers of fixed width: its steps against the same
// steps by their definitions in Boost's integers (the halves of q are
// 2^n q(t / 2) with the common twos out and that one at t + 1), and its
// bound against roots placed on purpose.
#include "roots/descartes.h"

#include <gtest/gtest.h>

#include <vector>

#include "roots/wide_integer.h"
#include "tests/support/splitmix.h"

namespace polyroot {
namespace {

// The integer in a word polynomial's coefficient, read back: the words'
// two's complement, assembled from the top.
WideInteger ValueOf(const WordPolynomial& p, int32_t i) {
  const uint64_t* c = p.Coefficient(i);
  const bool negative = (c[p.width - 1] >> 63) != 0;
  WideInteger value = 0;
  for (int32_t w = p.width - 1; w >= 0; --w) {
    value <<= 64;
    value += negative ? ~c[w] : c[w];
  }
  return negative ? WideInteger(-(value + 1)) : value;
}

WorkPolynomial Polynomial(const std::vector<WideInteger>& lowest_first) {
  WorkPolynomial p;
  p.degree = static_cast<int32_t>(lowest_first.size()) - 1;
  for (int32_t i = 0; i <= p.degree; ++i) p.c[i] = lowest_first[i];
  return p;
}

void ExpectSame(const WordPolynomial& got, const WorkPolynomial& want, const char* what) {
  ASSERT_EQ(got.degree, want.degree) << what;
  for (int32_t i = 0; i <= want.degree; ++i) {
    EXPECT_EQ(ValueOf(got, i), want.c[i]) << what << ", coefficient " << i;
  }
}

// The definitions, on Boost's integers.
WorkPolynomial Halved(WorkPolynomial q) {
  const int32_t n = q.degree;
  WideInteger common = 0;
  for (int32_t i = 0; i <= n; ++i) {
    q.c[i] <<= static_cast<unsigned>(n - i);
    if (!q.c[i].is_zero()) common = gcd(common, q.c[i]);
  }
  // The largest power of two dividing them all.
  WideInteger two_power = 1;
  while (!common.is_zero() && (common % (two_power * 2)).is_zero()) two_power *= 2;
  for (int32_t i = 0; i <= n; ++i) q.c[i] /= two_power;
  return q;
}

WorkPolynomial ShiftedByOne(const WorkPolynomial& q) {
  // q(t + 1) = sum_i q_i sum_k binom(i, k) t^k.
  WorkPolynomial out;
  out.degree = q.degree;
  for (int32_t i = 0; i <= q.degree; ++i) {
    WideInteger binomial = 1;
    for (int32_t k = 0; k <= i; ++k) {
      out.c[k] += q.c[i] * binomial;
      binomial = binomial * (i - k) / (k + 1);
    }
  }
  return out;
}

// The polynomial with these roots (numerator / 2^scale each), times `lead`.
WorkPolynomial WithRoots(const std::vector<int64_t>& numerators, int32_t scale, int64_t lead) {
  std::vector<WideInteger> p = {WideInteger(lead)};
  for (const int64_t r : numerators) {
    // times (2^scale t - r)
    std::vector<WideInteger> next(p.size() + 1, WideInteger(0));
    for (size_t i = 0; i < p.size(); ++i) {
      next[i + 1] += p[i] * (WideInteger(1) << static_cast<unsigned>(scale));
      next[i] -= p[i] * r;
    }
    p = next;
  }
  return Polynomial(p);
}

// Large: kept off the test's own stack. Each test leaves it empty.
WordStack& Stack() {
  static WordStack stack;
  return stack;
}

TEST(Descartes, TheHeadersExampleStepByStep) {
  WordStack& stack = Stack();
  const WorkPolynomial q = Polynomial({3, -16, 16});  // (4t - 1)(4t - 3)
  stack.PushWide(q);
  stack.MakeRoom(2 * q.degree);
  EXPECT_EQ(DescartesBound(&stack), 2);
  HalveArgument(&stack.Top());
  ExpectSame(stack.Top(), Polynomial({3, -8, 4}), "left half");
  stack.PushCopyOfTop();
  ShiftArgumentByOne(&stack.BelowTop());
  ExpectSame(stack.BelowTop(), Polynomial({-1, 0, 4}), "right half");
  EXPECT_EQ(DescartesBound(&stack), 1);
  stack.Pop();
  EXPECT_EQ(DescartesBound(&stack), 1);
  stack.Pop();
  EXPECT_EQ(stack.Count(), 0);
}

// Values at the edges of words, both signs: a zero low word (the two's
// complement's carry runs on), all ones, the top bit of a word; read back
// after the push and again after widening.
TEST(Descartes, WordsHoldValuesAtTheEdgesOfWords) {
  // (Powers of two through a function: GCC 12 for s390x, at -O2, wrongly
  // warned that a named WideInteger 1 shifted here might be uninitialized.)
  const auto two_to = [](unsigned k) { return WideInteger(1) << k; };
  const WideInteger edges[] = {
      0,
      1,
      two_to(63) - 1,
      two_to(63),
      two_to(64) - 1,
      two_to(64),
      two_to(64) + 1,
      two_to(128) - two_to(64),
      two_to(130),
      two_to(191) + two_to(64) - 1,
  };
  WordStack& stack = Stack();
  for (const WideInteger& edge : edges) {
    for (const bool negative : {false, true}) {
      const WideInteger value = negative ? WideInteger(-edge) : edge;
      const WorkPolynomial p = Polynomial({value, 1, value});
      stack.PushWide(p);
      ExpectSame(stack.Top(), p, "pushed");
      stack.MakeRoom(200);
      ExpectSame(stack.Top(), p, "widened");
      stack.Pop();
    }
  }
}

// Roots placed inside and outside (0, 1): the bound is exact for none and
// one, and 2 for two or more (simple roots, as the square-free factors have).
TEST(Descartes, BoundCountsPlacedRoots) {
  struct Case {
    std::vector<int64_t> numerators;  // roots numerator / 2^scale
    int32_t scale;
    int64_t lead;
    int32_t bound;
  };
  const Case cases[] = {
      {{-1, 2, 3}, 0, 1, 0},                 // none in (0, 1)
      {{0, 8}, 3, 1, 0},                     // at the ends: none inside
      {{1}, 1, 1, 1},                        // 1/2
      {{1, 9, -5}, 3, -7, 1},                // 1/8 inside, 9/8 and -5/8 outside
      {{1, 3}, 2, 1, 2},                     // 1/4, 3/4
      {{1, 2, 3, 4, 5, 6, 7}, 3, 3, 2},      // seven inside
      {{(1 << 20) - 1, 1 << 20}, 21, 1, 2},  // two close ones: 2^-21 apart
      {{1, 40, 3, -2, 5, 9}, 5, -1, 2},      // 1/32, 3/32, 5/32, 9/32 inside
  };
  WordStack& stack = Stack();
  for (const Case& c : cases) {
    const WorkPolynomial q = WithRoots(c.numerators, c.scale, c.lead);
    stack.PushWide(q);
    stack.MakeRoom(2 * q.degree);
    EXPECT_EQ(DescartesBound(&stack), c.bound)
        << "roots " << c.numerators[0] << "... / 2^" << c.scale;
    stack.Pop();
  }
}

// Random polynomials of every degree, coefficients from a few to some
// hundreds of bits of both signs, with zeros: the halves made here, at
// every width the words take (the widths that are compiled on their own,
// and the general loop), are those of the definitions, down several levels,
// where each level widens its polynomial first.
TEST(Descartes, HalvesAreThoseOfTheDefinitions) {
  testing::SplitMix64 random(2026121401);
  WordStack& stack = Stack();
  for (int round = 0; round < 400; ++round) {
    const int32_t n = 1 + random.Below(kMaxRootsDegree);
    const int32_t bits = 1 + random.Below(round % 4 == 0 ? 400 : 130);
    WorkPolynomial q;
    q.degree = n;
    for (int32_t i = 0; i <= n; ++i) {
      if (i < n && random.Below(5) == 0) continue;  // some zeros, never the leading one
      WideInteger c = 0;
      for (int32_t b = 0; b < bits; b += 64) {
        c <<= 64;
        c += random.Next();
      }
      c >>= static_cast<unsigned>((bits + 63) / 64 * 64 - bits);
      if (c.is_zero()) c = 1;
      q.c[i] = random.Coin() ? WideInteger(-c) : c;
    }
    stack.PushWide(q);
    ExpectSame(stack.Top(), q, "pushed");
    WorkPolynomial expected = q;
    for (int32_t level = 0; level < 6; ++level) {
      stack.MakeRoom(2 * n);
      ExpectSame(stack.Top(), expected, "widened");
      HalveArgument(&stack.Top());
      expected = Halved(expected);
      ExpectSame(stack.Top(), expected, "halved");
      // Alternately the left half and the right one goes on.
      if (random.Coin()) {
        ShiftArgumentByOne(&stack.Top());
        expected = ShiftedByOne(expected);
        ExpectSame(stack.Top(), expected, "shifted");
      }
      if (HasFailure()) return;
    }
    stack.Pop();
  }
  EXPECT_EQ(stack.Count(), 0);
}

}  // namespace
}  // namespace polyroot
