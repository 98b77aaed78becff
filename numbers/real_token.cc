#include "numbers/real_token.h"

#include "errors/fp_checks.h"
#include "numbers/scale_by_power_of_ten.h"

namespace polyroot {
namespace {

// Every exponent at least this large scales to +Inf or +0 whatever the
// digits (a 64-byte token has fewer than 64 fraction digits), so larger
// ones are held at it: the value is the one the full exponent gives.
constexpr int64_t kExponentCap = 2 * kPowerOfTenLimit;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseRealToken(const uint8_t* t, size_t size, Extended* value) {
  *value = ExtendedFromInt(0);
  size_t i = 0;
  bool negative = false;
  if (i < size && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i == size) return false;

  const Extended ten = ExtendedFromInt(10);
  Extended a = ExtendedFromInt(0);
  int32_t fraction_digits = 0;
  // Exact up to 19 digits; beyond, a sum is rounded (inexact).
  for (; i < size && IsDigit(t[i]); ++i) {
    a = SumOf(ProductOf(a, ten), ExtendedFromInt(t[i] - '0'));
  }
  if (i < size && t[i] == '.') {
    for (++i; i < size && IsDigit(t[i]); ++i) {
      a = SumOf(ProductOf(a, ten), ExtendedFromInt(t[i] - '0'));
      ++fraction_digits;
    }
  }
  int64_t exponent = 0;
  if (i < size && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < size && (t[i] == '+' || t[i] == '-')) {
      exponent_negative = t[i] == '-';
      ++i;
    }
    if (i == size) return false;
    for (; i < size && IsDigit(t[i]); ++i) {
      exponent = exponent * 10 + (t[i] - '0');
      if (exponent > kExponentCap) exponent = kExponentCap;
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != size) return false;

  a = ScaleByPowerOfTen(a, static_cast<int32_t>(exponent - fraction_digits));
  *value = negative ? -a : a;
  return true;
}

}  // namespace polyroot
