#include "arith/exactness.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "arith/uint128.h"

namespace polyroot {
namespace {

constexpr uint16_t kSpecialExponent = 0x7FFF;  // infinities and NaNs
constexpr int kSignificandBits = 64;
// The exponent of a significand's lowest bit: value = significand * 2^E with
// E = max(field, 1) - 16383 - 63.
constexpr int kLowestBitOffset = kExtendedBias + kSignificandBits - 1;
// The lowest bit of the smallest denormal is 2^-16445; the highest bit of
// the largest finite value is 2^16383.
constexpr int kLowestBitExponent = 1 - kLowestBitOffset;
constexpr int kHighestBitExponent = 0x7FFE - kExtendedBias;

bool IsFinite(const ExtendedBits& b) { return b.exponent != kSpecialExponent; }
bool IsZero(const ExtendedBits& b) { return b.significand == 0; }
int LowestBitExponent(const ExtendedBits& b) {
  return (b.exponent == 0 ? 1 : b.exponent) - kLowestBitOffset;
}

// The low and high halves of a 128-bit product of two significands.
uint64_t Low(wide::Uint128 w) { return static_cast<uint64_t>(w); }
uint64_t High(wide::Uint128 w) { return static_cast<uint64_t>(w >> 64); }

int BitLength(wide::Uint128 w) {
  if (High(w) != 0) return 128 - std::countl_zero(High(w));
  return 64 - std::countl_zero(Low(w));
}

int TrailingZeros(wide::Uint128 w) {
  if (Low(w) != 0) return std::countr_zero(Low(w));
  return 64 + std::countr_zero(High(w));
}

// Whether m * 2^e (m not zero, `length` significant bits from its lowest
// set bit, which lies `zeros` bits up) fits the extended format.
bool Representable(int lowest_exponent, int zeros, int length) {
  const int lowest = lowest_exponent + zeros;
  const int highest = lowest_exponent + length - 1;
  return length - zeros <= kSignificandBits && lowest >= kLowestBitExponent &&
         highest <= kHighestBitExponent;
}

}  // namespace

bool IsDenormalExtended(Extended x) {
  const ExtendedBits b = BitsOf(x);
  return b.exponent == 0 && b.significand != 0;
}

bool IsSubnormalDouble(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  constexpr uint64_t kExponentField = uint64_t{0x7FF} << 52;
  constexpr uint64_t kFraction = (uint64_t{1} << 52) - 1;
  return (bits & kExponentField) == 0 && (bits & kFraction) != 0;
}

bool IsTinyExtended(Extended r) { return IsDenormalExtended(r); }

bool SumIsExact(Extended a, Extended b, Extended r) {
  if (!IsFinite(BitsOf(a)) || !IsFinite(BitsOf(b))) return true;
  if (!IsFinite(BitsOf(r))) return false;
  // Knuth's two-sum: with rounding to nearest and no overflow, the error of
  // the rounded sum is itself representable and comes out exactly.
  const Extended b_virtual = r - a;
  const Extended a_virtual = r - b_virtual;
  const Extended error = (a - a_virtual) + (b - b_virtual);
  return error == ExtendedFromInt(0);
}

bool ProductIsExact(Extended a, Extended b) {
  const ExtendedBits x = BitsOf(a);
  const ExtendedBits y = BitsOf(b);
  if (!IsFinite(x) || !IsFinite(y) || IsZero(x) || IsZero(y)) return true;
  const wide::Uint128 p = wide::Uint128{x.significand} * y.significand;
  return Representable(LowestBitExponent(x) + LowestBitExponent(y), TrailingZeros(p), BitLength(p));
}

bool QuotientIsExact(Extended a, Extended b) {
  const ExtendedBits x = BitsOf(a);
  const ExtendedBits y = BitsOf(b);
  if (!IsFinite(x) || !IsFinite(y) || IsZero(x) || IsZero(y)) return true;
  // a / b = (x / y) 2^(ex - ey): a binary fraction only when the odd part of
  // y's significand divides x's.
  const int shift = std::countr_zero(y.significand);
  const uint64_t odd = y.significand >> shift;
  if (x.significand % odd != 0) return false;
  const uint64_t q = x.significand / odd;
  return Representable(LowestBitExponent(x) - LowestBitExponent(y) - shift, std::countr_zero(q),
                       kSignificandBits - std::countl_zero(q));
}

}  // namespace polyroot
