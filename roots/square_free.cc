#include "roots/square_free.h"

namespace polyroot {
namespace {

// The primes, just below 2^31: a product of two residues fits a uint64_t,
// and two of them multiply to above 2^61.99, the lift's range. Each is far
// above the degree, so i * c (the derivative) is no multiple of one and
// Yun's algorithm holds modulo it. Four, so that two remain when some
// divide the leading coefficient.
constexpr uint32_t kPrimes[] = {2147483647, 2147483629, 2147483587, 2147483579};
constexpr int32_t kPrimeCount = sizeof kPrimes / sizeof kPrimes[0];

// A lifted value v is known from v modulo q1 q2 > 2^61.99, taken in the
// symmetric range: right when |v| < 2^61. The leading coefficient of each
// lifted lc(p) f_k is lc(p) itself, so a wider lc(p) cannot be lifted.
constexpr int32_t kLiftBits = 61;

// Residues in [0, q); degree -1 is the zero polynomial; above the degree
// every coefficient is 0.
struct ModPolynomial {
  int32_t degree = -1;
  uint32_t c[kPolynomialTerms] = {};
};

struct ModFactor {
  ModPolynomial f;  // monic
  int32_t multiplicity = 0;
};

struct ModDecomposition {
  int32_t count = 0;
  ModFactor factors[kMaxSquareFreeFactors];
};

uint32_t MulMod(uint32_t a, uint32_t b, uint32_t q) {
  return static_cast<uint32_t>(uint64_t{a} * b % q);
}

// a - b modulo q, for a and b below q < 2^31 (so a + q stays below 2^32).
uint32_t SubMod(uint32_t a, uint32_t b, uint32_t q) { return a >= b ? a - b : a + (q - b); }

// a^-1 modulo q (a not 0 modulo q) by the extended Euclidean algorithm on
// machine words: some 20 steps, where Fermat's a^(q - 2) takes 62 products.
uint32_t InverseMod(uint32_t a, uint32_t q) {
  int64_t r0 = q;
  int64_t r1 = a;
  int64_t t0 = 0;
  int64_t t1 = 1;
  while (r1 != 0) {
    const int64_t k = r0 / r1;
    const int64_t r2 = r0 - k * r1;
    r0 = r1;
    r1 = r2;
    const int64_t t2 = t0 - k * t1;
    t0 = t1;
    t1 = t2;
  }
  return static_cast<uint32_t>(t0 < 0 ? t0 + q : t0);  // r0 = 1 = t0 a modulo q
}

// x modulo q in [0, q), read off the magnitude's limbs 32 bits at a time
// (limbs of 32 or 64 bits), with no temporary and no Boost division.
uint32_t Residue(const WideInteger& x, uint32_t q) {
  const auto& backend = x.backend();
  const auto* limbs = backend.limbs();
  constexpr int32_t kLimbBits = 8 * sizeof limbs[0];
  uint64_t r = 0;
  for (size_t i = backend.size(); i-- > 0;) {
    for (int32_t shift = kLimbBits - 32; shift >= 0; shift -= 32) {
      r = ((r << 32) | static_cast<uint32_t>(limbs[i] >> shift)) % q;
    }
  }
  return x.sign() < 0 && r != 0 ? static_cast<uint32_t>(q - r) : static_cast<uint32_t>(r);
}

uint32_t ResidueOfWord(int64_t v, uint32_t q) {
  const int64_t r = v % static_cast<int64_t>(q);
  return static_cast<uint32_t>(r < 0 ? r + q : r);
}

void Trim(ModPolynomial* f) {
  while (f->degree >= 0 && f->c[f->degree] == 0) --f->degree;
}

void MakeMonic(ModPolynomial* f, uint32_t q) {
  if (f->degree < 0 || f->c[f->degree] == 1) return;
  const uint32_t inverse = InverseMod(f->c[f->degree], q);
  for (int32_t i = 0; i <= f->degree; ++i) f->c[i] = MulMod(f->c[i], inverse, q);
}

ModPolynomial Derivative(const ModPolynomial& f, uint32_t q) {
  ModPolynomial out;
  for (int32_t i = 1; i <= f.degree; ++i)
    out.c[i - 1] = MulMod(f.c[i], static_cast<uint32_t>(i), q);
  out.degree = f.degree - 1;
  Trim(&out);
  return out;
}

ModPolynomial Subtract(const ModPolynomial& a, const ModPolynomial& b, uint32_t q) {
  ModPolynomial out;
  out.degree = a.degree > b.degree ? a.degree : b.degree;
  for (int32_t i = 0; i <= out.degree; ++i) out.c[i] = SubMod(a.c[i], b.c[i], q);
  Trim(&out);
  return out;
}

ModPolynomial Multiply(const ModPolynomial& a, const ModPolynomial& b, uint32_t q) {
  ModPolynomial out;
  if (a.degree < 0 || b.degree < 0) return out;
  out.degree = a.degree + b.degree;  // at most the degree of p: the caller's factors of p
  for (int32_t i = 0; i <= a.degree; ++i) {
    for (int32_t j = 0; j <= b.degree; ++j) {
      out.c[i + j] = static_cast<uint32_t>((out.c[i + j] + uint64_t{a.c[i]} * b.c[j]) % q);
    }
  }
  return out;  // the leading product is no multiple of q: the field has no zero divisors
}

// Long division by b (not 0): a = quotient b + remainder, deg remainder < deg b.
// `quotient` may be null.
ModPolynomial Remainder(const ModPolynomial& a, const ModPolynomial& b, uint32_t q,
                        ModPolynomial* quotient) {
  ModPolynomial rest = a;
  if (quotient != nullptr) *quotient = ModPolynomial{};
  if (a.degree < b.degree) return rest;
  const uint32_t inverse = InverseMod(b.c[b.degree], q);
  if (quotient != nullptr) quotient->degree = a.degree - b.degree;
  for (int32_t k = a.degree - b.degree; k >= 0; --k) {
    const uint32_t t = MulMod(rest.c[b.degree + k], inverse, q);
    if (quotient != nullptr) quotient->c[k] = t;
    for (int32_t j = 0; j <= b.degree; ++j) {
      rest.c[j + k] = SubMod(rest.c[j + k], MulMod(t, b.c[j], q), q);
    }
  }
  rest.degree = b.degree - 1;
  Trim(&rest);
  return rest;
}

// a / b where b divides a.
ModPolynomial Quotient(const ModPolynomial& a, const ModPolynomial& b, uint32_t q) {
  ModPolynomial quotient;
  Remainder(a, b, q, &quotient);
  return quotient;
}

// The monic greatest common divisor of a and b (not both 0), by Euclid.
ModPolynomial CommonFactor(ModPolynomial a, ModPolynomial b, uint32_t q) {
  while (b.degree >= 0) {
    const ModPolynomial r = Remainder(a, b, q, nullptr);
    a = b;
    b = r;
  }
  MakeMonic(&a, q);
  return a;
}

// p modulo q, made monic (q does not divide its leading coefficient).
ModPolynomial MonicResidues(const WorkPolynomial& p, uint32_t q) {
  ModPolynomial f;
  f.degree = p.degree;
  for (int32_t i = 0; i <= p.degree; ++i) f.c[i] = Residue(p.c[i], q);
  MakeMonic(&f, q);
  return f;
}

// Yun's square-free decomposition of the monic f modulo q (q above deg f,
// so that a root of multiplicity m of f is one of multiplicity m - 1 of
// f', and m - 1 is 0 modulo q only for m = 1). With f = prod (x - r_i)^m_i
// over q's algebraic closure, a = gcd(f, f') = prod (x - r_i)^(m_i - 1),
// b = f / a = prod (x - r_i) holds each root once, and f' / a is
// sum m_i b / (x - r_i), so d = f' / a - b' = sum (m_i - 1) b / (x - r_i),
// which at r_j is (m_j - 1) times a nonzero product: gcd(b, d) is the
// factor of the roots of multiplicity 1. The same step on b / gcd(b, d)
// and d / gcd(b, d) - (b / gcd(b, d))' (that is sum (m_i - 2) ... over the
// rest) gives multiplicity 2, and so on. The factors are monic,
// square-free and pairwise coprime, in increasing multiplicity. A single
// factor of multiplicity 1 is gcd(f, f') = 1. False if there were more
// factors than fit, or b not used up by multiplicity deg f (neither can
// be: kMaxSquareFreeFactors; the second is a guard on the loop).
bool Yun(const ModPolynomial& f, uint32_t q, ModDecomposition* out) {
  out->count = 0;
  const ModPolynomial derivative = Derivative(f, q);
  const ModPolynomial a = CommonFactor(f, derivative, q);
  if (a.degree == 0) {
    out->factors[0] = ModFactor{f, 1};
    out->count = 1;
    return true;
  }
  ModPolynomial b = Quotient(f, a, q);
  ModPolynomial d = Subtract(Quotient(derivative, a, q), Derivative(b, q), q);
  for (int32_t multiplicity = 1; b.degree > 0; ++multiplicity) {
    if (multiplicity > f.degree) return false;
    const ModPolynomial factor = CommonFactor(b, d, q);
    if (factor.degree > 0) {
      if (out->count == kMaxSquareFreeFactors) return false;
      out->factors[out->count++] = ModFactor{factor, multiplicity};
    }
    b = Quotient(b, factor, q);
    d = Subtract(Quotient(d, factor, q), Derivative(b, q), q);
  }
  return true;
}

bool SamePattern(const ModDecomposition& x, const ModDecomposition& y) {
  if (x.count != y.count) return false;
  for (int32_t k = 0; k < x.count; ++k) {
    if (x.factors[k].multiplicity != y.factors[k].multiplicity ||
        x.factors[k].f.degree != y.factors[k].f.degree) {
      return false;
    }
  }
  return true;
}

// The first of kPrimes from index `from` on that does not divide x, or -1.
int32_t PrimeNotDividing(const WideInteger& x, int32_t from) {
  for (int32_t i = from; i < kPrimeCount; ++i) {
    if (Residue(x, kPrimes[i]) != 0) return i;
  }
  return -1;
}

// The Chinese remainder theorem for q1 and q2: v modulo q1 q2 from its
// residues, in the symmetric range (-q1 q2 / 2, q1 q2 / 2].
struct PrimePair {
  uint32_t q1;
  uint32_t q2;
  uint32_t q1_inverse;  // q1^-1 modulo q2
  uint64_t product;     // q1 q2 < 2^62
};

PrimePair MakePair(uint32_t q1, uint32_t q2) {
  return PrimePair{q1, q2, InverseMod(q1 % q2, q2), uint64_t{q1} * q2};
}

// v = r1 + q1 t with t = (r2 - r1) q1^-1 modulo q2: v = r1 modulo q1,
// v = r2 modulo q2, and 0 <= v < q1 q2; then the symmetric one.
int64_t Combine(uint32_t r1, uint32_t r2, const PrimePair& pair) {
  const uint32_t t = MulMod(SubMod(r2, r1 % pair.q2, pair.q2), pair.q1_inverse, pair.q2);
  const uint64_t v = r1 + uint64_t{pair.q1} * t;
  return v > pair.product / 2 ? static_cast<int64_t>(v) - static_cast<int64_t>(pair.product)
                              : static_cast<int64_t>(v);
}

uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : v; }

uint64_t WordDivisor(uint64_t a, uint64_t b) {
  while (b != 0) {
    const uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// The integer polynomial that is lead f1 modulo q1 and lead f2 modulo q2,
// with its content taken out and its leading coefficient made positive.
void Lift(const ModFactor& f1, const ModFactor& f2, uint32_t lead1, uint32_t lead2,
          const PrimePair& pair, LiftedFactor* out) {
  out->degree = f1.f.degree;
  out->multiplicity = f1.multiplicity;
  uint64_t content = 0;
  for (int32_t i = 0; i <= out->degree; ++i) {
    out->c[i] = Combine(MulMod(lead1, f1.f.c[i], pair.q1), MulMod(lead2, f2.f.c[i], pair.q2), pair);
    content = WordDivisor(content, Magnitude(out->c[i]));
  }
  // The leading value is lc(p) in the symmetric range, not 0: content >= 1.
  const int64_t divisor = static_cast<int64_t>(content) * (out->c[out->degree] < 0 ? -1 : 1);
  for (int32_t i = 0; i <= out->degree; ++i) out->c[i] /= divisor;
}

// ---- The certificate ---------------------------------------------------------

// acc = sign prod F_k^m_k in int64_t, false if a product or sum overflowed
// (then the wide integers decide).
bool ProductInWords(const LiftedFactors& lifted, int32_t sign, int64_t acc[kPolynomialTerms],
                    int32_t* degree) {
  for (int32_t i = 0; i < kPolynomialTerms; ++i) acc[i] = 0;
  acc[0] = sign;
  *degree = 0;
  for (int32_t k = 0; k < lifted.count; ++k) {
    const LiftedFactor& f = lifted.factors[k];
    for (int32_t m = 0; m < f.multiplicity; ++m) {
      if (*degree + f.degree >= kPolynomialTerms) return false;  // cannot be p: no room
      int64_t next[kPolynomialTerms] = {};
      for (int32_t i = 0; i <= *degree; ++i) {
        for (int32_t j = 0; j <= f.degree; ++j) {
          int64_t term;
          if (__builtin_mul_overflow(acc[i], f.c[j], &term) ||
              __builtin_add_overflow(next[i + j], term, &next[i + j])) {
            return false;
          }
        }
      }
      *degree += f.degree;
      for (int32_t i = 0; i <= *degree; ++i) acc[i] = next[i];
    }
  }
  return true;
}

// The same product in wide integers (the factors' coefficients are below
// 2^61 and there are at most 9 of them in the product: below 600 bits).
void ProductWide(const LiftedFactors& lifted, int32_t sign, WorkPolynomial* acc) {
  *acc = WorkPolynomial{};
  acc->degree = 0;
  acc->c[0] = sign;
  WorkPolynomial next;
  for (int32_t k = 0; k < lifted.count; ++k) {
    const LiftedFactor& f = lifted.factors[k];
    for (int32_t m = 0; m < f.multiplicity; ++m) {
      for (int32_t i = 0; i < kPolynomialTerms; ++i) next.c[i] = 0;
      next.degree = acc->degree + f.degree;
      for (int32_t i = 0; i <= acc->degree; ++i) {
        for (int32_t j = 0; j <= f.degree; ++j) next.c[i + j] += acc->c[i] * f.c[j];
      }
      *acc = next;
    }
  }
}

// Whether p = sign prod F_k^m_k exactly.
bool ProductIsP(const WorkPolynomial& p, const LiftedFactors& lifted, int32_t sign) {
  int32_t total = 0;
  for (int32_t k = 0; k < lifted.count; ++k) {
    total += lifted.factors[k].multiplicity * lifted.factors[k].degree;
  }
  if (total != p.degree) return false;
  int64_t words[kPolynomialTerms];
  int32_t degree = 0;
  if (ProductInWords(lifted, sign, words, &degree)) {
    for (int32_t i = 0; i <= p.degree; ++i) {
      if (p.c[i] != words[i]) return false;
    }
    return true;
  }
  WorkPolynomial wide;
  ProductWide(lifted, sign, &wide);
  for (int32_t i = 0; i <= p.degree; ++i) {
    if (p.c[i] != wide.c[i]) return false;
  }
  return true;
}

// Whether Q = prod F_k is square-free modulo q with q not dividing lc(Q):
// then a repeated factor g^2 of Q over the integers (g primitive, by
// Gauss's lemma a factor in integers) would keep its degree modulo q
// (lc(g) divides lc(Q)) and stay a repeated factor there, a common factor
// of Q and Q' modulo q (q above the degree). So Q is square-free over the
// rationals: each F_k is, and no two F_k share a factor.
bool ProductSquareFree(const LiftedFactors& lifted, uint32_t q) {
  ModPolynomial product;
  product.degree = 0;
  product.c[0] = 1;
  for (int32_t k = 0; k < lifted.count; ++k) {
    const LiftedFactor& f = lifted.factors[k];
    ModPolynomial residues;
    residues.degree = f.degree;
    for (int32_t i = 0; i <= f.degree; ++i) residues.c[i] = ResidueOfWord(f.c[i], q);
    if (residues.c[f.degree] == 0) return false;  // q divides lc(F_k)
    product = Multiply(product, residues, q);
  }
  return CommonFactor(product, Derivative(product, q), q).degree == 0;
}

}  // namespace

SquareFreeOutcome DecomposeByPrimes(const WorkPolynomial& p, LiftedFactors* out) {
  out->count = 0;
  if (p.degree <= 1) return SquareFreeOutcome::kSquareFree;
  const WideInteger& lead = p.c[p.degree];
  const int32_t first = PrimeNotDividing(lead, 0);
  if (first < 0) return SquareFreeOutcome::kUncertified;
  const uint32_t q1 = kPrimes[first];
  ModDecomposition modular1;
  if (!Yun(MonicResidues(p, q1), q1, &modular1)) return SquareFreeOutcome::kUncertified;
  // gcd(p, p') = 1 modulo q1, q1 not dividing lc(p): proof step 1.
  if (modular1.count == 1 && modular1.factors[0].multiplicity == 1) {
    return SquareFreeOutcome::kSquareFree;
  }
  if (BitLength(lead) > kLiftBits) return SquareFreeOutcome::kUncertified;
  const int32_t second = PrimeNotDividing(lead, first + 1);
  if (second < 0) return SquareFreeOutcome::kUncertified;
  const uint32_t q2 = kPrimes[second];
  ModDecomposition modular2;
  if (!Yun(MonicResidues(p, q2), q2, &modular2) || !SamePattern(modular1, modular2)) {
    return SquareFreeOutcome::kUncertified;
  }
  const PrimePair pair = MakePair(q1, q2);
  const uint32_t lead1 = Residue(lead, q1);
  const uint32_t lead2 = Residue(lead, q2);
  out->count = modular1.count;
  for (int32_t k = 0; k < out->count; ++k) {
    Lift(modular1.factors[k], modular2.factors[k], lead1, lead2, pair, &out->factors[k]);
  }
  // The certificate (proof step 3), with every F_k's leading coefficient
  // positive, so that the sign is lc(p)'s.
  const int32_t sign = lead.sign();
  if (!CertifiesDecomposition(p, *out)) {
    out->count = 0;
    return SquareFreeOutcome::kUncertified;
  }
  // Musser's factor of multiplicity 1 is (p / gcd(p, p')) / gcd(...), a
  // quotient of p by positive polynomials: it has p's sign.
  if (sign < 0 && out->factors[0].multiplicity == 1) {
    for (int32_t i = 0; i <= out->factors[0].degree; ++i)
      out->factors[0].c[i] = -out->factors[0].c[i];
  }
  return SquareFreeOutcome::kFactored;
}

bool CertifiesDecomposition(const WorkPolynomial& p, const LiftedFactors& factors) {
  const int32_t first = PrimeNotDividing(p.c[p.degree], 0);
  return first >= 0 && ProductIsP(p, factors, p.c[p.degree].sign()) &&
         ProductSquareFree(factors, kPrimes[first]);
}

void WidenFactor(const LiftedFactor& factor, WorkPolynomial* out) {
  out->degree = factor.degree;
  for (int32_t i = 0; i < kPolynomialTerms; ++i) {
    if (i <= factor.degree) {
      out->c[i] = factor.c[i];
    } else {
      out->c[i] = 0;
    }
  }
}

}  // namespace polyroot
