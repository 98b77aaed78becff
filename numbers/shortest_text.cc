#include "numbers/shortest_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "arith/extended.h"
#include "arith/fp_environment.h"
#include "numbers/real_text.h"
#include "numbers/real_token.h"

namespace polyroot {
namespace {

// RealText's exponent form shows 2 to 18 significant digits; a field of
// p + 8 columns holds p of them. Its last digits can be off by one where the
// value lies close to a rounding boundary (its digits come from an extended
// approximation), so each count of digits also tries both neighbours.
constexpr int32_t kFewestShown = 2;
constexpr int32_t kFewestTried = 1;
constexpr int32_t kMostTried = 18;
constexpr int32_t kExponentFieldOverhead = 8;
// Fixed notation for decimal exponents from -4 to 15, as most languages
// print a double.
constexpr int32_t kLowestFixedExponent = -4;
constexpr int32_t kHighestFixedExponent = 15;

// p significant digits as an integer: the value is
// mantissa * 10^(exponent - digits + 1), the mantissa below 10^digits.
struct Digits {
  uint64_t mantissa;
  int32_t digits;
  int32_t exponent;  // of the leading digit
};

// p (1 to 18) significant digits of |d|, rounded from RealText's exponent
// form " 1.235E+0002" (two digits at least there: one more is rounded here).
Digits DigitsOf(double d, int32_t p) {
  const int32_t shown = p < kFewestShown ? kFewestShown : p;
  char text[kRealTextSize];
  const size_t size =
      RealText(ExtendedFromDouble(std::fabs(d)), shown + kExponentFieldOverhead, -1, text);
  Digits g{0, shown, 0};
  size_t at = 0;
  for (; at < size && text[at] != 'E'; ++at) {
    if (text[at] >= '0' && text[at] <= '9') g.mantissa = g.mantissa * 10 + (text[at] - '0');
  }
  const bool negative_exponent = text[at + 1] == '-';
  int32_t e = 0;
  for (at += 2; at < size; ++at) e = e * 10 + (text[at] - '0');
  g.exponent = negative_exponent ? -e : e;
  if (p < shown) {  // one digit: half up
    g.mantissa = (g.mantissa + 5) / 10;
    g.digits = p;
    if (g.mantissa == 10) {
      g.mantissa = 1;
      ++g.exponent;
    }
  }
  return g;
}

// The neighbour `step` (-1 or +1) units away in the last digit, with the
// same number of digits (or one fewer where a borrow takes the leading one).
Digits Neighbour(Digits g, int step) {
  uint64_t power = 1;
  for (int32_t i = 1; i < g.digits; ++i) power *= 10;  // 10^(digits - 1)
  if (step < 0) {
    if (g.mantissa == power) {  // 1000 - 1 = 999: one digit fewer
      if (g.digits == 1) return g;
      g.mantissa = power - 1;
      --g.digits;
      --g.exponent;
      return g;
    }
    --g.mantissa;
    return g;
  }
  ++g.mantissa;
  if (g.mantissa == power * 10) {  // 999 + 1 = 1000
    g.mantissa = power;
    ++g.exponent;
  }
  return g;
}

size_t Format(bool negative, Digits g, char* out) {
  char digit[kMostTried];
  int32_t count = g.digits;
  for (int32_t i = count - 1; i >= 0; --i) {
    digit[i] = static_cast<char>('0' + g.mantissa % 10);
    g.mantissa /= 10;
  }
  while (count > 1 && digit[count - 1] == '0') --count;
  size_t n = 0;
  if (negative) out[n++] = '-';
  const int32_t k = g.exponent;
  if (k >= kLowestFixedExponent && k <= kHighestFixedExponent) {
    if (k < 0) {
      out[n++] = '0';
      out[n++] = '.';
      for (int32_t i = -1; i > k; --i) out[n++] = '0';
      for (int32_t i = 0; i < count; ++i) out[n++] = digit[i];
      return n;
    }
    for (int32_t i = 0; i <= k || i < count; ++i) {
      if (i == k + 1) out[n++] = '.';
      out[n++] = i < count ? digit[i] : '0';
    }
    return n;
  }
  out[n++] = digit[0];
  if (count > 1) {
    out[n++] = '.';
    for (int32_t i = 1; i < count; ++i) out[n++] = digit[i];
  }
  out[n++] = 'e';
  if (k < 0) out[n++] = '-';
  char reversed[8];
  int m = 0;
  for (uint32_t e = static_cast<uint32_t>(k < 0 ? -k : k); e != 0 || m == 0; e /= 10) {
    reversed[m++] = static_cast<char>('0' + e % 10);
  }
  while (m > 0) out[n++] = reversed[--m];
  return n;
}

// Whether the dialogue reads `text` as exactly d (the same bits: -0 is not 0).
bool ReadsBackAs(const char* text, size_t size, double d) {
  Extended x;
  if (!ParseRealToken(reinterpret_cast<const uint8_t*>(text), size, &x)) return false;
  const double back = RoundToDouble(x);
  return std::memcmp(&back, &d, sizeof d) == 0;
}

}  // namespace

size_t ShortestText(double d, char out[kShortestTextSize]) {
  const bool negative = std::signbit(d);
  if (d == 0.0) {
    size_t n = 0;
    if (negative) out[n++] = '-';
    out[n++] = '0';
    return n;
  }
  // The echo only shows: whatever the fault masks say, nothing here may
  // fault (a rounded candidate is inexact, one past the range overflows).
  const uint16_t run_word = StartupControlWord;
  StartupControlWord = static_cast<uint16_t>(run_word | kConditionMaskBits);
  size_t n = 0;
  bool found = false;
  for (int32_t p = kFewestTried; p <= kMostTried && !found; ++p) {
    const Digits g = DigitsOf(d, p);
    for (const Digits& candidate : {g, Neighbour(g, -1), Neighbour(g, +1)}) {
      n = Format(negative, candidate, out);
      found = ReadsBackAs(out, n, d);
      if (found) break;
    }
  }
  StartupControlWord = run_word;
  return n;
}

}  // namespace polyroot
