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

#include "arith/bit_cast.h"
#include "arith/extended_bits.h"
#include "arith/uint128.h"

namespace polyroot {
inline namespace soft {

class SoftExtended {
 public:
  // +0, as a value-initialized long double.
  constexpr SoftExtended() = default;
  constexpr SoftExtended(bool negative, uint16_t exponent, uint64_t significand)
      : significand_(significand),
        sign_exponent_((negative ? kSignBit : 0u) | (exponent & 0x7FFFu)) {}

  // From the sign and exponent as the x87 stores them in one 16-bit word:
  // the biased exponent in bits 0-14, the sign in bit 15.
  static constexpr SoftExtended FromSignExponent(unsigned sign_exponent, uint64_t significand) {
    SoftExtended x;
    x.sign_exponent_ = sign_exponent & 0xFFFFu;
    x.significand_ = significand;
    return x;
  }

  constexpr bool negative() const { return (sign_exponent_ & kSignBit) != 0; }
  constexpr uint16_t exponent() const { return sign_exponent_ & 0x7FFFu; }  // biased
  constexpr uint64_t significand() const { return significand_; }
  constexpr unsigned sign_exponent() const { return sign_exponent_; }

  friend inline SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend inline SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend inline SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend inline SoftExtended operator/(SoftExtended a, SoftExtended b);
  // Flips the sign bit only, NaNs included (as FCHS does).
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return FromSignExponent(a.sign_exponent_ ^ kSignBit, a.significand_);
  }

  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered with everything, -0 == +0.
  friend inline bool operator==(SoftExtended a, SoftExtended b);
  friend inline bool operator<(SoftExtended a, SoftExtended b);
  friend inline bool operator<=(SoftExtended a, SoftExtended b);
  friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
  friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

  static constexpr unsigned kSignBit = 0x8000;

 private:
  // Sign and exponent in one word, as in the x87's ten bytes, keep the
  // common cases to a mask and an exclusive or; a full-width word keeps
  // the compiler off 16-bit register halves.
  uint64_t significand_ = 0;    // integer bit explicit, at bit 63
  uint32_t sign_exponent_ = 0;  // sign in bit 15; exponent biased by kExtendedBias (0x7FFF for
                                // infinities and NaNs) in bits 0-14; bits 16-31 zero
};

inline constexpr SoftExtended ExtendedFromBits(ExtendedBits b) {
  return SoftExtended(b.negative, static_cast<uint16_t>(b.exponent & 0x7FFFu), b.significand);
}

inline constexpr ExtendedBits BitsOf(SoftExtended x) {
  return ExtendedBits{x.negative(), x.exponent(), x.significand()};
}

// The operations' common cases are inline below: normal operands whose
// result is normal. They decide and round without a branch on the bits of
// the operands where they can (a rounding decision is a coin toss to a
// branch predictor), and anything else they meet (zeros, subnormals,
// infinities, NaNs, results that overflow, underflow or round up into the
// next binade) goes to the general code in soft_extended.cc, which handles
// every case from the operands again and rounds the same way.
namespace detail {

using uint128 = wide::Uint128;

inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
inline constexpr unsigned kExponentMask = 0x7FFF;
inline constexpr unsigned kMaxFiniteExponent = 0x7FFE;
inline constexpr unsigned kSignBit = SoftExtended::kSignBit;

enum class Order { kLess, kEqual, kGreater, kUnordered };

SoftExtended Add(SoftExtended a, SoftExtended b, bool b_negative);
Order Compare(SoftExtended a, SoftExtended b);
SoftExtended Multiply(SoftExtended a, SoftExtended b);
SoftExtended Divide(SoftExtended a, SoftExtended b);
SoftExtended FromDouble(double d);
double ToDouble(SoftExtended x);

// A biased exponent in [1, 0x7FFE]: that of a normal number.
inline constexpr bool IsNormalExponent(int e) {
  return static_cast<unsigned>(e) - 1u < kMaxFiniteExponent;
}

inline constexpr bool IsNormal(SoftExtended x) {
  return IsNormalExponent(x.exponent()) && (x.significand() & kIntegerBit) != 0;
}

// Both normal, as one test.
inline constexpr bool BothNormal(SoftExtended a, SoftExtended b) {
  const uint64_t exponents_normal = static_cast<uint64_t>(IsNormalExponent(a.exponent())) &
                                    static_cast<uint64_t>(IsNormalExponent(b.exponent()));
  return (exponents_normal & ((a.significand() & b.significand()) >> 63)) != 0;
}

inline constexpr bool IsZero(SoftExtended x) { return x.exponent() == 0 && x.significand() == 0; }

// 1 when hi + lo / 2^64 rounds up to hi + 1 (to nearest, ties to even),
// else 0: the round bit (the top of lo) and either a sticky bit below it or
// an odd hi.
inline constexpr uint64_t RoundsUp(uint64_t hi, uint64_t lo) {
  return (lo >> 63) & (static_cast<uint64_t>((lo << 1) != 0) | (hi & 1));
}

inline int CountLeadingZeros(uint128 m) {
  const uint64_t high = static_cast<uint64_t>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(m));
}

// A normal result: e a normal biased exponent, hi its significand once
// rounded (0 after a carry out of the top, which is not normal).
inline constexpr bool NormalResult(int e, uint64_t hi) {
  return static_cast<bool>(IsNormalExponent(e) & (hi != 0));
}

// a + b with b's sign taken as b_negative. For normal a and b: A, the
// larger magnitude's significand, against B, the smaller one's, shifted
// right by the difference d of their exponents. The sum or difference is
// hi + lo / 2^64 units of A's last place, exact for d < 64. For d >= 64, B
// lies wholly below that place: lo is what is left of it, and any bits it
// loses become a sticky 1 in bit 0, which keeps lo on the same side of
// every rounding boundary (boundaries are even, a stand-in with a sticky 1
// is odd and within one of the exact value).
[[gnu::always_inline]] inline SoftExtended AddSigned(SoftExtended a, SoftExtended b,
                                                     bool b_negative) {
  const unsigned a_se = a.sign_exponent();
  const unsigned b_se = b.exponent() | (b_negative ? kSignBit : 0u);
  if (BothNormal(a, b)) {
    // The larger magnitude first: exponent, then significand.
    const unsigned ea = a_se & kExponentMask;
    const unsigned eb = b_se & kExponentMask;
    const bool b_larger =
        static_cast<bool>((ea < eb) | ((ea == eb) & (a.significand() < b.significand())));
    const unsigned big_se = b_larger ? b_se : a_se;
    const unsigned small_se = b_larger ? a_se : b_se;
    const uint64_t big = b_larger ? b.significand() : a.significand();
    const uint64_t small = b_larger ? a.significand() : b.significand();
    const unsigned d = (big_se & kExponentMask) - (small_se & kExponentMask);
    int e = static_cast<int>(big_se & kExponentMask);
    uint64_t hi;
    uint64_t lo;
    if (d < 64) {
      const uint64_t small_hi = small >> d;
      const uint64_t small_lo = (small << 1) << (63 - d);  // small << (64 - d); 0 for d == 0
      if (((big_se ^ small_se) & kSignBit) == 0) {
        // A carry out of the top gives one more bit above: everything moves
        // down one place, the lowest bit kept as a sticky one.
        hi = big + small_hi;
        const uint64_t carry = hi < big ? 1 : 0;
        lo = (small_lo >> carry) | (small_lo & carry) | ((hi & carry) << 63);
        hi = (hi >> carry) | (carry << 63);
        e += static_cast<int>(carry);
      } else {
        uint128 m = (uint128{big} << 64) - ((uint128{small_hi} << 64) | small_lo);
        if (m == 0) return SoftExtended();  // x - x is +0 when rounding to nearest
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
      if (((big_se ^ small_se) & kSignBit) == 0) {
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
    hi += RoundsUp(hi, lo);
    if (NormalResult(e, hi)) {
      return SoftExtended::FromSignExponent((big_se & kSignBit) | static_cast<unsigned>(e), hi);
    }
  } else if (IsZero(b) && IsNormal(a)) {
    return a;
  } else if (IsZero(a) && IsNormal(b)) {
    return SoftExtended::FromSignExponent(b_se, b.significand());
  }
  return Add(a, b, b_negative);
}

}  // namespace detail

[[gnu::always_inline]] inline SoftExtended operator+(SoftExtended a, SoftExtended b) {
  return detail::AddSigned(a, b, b.negative());
}
[[gnu::always_inline]] inline SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return detail::AddSigned(a, b, !b.negative());
}

[[gnu::always_inline]] inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const unsigned sign = (a.sign_exponent() ^ b.sign_exponent()) & detail::kSignBit;
  if (detail::BothNormal(a, b)) {
    if (b.significand() == detail::kIntegerBit) {
      // A power of two (a constant scale, often): only the exponents add.
      const int e = a.exponent() + b.exponent() - kExtendedBias;
      if (detail::IsNormalExponent(e)) {
        return SoftExtended::FromSignExponent(sign | static_cast<unsigned>(e), a.significand());
      }
    } else {
      // The product of the significands, in [2^126, 2^128), is exact; below
      // 2^127 it moves up one place.
      const detail::uint128 p = detail::uint128{a.significand()} * b.significand();
      uint64_t hi = static_cast<uint64_t>(p >> 64);
      uint64_t lo = static_cast<uint64_t>(p);
      const uint64_t up = ~hi >> 63;
      hi = (hi << up) | ((lo >> 63) & up);
      lo <<= up;
      const int e = a.exponent() + b.exponent() - kExtendedBias + 1 - static_cast<int>(up);
      hi += detail::RoundsUp(hi, lo);
      if (detail::NormalResult(e, hi)) {
        return SoftExtended::FromSignExponent(sign | static_cast<unsigned>(e), hi);
      }
    }
  } else if ((detail::IsZero(a) && (detail::IsNormal(b) || detail::IsZero(b))) ||
             (detail::IsZero(b) && detail::IsNormal(a))) {
    return SoftExtended::FromSignExponent(sign, 0);
  }
  return detail::Multiply(a, b);
}

[[gnu::always_inline]] inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
  if (detail::BothNormal(a, b)) {
    // A 64-bit quotient q with remainder r: the exact value is q + r / b,
    // rounded up when r / b is over one half (or is one half and q odd).
    // With a's significand below b's, a * 2^64 / b lies in [2^63, 2^64);
    // else a * 2^63 / b does.
    const uint64_t divisor = b.significand();
    const bool smaller = a.significand() < divisor;
    const detail::uint128 numerator = detail::uint128{a.significand()} << (smaller ? 64 : 63);
    uint64_t q = static_cast<uint64_t>(numerator / divisor);
    const uint64_t r = static_cast<uint64_t>(numerator - detail::uint128{q} * divisor);
    // lo stands for r / b in 64ths of a unit: above, at or below one half
    // (r against divisor - r, which cannot overflow), or zero.
    uint64_t lo = r == 0 ? 0 : 1;
    if (r > divisor - r) lo = detail::kIntegerBit + 1;
    if (r == divisor - r) lo = detail::kIntegerBit;
    const int e = a.exponent() - b.exponent() + kExtendedBias - (smaller ? 1 : 0);
    q += detail::RoundsUp(q, lo);
    if (detail::NormalResult(e, q)) {
      const unsigned sign = (a.sign_exponent() ^ b.sign_exponent()) & detail::kSignBit;
      return SoftExtended::FromSignExponent(sign | static_cast<unsigned>(e), q);
    }
  }
  return detail::Divide(a, b);
}

namespace detail {

// Zero, subnormal, normal or infinite, each in its one encoding: the order
// of such values is that of their (exponent, significand) pairs, with the
// signs. NaNs, and the encodings the x87 refuses or reads as another value
// (unnormals, pseudo-denormals), go to the general comparison.
inline constexpr bool IsCanonical(SoftExtended x) {
  const unsigned e = x.exponent();
  const bool integer_bit = (x.significand() & kIntegerBit) != 0;
  return e == kExponentMask ? x.significand() == kIntegerBit : integer_bit == (e != 0);
}

[[gnu::always_inline]] inline Order CompareValues(SoftExtended a, SoftExtended b) {
  if (!(IsCanonical(a) && IsCanonical(b))) return Compare(a, b);
  if ((a.exponent() | b.exponent() | a.significand() | b.significand()) == 0) {
    return Order::kEqual;  // -0 == +0
  }
  if (a.negative() != b.negative()) return a.negative() ? Order::kLess : Order::kGreater;
  if (a.exponent() == b.exponent() && a.significand() == b.significand()) return Order::kEqual;
  const bool smaller = a.exponent() < b.exponent() ||
                       (a.exponent() == b.exponent() && a.significand() < b.significand());
  return smaller != a.negative() ? Order::kLess : Order::kGreater;
}

}  // namespace detail

[[gnu::always_inline]] inline bool operator==(SoftExtended a, SoftExtended b) {
  return detail::CompareValues(a, b) == detail::Order::kEqual;
}
[[gnu::always_inline]] inline bool operator<(SoftExtended a, SoftExtended b) {
  return detail::CompareValues(a, b) == detail::Order::kLess;
}
[[gnu::always_inline]] inline bool operator<=(SoftExtended a, SoftExtended b) {
  const detail::Order o = detail::CompareValues(a, b);
  return o == detail::Order::kLess || o == detail::Order::kEqual;
}

// Exact: every double and every 64-bit integer fits in the format.
[[gnu::always_inline]] inline SoftExtended ExtendedFromDouble(double d) {
  const uint64_t bits = BitCast<uint64_t>(d);
  const unsigned biased = static_cast<unsigned>(bits >> 52) & 0x7FFu;
  const unsigned sign = static_cast<unsigned>(bits >> 63) << 15;
  if (biased - 1u < 0x7FEu) {  // normal
    return SoftExtended::FromSignExponent(sign | (biased - 1023 + kExtendedBias),
                                          detail::kIntegerBit | (bits << 11));
  }
  if ((bits << 1) == 0) return SoftExtended::FromSignExponent(sign, 0);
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
[[gnu::always_inline]] inline double RoundToDouble(SoftExtended x) {
  const unsigned e = x.exponent();
  // Normal, with an exponent in the double's normal range [-1022, 1023].
  if (e - (kExtendedBias - 1022) <= 2045u && (x.significand() & detail::kIntegerBit) != 0) {
    // The 53 kept bits, integer bit included, added onto the exponent field
    // less one: a rounding carry out of them moves into the exponent, up to
    // the infinity when the largest binade overflows. The round bit is bit
    // 10 of the significand, the sticky bits lie below it.
    const uint64_t sig = x.significand();
    const uint64_t kept = (sig >> 11) + detail::RoundsUp(sig >> 11, sig << 53);
    const uint64_t bits = (uint64_t{x.negative()} << 63) +
                          (static_cast<uint64_t>(e - (kExtendedBias - 1022)) << 52) + kept;
    return BitCast<double>(bits);
  }
  return detail::ToDouble(x);
}

inline constexpr bool IsNaN(SoftExtended x) {
  // All-ones exponent with anything but the bare integer bit: NaNs, and the
  // pseudo-NaN/pseudo-infinity encodings the x87 also refuses as operands;
  // and the unnormals (integer bit clear above exponent 0), which it refuses
  // too: compared with themselves, all of them are unordered.
  const bool integer_bit = (x.significand() & detail::kIntegerBit) != 0;
  return x.exponent() == 0x7FFF ? x.significand() != detail::kIntegerBit
                                : x.exponent() != 0 && !integer_bit;
}
inline constexpr bool IsInfinite(SoftExtended x) {
  return x.exponent() == 0x7FFF && x.significand() == (uint64_t{1} << 63);
}
inline constexpr bool SignBit(SoftExtended x) { return x.negative(); }
inline constexpr SoftExtended Abs(SoftExtended x) {
  return SoftExtended::FromSignExponent(x.exponent(), x.significand());
}

// e such that |x| = 1.f * 2^e, for x finite and not zero (subnormals
// included). Like ilogb, zero gives FP_ILOGB0, an infinity INT_MAX and a NaN
// FP_ILOGBNAN.
int BinaryExponent(SoftExtended x);

namespace detail {
uint64_t RoundToUint64(SoftExtended x);
}  // namespace detail

// x rounded to an integer, ties to even, for x in [0, 2^64). A negative x
// down to -2^63 gives the two's complement of its rounded magnitude; NaNs
// and values past the range give 0 or UINT64_MAX.
[[gnu::always_inline]] inline uint64_t RoundToUint64(SoftExtended x) {
  // Inline for a positive normal x in [1, 2^63): its significand shifted
  // right by 1 to 63 places, the dropped bits rounding it to nearest.
  const unsigned shift = kExtendedBias + 63 - x.exponent();
  if (!x.negative() && shift - 1u < 63u && (x.significand() & detail::kIntegerBit) != 0) {
    const uint64_t kept = x.significand() >> shift;
    return kept + detail::RoundsUp(kept, x.significand() << (64 - shift));
  }
  return detail::RoundToUint64(x);
}

}  // namespace soft
}  // namespace polyroot

#endif  // POLYROOT_ARITH_SOFT_EXTENDED_H_
