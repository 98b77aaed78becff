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

constexpr size_t kExactDigits = 19;

// The checked extended steps a * 10 + digit for the digits t[begin, end).
// Out of line: few numbers have more than 19 digits, and its calls would
// cost every other number saved registers.
[[gnu::noinline]] Extended TakeRounded(const uint8_t* t, size_t begin, size_t end, Extended a) {
  for (size_t i = begin; i < end; ++i) {
    a = SumOf(ProductOf(a, ExtendedFromInt(10)), ExtendedFromInt(t[i] - '0'));
  }
  return a;
}

// A token's digits, leading zeros included, as the value a * 10 + digit
// gives when they are taken one by one from a = 0 in extended steps. The
// first 19 are gathered as an integer: below 10^19 < 2^64, every such step
// is exact, so one conversion at the end gives the same value, and an exact
// step raises no condition. From the 20th digit on a sum can round, so
// those take the checked extended steps.
class Digits {
 public:
  // Takes the run of digits from t[i] on; returns the index after it.
  [[gnu::always_inline]] size_t TakeRun(const uint8_t* t, size_t i, size_t size) {
    const size_t room = count_ < kExactDigits ? kExactDigits - count_ : 0;
    const size_t exact_end = size - i > room ? i + room : size;
    const size_t start = i;
    uint64_t exact = exact_;  // a local: the loop keeps it in a register
    for (; i < exact_end && IsDigit(t[i]); ++i) exact = exact * 10 + (t[i] - '0');
    exact_ = exact;
    if (i < size && IsDigit(t[i])) {
      if (i - start + count_ == kExactDigits) rounded_ = ExtendedFromUint(exact_);
      const size_t rounded_start = i;
      while (i < size && IsDigit(t[i])) ++i;
      rounded_ = TakeRounded(t, rounded_start, i, rounded_);
    }
    count_ += i - start;
    return i;
  }

  Extended Value() const { return count_ <= kExactDigits ? ExtendedFromUint(exact_) : rounded_; }

 private:
  uint64_t exact_ = 0;
  size_t count_ = 0;
  Extended rounded_ = ExtendedFromInt(0);
};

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

  Digits digits;
  i = digits.TakeRun(t, i, size);
  int32_t fraction_digits = 0;
  if (i < size && t[i] == '.') {
    const size_t start = i + 1;
    i = digits.TakeRun(t, start, size);
    fraction_digits = static_cast<int32_t>(i - start);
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

  const Extended a =
      ScaleByPowerOfTen(digits.Value(), static_cast<int32_t>(exponent - fraction_digits));
  *value = negative ? -a : a;
  return true;
}

}  // namespace polyroot
