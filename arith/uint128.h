// Unsigned 128-bit integers for the software extended type: the compiler's
// `unsigned __int128` where it has one, and elsewhere (the 32-bit targets,
// or with POLYROOT_NO_INT128, so that a 64-bit build can test it) a class
// with the same operators, built from two 64-bit halves. Its product comes
// from 32-bit pieces (32 x 32 -> 64 is native or nearly so everywhere) and
// its quotient from 64-bit divisions of 32-bit digits. The software type's
// code reads the same with either.
//
// Only what that code needs is here: +, -, &, |, shifts by 0 to 127 bits,
// comparisons, the low 128 bits of a product, and a quotient or remainder by
// a 64-bit divisor (a divisor of 0 is undefined, as for the built-in type).
//   Uint128{1} << 127              = 2^127
//   Uint128{~0ull} * ~0ull         = 2^128 - 2^65 + 1
//   (Uint128{5} << 64) / 3         = 0x1AAAAAAAAAAAAAAAA (65 bits)
//   static_cast<uint64_t>(x)       = x mod 2^64
#ifndef POLYROOT_ARITH_UINT128_H_
#define POLYROOT_ARITH_UINT128_H_

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !(defined(POLYROOT_NO_INT128) && POLYROOT_NO_INT128)
#define POLYROOT_HAS_INT128 1
#else
#define POLYROOT_HAS_INT128 0
#endif

namespace polyroot {
namespace wide {

class PortableUint128 {
 public:
  constexpr PortableUint128() = default;
  // Implicit, as the built-in type converts from any unsigned integer.
  constexpr PortableUint128(uint64_t low) : lo_(low) {}  // NOLINT(runtime/explicit)
  constexpr PortableUint128(uint64_t high, uint64_t low) : hi_(high), lo_(low) {}

  constexpr uint64_t high() const { return hi_; }
  constexpr uint64_t low() const { return lo_; }

  explicit constexpr operator uint64_t() const { return lo_; }
  explicit constexpr operator bool() const { return (hi_ | lo_) != 0; }

  friend constexpr PortableUint128 operator+(PortableUint128 a, PortableUint128 b) {
    const uint64_t lo = a.lo_ + b.lo_;
    return {a.hi_ + b.hi_ + (lo < a.lo_ ? 1u : 0u), lo};
  }
  friend constexpr PortableUint128 operator-(PortableUint128 a, PortableUint128 b) {
    return {a.hi_ - b.hi_ - (a.lo_ < b.lo_ ? 1u : 0u), a.lo_ - b.lo_};
  }
  friend constexpr PortableUint128 operator&(PortableUint128 a, PortableUint128 b) {
    return {a.hi_ & b.hi_, a.lo_ & b.lo_};
  }
  friend constexpr PortableUint128 operator|(PortableUint128 a, PortableUint128 b) {
    return {a.hi_ | b.hi_, a.lo_ | b.lo_};
  }

  // 0 <= n < 128. Within a half, (x >> 1) >> (63 - n) is x >> (64 - n)
  // without a shift by 64 when n is 0.
  friend constexpr PortableUint128 operator<<(PortableUint128 a, int n) {
    if (n >= 64) return {a.lo_ << (n - 64), 0};
    return {(a.hi_ << n) | ((a.lo_ >> 1) >> (63 - n)), a.lo_ << n};
  }
  friend constexpr PortableUint128 operator>>(PortableUint128 a, int n) {
    if (n >= 64) return {0, a.hi_ >> (n - 64)};
    return {a.hi_ >> n, (a.lo_ >> n) | ((a.hi_ << 1) << (63 - n))};
  }
  PortableUint128& operator<<=(int n) { return *this = *this << n; }
  PortableUint128& operator>>=(int n) { return *this = *this >> n; }

  // The full product of two 64-bit numbers, from four 32 x 32 -> 64 bit
  // products: a b = a1 b1 2^64 + (a1 b0 + a0 b1) 2^32 + a0 b0. The middle
  // column (the top of a0 b0 and the bottoms of the cross products) stays
  // below 3 * 2^32, and its carry goes into the high half.
  static constexpr PortableUint128 Product(uint64_t a, uint64_t b) {
    constexpr uint64_t kLow32 = 0xFFFFFFFFu;
    const uint64_t a0 = a & kLow32;
    const uint64_t a1 = a >> 32;
    const uint64_t b0 = b & kLow32;
    const uint64_t b1 = b >> 32;
    const uint64_t p00 = a0 * b0;
    const uint64_t p01 = a0 * b1;
    const uint64_t p10 = a1 * b0;
    const uint64_t p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
  }

  // The low 128 bits of a b.
  friend constexpr PortableUint128 operator*(PortableUint128 a, PortableUint128 b) {
    const PortableUint128 low = Product(a.lo_, b.lo_);
    return {low.hi_ + a.hi_ * b.lo_ + a.lo_ * b.hi_, low.lo_};
  }

  friend constexpr PortableUint128 operator/(PortableUint128 a, uint64_t d) {
    uint64_t remainder;
    return DivideWithRemainder(a, d, &remainder);
  }
  friend constexpr PortableUint128 operator%(PortableUint128 a, uint64_t d) {
    uint64_t remainder;
    DivideWithRemainder(a, d, &remainder);
    return remainder;
  }

  friend constexpr bool operator==(PortableUint128 a, PortableUint128 b) {
    return a.hi_ == b.hi_ && a.lo_ == b.lo_;
  }
  friend constexpr bool operator<(PortableUint128 a, PortableUint128 b) {
    return a.hi_ != b.hi_ ? a.hi_ < b.hi_ : a.lo_ < b.lo_;
  }
  friend constexpr bool operator!=(PortableUint128 a, PortableUint128 b) { return !(a == b); }
  friend constexpr bool operator>(PortableUint128 a, PortableUint128 b) { return b < a; }
  friend constexpr bool operator<=(PortableUint128 a, PortableUint128 b) { return !(b < a); }
  friend constexpr bool operator>=(PortableUint128 a, PortableUint128 b) { return !(a < b); }

 private:
  // a / d and a % d, d nonzero: the high half alone, then what is left of it
  // with the low half.
  static constexpr PortableUint128 DivideWithRemainder(PortableUint128 a, uint64_t d,
                                                       uint64_t* remainder) {
    const uint64_t q_high = a.hi_ / d;
    const uint64_t q_low = DivideNarrowing(a.hi_ % d, a.lo_, d, remainder);
    return {q_high, q_low};
  }

  // (u1 2^64 + u0) / v for u1 < v, so that the quotient fits in 64 bits:
  // schoolbook division in base 2^32 with the divisor normalized (top bit
  // set), each quotient digit estimated from the top two digits of what is
  // left by the top digit of v, and corrected at most twice (Knuth's
  // algorithm D; Hacker's Delight's divlu).
  static constexpr uint64_t DivideNarrowing(uint64_t u1, uint64_t u0, uint64_t v,
                                            uint64_t* remainder) {
    constexpr uint64_t kBase = uint64_t{1} << 32;
    constexpr uint64_t kLow32 = kBase - 1;
    const int s = std::countl_zero(v);
    v <<= s;
    const uint64_t vn1 = v >> 32;
    const uint64_t vn0 = v & kLow32;
    // u shifted by s; (u0 >> 1) >> (63 - s) is u0 >> (64 - s), 0 for s = 0.
    const uint64_t un32 = (u1 << s) | ((u0 >> 1) >> (63 - s));
    const uint64_t un10 = u0 << s;
    const uint64_t un1 = un10 >> 32;
    const uint64_t un0 = un10 & kLow32;

    uint64_t q1 = un32 / vn1;
    uint64_t rhat = un32 - q1 * vn1;
    while (q1 >= kBase || q1 * vn0 > ((rhat << 32) | un1)) {
      --q1;
      rhat += vn1;
      if (rhat >= kBase) break;
    }
    const uint64_t un21 = (un32 << 32) + un1 - q1 * v;  // modulo 2^64: the true value fits

    uint64_t q0 = un21 / vn1;
    rhat = un21 - q0 * vn1;
    while (q0 >= kBase || q0 * vn0 > ((rhat << 32) | un0)) {
      --q0;
      rhat += vn1;
      if (rhat >= kBase) break;
    }
    *remainder = ((un21 << 32) + un0 - q0 * v) >> s;
    return (q1 << 32) + q0;
  }

  uint64_t hi_ = 0;
  uint64_t lo_ = 0;
};

#if POLYROOT_HAS_INT128
using Uint128 = unsigned __int128;
#else
using Uint128 = PortableUint128;
#endif

}  // namespace wide
}  // namespace polyroot

#endif  // POLYROOT_ARITH_UINT128_H_
