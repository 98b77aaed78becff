#include "roots/integer_polynomial.h"

#include <new>

#include "arith/bit_cast.h"

namespace polyroot {
namespace {

// Euclid's algorithm by remainders, a limb of quotient or more a step:
// Boost's gcd goes a bit a step (binary), many times slower at these sizes.
WideInteger CommonDivisor(WideInteger a, WideInteger b) {
  if (a.sign() < 0) a = -a;
  if (b.sign() < 0) b = -b;
  while (!b.is_zero()) {
    a %= b;
    a.swap(b);
  }
  return a;
}

void TrimDegree(WorkPolynomial* p) {
  while (p->degree >= 0 && p->c[p->degree].is_zero()) --p->degree;
}

// r = lb^t a - q b with deg r < deg b, t the steps taken (lb = b's leading
// coefficient), or with `full` t = deg a - deg b + 1 always. Returns the
// sign of lb^t, so that r's sign relates to the true remainder's:
// rem(a, b) = r / lb^t. r may not be a or b.
int PseudoRemainder(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* r,
                    bool full = false) {
  const int32_t db = b.degree;
  const WideInteger& lb = b.c[db];
  const int32_t lb_bits = BitLength(lb);
  int sign = 1;
  int32_t steps = 0;
  *r = a;
  while (r->degree >= db) {
    const int32_t d = r->degree;
    const WideInteger lead = r->c[d];
    const int32_t lead_bits = BitLength(lead);
    for (int32_t i = 0; i < d; ++i) {
      TrapUnlessWithin(BitLength(r->c[i]) + lb_bits + 1, kWorkBits);
      r->c[i] *= lb;
    }
    for (int32_t j = 0; j < db; ++j) {
      TrapUnlessWithin(lead_bits + BitLength(b.c[j]) + 1, kWorkBits);
      r->c[j + d - db] -= lead * b.c[j];
    }
    r->c[d] = 0;
    r->degree = d - 1;
    TrimDegree(r);
    if (lb.sign() < 0) sign = -sign;
    ++steps;
  }
  // The full pseudo-remainder has lb^(deg a - deg b + 1): the steps that
  // cancellation skipped are made up here.
  for (; full && steps < a.degree - db + 1; ++steps) {
    for (int32_t i = 0; i <= r->degree; ++i) {
      TrapUnlessWithin(BitLength(r->c[i]) + lb_bits + 1, kWorkBits);
      r->c[i] *= lb;
    }
    if (lb.sign() < 0) sign = -sign;
  }
  return sign;
}

}  // namespace

DyadicParts PartsOf(double x) {
  const uint64_t bits = BitCast<uint64_t>(x);
  const int32_t field = static_cast<int32_t>((bits >> 52) & 0x7FF);
  uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
  int32_t exponent = -1074;  // subnormal
  if (field != 0) {
    significand |= uint64_t{1} << 52;
    exponent = field - 1075;
  }
  const int trailing = __builtin_ctzll(significand);
  significand >>= trailing;
  exponent += trailing;
  const int64_t odd = static_cast<int64_t>(significand);
  return {(bits >> 63) != 0 ? -odd : odd, exponent};
}

bool PolynomialOfDoubles(const double* coefficients, int32_t degree, WorkPolynomial* out) {
  *out = WorkPolynomial{};
  if (degree > kMaxRootsDegree) degree = kMaxRootsDegree;
  DyadicParts parts[kPolynomialTerms];
  int32_t lowest = 0;
  bool any = false;
  for (int32_t i = 0; i <= degree; ++i) {
    if (coefficients[i] == 0.0) continue;
    parts[i] = PartsOf(coefficients[i]);
    if (!any || parts[i].exponent < lowest) lowest = parts[i].exponent;
    any = true;
  }
  if (!any) return false;
  for (int32_t i = 0; i <= degree; ++i) {
    if (coefficients[i] == 0.0) continue;
    out->c[i] = parts[i].odd;
    out->c[i] <<= static_cast<unsigned>(parts[i].exponent - lowest);
    out->degree = i;
  }
  return true;
}

void Derivative(const WorkPolynomial& p, WorkPolynomial* out) {
  if (p.degree <= 0) {
    *out = WorkPolynomial{};
    return;
  }
  // Read before out is written: out may be p. Upwards, each coefficient is
  // read before its place is taken by the one above.
  const int32_t degree = p.degree;
  out->degree = degree - 1;
  for (int32_t i = 1; i <= degree; ++i) {
    out->c[i - 1] = p.c[i];
    out->c[i - 1] *= i;
  }
  for (int32_t i = degree; i < kPolynomialTerms; ++i) out->c[i] = 0;
}

void MakePrimitive(WorkPolynomial* p) {
  if (p->degree < 0) return;
  WideInteger g = 0;
  for (int32_t i = 0; i <= p->degree; ++i) {
    if (p->c[i].is_zero()) continue;
    g = CommonDivisor(g, p->c[i]);
    if (g == 1) return;
  }
  for (int32_t i = 0; i <= p->degree; ++i) p->c[i] /= g;
}

void MakeLeadingPositive(WorkPolynomial* p) {
  if (p->degree < 0 || p->c[p->degree].sign() > 0) return;
  for (int32_t i = 0; i <= p->degree; ++i) p->c[i] = -p->c[i];
}

// values[i] /= divisor for every i, each division known to be exact, by
// multiplying with the divisor's inverse modulo a power of two (Jebelean's
// exact division): after taking out the divisor's factors of two, an odd d
// has an inverse modulo 2^k, and a q = a / d below 2^k is a d^-1 mod 2^k.
// The inverse comes from Newton's step x = x (2 - d x), which doubles the
// bits that are right; in Boost this is several times faster than its
// long division, which the remainder sequences spent most of their time in.
void DivideExactly(WideInteger* values, int32_t count, const WideInteger& divisor) {
  const bool negative = divisor.sign() < 0;
  WideInteger d = abs(divisor);
  const unsigned twos = boost::multiprecision::lsb(d);
  d >>= twos;
  int32_t quotient_bits = 1;
  const int32_t divisor_bits = BitLength(d);
  for (int32_t i = 0; i < count; ++i) {
    if (values[i].is_zero()) continue;
    const int32_t bits = BitLength(values[i]) - static_cast<int32_t>(twos) - divisor_bits + 2;
    if (bits > quotient_bits) quotient_bits = bits;
  }
  // The inverse modulo 2^64 in machine words (an odd d0 is its own inverse
  // modulo 8; each step doubles that), then widened.
  const uint64_t d0 = (d & WideInteger(~uint64_t{0})).convert_to<uint64_t>();
  uint64_t x0 = d0;
  for (int i = 0; i < 5; ++i) x0 *= 2 - d0 * x0;
  WideInteger inverse = x0;
  for (int32_t right = 64; right < quotient_bits;) {
    right = 2 * right < quotient_bits ? 2 * right : quotient_bits;
    const WideInteger mask = (WideInteger(1) << static_cast<unsigned>(right)) - 1;
    WideInteger t = ((d & mask) * inverse) & mask;  // only the low bits count
    t = (mask + 3 - t) & mask;                      // 2 - d x modulo 2^right, kept positive
    inverse = (inverse * t) & mask;
  }
  const WideInteger mask = (WideInteger(1) << static_cast<unsigned>(quotient_bits)) - 1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t sign = values[i].sign() * (negative ? -1 : 1);
    if (sign == 0) continue;
    WideInteger magnitude = (abs(values[i]) >> twos) & mask;  // only the low bits count
    magnitude = (magnitude * inverse) & mask;
    values[i] = sign < 0 ? WideInteger(-magnitude) : magnitude;
  }
}

// The subresultant remainder sequence after a and b (deg a >= deg b >= 0),
// with Sturm's signs: each new member is a positive multiple of
// -rem(before, last). Its coefficients are integers that need no common
// divisor taken out (Collins: the divisions by g h^delta are exact), and
// they are multiples of subresultants, hence the bounds above. `visit` sees
// each new member; a, b and `scratch` (three polynomials) are used up.
void RemainderChain(WorkPolynomial* a, WorkPolynomial* b, WorkPolynomial* r, KeepMember visit,
                    void* context) {
  // Collins' g and h, from 1 and 1; after each step g is the leading
  // coefficient of the new divisor and h = g^delta / h^(delta - 1), exact.
  WideInteger g = 1;
  WideInteger h = 1;
  while (b->degree > 0) {
    const int32_t delta = a->degree - b->degree;
    // r = lb^(delta + 1) rem(a, b), then divided by g h^delta:
    // r = (lb^(delta + 1) / (g h^delta)) rem(a, b).
    int32_t sign = PseudoRemainder(*a, *b, r, /*full=*/true);
    if (r->degree < 0) return;  // b divides a: b is the last member
    WideInteger divisor = g;
    for (int32_t i = 0; i < delta; ++i) divisor *= h;
    if (divisor.sign() < 0) sign = -sign;
    if (divisor != 1) DivideExactly(r->c, r->degree + 1, divisor);
    // Sturm's member is a positive multiple of -rem(a, b).
    if (sign > 0) {
      for (int32_t i = 0; i <= r->degree; ++i) r->c[i] = -r->c[i];
    }
    WorkPolynomial* const spent = a;
    a = b;
    b = r;
    r = spent;
    g = a->c[a->degree];
    // h = g^delta h^(1 - delta): for delta = 0 (two members of one degree,
    // only at the start of a gcd's chain) h stays as it is.
    if (delta > 0) {
      WideInteger power = g;
      for (int32_t i = 1; i < delta; ++i) power *= g;
      if (delta > 1) {
        WideInteger h_power = h;
        for (int32_t i = 2; i < delta; ++i) h_power *= h;
        DivideExactly(&power, 1, h_power);
      }
      h = power;
    }
    visit(*b, context);
  }
}

void SturmSequence(const WorkPolynomial& f, KeepMember keep, void* context,
                   WorkPolynomial scratch[4]) {
  WorkPolynomial* a = &scratch[0];
  WorkPolynomial* b = &scratch[1];
  *a = f;
  Derivative(*a, b);
  keep(*a, context);
  if (b->degree < 0) return;
  keep(*b, context);
  RemainderChain(a, b, &scratch[2], keep, context);
}

void GreatestCommonDivisor(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* out,
                           WorkPolynomial scratch[3]) {
  WorkPolynomial* x = &scratch[0];
  WorkPolynomial* y = &scratch[1];
  *x = a.degree >= b.degree ? a : b;
  *y = a.degree >= b.degree ? b : a;
  // The last member of the remainder sequence is the gcd up to a factor.
  *out = *y;
  if (y->degree > 0) {
    RemainderChain(
        x, y, &scratch[2],
        [](const WorkPolynomial& member, void* last) {
          *static_cast<WorkPolynomial*>(last) = member;
        },
        out);
  }
  if (out->degree == 0) out->c[0] = 1;  // a nonzero constant: coprime
  MakePrimitive(out);
  MakeLeadingPositive(out);
}

void ExactQuotient(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* out) {
  // Made on first use and never destroyed (nothing registered for exit).
  alignas(WorkPolynomial) static unsigned char storage[sizeof(WorkPolynomial)];
  static WorkPolynomial& rest = *new (storage) WorkPolynomial();
  rest = a;
  const int32_t db = b.degree;
  *out = WorkPolynomial{};
  out->degree = a.degree - db;
  for (int32_t k = a.degree - db; k >= 0; --k) {
    const WideInteger q = rest.c[db + k] / b.c[db];
    out->c[k] = q;
    for (int32_t j = 0; j <= db; ++j) rest.c[j + k] -= q * b.c[j];
  }
}

int32_t LargestBits(const WorkPolynomial& p) {
  int32_t largest = 0;
  for (int32_t i = 0; i <= p.degree; ++i) {
    const int32_t bits = BitLength(p.c[i]);
    if (bits > largest) largest = bits;
  }
  return largest;
}

void ShiftArgument(WorkPolynomial* p, const WideInteger& s) {
  const int32_t n = p->degree;
  const bool by_one = s == 1;
  // Every value on the way is below (1 + |s|)^n M, M the largest
  // coefficient: after pass i, place j (j >= i) holds
  // sum_m binom(m - j + i, i) s^(m - j) c_m over m >= j, and
  // binom(m - j + i, i) <= binom(m, j) since i <= j, so it is below
  // sum_m binom(m, j) |s|^(m - j) M <= (1 + |s|)^n M.
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = n - 1; j >= i; --j) {
      if (by_one) {
        p->c[j] += p->c[j + 1];
      } else if (!p->c[j + 1].is_zero()) {
        TrapUnlessWithin(BitLength(p->c[j + 1]) + BitLength(s) + 1, kWorkBits);
        p->c[j] += s * p->c[j + 1];
      }
    }
  }
  TrapUnlessWithin(LargestBits(*p), kWorkBits);
}

}  // namespace polyroot
