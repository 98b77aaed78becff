#include "roots/all_roots.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <new>

#include "arith/bit_cast.h"
#include "roots/descartes.h"
#include "roots/exact_sign.h"
#include "roots/integer_polynomial.h"
#include "roots/square_free.h"

namespace polyroot {
namespace {

// A square-free factor f of multiplicity k has a Sturm sequence of at most
// deg f + 1 members. The factors' k deg f add up to at most 9, so there are
// at most three factors (1 + 2 + 3 + 4 > 9) and 9 + 3 members in all.
constexpr int32_t kMaxFactors = kMaxSquareFreeFactors;
constexpr int32_t kMaxKept = kMaxRootsDegree + kMaxFactors;

// Each factor f has deg f + 1 places in `kept`: f and f' from the start,
// the rest of its Sturm sequence once an interval needs it (most never do:
// Descartes' rule decides them).
struct Factor {
  int32_t multiplicity;
  int32_t first;   // its Sturm sequence: kept[first], ..., kept[first + length - 1]
  int32_t length;  // 2 until the sequence is made
  bool sturm_made;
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
  WorkPolynomial derivative, sequence_start;
  WordStack halves;  // the pending halves of Descartes' rule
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

// Keeps the square-free f (degree 1 or more) and f', with its multiplicity.
void KeepFactor(const WorkPolynomial& f, int32_t multiplicity) {
  Factor& entry = state->prepared.factors[state->prepared.factor_count++];
  entry.multiplicity = multiplicity;
  entry.first = state->prepared.kept_count;
  entry.length = 2;
  entry.sturm_made = false;
  state->prepared.kept_count += f.degree + 1;
  Keep(f, &state->kept[entry.first]);
  Derivative(f, &state->derivative);
  Keep(state->derivative, &state->kept[entry.first + 1]);
}

// The factor's whole Sturm sequence, in its places (f and f' again first).
void MakeSturmSequence(Factor* factor) {
  if (factor->sturm_made) return;
  const KeptPolynomial& f = state->kept[factor->first];
  WorkPolynomial& whole = state->sequence_start;
  whole.degree = f.degree;
  for (int32_t i = 0; i < kPolynomialTerms; ++i) whole.c[i] = f.c[i];
  factor->length = 0;
  SturmSequence(
      whole,
      [](const WorkPolynomial& member, void* context) {
        Factor* const made = static_cast<Factor*>(context);
        Keep(member, &state->kept[made->first + made->length++]);
      },
      factor, state->sturm);
  factor->sturm_made = true;
}

// Musser's square-free decomposition, the exact route where the primes
// could not certify theirs (roots/square_free.h): with c = gcd(p, p') and w = p / c,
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
  LiftedFactors lifted;
  switch (DecomposeByPrimes(state->whole, &lifted)) {
    case SquareFreeOutcome::kSquareFree:
      KeepFactor(state->whole, 1);
      break;
    case SquareFreeOutcome::kFactored:
      for (int32_t k = 0; k < lifted.count; ++k) {
        WidenFactor(lifted.factors[k], &state->piece);
        KeepFactor(state->piece, lifted.factors[k].multiplicity);
      }
      break;
    case SquareFreeOutcome::kUncertified:
      Decompose();
      break;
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

// The double strictly between lo and hi (not neighbours) whose ordinal has
// the most trailing zero bits: 0 where the signs differ, else a power of
// two where a binade ends inside, else the one with the shortest
// significand (16, then 14, then 15 for a root 15 in (12.5, 18.75)). It is
// unique (of two ordinals with t trailing zeros, one between them has
// t + 1), so each half holds only ordinals with fewer: at most 64 splits
// reach neighbours, as halving the ordinals does. Roots that are short
// doubles (integers, halves) are met exactly on the way.
double SimplestDouble(double lo, double hi) {
  const int64_t a = Ordinal(lo);
  const int64_t b = Ordinal(hi);
  if (a < 0 && b > 0) return 0.0;
  if (b <= 0) return -SimplestDouble(-hi, -lo);
  const uint64_t low = static_cast<uint64_t>(a) + 1;
  const uint64_t high = static_cast<uint64_t>(b) - 1;
  if (low == high) return FromOrdinal(static_cast<int64_t>(low));
  const int top = 63 - __builtin_clzll(low ^ high);
  return FromOrdinal(static_cast<int64_t>(high & ~((uint64_t{1} << top) - 1)));
}

// At most this many significant bits make a double short: the exact sign
// there is cheap and often 0, so it is taken before the secant steps.
constexpr int32_t kShortSignificand = 26;

bool IsShort(double x) {
  if (x == 0.0) return true;
  const int64_t odd = PartsOf(x).odd;
  const uint64_t magnitude = static_cast<uint64_t>(odd < 0 ? -odd : odd);
  return 64 - __builtin_clzll(magnitude) <= kShortSignificand;
}

// In unsigned arithmetic: from -max to +max the difference passes INT64_MAX.
bool Neighbours(double lo, double hi) {
  return static_cast<uint64_t>(Ordinal(hi)) - static_cast<uint64_t>(Ordinal(lo)) == 1;
}

// ---- One square-free factor --------------------------------------------------

// Descartes' rule halves the interval by value while the halves' ends are
// doubles, down to kMaxDescartesDepth (roots/descartes.h); what it leaves
// undecided there (roots closer than about 2^-48 of the interval) Sturm's
// sequence decides. It is used where the interval's polynomial
// (IntervalPolynomial) has coefficients of at most kDescartesBits bits;
// wider ones (ends of very different scales, such as 1e-300 and 1) go to
// Sturm's sequence at once. A half at depth k has a polynomial no wider than
// n k + n + 4 bits more (Isolate), which the stack of halves has room for.

// n 2^e as a double, when it is one exactly (false otherwise).
bool DyadicDouble(const WideInteger& n, int64_t e, double* out) {
  if (n.is_zero()) {
    *out = 0.0;
    return true;
  }
  const WideInteger magnitude = abs(n);
  const unsigned twos = boost::multiprecision::lsb(magnitude);
  const WideInteger odd = magnitude >> twos;
  constexpr int32_t kSignificandBits = 53;
  constexpr int64_t kLowestExponent = -1074;  // the smallest subnormal
  constexpr int64_t kBeyondLargest = 1024;
  const int32_t bits = BitLength(odd);
  const int64_t exponent = e + static_cast<int64_t>(twos);
  if (bits > kSignificandBits || exponent < kLowestExponent || exponent + bits > kBeyondLargest) {
    return false;
  }
  const double value =
      std::ldexp(static_cast<double>(odd.convert_to<uint64_t>()), static_cast<int>(exponent));
  *out = n.sign() < 0 ? -value : value;
  return true;
}

class FactorRoots {
 public:
  FactorRoots(Factor* factor, IntervalRoots* out) : factor_(*factor), out_(out) {}

  // Every root of the factor in [a, b], a <= b.
  void Find(double a, double b) {
    // No root lies past the bounds: the ends are brought in to them, which
    // leaves fewer and shorter halvings (or none: no root at all). A bound
    // of 0 (no root on that side) cuts to +0, the zero the halvings name.
    const double above = RootBound(1);
    const double below = RootBound(-1);
    if (b > above) b = above;
    if (a < -below) a = below == 0.0 ? 0.0 : -below;
    if (a > b) return;
    if (Sign(a) == 0) Add(a, a);
    if (a == b) return;
    WorkPolynomial q;
    WideInteger lo_n;
    WideInteger hi_n;
    int64_t exponent = 0;
    if (!IntervalPolynomial(a, b, &q, &lo_n, &hi_n, &exponent)) return SturmSplit(a, b);
    state->halves.PushWide(q);
    Isolate(a, b, lo_n, hi_n, exponent, Sign(b) == 0, 0);
    state->halves.Pop();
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

  // A power of two that no root on one side of 0 reaches (side +1: the
  // positive roots, -1: the magnitudes of the negative ones), or 0 when
  // there is none on that side. For x > 0 and f(side x) = sum c'_i x^i
  // (c'_i = side^i c_i), only the terms of the sign opposite to c'_n's
  // pull f(side x) towards 0, and where x > 2 |c'_(n-i) / c'_n|^(1/i) for
  // each of them, each is below 2^-i |c'_n| x^n, all together below
  // |c'_n| x^n: f(side x) has the sign of c'_n, no root. With
  // 2^(b_i - 1) <= |c_i| < 2^(b_i), each such term's bound is below
  // 2^((b_(n-i) - b_n + 1) / i), so below 2^ceil((b_(n-i) - b_n + 1) / i).
  double RootBound(int32_t side) const {
    const KeptPolynomial& kept = f();
    const int32_t n = kept.degree;
    constexpr int32_t kSmallest = -1074;  // of a double's exponents
    constexpr int32_t kLargest = 1023;
    const int32_t lead = kept.c[n].sign();  // times side^n; compared below times side^n
    int32_t exponent = kSmallest;
    bool any = false;
    for (int32_t i = 1; i <= n; ++i) {
      if (kept.bits[n - i] == 0) continue;
      // c'_(n-i) against c'_n: the sign of c_(n-i) side^(-i) against c_n's.
      const int32_t sign = side < 0 && i % 2 == 1 ? -kept.c[n - i].sign() : kept.c[n - i].sign();
      if (sign == lead) continue;
      any = true;
      const int32_t above = kept.bits[n - i] - kept.bits[n] + 1;
      const int32_t root = above >= 0 ? (above + i - 1) / i : -(-above / i);  // ceil(above / i)
      if (root + 1 > exponent) exponent = root + 1;
    }
    if (!any) return 0.0;
    if (exponent > kLargest) return std::numeric_limits<double>::infinity();
    return std::ldexp(1.0, exponent < kSmallest ? kSmallest : exponent);
  }

  // The polynomial of (a, b]: with a = lo_n 2^e and b = hi_n 2^e (e the
  // lower of the ends' exponents, so both integers) and d = hi_n - lo_n,
  // q(t) = 2^s f(2^e (lo_n + d t)) for the power 2^s that makes it an
  // integer polynomial (s = -e n when e < 0): a positive multiple of
  // f(a + (b - a) t), whose roots in (0, 1) are f's in (a, b). False when
  // its coefficients could pass kDescartesBits: f's coefficients times
  // 2^(|e| i) or 2^(|e| (n - i)), and the argument's powers
  // (lo_n + d t)^i, whose coefficients are below (|lo_n| + d)^i <
  // 2^(i (m + 1)) with m the larger bit length of lo_n and d, summed over
  // n + 1 terms (4 bits).
  bool IntervalPolynomial(double a, double b, WorkPolynomial* q, WideInteger* lo_n,
                          WideInteger* hi_n, int64_t* exponent) const {
    const KeptPolynomial& kept = f();
    const int32_t n = kept.degree;
    const DyadicParts pa = a == 0.0 ? DyadicParts{0, 0} : PartsOf(a);
    const DyadicParts pb = b == 0.0 ? DyadicParts{0, 0} : PartsOf(b);
    int64_t e = a == 0.0 ? pb.exponent : pa.exponent;
    if (b != 0.0 && pb.exponent < e) e = pb.exponent;
    *lo_n = pa.odd;
    *lo_n <<= static_cast<unsigned>(a == 0.0 ? 0 : pa.exponent - e);
    *hi_n = pb.odd;
    *hi_n <<= static_cast<unsigned>(b == 0.0 ? 0 : pb.exponent - e);
    const WideInteger d = *hi_n - *lo_n;
    int32_t largest = 0;
    for (int32_t i = 0; i <= n; ++i) {
      if (kept.bits[i] > largest) largest = kept.bits[i];
    }
    const int32_t lo_bits = BitLength(*lo_n);
    const int32_t d_bits = BitLength(d);
    const int64_t m = lo_bits > d_bits ? lo_bits : d_bits;
    const int64_t magnitude_e = e < 0 ? -e : e;
    if (largest + n * (magnitude_e + m + 1) + 4 > kDescartesBits) return false;
    *exponent = e;
    q->degree = n;
    for (int32_t i = 0; i < kPolynomialTerms; ++i) {
      q->c[i] = i <= n ? kept.c[i] : WideInteger(0);
      if (i > n || q->c[i].is_zero()) continue;
      q->c[i] <<= static_cast<unsigned>(magnitude_e * (e < 0 ? n - i : i));
    }
    if (!lo_n->is_zero()) ShiftArgument(q, *lo_n);
    WideInteger power = d;
    for (int32_t i = 1; i <= n; ++i) {
      q->c[i] *= power;
      if (i < n) power *= d;
    }
    return true;
  }

  // The roots in (lo, hi] (lo = lo_n 2^e, hi = hi_n 2^e), with q the
  // interval's polynomial (IntervalPolynomial) and zero_at_hi whether f(hi)
  // is 0. Descartes' bound on q decides no root, or exactly one (then
  // narrowed by signs); more, and the interval is halved at its middle
  // value while that is a double: its left half has the polynomial
  // 2^n q(t / 2), its right half that one shifted by one, whose value at 0
  // has the sign of f(middle). The sizes: the half at depth k, j-th from
  // the left, has a polynomial 2^(-s) 2^(k n) q((j + t) / 2^k) for some
  // s >= 0 (the common twos taken out), whose coefficients
  // sum_i q_i 2^(k (n - i)) binom(i, l) j^(i - l) with j < 2^k are below
  // 2^(k n) 2^n (n + 1) max |q_i|: n k + n + 4 bits more than q's.
  // Where halving cannot go on, Sturm's sequence takes the interval. The
  // time is bounded: the Descartes bounds of two halves add up to at most
  // their whole's, so at most n / 2 intervals of a level are halved, on at
  // most kMaxDescartesDepth levels.
  void Isolate(double lo, double hi, const WideInteger& lo_n, const WideInteger& hi_n,
               int64_t exponent, bool zero_at_hi, int32_t depth) {
    WordStack& halves = state->halves;
    // Room for the halving (n bits) and then the right half's shift by one
    // (n more); the bound's transform, in a scratch of the same width,
    // needs n.
    const int32_t n = halves.Top().degree;
    halves.MakeRoom(2 * n);
    const int32_t bound = DescartesBound(&halves);
    if (bound <= 1) {
      if (zero_at_hi) Add(hi, hi);
      if (bound == 1) NarrowInside(lo, hi);
      return;
    }
    const WideInteger middle_n = lo_n + hi_n;
    double middle = 0.0;
    if (depth >= kMaxDescartesDepth || !DyadicDouble(middle_n, exponent - 1, &middle)) {
      return SturmSplit(lo, hi);
    }
    HalveArgument(&halves.Top());
    halves.PushCopyOfTop();                  // the left half, worked on first
    ShiftArgumentByOne(&halves.BelowTop());  // the right half, waiting below it
    const bool zero_at_middle = CoefficientSign(halves.BelowTop(), 0) == 0;
    Isolate(lo, middle, lo_n * 2, middle_n, exponent - 1, zero_at_middle, depth + 1);
    halves.Pop();
    Isolate(middle, hi, middle_n, hi_n * 2, exponent - 1, zero_at_hi, depth + 1);
  }

  // The roots in (lo, hi] by Sturm's sequence, made now if not yet.
  void SturmSplit(double lo, double hi) {
    MakeSturmSequence(&factor_);
    Split(lo, hi, Changes(lo), Changes(hi));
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
    NarrowInside(lo, hi);
  }

  // The one root in (lo, hi), f(hi) not 0.
  void NarrowInside(double lo, double hi) {
    int32_t sign_lo = Sign(lo);
    if (sign_lo == 0) sign_lo = SignAt(state->kept[factor_.first + 1], lo);
    bool secant_tried = false;
    while (!Neighbours(lo, hi)) {
      const double middle = SimplestDouble(lo, hi);
      int32_t s = FilteredSignAt(f(), middle);
      if (s == kUndecided) {
        if (!secant_tried && !IsShort(middle)) {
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

  Factor& factor_;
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
        FactorRoots(&state->prepared.factors[i], out).Find(a, b);
      }
      SortRoots(out);
    }
  }
  std::fesetenv(&environment);
}

}  // namespace polyroot
