#include "numbers/real_text.h"

#include "errors/fp_checks.h"
#include "numbers/scale_by_power_of_ten.h"

namespace polyroot {
namespace {

// N = m * 10^17 has 19 digits: position 0 is 0 or 1 (m < 16), position 1
// the units digit of m.
constexpr int kDigitStringSize = 19;
constexpr int kLastPosition = kDigitStringSize - 1;    // 18
constexpr uint64_t kDigitScale = 100000000000000000u;  // 10^17
// A fixed form has at most 37 integer digits: exponents k up to 35 (a < 2^120).
constexpr int32_t kMaxFixedExponent = 35;
// log10(2) * 65536 rounded down: e * 19728 / 65536 estimates the decimal
// exponent of 2^e from below (within one) for every extended exponent.
constexpr int64_t kLog10Of2Times65536 = 19728;
// Any finite extended value reaches 1 <= m < 16 in at most three rounds; the
// bound only keeps a malformed bit pattern from looping.
constexpr int kMaxNormaliseRounds = 8;
// The exponent form shows between 2 and 18 significant digits.
constexpr int32_t kMinSignificant = 2;
constexpr int32_t kMaxSignificant = 18;
constexpr int32_t kMaxWidthForDigits = 255;
constexpr int32_t kExponentFieldOverhead = 8;  // sign, point, "E", sign, four digits

// Digits at positions 0..t of the fixed form: 19 of N, then zeros.
constexpr int kMaxPositions = 2 + kMaxFixedExponent + kMaxDecimals + 1;

struct Decimal {
  Extended m;  // 1 <= m < 16, or 0
  int32_t k;   // the value is close to m * 10^k
};

Decimal Normalise(Extended a) {
  Decimal d{a, 0};
  for (int round = 0; round < kMaxNormaliseRounds && !(d.m == ExtendedFromInt(0)); ++round) {
    const int64_t e = BinaryExponent(d.m);
    const int32_t j = static_cast<int32_t>((e * kLog10Of2Times65536) >> 16);  // floor
    if (j == 0) break;
    d.k += j;
    d.m = ScaleByPowerOfTen(d.m, -j);
  }
  return d;
}

void MakeDigitString(Extended m, uint8_t digits[kMaxPositions]) {
  const Extended product = ProductOf(m, ExtendedFromUint(kDigitScale));  // rounded to 64 bits
  // Below 1.6e18 for every normalised m; the guard keeps garbage defined.
  uint64_t n = 0;
  if (product >= ExtendedFromInt(0) && product < ExtendedFromUint(kDigitScale * 18)) {
    n = CheckedRoundToUint64(product);
  }
  for (int i = kDigitStringSize - 1; i >= 0; --i) {
    digits[i] = static_cast<uint8_t>(n % 10);
    n /= 10;
  }
}

// Half up on the magnitude at position q; digits from q on are dropped.
void RoundAt(uint8_t digits[], int q) {
  if (digits[q] < 5) return;
  for (int i = q - 1; i >= 0; --i) {
    if (++digits[i] < 10) return;
    digits[i] = 0;
  }
}

size_t Append(char* out, size_t n, const uint8_t digits[], int from, int count) {
  for (int i = 0; i < count; ++i) out[n++] = static_cast<char>('0' + digits[from + i]);
  return n;
}

size_t ExponentForm(bool negative, Decimal d, int32_t width, char* out) {
  // Widths are clamped before the subtraction, which could overflow near INT32_MIN.
  constexpr int32_t kNarrowest = kMinSignificant + kExponentFieldOverhead;
  int32_t p = (width < kNarrowest ? kNarrowest
                                  : (width > kMaxWidthForDigits ? kMaxWidthForDigits : width)) -
              kExponentFieldOverhead;
  if (p > kMaxSignificant) p = kMaxSignificant;
  uint8_t digits[kMaxPositions];
  MakeDigitString(d.m, digits);
  const int f = digits[0] == 1 ? 0 : 1;
  if (f + p <= kLastPosition) RoundAt(digits, f + p);
  int from = 1;
  int32_t exponent = d.k;
  if (digits[0] == 1) {
    from = 0;
    exponent += 1;
  }
  size_t n = 0;
  out[n++] = negative ? '-' : ' ';
  n = Append(out, n, digits, from, 1);
  out[n++] = '.';
  n = Append(out, n, digits, from + 1, p - 1);
  out[n++] = 'E';
  out[n++] = exponent < 0 ? '-' : '+';
  uint32_t magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
  for (int i = 3; i >= 0; --i) {
    out[n + i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  return n + 4;
}

size_t FixedForm(bool negative, Extended a, int32_t width, int32_t decimals, char* out) {
  Decimal d{a, 0};
  if (!(a < ExtendedFromInt(10))) {
    d = Normalise(a);
    if (d.k > kMaxFixedExponent) return ExponentForm(negative, d, width, out);
  }
  int32_t n = d.k + 1;
  const int32_t t = n + decimals;
  uint8_t digits[kMaxPositions];
  MakeDigitString(d.m, digits);
  if (t < kLastPosition) {
    RoundAt(digits, t + 1);
  } else {
    for (int32_t i = kDigitStringSize; i <= t; ++i) digits[i] = 0;
  }
  int from = 1;
  if (digits[0] == 1) {
    n += 1;
    from = 0;
  }
  size_t size = 0;
  if (negative) out[size++] = '-';
  size = Append(out, size, digits, from, n);
  if (decimals > 0) {
    out[size++] = '.';
    size = Append(out, size, digits, from + n, decimals);
  }
  return size;
}

size_t Copy(const char* text, char* out) {
  size_t n = 0;
  while (text[n] != '\0') {
    out[n] = text[n];
    ++n;
  }
  return n;
}

}  // namespace

size_t RealText(Extended x, int32_t width, int32_t decimals, char out[kRealTextSize]) {
  if (IsNaN(x)) return Copy("Nan", out);
  if (IsInfinite(x)) return Copy(SignBit(x) ? "-Inf" : "+Inf", out);
  const bool negative = SignBit(x);
  const Extended a = Abs(x);
  if (decimals < 0) return ExponentForm(negative, Normalise(a), width, out);
  return FixedForm(negative, a, width, decimals > kMaxDecimals ? kMaxDecimals : decimals, out);
}

}  // namespace polyroot
