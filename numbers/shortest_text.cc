#include "numbers/shortest_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "arith/extended.h"
#include "arith/fp_environment.h"
#include "numbers/real_text.h"
#include "numbers/real_token.h"

namespace polyroot {
namespace {

// RealText's exponent form shows 2 to 18 significant digits; a field of
// p + 8 columns holds p of them.
constexpr int32_t kFewestTried = 2;
constexpr int32_t kMostTried = 18;
constexpr int32_t kExponentFieldOverhead = 8;
// Fixed notation for decimal exponents from -4 to 15, as most languages
// print a double.
constexpr int32_t kLowestFixedExponent = -4;
constexpr int32_t kHighestFixedExponent = 15;

struct Digits {
  char digit[kMostTried];
  int32_t count;     // without trailing zeros, at least 1
  int32_t exponent;  // the value is d.ddd * 10^exponent
};

// p significant digits of |d| from RealText's exponent form " 1.235E+0002".
Digits DigitsOf(double d, int32_t p) {
  char text[kRealTextSize];
  const size_t size =
      RealText(ExtendedFromDouble(std::fabs(d)), p + kExponentFieldOverhead, -1, text);
  Digits g{};
  size_t at = 0;
  while (at < size && text[at] != 'E') {
    if (text[at] >= '0' && text[at] <= '9') g.digit[g.count++] = text[at];
    ++at;
  }
  const bool negative_exponent = text[at + 1] == '-';
  int32_t e = 0;
  for (at += 2; at < size; ++at) e = e * 10 + (text[at] - '0');
  g.exponent = negative_exponent ? -e : e;
  while (g.count > 1 && g.digit[g.count - 1] == '0') --g.count;
  return g;
}

size_t Format(bool negative, const Digits& g, char* out) {
  size_t n = 0;
  if (negative) out[n++] = '-';
  const int32_t k = g.exponent;
  if (k >= kLowestFixedExponent && k <= kHighestFixedExponent) {
    if (k < 0) {
      out[n++] = '0';
      out[n++] = '.';
      for (int32_t i = -1; i > k; --i) out[n++] = '0';
      for (int32_t i = 0; i < g.count; ++i) out[n++] = g.digit[i];
      return n;
    }
    for (int32_t i = 0; i <= k || i < g.count; ++i) {
      if (i == k + 1) out[n++] = '.';
      out[n++] = i < g.count ? g.digit[i] : '0';
    }
    return n;
  }
  out[n++] = g.digit[0];
  if (g.count > 1) {
    out[n++] = '.';
    for (int32_t i = 1; i < g.count; ++i) out[n++] = g.digit[i];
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
  for (int32_t p = kFewestTried; p <= kMostTried; ++p) {
    n = Format(negative, DigitsOf(d, p), out);
    if (ReadsBackAs(out, n, d)) break;
  }
  StartupControlWord = run_word;
  return n;
}

}  // namespace polyroot
