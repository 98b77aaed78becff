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
#ifndef POLYROOT_ARITH_SOFT_EXTENDED_H_
#define POLYROOT_ARITH_SOFT_EXTENDED_H_

#include <bit>
#include <cstdint>

#include "arith/extended_bits.h"
#include "arith/uint128.h"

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

  friend inline SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend inline SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend inline SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend inline SoftExtended operator/(SoftExtended a, SoftExtended b);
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

// The operations' common cases are inline below: normal operands whose
// result is normal. Everything else (zeros, subnormals, infinities, NaNs,
// results that overflow or underflow) goes to the general code in
// soft_extended.cc, which handles every case and rounds the same way.
namespace detail {

using uint128 = wide::Uint128;

inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
inline constexpr unsigned kMaxFiniteExponent = 0x7FFE;

SoftExtended Add(SoftExtended a, SoftExtended b, bool b_negative);
SoftExtended Multiply(SoftExtended a, SoftExtended b);
SoftExtended Divide(SoftExtended a, SoftExtended b);
SoftExtended FromDouble(double d);
double ToDouble(SoftExtended x);

// Biased exponent in [1, 0x7FFE] with the integer bit set.
inline bool IsNormal(SoftExtended x) {
  return unsigned{x.exponent()} - 1u < kMaxFiniteExponent && (x.significand() & kIntegerBit) != 0;
}

// Rounds hi + lo / 2^64 (hi has bit 63 set) to 64 bits, ties to even, as the
// significand of a value with biased exponent e; false if e is not that of a
// normal number before rounding or the rounding overflows (the general code
// then takes over, with its gradual underflow and infinities).
inline bool RoundNormal(bool negative, int e, uint64_t hi, uint64_t lo, SoftExtended* out) {
  if (static_cast<unsigned>(e) - 1u >= kMaxFiniteExponent) return false;
  if (lo > kIntegerBit || (lo == kIntegerBit && (hi & 1) != 0)) {
    if (++hi == 0) {  // all ones rounded up into the next binade
      hi = kIntegerBit;
      if (static_cast<unsigned>(++e) > kMaxFiniteExponent) return false;
    }
  }
  *out = SoftExtended(negative, static_cast<uint16_t>(e), hi);
  return true;
}

inline int CountLeadingZeros(uint128 m) {
  const uint64_t high = static_cast<uint64_t>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(m));
}

inline bool IsZero(SoftExtended x) { return x.exponent() == 0 && x.significand() == 0; }

// a + b with b's sign taken as b_negative, for normal a and b: A, the
// larger magnitude's significand, against B, the smaller one's, shifted
// right by the difference d of their exponents. The sum or difference is
// hi + lo / 2^64 units of A's last place, exact for d < 64. For d >= 64, B
// lies wholly below that place: lo is what is left of it, and any bits it
// loses become a sticky 1 in bit 0, which keeps lo on the same side of
// every rounding boundary (boundaries are even, a stand-in with a sticky 1
// is odd and within one of the exact value).
inline bool AddNormal(SoftExtended a, SoftExtended b, bool b_negative, SoftExtended* out) {
  bool negative = a.negative();
  bool b_is_negative = b_negative;
  if (a.exponent() < b.exponent() ||
      (a.exponent() == b.exponent() && a.significand() < b.significand())) {
    const SoftExtended t = a;
    a = b;
    b = t;
    negative = b_negative;
    b_is_negative = t.negative();
  }
  const unsigned d = unsigned{a.exponent()} - b.exponent();
  const uint64_t big = a.significand();
  const uint64_t small = b.significand();
  int e = a.exponent();
  uint64_t hi;
  uint64_t lo;
  if (d < 64) {
    const uint64_t small_hi = small >> d;
    const uint64_t small_lo = (small << 1) << (63 - d);  // small << (64 - d); 0 for d == 0
    if (negative == b_is_negative) {
      hi = big + small_hi;
      lo = small_lo;
      if (hi < big) {  // a carry: one more bit above, the lowest one kept as sticky
        lo = (lo >> 1) | (lo & 1) | (hi << 63);
        hi = (hi >> 1) | kIntegerBit;
        ++e;
      }
    } else {
      uint128 m = (uint128{big} << 64) - ((uint128{small_hi} << 64) | small_lo);
      if (m == 0) {
        *out = SoftExtended();  // x - x is +0 when rounding to nearest
        return true;
      }
      const int zeros = CountLeadingZeros(m);
      m <<= zeros;
      e -= zeros;
      hi = static_cast<uint64_t>(m >> 64);
      lo = static_cast<uint64_t>(m);
    }
  } else {
    uint64_t below = 1;
    if (d < 128) {
      const unsigned s = d - 64;
      below = (small >> s) | (((small << 1) << (63 - s)) != 0 ? 1 : 0);
    }
    if (negative == b_is_negative) {
      hi = big;
      lo = below;
    } else {
      hi = big - 1;
      lo = 0 - below;
      if ((hi & kIntegerBit) == 0) {  // big was 2^63: one bit of lo moves up
        hi = (hi << 1) | (lo >> 63);
        lo <<= 1;
        --e;
      }
    }
  }
  return RoundNormal(negative, e, hi, lo, out);
}

}  // namespace detail

namespace detail {

// a + b with b's sign taken as b_negative.
inline SoftExtended AddSigned(SoftExtended a, SoftExtended b, bool b_negative) {
  if (IsNormal(a)) {
    SoftExtended r;
    if (IsNormal(b) && AddNormal(a, b, b_negative, &r)) return r;
    if (IsZero(b)) return a;
  } else if (IsZero(a) && IsNormal(b)) {
    return SoftExtended(b_negative, b.exponent(), b.significand());
  }
  return Add(a, b, b_negative);
}

}  // namespace detail

inline SoftExtended operator+(SoftExtended a, SoftExtended b) {
  return detail::AddSigned(a, b, b.negative());
}
inline SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return detail::AddSigned(a, b, !b.negative());
}

inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
  if (detail::IsNormal(a) && detail::IsNormal(b)) {
    // The product of the significands, in [2^126, 2^128), is exact.
    const detail::uint128 p = detail::uint128{a.significand()} * b.significand();
    uint64_t hi = static_cast<uint64_t>(p >> 64);
    uint64_t lo = static_cast<uint64_t>(p);
    int e = a.exponent() + b.exponent() - kExtendedBias + 1;
    if ((hi & detail::kIntegerBit) == 0) {
      hi = (hi << 1) | (lo >> 63);
      lo <<= 1;
      --e;
    }
    SoftExtended r;
    if (detail::RoundNormal(a.negative() != b.negative(), e, hi, lo, &r)) return r;
  } else if ((detail::IsZero(a) && (detail::IsNormal(b) || detail::IsZero(b))) ||
             (detail::IsZero(b) && detail::IsNormal(a))) {
    return SoftExtended(a.negative() != b.negative(), 0, 0);
  }
  return detail::Multiply(a, b);
}

inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
  if (detail::IsNormal(a) && detail::IsNormal(b)) {
    // A 64-bit quotient q with remainder r: the exact value is q + r / b,
    // rounded up when r / b is over one half (or is one half and q odd).
    // With a's significand below b's, a * 2^64 / b lies in [2^63, 2^64);
    // else a * 2^63 / b does.
    const uint64_t divisor = b.significand();
    const bool smaller = a.significand() < divisor;
    const detail::uint128 numerator = detail::uint128{a.significand()} << (smaller ? 64 : 63);
    const uint64_t q = static_cast<uint64_t>(numerator / divisor);
    const uint64_t r = static_cast<uint64_t>(numerator - detail::uint128{q} * divisor);
    // lo stands for r / b in 64ths of a unit: above, at or below one half
    // (r against divisor - r, which cannot overflow), or zero.
    uint64_t lo = r == 0 ? 0 : 1;
    if (r > divisor - r) lo = detail::kIntegerBit + 1;
    if (r == divisor - r) lo = detail::kIntegerBit;
    const int e = a.exponent() - b.exponent() + kExtendedBias - (smaller ? 1 : 0);
    SoftExtended result;
    if (detail::RoundNormal(a.negative() != b.negative(), e, q, lo, &result)) return result;
  }
  return detail::Divide(a, b);
}

// Exact: every double and every 64-bit integer fits in the format.
inline SoftExtended ExtendedFromDouble(double d) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  const unsigned biased = static_cast<unsigned>(bits >> 52) & 0x7FFu;
  if (biased - 1u < 0x7FEu) {  // normal
    return SoftExtended((bits >> 63) != 0, static_cast<uint16_t>(biased - 1023 + kExtendedBias),
                        detail::kIntegerBit | (bits << 11));
  }
  if ((bits << 1) == 0) return SoftExtended((bits >> 63) != 0, 0, 0);
  return detail::FromDouble(d);
}

inline SoftExtended ExtendedFromUint(uint64_t u) {
  if (u == 0) return SoftExtended();
  const int shift = std::countl_zero(u);
  return SoftExtended(false, static_cast<uint16_t>(63 - shift + kExtendedBias), u << shift);
}

inline SoftExtended ExtendedFromInt(int64_t i) {
  // Negated in unsigned arithmetic so that INT64_MIN has a magnitude too.
  const uint64_t magnitude = i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
  const SoftExtended m = ExtendedFromUint(magnitude);
  return SoftExtended(i < 0, m.exponent(), m.significand());
}

// Rounds once to the nearest double, ties to even, subnormal doubles
// included; too large becomes an infinity. The sign of zero is kept.
inline double RoundToDouble(SoftExtended x) {
  const int e = x.exponent() - kExtendedBias;
  if (detail::IsNormal(x) && e >= -1022 && e <= 1023) {
    // The 53 kept bits, integer bit included, added onto the exponent field
    // less one: a rounding carry out of them moves into the exponent, up to
    // the infinity when the largest binade overflows.
    const uint64_t sig = x.significand();
    uint64_t kept = sig >> 11;
    const uint64_t dropped = sig & 0x7FF;
    if (dropped > 0x400 || (dropped == 0x400 && (kept & 1) != 0)) ++kept;
    const uint64_t bits =
        (uint64_t{x.negative()} << 63) + (static_cast<uint64_t>(e + 1022) << 52) + kept;
    return std::bit_cast<double>(bits);
  }
  return detail::ToDouble(x);
}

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

#endif  // POLYROOT_ARITH_SOFT_EXTENDED_H_
