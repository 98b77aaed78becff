#include "roots/descartes.h"

namespace polyroot {
namespace {

constexpr int32_t kWordBits = 64;

// The words a value of `bits` significant bits needs, with its sign and a
// margin of one bit: -2^bits <= c < 2^bits fits when bits + 2 <= 64 width.
int32_t WidthFor(int32_t bits) { return (bits + 2 + kWordBits - 1) / kWordBits; }

uint64_t SignWord(const uint64_t* value, int32_t width) {
  return (value[width - 1] >> (kWordBits - 1)) != 0 ? ~uint64_t{0} : 0;
}

int32_t BitsOfWord(uint64_t word) { return word == 0 ? 0 : kWordBits - __builtin_clzll(word); }

// b with -2^b <= value < 2^b: the bits of value, or of ~value when it is
// negative, above the words that only repeat its sign.
int32_t SignificantBitsOf(const uint64_t* value, int32_t width) {
  const uint64_t sign = SignWord(value, width);
  for (int32_t w = width - 1; w >= 0; --w) {
    if (value[w] != sign) return w * kWordBits + BitsOfWord(value[w] ^ sign);
  }
  return 0;
}

// a += b, both `width` words.
inline void AddWords(uint64_t* a, const uint64_t* b, int32_t width) {
  uint64_t carry = 0;
  for (int32_t w = 0; w < width; ++w) {
    const uint64_t with_carry = a[w] + carry;
    carry = with_carry < carry ? 1 : 0;
    a[w] = with_carry + b[w];
    carry += a[w] < b[w] ? 1 : 0;
  }
}

// The passes of a shift of the argument by one over coefficients 0 to n,
// in storage of `width` words each: after pass i coefficient i is final,
// and `visit(i)` sees it; it returns false to stop early. The widths that
// most polynomials have are made with the width known to the compiler
// (kWidth; 0 for any other), which unrolls each addition's loop of words.
template <int32_t kWidth, typename Visit>
void ShiftPassesOfWidth(uint64_t* words, int32_t n, int32_t width, Visit visit) {
  const int32_t w = kWidth > 0 ? kWidth : width;
  for (int32_t i = 0; i <= n; ++i) {
    for (int32_t j = n - 1; j >= i; --j) AddWords(words + j * w, words + (j + 1) * w, w);
    if (!visit(i)) return;
  }
}

template <typename Visit>
void ShiftPasses(uint64_t* words, int32_t n, int32_t width, Visit visit) {
  switch (width) {
    case 1:
      return ShiftPassesOfWidth<1>(words, n, width, visit);
    case 2:
      return ShiftPassesOfWidth<2>(words, n, width, visit);
    case 3:
      return ShiftPassesOfWidth<3>(words, n, width, visit);
    case 4:
      return ShiftPassesOfWidth<4>(words, n, width, visit);
    default:
      return ShiftPassesOfWidth<0>(words, n, width, visit);
  }
}

int32_t SignOf(const uint64_t* value, int32_t width) {
  if (SignWord(value, width) != 0) return -1;
  for (int32_t w = 0; w < width; ++w) {
    if (value[w] != 0) return 1;
  }
  return 0;
}

// value *= 2^shift for 0 <= shift < 64; the caller has made room.
void ShiftLeftWithinWord(uint64_t* value, int32_t width, int32_t shift) {
  if (shift == 0) return;
  for (int32_t w = width - 1; w > 0; --w) {
    value[w] = (value[w] << shift) | (value[w - 1] >> (kWordBits - shift));
  }
  value[0] <<= shift;
}

// The factors of two of a value that is not 0.
int32_t TrailingZeros(const uint64_t* value) {
  int32_t w = 0;
  while (value[w] == 0) ++w;
  return w * kWordBits + __builtin_ctzll(value[w]);
}

// value /= 2^shift, where 2^shift divides it (so the sign's fill from the
// top is exact).
void ShiftRightExactly(uint64_t* value, int32_t width, int32_t shift) {
  const int32_t words = shift / kWordBits;
  const int32_t bits = shift % kWordBits;
  const uint64_t fill = SignWord(value, width);
  for (int32_t w = 0; w < width; ++w) {
    const uint64_t low = w + words < width ? value[w + words] : fill;
    if (bits == 0) {
      value[w] = low;
    } else {
      const uint64_t high = w + words + 1 < width ? value[w + words + 1] : fill;
      value[w] = (low >> bits) | (high << (kWordBits - bits));
    }
  }
}

// The changes of sign along q's coefficients, zeros left out, counted up to two.
int32_t SignChanges(const WordPolynomial& q) {
  int32_t changes = 0;
  int32_t last = 0;
  for (int32_t i = 0; i <= q.degree && changes < 2; ++i) {
    const int32_t s = CoefficientSign(q, i);
    if (s == 0) continue;
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

}  // namespace

uint64_t* WordStack::Take(int32_t words) {
  if (count_ >= kMaxEntries || words > kWords - used_) __builtin_trap();
  uint64_t* const taken = storage_ + used_;
  used_ += words;
  return taken;
}

WordPolynomial& WordStack::Push(int32_t degree, int32_t width) {
  uint64_t* const words = Take((degree + 1) * width);
  entries_[count_] = WordPolynomial{degree, width, words};
  return entries_[count_++];
}

WordPolynomial& WordStack::PushCopyOfTop() {
  const WordPolynomial& top = Top();
  const int32_t words = (top.degree + 1) * top.width;
  uint64_t* const copy = Take(words);
  for (int32_t w = 0; w < words; ++w) copy[w] = top.words[w];
  entries_[count_] = WordPolynomial{top.degree, top.width, copy};
  return entries_[count_++];
}

WordPolynomial& WordStack::PushWide(const WorkPolynomial& q) {
  WordPolynomial& p = Push(q.degree, WidthFor(LargestBits(q)));
  for (int32_t i = 0; i <= q.degree; ++i) {
    uint64_t* const c = p.Coefficient(i);
    for (int32_t w = 0; w < p.width; ++w) c[w] = 0;
    // The magnitude's limbs (64 or 32 bits, by the target) into words.
    const auto& backend = q.c[i].backend();
    const auto* limbs = backend.limbs();
    constexpr int32_t kLimbBits = 8 * sizeof limbs[0];
    for (uint32_t l = 0; l < backend.size(); ++l) {
      c[l * kLimbBits / kWordBits] |= static_cast<uint64_t>(limbs[l])
                                      << (l * kLimbBits % kWordBits);
    }
    if (q.c[i].sign() < 0) {  // two's complement: invert, add one
      uint64_t carry = 1;
      for (int32_t w = 0; w < p.width; ++w) {
        c[w] = ~c[w] + carry;
        carry = carry != 0 && c[w] == 0 ? 1 : 0;
      }
    }
  }
  return p;
}

void WordStack::Pop() {
  const WordPolynomial& top = Top();
  used_ -= (top.degree + 1) * top.width;
  --count_;
}

void WordStack::MakeRoom(int32_t extra) {
  WordPolynomial& top = Top();
  const int32_t width = WidthFor(SignificantBits(top) + extra);
  if (width <= top.width) return;
  Take((top.degree + 1) * (width - top.width));
  // From the highest coefficient down, each to its wider place (never below
  // its old one), word by word from the top, then its sign repeated above.
  for (int32_t i = top.degree; i >= 0; --i) {
    uint64_t* const from = top.words + i * top.width;
    uint64_t* const to = top.words + i * width;
    const uint64_t sign = SignWord(from, top.width);
    for (int32_t w = top.width - 1; w >= 0; --w) to[w] = from[w];
    for (int32_t w = top.width; w < width; ++w) to[w] = sign;
  }
  top.width = width;
}

int32_t SignificantBits(const WordPolynomial& p) {
  int32_t largest = 0;
  for (int32_t i = 0; i <= p.degree; ++i) {
    const int32_t bits = SignificantBitsOf(p.Coefficient(i), p.width);
    if (bits > largest) largest = bits;
  }
  return largest;
}

int32_t CoefficientSign(const WordPolynomial& p, int32_t i) {
  return SignOf(p.Coefficient(i), p.width);
}

int32_t DescartesBound(WordStack* stack) {
  const WordPolynomial& q = stack->Top();
  const int32_t n = q.degree;
  const int32_t width = q.width;
  // First the cheap bound on all of (0, infinity): q's own changes. None:
  // no root in (0, 1) either. One: exactly one positive root r, simple, a
  // change of sign; q keeps the sign of its lowest nonzero coefficient on
  // (0, r) and the other after it, so r < 1 exactly when q(1) has the other.
  const int32_t changes = SignChanges(q);
  if (changes == 0) return 0;
  WordPolynomial& scratch = stack->Push(n, width);
  int32_t bound = 0;
  if (changes == 1) {
    uint64_t* const at_one = scratch.Coefficient(0);
    for (int32_t w = 0; w < width; ++w) at_one[w] = 0;
    int32_t near_zero = 0;
    for (int32_t i = n; i >= 0; --i) {
      const int32_t s = CoefficientSign(q, i);
      if (s != 0) near_zero = s;
      AddWords(at_one, q.Coefficient(i), width);
    }
    const int32_t sign = SignOf(at_one, width);
    bound = sign != 0 && sign != near_zero ? 1 : 0;
  } else {
    // (1 + t)^n q(1 / (1 + t)): q's coefficients reversed, then the
    // argument shifted by one (ShiftPasses): after
    // pass i coefficient i is final, so two changes among the final ones
    // end the work early.
    for (int32_t i = 0; i <= n; ++i) {
      const uint64_t* const from = q.Coefficient(n - i);
      uint64_t* const to = scratch.Coefficient(i);
      for (int32_t w = 0; w < width; ++w) to[w] = from[w];
    }
    int32_t last = 0;
    ShiftPasses(scratch.words, n, width, [&](int32_t i) {
      const int32_t s = CoefficientSign(scratch, i);
      if (s != 0) {
        if (last != 0 && s != last) ++bound;
        last = s;
      }
      return bound < 2;
    });
  }
  stack->Pop();
  return bound;
}

void HalveArgument(WordPolynomial* q) {
  const int32_t n = q->degree;
  int32_t common = 0;
  bool any = false;
  for (int32_t i = 0; i <= n; ++i) {
    uint64_t* const c = q->Coefficient(i);
    if (SignOf(c, q->width) == 0) continue;
    ShiftLeftWithinWord(c, q->width, n - i);
    const int32_t twos = TrailingZeros(c);
    if (!any || twos < common) common = twos;
    any = true;
  }
  if (common == 0) return;
  for (int32_t i = 0; i <= n; ++i) ShiftRightExactly(q->Coefficient(i), q->width, common);
}

void ShiftArgumentByOne(WordPolynomial* q) {
  ShiftPasses(q->words, q->degree, q->width, [](int32_t) { return true; });
}

}  // namespace polyroot
