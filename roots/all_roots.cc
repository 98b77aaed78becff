#include "roots/all_roots.h"

#include <cfenv>
#include <cmath>
#include <new>

#include "arith/bit_cast.h"
#include "roots/exact_sign.h"
#include "roots/integer_polynomial.h"

namespace polyroot {
namespace {

// A square-free factor f of multiplicity k has a Sturm sequence of at most
// deg f + 1 members. The factors' k deg f add up to at most 9, so there are
// at most three factors (1 + 2 + 3 + 4 > 9) and 9 + 3 members in all.
constexpr int32_t kMaxFactors = 3;
constexpr int32_t kMaxKept = kMaxRootsDegree + kMaxFactors;

struct Factor {
  int32_t multiplicity;
  int32_t first;  // its Sturm sequence: kept[first], ..., kept[first + length - 1]
  int32_t length;
};

// The polynomial in its exact form, made once for the coefficients it came from.
struct Prepared {
  bool valid = false;
  double coefficients[kPolynomialTerms] = {};
  int32_t degree = 0;
  RootsOutcome outcome = RootsOutcome::kRoots;
  int32_t factor_count = 0;
  Factor factors[kMaxFactors] = {};
  int32_t kept_count = 0;
};

// Everything the finder keeps: the prepared polynomial, its kept Sturm
// sequences and the algebra's working room. Made on the first call, never
// destroyed: a run without --all-roots constructs none of its integers at
// start-up and registers nothing to destroy at exit.
struct FinderState {
  Prepared prepared;
  KeptPolynomial kept[kMaxKept];
  WorkPolynomial whole, squares, rest, common, piece, scratch[3], sturm[4];
};

FinderState* state = nullptr;

FinderState& Finder() {
  alignas(FinderState) static unsigned char storage[sizeof(FinderState)];
  static FinderState* const made = new (storage) FinderState();
  return *made;
}

bool SameCoefficients(const double* coefficients, int32_t degree) {
  if (!state->prepared.valid || state->prepared.degree != degree) return false;
  for (int32_t i = 0; i < kPolynomialTerms; ++i) {
    if (BitCast<uint64_t>(state->prepared.coefficients[i]) != BitCast<uint64_t>(coefficients[i])) {
      return false;
    }
  }
  return true;
}

// Keeps the Sturm sequence of the square-free f, with its multiplicity.
void KeepFactor(const WorkPolynomial& f, int32_t multiplicity) {
  Factor& entry = state->prepared.factors[state->prepared.factor_count++];
  entry.multiplicity = multiplicity;
  entry.first = state->prepared.kept_count;
  SturmSequence(
      f,
      [](const WorkPolynomial& member, void*) {
        Keep(member, &state->kept[state->prepared.kept_count++]);
      },
      nullptr, state->sturm);
  entry.length = state->prepared.kept_count - entry.first;
}

// Musser's square-free decomposition: with c = gcd(p, p') and w = p / c,
// w holds every root once; y = gcd(w, c) those of multiplicity 2 or more,
// so w / y those of multiplicity exactly 1; then w = y, c = c / y, and so
// on with multiplicity 2, 3, ... Each factor is square-free, and they are
// pairwise coprime.
void Decompose() {
  Derivative(state->whole, &state->piece);
  GreatestCommonDivisor(state->whole, state->piece, &state->common, state->scratch);
  ExactQuotient(state->whole, state->common, &state->rest);  // w
  int32_t multiplicity = 1;
  while (state->common.degree > 0) {
    GreatestCommonDivisor(state->rest, state->common, &state->squares, state->scratch);  // y
    ExactQuotient(state->rest, state->squares, &state->piece);                           // w / y
    if (state->piece.degree > 0) KeepFactor(state->piece, multiplicity);
    state->rest = state->squares;
    ExactQuotient(state->common, state->squares, &state->piece);  // c / y
    state->common = state->piece;
    ++multiplicity;
  }
  if (state->rest.degree > 0) KeepFactor(state->rest, multiplicity);
}

void Prepare(const double* coefficients, int32_t degree) {
  state->prepared = Prepared{};
  state->prepared.degree = degree;
  for (int32_t i = 0; i < kPolynomialTerms; ++i) state->prepared.coefficients[i] = coefficients[i];
  state->prepared.valid = true;
  const int32_t terms = degree < 0 ? 0 : (degree > kMaxRootsDegree ? kMaxRootsDegree : degree) + 1;
  for (int32_t i = 0; i < terms; ++i) {
    if (!std::isfinite(coefficients[i])) {
      state->prepared.outcome = RootsOutcome::kNotFinite;
      return;
    }
  }
  if (!PolynomialOfDoubles(coefficients, degree, &state->whole)) {
    state->prepared.outcome = RootsOutcome::kEveryNumber;
    return;
  }
  MakePrimitive(&state->whole);
  if (state->whole.degree == 0) return;  // a nonzero constant: no root anywhere
  if (SquareFreeModuloPrime(state->whole)) {
    KeepFactor(state->whole, 1);
  } else {
    Decompose();
  }
}

// ---- Doubles in their order --------------------------------------------------
// The doubles from -max to +max as consecutive integers (-0 and +0 as one),
// so that the double in the middle of an interval's doubles, and whether
// two doubles are neighbours, are integer questions.

int64_t Ordinal(double x) {
  const int64_t bits = BitCast<int64_t>(x);
  return bits < 0 ? -(bits & INT64_MAX) : bits;
}

double FromOrdinal(int64_t n) { return n < 0 ? -BitCast<double>(-n) : BitCast<double>(n); }

double MiddleDouble(double lo, double hi) {
  const int64_t a = Ordinal(lo);
  const uint64_t span = static_cast<uint64_t>(Ordinal(hi)) - static_cast<uint64_t>(a);
  return FromOrdinal(a + static_cast<int64_t>(span / 2));
}

// In unsigned arithmetic: from -max to +max the difference passes INT64_MAX.
bool Neighbours(double lo, double hi) {
  return static_cast<uint64_t>(Ordinal(hi)) - static_cast<uint64_t>(Ordinal(lo)) == 1;
}

// ---- One square-free factor --------------------------------------------------

class FactorRoots {
 public:
  FactorRoots(const Factor& factor, IntervalRoots* out) : factor_(factor), out_(out) {}

  // Every root of the factor in [a, b], a <= b.
  void Find(double a, double b) {
    if (Sign(a) == 0) Add(a, a);
    if (a == b) return;
    Split(a, b, Changes(a), Changes(b));
  }

 private:
  const KeptPolynomial& f() const { return state->kept[factor_.first]; }
  int32_t Sign(double x) const { return SignAt(f(), x); }

  // Sturm's V(x): the changes of sign along the sequence at x, zeros left out.
  int32_t Changes(double x) const {
    int32_t changes = 0;
    int32_t last = 0;
    for (int32_t i = 0; i < factor_.length; ++i) {
      const int32_t s = SignAt(state->kept[factor_.first + i], x);
      if (s == 0) continue;
      if (last != 0 && s != last) ++changes;
      last = s;
    }
    return changes;
  }

  void Add(double lower, double upper) {
    out_->roots[out_->count++] = CertifiedRoot{lower, upper, factor_.multiplicity};
  }

  // The roots in (lo, hi], where Sturm's theorem counts v_lo - v_hi of them.
  // Halving at the middle double: at most 64 levels down to neighbours.
  void Split(double lo, double hi, int32_t v_lo, int32_t v_hi) {
    const int32_t count = v_lo - v_hi;
    if (count <= 0) return;
    if (Neighbours(lo, hi)) {
      int32_t inside = count;
      const bool at_hi = Sign(hi) == 0;
      if (at_hi) --inside;
      for (int32_t i = 0; i < inside; ++i) Add(lo, hi);
      if (at_hi) Add(hi, hi);
      return;
    }
    if (count == 1) return Narrow(lo, hi);
    const double middle = MiddleDouble(lo, hi);
    const int32_t v_middle = Changes(middle);
    Split(lo, middle, v_lo, v_middle);
    Split(middle, hi, v_middle, v_hi);
  }

  // The one root in (lo, hi], simple since f is square-free: a change of
  // sign, followed by halving to neighbours (or to a double where f is 0).
  // Where f(lo) is 0 (lo a root itself, counted elsewhere), f just right of
  // lo has the sign of f'(lo), which is not 0. Once the double filter
  // cannot tell the sign of a midpoint, the root is near and f nearly a
  // line there: secant steps on exact values (FinishBySecant) take the
  // place of the many exact halvings that would follow.
  void Narrow(double lo, double hi) {
    if (Sign(hi) == 0) return Add(hi, hi);
    int32_t sign_lo = Sign(lo);
    if (sign_lo == 0) sign_lo = SignAt(state->kept[factor_.first + 1], lo);
    bool secant_tried = false;
    while (!Neighbours(lo, hi)) {
      const double middle = MiddleDouble(lo, hi);
      int32_t s = FilteredSignAt(f(), middle);
      if (s == kUndecided) {
        if (!secant_tried) {
          secant_tried = true;
          if (FinishBySecant(&lo, &hi, sign_lo)) return;
          continue;
        }
        s = ExactSignAt(f(), middle);
      }
      if (s == 0) return Add(middle, middle);
      if (s == sign_lo) {
        lo = middle;
      } else {
        hi = middle;
      }
    }
    Add(lo, hi);
  }

  // Up to kSecantSteps steps: the secant through the exact values at lo and
  // hi meets the axis near the root; its double x and x's neighbour towards
  // the other end, both signed exactly, either bracket the root (done) or
  // move an end past x. Returns false, with (lo, hi] narrowed and still
  // holding the root, when that did not finish.
  bool FinishBySecant(double* lo, double* hi, int32_t sign_lo) {
    constexpr int32_t kSecantSteps = 6;
    for (int32_t step = 0; step < kSecantSteps; ++step) {
      if (Neighbours(*lo, *hi)) {
        Add(*lo, *hi);
        return true;
      }
      double m_lo;
      double m_hi;
      int64_t e_lo;
      int64_t e_hi;
      if (ExactValueAt(f(), *lo, &m_lo, &e_lo) == 0) return false;  // lo itself a root
      ExactValueAt(f(), *hi, &m_hi, &e_hi);
      const double width = *hi - *lo;
      if (!std::isfinite(width)) return false;
      // q = f(lo) / (f(lo) - f(hi)) in [0, 1]: the values have opposite signs.
      const int64_t top = e_lo > e_hi ? e_lo : e_hi;
      const double a = std::ldexp(m_lo, static_cast<int>(Clamp(e_lo - top)));
      const double b = std::ldexp(m_hi, static_cast<int>(Clamp(e_hi - top)));
      const double q = a / (a - b);
      double x = *lo + q * width;
      if (!(x > *lo)) x = std::nextafter(*lo, *hi);
      if (!(x < *hi)) x = std::nextafter(*hi, *lo);
      const int32_t s = Sign(x);
      if (s == 0) {
        Add(x, x);
        return true;
      }
      // The neighbour of x towards the end of the other sign.
      const bool x_is_low = s == sign_lo;
      const double next = std::nextafter(x, x_is_low ? *hi : *lo);
      if (x_is_low) {
        *lo = x;
      } else {
        *hi = x;
      }
      if (next == (x_is_low ? *hi : *lo)) continue;  // neighbours now: done next step
      const int32_t s_next = Sign(next);
      if (s_next == 0) {
        Add(next, next);
        return true;
      }
      if (x_is_low == (s_next == sign_lo)) {
        (x_is_low ? *lo : *hi) = next;  // the root lies past the neighbour too
      } else {
        (x_is_low ? *hi : *lo) = next;  // x and its neighbour bracket it
      }
    }
    return false;
  }

  // An exponent difference for ldexp: past -2000 the term is 0 anyway.
  static int64_t Clamp(int64_t difference) { return difference < -2000 ? -2000 : difference; }

  const Factor& factor_;
  IntervalRoots* out_;
};

// Increasing by bracket; roots sharing one keep their order.
void SortRoots(IntervalRoots* out) {
  for (int32_t i = 1; i < out->count; ++i) {
    const CertifiedRoot r = out->roots[i];
    int32_t j = i;
    while (j > 0 && (out->roots[j - 1].lower > r.lower ||
                     (out->roots[j - 1].lower == r.lower && out->roots[j - 1].upper > r.upper))) {
      out->roots[j] = out->roots[j - 1];
      --j;
    }
    out->roots[j] = r;
  }
}

}  // namespace

void FindAllRoots(const double* coefficients, int32_t degree, double a, double b,
                  IntervalRoots* out) {
  // The filter's double arithmetic may raise the inexact and underflow
  // flags; the dialogue finds its environment as it left it.
  std::fenv_t environment;
  std::fegetenv(&environment);
  *out = IntervalRoots{};
  state = &Finder();
  if (!SameCoefficients(coefficients, degree)) Prepare(coefficients, degree);
  out->outcome = state->prepared.outcome;
  if (state->prepared.outcome == RootsOutcome::kRoots) {
    if (!std::isfinite(a) || !std::isfinite(b)) {
      out->outcome = RootsOutcome::kNotFinite;
    } else {
      if (b < a) {
        const double t = a;
        a = b;
        b = t;
      }
      for (int32_t i = 0; i < state->prepared.factor_count; ++i) {
        FactorRoots(state->prepared.factors[i], out).Find(a, b);
      }
      SortRoots(out);
    }
  }
  std::fesetenv(&environment);
}

}  // namespace polyroot
