#include "roots/integer_polynomial.h"

#include "arith/bit_cast.h"

namespace polyroot {
namespace {

// A finite nonzero double as odd * 2^exponent, exactly.
struct DyadicParts {
  int64_t odd;
  int32_t exponent;
};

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

void TrimDegree(WorkPolynomial* p) {
  while (p->degree >= 0 && p->c[p->degree].is_zero()) --p->degree;
}

// r = lb^t a - q b with deg r < deg b, t the steps taken (lb = b's leading
// coefficient). Returns the sign of lb^t, so that r's sign relates to the
// true remainder's: rem(a, b) = r / lb^t. r may not be a or b.
int PseudoRemainder(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* r) {
  const int32_t db = b.degree;
  const WorkInteger& lb = b.c[db];
  const int32_t lb_bits = BitLength(lb);
  int sign = 1;
  *r = a;
  while (r->degree >= db) {
    const int32_t d = r->degree;
    const WorkInteger lead = r->c[d];
    const int32_t lead_bits = BitLength(lead);
    for (int32_t i = 0; i < d; ++i) {
      TrapUnlessFits<kWorkBits>(BitLength(r->c[i]) + lb_bits + 1);
      r->c[i] *= lb;
    }
    for (int32_t j = 0; j < db; ++j) {
      TrapUnlessFits<kWorkBits>(lead_bits + BitLength(b.c[j]) + 1);
      r->c[j + d - db] -= lead * b.c[j];
    }
    r->c[d] = 0;
    r->degree = d - 1;
    TrimDegree(r);
    if (lb.sign() < 0) sign = -sign;
  }
  return sign;
}

}  // namespace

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
  out->degree = p.degree - 1;
  for (int32_t i = 1; i <= p.degree; ++i) {
    out->c[i - 1] = p.c[i];
    out->c[i - 1] *= i;
  }
  for (int32_t i = p.degree; i < kPolynomialTerms; ++i) out->c[i] = 0;
}

void MakePrimitive(WorkPolynomial* p) {
  if (p->degree < 0) return;
  WorkInteger g = 0;
  for (int32_t i = 0; i <= p->degree; ++i) {
    if (p->c[i].is_zero()) continue;
    g = g.is_zero() ? abs(p->c[i]) : gcd(g, p->c[i]);
    if (g == 1) return;
  }
  for (int32_t i = 0; i <= p->degree; ++i) p->c[i] /= g;
}

void MakeLeadingPositive(WorkPolynomial* p) {
  if (p->degree < 0 || p->c[p->degree].sign() > 0) return;
  for (int32_t i = 0; i <= p->degree; ++i) p->c[i] = -p->c[i];
}

void SturmRemainder(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* out) {
  // -rem(a, b) = -r / lb^t: negate r unless lb^t is negative.
  if (PseudoRemainder(a, b, out) > 0) {
    for (int32_t i = 0; i <= out->degree; ++i) out->c[i] = -out->c[i];
  }
  MakePrimitive(out);
}

void GreatestCommonDivisor(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* out,
                           WorkPolynomial scratch[3]) {
  WorkPolynomial* x = &scratch[0];
  WorkPolynomial* y = &scratch[1];
  WorkPolynomial* r = &scratch[2];
  *x = a.degree >= b.degree ? a : b;
  *y = a.degree >= b.degree ? b : a;
  MakePrimitive(x);
  MakePrimitive(y);
  while (y->degree >= 0) {
    if (y->degree == 0) {  // a nonzero constant: a and b are coprime
      *out = WorkPolynomial{};
      out->degree = 0;
      out->c[0] = 1;
      return;
    }
    PseudoRemainder(*x, *y, r);
    MakePrimitive(r);
    WorkPolynomial* const spent = x;
    x = y;
    y = r;
    r = spent;
  }
  *out = *x;
  MakeLeadingPositive(out);
}

void ExactQuotient(const WorkPolynomial& a, const WorkPolynomial& b, WorkPolynomial* out) {
  static WorkPolynomial rest;
  rest = a;
  const int32_t db = b.degree;
  *out = WorkPolynomial{};
  out->degree = a.degree - db;
  for (int32_t k = a.degree - db; k >= 0; --k) {
    const WorkInteger q = rest.c[db + k] / b.c[db];
    out->c[k] = q;
    for (int32_t j = 0; j <= db; ++j) rest.c[j + k] -= q * b.c[j];
  }
}

}  // namespace polyroot
