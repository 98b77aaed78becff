#include "runtime/all_roots_lines.h"

#include <cmath>
#include <cstring>

#include "arith/extended.h"
#include "numbers/integer_text.h"
#include "numbers/real_text.h"
#include "runtime/plot.h"
#include "runtime/run_state.h"
#include "solver/solver_state.h"
#include "streams/output.h"

namespace polyroot {
namespace all_roots_text {
#include "runtime/all_roots_texts.inc"
}  // namespace all_roots_text

namespace {

// Lines of two answers, with their plots, can wait for one delivery of the
// output buffer (each interval cycle writes more than half of it).
static_assert(2 * (kAllRootsLinesCapacity + kPlotCapacity) <= kAsideCapacity,
              "two answers' added lines must fit beside one delivery of the output buffer");

// RealText's last digit: 10^-17 below 10; from 10 up, 10^(k - 17) for a
// value from 10^k, at most a 10^17th of the value.
constexpr double kLastDigitScale = 1e-17;
// RealText's last digit is 2^-17 * 5^-17 below 10: a double is a multiple of
// it when it is a multiple of 2^-17.
constexpr int kGridBinaryPlaces = 17;
// Up to here the powers of ten are doubles exactly, and every double is on
// RealText's grid only below 10^17 (its last digit is 1 there).
constexpr int kMaxGridExponent = 16;

// Whether RealText writes `x` exactly: a double that is a whole number of
// RealText's last digits. 10^-j = 2^-j * 5^-j, and an odd factor 5^j never
// makes a fraction whole, so x is a multiple of 10^-j when x * 2^j is a
// whole number.
bool OnRealTextGrid(double x) {
  const double magnitude = std::fabs(x);
  int k = 0;  // 10^k <= magnitude, k at most kMaxGridExponent
  for (double power = 10.0; power <= magnitude; power *= 10.0) {
    if (++k > kMaxGridExponent) return false;
  }
  const double scaled = std::ldexp(magnitude, kGridBinaryPlaces - k);
  return scaled == std::trunc(scaled);
}

// How far RealText's text of x can lie from x before the rounding to the
// decimals asked for: half its last digit, and a little for the powers of
// ten; one whole last digit covers both.
Extended Slack(Extended x) {
  const Extended magnitude = Abs(x);
  const Extended one = ExtendedFromInt(1);
  return (magnitude < one ? one : magnitude) * ExtendedFromDouble(kLastDigitScale);
}

// "-0.000" and "0.000" are one number: a root just below zero rounds to
// either.
bool SameNumber(const char* a, size_t na, const char* b, size_t nb) {
  if (na == nb && std::memcmp(a, b, na) == 0) return true;
  if (na > 0 && a[0] == '-') {
    ++a;
    --na;
  }
  if (nb > 0 && b[0] == '-') {
    ++b;
    --nb;
  }
  if (na != nb || std::memcmp(a, b, na) != 0) return false;
  for (size_t i = 0; i < na; ++i) {
    if (a[i] != '0' && a[i] != '.') return false;
  }
  return true;
}

bool DigitsSure(const CertifiedRoot& root, int32_t decimals) {
  if (root.lower == root.upper && OnRealTextGrid(root.lower)) return true;
  const Extended lower = ExtendedFromDouble(root.lower);
  const Extended upper = ExtendedFromDouble(root.upper);
  char below[kRealTextSize];
  char above[kRealTextSize];
  const size_t nb = RealText(lower - Slack(lower), 0, decimals, below);
  const size_t na = RealText(upper + Slack(upper), 0, decimals, above);
  return SameNumber(below, nb, above, na);
}

class LineWriter {
 public:
  LineWriter(char* out, size_t capacity, Encoding encoding)
      : out_(out), capacity_(capacity), encoding_(encoding) {}
  void Put(const char* bytes, size_t n) {
    if (n > capacity_ - size_) n = capacity_ - size_;
    std::memcpy(out_ + size_, bytes, n);
    size_ += n;
  }
  void Put(const Text& text) {
    const Bytes b = TextIn(text, encoding_);
    Put(b.data, b.size);
  }
  void Put(char ch) { Put(&ch, 1); }
  void Integer(int32_t n) {
    char digits[kIntegerTextSize];
    Put(digits, IntegerText(n, digits));
  }
  void EndLine() { Put("\r\n", 2); }
  size_t size() const { return size_; }

 private:
  char* out_;
  size_t capacity_;
  Encoding encoding_;
  size_t size_ = 0;
};

void PutRootLines(LineWriter& w, const CertifiedRoot& root, int32_t decimals) {
  using namespace all_roots_text;  // NOLINT: the texts read best unqualified here.
  static RootDigits digits;
  FormRootDigits(root, decimals, &digits);
  w.Put(kRootBefore);
  w.Put(digits.text, digits.size);
  if (root.multiplicity > 1) {
    w.Put(kMultipleBefore);
    w.Integer(root.multiplicity);
    w.Put(kMultipleAfter);
  }
  w.EndLine();
  if (digits.sure_decimals == decimals) return;
  if (digits.sure_decimals < 0) {
    w.Put(kNoTrueDigit);
  } else {
    if (digits.sure_decimals == 0) {
      w.Put(kTrueUnits);
    } else {
      w.Put(kTrueDecimalsBefore);
      w.Integer(digits.sure_decimals);
      w.Put(kTrueDecimalsAfter);
    }
    w.Put(digits.sure, digits.sure_size);
    w.Put(kTrueEnd);
  }
  w.EndLine();
}

IntervalRoots answer_roots;
char lines_text[kAllRootsLinesCapacity];

}  // namespace

void FormRootDigits(const CertifiedRoot& root, int32_t decimals, RootDigits* digits) {
  // The middle of two adjacent doubles needs one bit more than a double:
  // extended holds it exactly.
  const Extended middle =
      (ExtendedFromDouble(root.lower) + ExtendedFromDouble(root.upper)) / ExtendedFromInt(2);
  digits->size = RealText(middle, 0, decimals, digits->text);
  digits->sure_size = 0;
  for (int32_t d = decimals; d >= 0; --d) {
    if (DigitsSure(root, d)) {
      digits->sure_decimals = d;
      if (d != decimals) digits->sure_size = RealText(middle, 0, d, digits->sure);
      return;
    }
  }
  digits->sure_decimals = -1;
}

size_t AllRootsLines(const IntervalRoots& roots, bool answer_found, int32_t decimals,
                     Encoding encoding, char* out) {
  using namespace all_roots_text;  // NOLINT: the texts read best unqualified here.
  LineWriter w(out, kAllRootsLinesCapacity, encoding);
  if (roots.outcome == RootsOutcome::kEveryNumber) {
    w.Put(kEveryNumber);
  } else if (roots.outcome == RootsOutcome::kNotFinite) {
    w.Put(kNotFinite);
  } else if (roots.count == 0) {
    // The dialogue's signs are those of the polynomial's value rounded at
    // each step: near a root just outside the interval, or where the
    // polynomial touches zero without reaching it, they can change sign
    // where the polynomial's do not.
    w.Put(answer_found ? kNoRealRootDespiteAnswer : kNoRealRoot);
  } else {
    w.Put(answer_found ? kHeading : kHeadingDespiteNoSignChange);
    w.EndLine();
    for (int32_t i = 0; i < roots.count && i < kMaxRootsDegree; ++i) {
      PutRootLines(w, roots.roots[i], decimals);
    }
    return w.size();
  }
  w.EndLine();
  return w.size();
}

size_t AllRootsQuietLine(const IntervalRoots& roots, int32_t decimals, char* out) {
  LineWriter w(out, kAllRootsQuietCapacity, kCp932);  // ASCII only
  const char* word = nullptr;
  if (roots.outcome == RootsOutcome::kEveryNumber) {
    word = kQuietEveryNumber;
  } else if (roots.outcome == RootsOutcome::kNotFinite) {
    word = kQuietNotFinite;
  } else if (roots.count == 0) {
    word = kQuietNoRealRoot;
  }
  if (word != nullptr) {
    w.Put(word, std::strlen(word));
  } else {
    static RootDigits digits;
    for (int32_t i = 0; i < roots.count && i < kMaxRootsDegree; ++i) {
      if (i > 0) w.Put(' ');
      FormRootDigits(roots.roots[i], decimals, &digits);
      w.Put(digits.text, digits.size);
      if (roots.roots[i].multiplicity > 1) {
        w.Put(kQuietMultiplicity);
        w.Integer(roots.roots[i].multiplicity);
      }
    }
  }
  w.Put('\n');
  return w.size();
}

bool HoldsNoRoot(const IntervalRoots& roots) {
  return roots.outcome == RootsOutcome::kNotFinite ||
         (roots.outcome == RootsOutcome::kRoots && roots.count == 0);
}

const IntervalRoots& FindAnswerRoots(const IntervalAnswer& answer) {
  FindAllRoots(Solver.Coefficients, Solver.Degree, answer.typed_left, answer.typed_right,
               &answer_roots);
  return answer_roots;
}

const IntervalRoots& AnswerRoots() { return answer_roots; }

void AllRootsAnswer(const IntervalAnswer& answer) {
  const IntervalRoots& roots = FindAnswerRoots(answer);
  WriteAside(lines_text, AllRootsLines(roots, answer.found, answer.decimals,
                                       CurrentRun.output_encoding, lines_text));
}

}  // namespace polyroot
