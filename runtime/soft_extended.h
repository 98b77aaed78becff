// A software 80-bit extended real with the exact semantics of the x87
// `long double` (64-bit significand with an explicit integer bit, 15-bit
// exponent, gradual underflow, round to nearest with ties to even, all
// exceptions masked). It is built from integer arithmetic only, so it gives
// the same bits on any processor.
//
// The type and its helpers live in an inline namespace: they are found as
// polyroot::SoftExtended, polyroot::ExtendedFromBits, ... but their linker
// names differ from those of the long double helpers in extended.h, which
// take the same parameter types. A program may then hold both (the tests do)
// without two different functions sharing one symbol.
#ifndef POLYROOT_RUNTIME_SOFT_EXTENDED_H_
#define POLYROOT_RUNTIME_SOFT_EXTENDED_H_

#include <cstdint>

#include "runtime/extended_bits.h"

namespace polyroot {
inline namespace soft {

class SoftExtended {
 public:
  // +0, as a value-initialized long double.
  constexpr SoftExtended() = default;
  constexpr SoftExtended(bool negative, uint16_t exponent, uint64_t significand)
      : negative_(negative), exponent_(exponent), significand_(significand) {}

  constexpr bool negative() const { return negative_; }
  constexpr uint16_t exponent() const { return exponent_; }  // biased
  constexpr uint64_t significand() const { return significand_; }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  // Flips the sign bit only, NaNs included (as FCHS does).
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return SoftExtended(!a.negative_, a.exponent_, a.significand_);
  }

  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered with everything, -0 == +0.
  friend bool operator==(SoftExtended a, SoftExtended b);
  friend bool operator<(SoftExtended a, SoftExtended b);
  friend bool operator<=(SoftExtended a, SoftExtended b);
  friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
  friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

 private:
  bool negative_ = false;
  uint16_t exponent_ = 0;     // biased by kExtendedBias; 0x7FFF for infinities and NaNs
  uint64_t significand_ = 0;  // integer bit explicit, at bit 63
};

inline constexpr SoftExtended ExtendedFromBits(ExtendedBits b) {
  return SoftExtended(b.negative, static_cast<uint16_t>(b.exponent & 0x7FFFu), b.significand);
}

inline constexpr ExtendedBits BitsOf(SoftExtended x) {
  return ExtendedBits{x.negative(), x.exponent(), x.significand()};
}

// Exact: every double and every 64-bit integer fits in the format.
SoftExtended ExtendedFromDouble(double d);
SoftExtended ExtendedFromInt(int64_t i);
SoftExtended ExtendedFromUint(uint64_t u);

// Rounds once to the nearest double, ties to even, subnormal doubles
// included; too large becomes an infinity. The sign of zero is kept.
double RoundToDouble(SoftExtended x);

inline constexpr bool IsNaN(SoftExtended x) {
  // All-ones exponent with anything but the bare integer bit: NaNs, and the
  // pseudo-NaN/pseudo-infinity encodings the x87 also refuses as operands.
  return x.exponent() == 0x7FFF && x.significand() != (uint64_t{1} << 63);
}
inline constexpr bool IsInfinite(SoftExtended x) {
  return x.exponent() == 0x7FFF && x.significand() == (uint64_t{1} << 63);
}
inline constexpr bool SignBit(SoftExtended x) { return x.negative(); }
inline constexpr SoftExtended Abs(SoftExtended x) {
  return SoftExtended(false, x.exponent(), x.significand());
}

// e such that |x| = 1.f * 2^e, for x finite and not zero (subnormals
// included). Like ilogb, zero gives FP_ILOGB0, an infinity INT_MAX and a NaN
// FP_ILOGBNAN.
int BinaryExponent(SoftExtended x);

// x rounded to an integer, ties to even, for x in [0, 2^64). A negative x
// down to -2^63 gives the two's complement of its rounded magnitude; NaNs
// and values past the range give 0 or UINT64_MAX.
uint64_t RoundToUint64(SoftExtended x);

}  // namespace soft
}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_SOFT_EXTENDED_H_
