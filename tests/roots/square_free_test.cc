// The square-free decomposition by primes (roots/square_free.h) against
// known factorizations and against Musser's exact decomposition, and the
// exact route's greatest common divisor where its chain starts with two
// polynomials of one degree.
#include "roots/square_free.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roots/all_roots.h"
#include "roots/integer_polynomial.h"
#include "tests/support/integer_polynomials.h"
#include "tests/support/splitmix.h"

namespace polyroot {
namespace {

using testing::Coefficients;
using testing::PolynomialOf;
using testing::Text;

struct KnownFactor {
  Coefficients c;
  int32_t multiplicity;
};

WorkPolynomial Times(const WorkPolynomial& a, const WorkPolynomial& b) {
  WorkPolynomial out;
  out.degree = a.degree + b.degree;
  for (int32_t i = 0; i <= a.degree; ++i) {
    for (int32_t j = 0; j <= b.degree; ++j) out.c[i + j] += a.c[i] * b.c[j];
  }
  return out;
}

// sign * prod factor^multiplicity.
WorkPolynomial ProductOf(const std::vector<KnownFactor>& factors, int32_t sign) {
  WorkPolynomial p = PolynomialOf({WideInteger(sign)});
  for (const KnownFactor& f : factors) {
    for (int32_t m = 0; m < f.multiplicity; ++m) p = Times(p, PolynomialOf(f.c));
  }
  return p;
}

struct Decomposition {
  std::vector<std::string> factors;  // each Text(), lowest coefficient first
  std::vector<int32_t> multiplicities;
};

// Musser's decomposition by exact gcds, as the finder's exact route makes
// it (roots/all_roots.cc, Decompose).
Decomposition Exactly(const WorkPolynomial& p) {
  Decomposition out;
  WorkPolynomial derivative, common, rest, squares, piece, scratch[3];
  Derivative(p, &derivative);
  GreatestCommonDivisor(p, derivative, &common, scratch);
  ExactQuotient(p, common, &rest);
  int32_t multiplicity = 1;
  while (common.degree > 0 && multiplicity <= kMaxRootsDegree) {
    GreatestCommonDivisor(rest, common, &squares, scratch);
    ExactQuotient(rest, squares, &piece);
    if (piece.degree > 0) {
      out.factors.push_back(Text(piece));
      out.multiplicities.push_back(multiplicity);
    }
    rest = squares;
    ExactQuotient(common, squares, &piece);
    common = piece;
    ++multiplicity;
  }
  if (rest.degree > 0) {
    out.factors.push_back(Text(rest));
    out.multiplicities.push_back(multiplicity);
  }
  return out;
}

// The decomposition by primes where it certifies one (p itself for
// kSquareFree).
Decomposition ByPrimes(const WorkPolynomial& p, SquareFreeOutcome outcome,
                       const LiftedFactors& lifted) {
  Decomposition out;
  if (outcome == SquareFreeOutcome::kSquareFree) {
    out.factors.push_back(Text(p));
    out.multiplicities.push_back(1);
  }
  if (outcome == SquareFreeOutcome::kFactored) {
    for (int32_t k = 0; k < lifted.count; ++k) {
      WorkPolynomial f;
      WidenFactor(lifted.factors[k], &f);
      out.factors.push_back(Text(f));
      out.multiplicities.push_back(lifted.factors[k].multiplicity);
    }
  }
  return out;
}

WideInteger Power2(unsigned k) { return WideInteger(1) << k; }

// The four primes of the decomposition (a prime that divides the leading
// coefficient is passed over).
const WideInteger kQ1 = 2147483647;
const WideInteger kQ2 = 2147483629;
const WideInteger kQ3 = 2147483587;
const WideInteger kQ4 = 2147483579;

struct SquareFreeCase {
  const char* name;
  // The polynomial is sign * prod factor^multiplicity; the factors as
  // Musser's decomposition gives them: primitive, in increasing
  // multiplicity, the leading coefficient positive except that of a factor
  // of multiplicity 1, which has the polynomial's sign.
  std::vector<KnownFactor> factors;
  int32_t sign;
  SquareFreeOutcome outcome;
};

class SquareFreeTable : public ::testing::TestWithParam<SquareFreeCase> {};

TEST_P(SquareFreeTable, KnownFactorsByTheRouteExpected) {
  const SquareFreeCase& c = GetParam();
  const WorkPolynomial p = ProductOf(c.factors, c.sign);
  Decomposition expected;
  for (const KnownFactor& f : c.factors) {
    expected.factors.push_back(Text(PolynomialOf(f.c)));
    expected.multiplicities.push_back(f.multiplicity);
  }
  LiftedFactors lifted;
  const SquareFreeOutcome outcome = DecomposeByPrimes(p, &lifted);
  ASSERT_EQ(outcome, c.outcome) << Text(p);
  // Where the primes certify nothing, the exact route has the answer.
  const Decomposition got =
      outcome == SquareFreeOutcome::kUncertified ? Exactly(p) : ByPrimes(p, outcome, lifted);
  EXPECT_EQ(got.factors, expected.factors) << Text(p);
  EXPECT_EQ(got.multiplicities, expected.multiplicities) << Text(p);
}

constexpr SquareFreeOutcome kSquareFree = SquareFreeOutcome::kSquareFree;
constexpr SquareFreeOutcome kFactored = SquareFreeOutcome::kFactored;
constexpr SquareFreeOutcome kUncertified = SquareFreeOutcome::kUncertified;

INSTANTIATE_TEST_SUITE_P(
    Known, SquareFreeTable,
    ::testing::Values(
        SquareFreeCase{"linear", {{{-5, 1}, 1}}, 1, kSquareFree},
        SquareFreeCase{"square_free_cubic", {{{-6, 11, -6, 1}, 1}}, 1, kSquareFree},
        SquareFreeCase{"ninefold", {{{-1, 1}, 9}}, 1, kFactored},
        SquareFreeCase{"ninefold_negative", {{{7, 1}, 9}}, -1, kFactored},
        SquareFreeCase{
            "multiplicities_2_3_4", {{{1, 1}, 2}, {{-2, 1}, 3}, {{-5, 1}, 4}}, 1, kFactored},
        SquareFreeCase{
            "multiplicities_1_2_3", {{{0, 1}, 1}, {{2, 1}, 2}, {{-1, 1}, 3}}, 1, kFactored},
        // No rational root: the factor x^2 - 2 lifted whole.
        SquareFreeCase{"irrational_double", {{{-2, 0, 1}, 2}}, 1, kFactored},
        SquareFreeCase{"not_monic", {{{1, 3}, 1}, {{-1, 2}, 2}}, 1, kFactored},
        SquareFreeCase{"not_monic_quadratics",
                       {{{-2, 0, 5}, 1}, {{3, -1, 7}, 2}, {{1, 2}, 1 + 2}},
                       1,
                       kFactored},
        // A negative leading coefficient: the simple factor carries it...
        SquareFreeCase{"negative_with_simple", {{{-3, -1}, 1}, {{-1, 1}, 2}}, 1, kFactored},
        // ...and with no simple factor, every factor is positive.
        SquareFreeCase{"negative_without_simple", {{{-1, 0, 1}, 2}}, -1, kFactored},
        // Coefficients of p past 2^63 (the product checked in wide
        // integers), its factors inside the lift's range.
        SquareFreeCase{"wide_product", {{{1, 1}, 1}, {{-Power2(40), 1}, 2}}, 1, kFactored},
        SquareFreeCase{"wide_coefficients_with_narrow_factors",
                       {{{-Power2(59) + 1, 1}, 2}, {{Power2(60), 1}, 3}},
                       1,
                       kFactored},
        // Factors past the lift's range (2^61): the exact route.
        SquareFreeCase{
            "roots_2_pow_70", {{{Power2(70), 1}, 1}, {{-Power2(70), 1}, 2}}, 1, kUncertified},
        SquareFreeCase{"roots_at_a_scale_of_2_pow_200",
                       {{{Power2(200), 1}, 1}, {{-3 * Power2(200), 1}, 2}},
                       1,
                       kUncertified},
        // A leading coefficient past the lift's range (2^61).
        SquareFreeCase{"wide_leading", {{{3, Power2(62)}, 1}, {{-1, 1}, 2}}, 1, kUncertified},
        // The first prime divides the leading coefficient: the next two.
        SquareFreeCase{"first_prime_divides_leading", {{{1, kQ1}, 1}, {{-1, 1}, 2}}, 1, kFactored},
        // Three of them: the fourth proves square-free, but lifts nothing
        // alone; all four: nothing is proven. (L x + 1) (x - 2) =
        // L x^2 + (1 - 2L) x - 2 is square-free.
        SquareFreeCase{"three_primes_divide_leading_square_free",
                       {{{-2, 1 - 2 * kQ1* kQ2* kQ3, kQ1* kQ2* kQ3}, 1}},
                       1,
                       kSquareFree},
        SquareFreeCase{"three_primes_divide_leading",
                       {{{1, kQ1* kQ2* kQ3}, 1}, {{-1, 1}, 2}},
                       1,
                       kUncertified},
        SquareFreeCase{"every_prime_divides_leading",
                       {{{-2, 1 - 2 * kQ1* kQ2* kQ3* kQ4, kQ1* kQ2* kQ3* kQ4}, 1}},
                       1,
                       kUncertified},
        // x^2 - q1 is x^2 modulo q1: the primes see different patterns.
        SquareFreeCase{"primes_disagree", {{{-kQ1, 0, 1}, 1}, {{-1, 1}, 2}}, 1, kUncertified}),
    [](const ::testing::TestParamInfo<SquareFreeCase>& param) {
      return std::string(param.param.name);
    });

// Nine integer roots from -20 to 20 with repeats, some with a leading
// coefficient: lc(p) times a monic factor stays below 4^9 24^9 < 2^60,
// the leading coefficient, and no prime divides a difference of roots, so
// the primes always certify, with Musser's very factors.
// The certificate on its own, against decompositions made wrong on purpose:
// each multiplies out to p (or nearly), so only the square-free test or the
// product tells them from the right one.
TEST(SquareFreeByPrimes, TheCertificateRefusesWhatIsNotTheDecomposition) {
  struct Case {
    const char* name;
    std::vector<KnownFactor> factors;
    bool certified;
  };
  const Coefficients x_1 = {-1, 1};  // x - 1
  const Coefficients x_2 = {-2, 1};  // x - 2
  // p = (x - 1)^2 (x - 2), and -p.
  const std::vector<KnownFactor> right = {{x_2, 1}, {x_1, 2}};
  const Case cases[] = {
      {"the decomposition", right, true},
      {"a square as a factor", {{{-2, 5, -4, 1}, 1}}, false},
      {"two factors sharing x - 1", {{{2, -3, 1}, 1}, {x_1, 1}}, false},
      {"the repeated factor first", {{x_1, 1}, {{2, -3, 1}, 1}}, false},
      {"a product that is not p", {{x_2, 1}, {{1, 1}, 2}}, false},
      {"too few factors", {{x_1, 2}}, false},
  };
  const WorkPolynomial p = ProductOf(right, 1);
  for (const int32_t sign : {1, -1}) {
    WorkPolynomial signed_p = p;
    for (int32_t i = 0; i <= p.degree; ++i) signed_p.c[i] *= sign;
    for (const Case& c : cases) {
      LiftedFactors lifted;
      lifted.count = static_cast<int32_t>(c.factors.size());
      for (int32_t k = 0; k < lifted.count; ++k) {
        const KnownFactor& f = c.factors[k];
        lifted.factors[k].degree = static_cast<int32_t>(f.c.size()) - 1;
        lifted.factors[k].multiplicity = f.multiplicity;
        for (size_t i = 0; i < f.c.size(); ++i) {
          lifted.factors[k].c[i] = f.c[i].convert_to<int64_t>();
        }
      }
      EXPECT_EQ(CertifiesDecomposition(signed_p, lifted), c.certified)
          << c.name << ", sign " << sign;
    }
  }
}

TEST(SquareFreeByPrimes, PlantedRootsAgreeWithTheExactRoute) {
  testing::SplitMix64 random(20261214);
  int32_t factored = 0;
  for (int32_t trial = 0; trial < 300; ++trial) {
    WorkPolynomial p = PolynomialOf({random.Coin() ? 1 : -1});
    const int32_t degree = 2 + random.Below(kMaxRootsDegree - 1);
    const int32_t distinct = 1 + random.Below(4);
    int32_t roots[4];
    for (int32_t k = 0; k < distinct; ++k) roots[k] = random.Below(41) - 20;
    for (int32_t i = 0; i < degree; ++i) {
      const int32_t r = roots[random.Below(distinct)];
      // Now and then a root r / s (the factor s x - r), s small.
      const int32_t s = random.Below(5) == 0 ? 2 + random.Below(3) : 1;
      p = Times(p, PolynomialOf({WideInteger(-r), WideInteger(s)}));
    }
    MakePrimitive(&p);
    LiftedFactors lifted;
    const SquareFreeOutcome outcome = DecomposeByPrimes(p, &lifted);
    ASSERT_NE(outcome, SquareFreeOutcome::kUncertified) << "trial " << trial << ": " << Text(p);
    const Decomposition exact = Exactly(p);
    const Decomposition primes = ByPrimes(p, outcome, lifted);
    EXPECT_EQ(primes.factors, exact.factors) << "trial " << trial;
    EXPECT_EQ(primes.multiplicities, exact.multiplicities) << "trial " << trial;
    if (outcome == SquareFreeOutcome::kFactored) ++factored;
  }
  EXPECT_GT(factored, 150);  // most have repeated roots: the lift is what is tested
}

// Two polynomials of one degree start the chain with delta = 0, where
// Collins' h must stay 1; taking it as the leading coefficient made the
// later exact divisions wrong, the gcd 1, and Musser's loop endless, for
// -(x + 3) (3x + 8)^5 (x^2 + 2).
TEST(GreatestCommonDivisor, TwoPolynomialsOfOneDegree) {
  const WorkPolynomial rest = PolynomialOf({-48, -34, -30, -17, -3});       // -(x+3)(3x+8)(x^2+2)
  const WorkPolynomial common = PolynomialOf({4096, 6144, 3456, 864, 81});  // (3x+8)^4
  WorkPolynomial gcd;
  WorkPolynomial scratch[3];
  GreatestCommonDivisor(rest, common, &gcd, scratch);
  EXPECT_EQ(Text(gcd), "8 3");
  GreatestCommonDivisor(common, rest, &gcd, scratch);
  EXPECT_EQ(Text(gcd), "8 3");
  // Coprime, of one degree and not monic.
  GreatestCommonDivisor(PolynomialOf({1, 5, 6}), PolynomialOf({-7, 0, 4}), &gcd, scratch);
  EXPECT_EQ(Text(gcd), "1");
  // The whole polynomial through the finder's exact route.
  const WorkPolynomial whole = ProductOf({{{3, 1}, 1}, {{2, 0, 1}, 1}, {{8, 3}, 5}}, -1);
  const Decomposition exact = Exactly(whole);
  EXPECT_EQ(exact.factors, (std::vector<std::string>{"-6 -2 -3 -1", "8 3"}));
  EXPECT_EQ(exact.multiplicities, (std::vector<int32_t>{1, 5}));
}

}  // namespace
}  // namespace polyroot
