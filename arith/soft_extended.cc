// Software x87 extended arithmetic: the general code, for every operand and
// result (the header holds inline shortcuts for normal operands with a normal
// result, which round the same way). Every operation works on an exact
// intermediate (a 128-bit integer significand, plus a sticky bit where bits
// had to be dropped) and rounds it once, at the end, in RoundAndPack.
#include "arith/soft_extended.h"

#include <bit>
#include <climits>
#include <cmath>  // FP_ILOGB0 and FP_ILOGBNAN only; nothing here computes in floating point
#include <cstdint>

namespace polyroot {
inline namespace soft {
namespace {

using uint128 = wide::Uint128;

constexpr uint16_t kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs
constexpr int kMaxExponent = 16383;              // largest finite unbiased exponent
constexpr int kMinNormalExponent = 1 - kExtendedBias;
constexpr int kSignificandBits = 64;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
// The bit that makes a NaN quiet; the x87 sets it on any NaN it passes on.
constexpr uint64_t kQuietBit = uint64_t{1} << 62;

// kRefused: an encoding the x87 will not compute with (an unnormal, a
// pseudo-infinity or a pseudo-NaN: the integer bit clear where it must be
// set).
enum class Kind { kZero, kFinite, kInfinite, kNaN, kRefused };

// A decoded operand. For kFinite, `significand` has its top bit set and the
// value is significand * 2^(exponent - 63): subnormals are normalized here
// so that the arithmetic never sees them.
struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;
  uint64_t significand;
};

Unpacked Unpack(SoftExtended x) {
  const uint64_t sig = x.significand();
  if (x.exponent() == kMaxBiasedExponent) {
    if ((sig & kIntegerBit) == 0) return {Kind::kRefused, x.negative(), 0, sig};
    return {sig == kIntegerBit ? Kind::kInfinite : Kind::kNaN, x.negative(), 0, sig};
  }
  if (x.exponent() == 0) {
    if (sig == 0) return {Kind::kZero, x.negative(), 0, 0};
    // Subnormal (or pseudo-denormal): same scale as the smallest normal.
    const int shift = std::countl_zero(sig);
    return {Kind::kFinite, x.negative(), kMinNormalExponent - shift, sig << shift};
  }
  if ((sig & kIntegerBit) == 0) return {Kind::kRefused, x.negative(), 0, sig};
  return {Kind::kFinite, x.negative(), x.exponent() - kExtendedBias, sig};
}

SoftExtended Zero(bool negative) { return SoftExtended(negative, 0, 0); }
SoftExtended Infinity(bool negative) {
  return SoftExtended(negative, kMaxBiasedExponent, kIntegerBit);
}

// What the x87 returns for an invalid operation on non-NaN operands (0*inf,
// inf-inf, 0/0, inf/inf): the negative quiet "real indefinite".
SoftExtended DefaultNaN() {
  return SoftExtended(true, kMaxBiasedExponent, kIntegerBit | kQuietBit);
}

// An operation with a refused operand is an invalid operation, whatever the
// other operand, a NaN included.
bool AnyRefused(const Unpacked& a, const Unpacked& b) {
  return a.kind == Kind::kRefused || b.kind == Kind::kRefused;
}

SoftExtended Quieted(SoftExtended nan) {
  return SoftExtended(nan.negative(), kMaxBiasedExponent,
                      nan.significand() | kQuietBit | kIntegerBit);
}

// The x87 rule for an operation with at least one NaN operand: a quiet NaN
// beats a signaling one, between two of the same kind the larger
// significand wins, and between equal significands the positive one; the
// winner is returned quieted. Comparing significands alone covers the first
// rule, as the quiet bit lies just below the integer bit.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  if (!IsNaN(b)) return Quieted(a);
  if (!IsNaN(a)) return Quieted(b);
  if (a.significand() != b.significand()) return Quieted(a.significand() > b.significand() ? a : b);
  return Quieted(a.negative() ? b : a);
}

// m / 2^shift rounded to nearest, ties to even. Any shift is allowed: past
// 128 every bit of m lies below half a unit, so the result is 0.
uint128 ShiftRightRoundingToNearest(uint128 m, int shift) {
  if (shift <= 0) return m;
  if (shift > 128) return 0;
  if (shift == 128) {
    // Only the tie m == 2^127 and anything below it round down (to even 0).
    return m > (uint128{1} << 127) ? 1 : 0;
  }
  const uint128 kept = m >> shift;
  const uint128 dropped = m & ((uint128{1} << shift) - 1);
  const uint128 half = uint128{1} << (shift - 1);
  const bool round_up = dropped > half || (dropped == half && (kept & 1) != 0);
  return kept + (round_up ? 1 : 0);
}

// Rounds the exact value m * 2^(exponent - 127), whose m has bit 127 set,
// to the format. Bits of m below the significand act as round and sticky
// bits. Where a caller had to drop nonzero bits, m is an odd stand-in within
// one unit of the exact value: no tie or rounding boundary lies between the
// two (boundaries are even, and far apart), so both round alike.
SoftExtended RoundAndPack(bool negative, int exponent, uint128 m) {
  constexpr int kDroppedBits = 128 - kSignificandBits;
  if (exponent >= kMinNormalExponent) {
    uint128 sig = ShiftRightRoundingToNearest(m, kDroppedBits);
    if (sig >> kSignificandBits) {  // rounded up into the next binade
      sig >>= 1;
      ++exponent;
    }
    if (exponent > kMaxExponent) return Infinity(negative);
    return SoftExtended(negative, static_cast<uint16_t>(exponent + kExtendedBias),
                        static_cast<uint64_t>(sig));
  }
  // Gradual underflow: the x87 (underflow masked) denormalizes the exact
  // result and rounds once at the precision that is left.
  const int shift = kDroppedBits + (kMinNormalExponent - exponent);
  const uint64_t sig = static_cast<uint64_t>(ShiftRightRoundingToNearest(m, shift));
  // A subnormal that rounds up to 2^63 is the smallest normal: exponent 1.
  const uint16_t biased = (sig & kIntegerBit) ? 1 : 0;
  return SoftExtended(negative, biased, sig);
}

int CountLeadingZeros(uint128 m) {
  const uint64_t high = static_cast<uint64_t>(m >> 64);
  if (high != 0) return std::countl_zero(high);
  return 64 + std::countl_zero(static_cast<uint64_t>(m));
}

// Rounds the exact value m * 2^scale (m nonzero) to the format.
SoftExtended NormalizeRoundAndPack(bool negative, int scale, uint128 m) {
  const int shift = CountLeadingZeros(m);
  return RoundAndPack(negative, scale + 127 - shift, m << shift);
}

// Magnitudes are aligned with 63 bits of room below the larger one. When the
// smaller one is shifted further than that, what falls off only matters as
// a sticky bit: the sum then has at least 62 bits below its significand, and
// a difference loses at most one of them to cancellation. The sticky 1 goes
// into bit 0 of the shifted magnitude; the larger one's low bits are zero,
// so the sum or difference comes out odd and within one unit of the exact
// result, as RoundAndPack needs.
constexpr int kAddGuardBits = 63;

uint128 ShiftRightSticky(uint128 m, int shift) {
  if (shift == 0) return m;
  if (shift >= 128) return m != 0 ? 1 : 0;
  const bool lost = (m << (128 - shift)) != 0;
  return (m >> shift) | (lost ? 1 : 0);
}

SoftExtended AddFinite(const Unpacked& a, const Unpacked& b) {
  const Unpacked& big = a.exponent >= b.exponent ? a : b;
  const Unpacked& small = a.exponent >= b.exponent ? b : a;
  const uint128 big_m = uint128{big.significand} << kAddGuardBits;
  const uint128 small_m =
      ShiftRightSticky(uint128{small.significand} << kAddGuardBits, big.exponent - small.exponent);
  const int scale = big.exponent - 63 - kAddGuardBits;
  if (big.negative == small.negative) {
    return NormalizeRoundAndPack(big.negative, scale, big_m + small_m);
  }
  if (big_m == small_m) return Zero(false);  // x - x is +0 when rounding to nearest
  if (big_m > small_m) return NormalizeRoundAndPack(big.negative, scale, big_m - small_m);
  return NormalizeRoundAndPack(small.negative, scale, small_m - big_m);
}

}  // namespace

// a + b, with b's sign taken as `b_negative` (so subtraction shares the code
// while a NaN b still comes back with its own sign, as from FSUB).
SoftExtended detail::Add(SoftExtended a, SoftExtended b, bool b_negative) {
  Unpacked ua = Unpack(a);
  Unpacked ub = Unpack(b);
  if (AnyRefused(ua, ub)) return DefaultNaN();
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN) return PropagateNaN(a, b);
  ub.negative = b_negative;
  if (ua.kind == Kind::kInfinite || ub.kind == Kind::kInfinite) {
    if (ua.kind == Kind::kInfinite && ub.kind == Kind::kInfinite && ua.negative != ub.negative) {
      return DefaultNaN();  // inf - inf
    }
    return Infinity(ua.kind == Kind::kInfinite ? ua.negative : ub.negative);
  }
  if (ua.kind == Kind::kZero && ub.kind == Kind::kZero) {
    return Zero(ua.negative && ub.negative);  // only -0 + -0 is -0
  }
  if (ua.kind == Kind::kZero) return SoftExtended(b_negative, b.exponent(), b.significand());
  if (ub.kind == Kind::kZero) return a;
  return AddFinite(ua, ub);
}

namespace {

using detail::Order;

// |a| against |b| for non-NaN operands.
Order CompareMagnitudes(const Unpacked& a, const Unpacked& b) {
  // Zeros below finite values below infinities; finite values by exponent,
  // then significand (both are normalized, subnormals included).
  const auto rank = [](Kind k) { return k == Kind::kZero ? 0 : k == Kind::kFinite ? 1 : 2; };
  if (rank(a.kind) != rank(b.kind))
    return rank(a.kind) < rank(b.kind) ? Order::kLess : Order::kGreater;
  if (a.kind != Kind::kFinite) return Order::kEqual;
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? Order::kLess : Order::kGreater;
  if (a.significand != b.significand)
    return a.significand < b.significand ? Order::kLess : Order::kGreater;
  return Order::kEqual;
}

}  // namespace

Order detail::Compare(SoftExtended a, SoftExtended b) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN || AnyRefused(ua, ub)) {
    return Order::kUnordered;
  }
  if (ua.kind == Kind::kZero && ub.kind == Kind::kZero) return Order::kEqual;
  if (ua.negative != ub.negative) return ua.negative ? Order::kLess : Order::kGreater;
  // Same sign: order the magnitudes, then flip for negatives.
  const Order magnitude = CompareMagnitudes(ua, ub);
  if (magnitude == Order::kEqual || !ua.negative) return magnitude;
  return magnitude == Order::kLess ? Order::kGreater : Order::kLess;
}

SoftExtended detail::Multiply(SoftExtended a, SoftExtended b) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (AnyRefused(ua, ub)) return DefaultNaN();
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN) return PropagateNaN(a, b);
  const bool negative = ua.negative != ub.negative;
  const bool any_zero = ua.kind == Kind::kZero || ub.kind == Kind::kZero;
  if (ua.kind == Kind::kInfinite || ub.kind == Kind::kInfinite) {
    return any_zero ? DefaultNaN() : Infinity(negative);  // 0 * inf is invalid
  }
  if (any_zero) return Zero(negative);
  // The 128-bit product is exact.
  const uint128 product = uint128{ua.significand} * ub.significand;
  return NormalizeRoundAndPack(negative, ua.exponent + ub.exponent - 126, product);
}

SoftExtended detail::Divide(SoftExtended a, SoftExtended b) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (AnyRefused(ua, ub)) return DefaultNaN();
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN) return PropagateNaN(a, b);
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::kInfinite) {
    return ub.kind == Kind::kInfinite ? DefaultNaN() : Infinity(negative);
  }
  if (ub.kind == Kind::kInfinite) return Zero(negative);
  if (ub.kind == Kind::kZero) {
    return ua.kind == Kind::kZero ? DefaultNaN() : Infinity(negative);  // 0/0 invalid; x/0 = inf
  }
  if (ua.kind == Kind::kZero) return Zero(negative);
  // Long division in two steps. The first gives 64 or 65 quotient bits, the
  // second 62 more: well past the round bit. The final remainder is the
  // sticky bit. Both significands are in [2^63, 2^64), so the quotient
  // m = floor(a * 2^126 / b) lies in (2^125, 2^127).
  constexpr int kSecondStepBits = 62;
  const uint128 numerator = uint128{ua.significand} << 64;
  const uint128 q1 = numerator / ub.significand;
  const uint128 r1 = numerator % ub.significand;
  const uint128 extended = r1 << kSecondStepBits;
  const uint128 q2 = extended / ub.significand;
  const bool inexact = extended % ub.significand != 0;
  const uint128 m = (q1 << kSecondStepBits) | q2 | (inexact ? 1 : 0);
  return NormalizeRoundAndPack(negative, ua.exponent - ub.exponent - 126, m);
}

// ---- Conversions ----

namespace {

constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleBias = 1023;
constexpr int kDoubleMaxExponent = 1023;
constexpr int kDoubleMinNormalExponent = -1022;
constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << kDoubleFractionBits) - 1;
constexpr uint64_t kDoubleExponentMask = 0x7FF;
// Extended significand bits that a double's 53-bit significand does not keep.
constexpr int kDoubleDroppedBits = kSignificandBits - (kDoubleFractionBits + 1);

// |value| = magnitude, exact (magnitude nonzero).
SoftExtended FromMagnitude(bool negative, uint64_t magnitude) {
  const int shift = std::countl_zero(magnitude);
  return SoftExtended(negative, static_cast<uint16_t>(63 - shift + kExtendedBias),
                      magnitude << shift);
}

double DoubleFromFields(bool negative, uint64_t biased_exponent, uint64_t fraction_and_exponent) {
  const uint64_t sign = negative ? uint64_t{1} << 63 : 0;
  return BitCast<double>(sign | (biased_exponent << kDoubleFractionBits) | fraction_and_exponent);
}

}  // namespace

SoftExtended detail::FromDouble(double d) {
  const uint64_t bits = BitCast<uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentMask);
  const uint64_t fraction = bits & kDoubleFractionMask;
  if (biased == static_cast<int>(kDoubleExponentMask)) {
    if (fraction == 0) return Infinity(negative);
    // Loading a NaN keeps its payload, quieted.
    return SoftExtended(negative, kMaxBiasedExponent,
                        kIntegerBit | kQuietBit | (fraction << kDoubleDroppedBits));
  }
  if (biased == 0) {
    if (fraction == 0) return Zero(negative);
    // A subnormal double is fraction * 2^(-1074): a normal extended.
    const SoftExtended m = FromMagnitude(negative, fraction);
    const int exponent =
        m.exponent() - kExtendedBias + kDoubleMinNormalExponent - kDoubleFractionBits;
    return SoftExtended(negative, static_cast<uint16_t>(exponent + kExtendedBias), m.significand());
  }
  return SoftExtended(negative, static_cast<uint16_t>(biased - kDoubleBias + kExtendedBias),
                      kIntegerBit | (fraction << kDoubleDroppedBits));
}

double detail::ToDouble(SoftExtended x) {
  const Unpacked u = Unpack(x);
  switch (u.kind) {
    case Kind::kZero:
      return DoubleFromFields(u.negative, 0, 0);
    case Kind::kInfinite:
      return DoubleFromFields(u.negative, kDoubleExponentMask, 0);
    case Kind::kRefused:
      return DoubleFromFields(true, kDoubleExponentMask, uint64_t{1} << (kDoubleFractionBits - 1));
    case Kind::kNaN:
      // Storing a NaN keeps the top of its payload, quieted.
      return DoubleFromFields(
          u.negative, kDoubleExponentMask,
          ((x.significand() | kQuietBit) >> kDoubleDroppedBits) & kDoubleFractionMask);
    case Kind::kFinite:
      break;
  }
  int exponent = u.exponent;
  if (exponent >= kDoubleMinNormalExponent) {
    uint64_t sig =
        static_cast<uint64_t>(ShiftRightRoundingToNearest(u.significand, kDoubleDroppedBits));
    if (sig >> (kDoubleFractionBits + 1)) {  // rounded up into the next binade
      sig >>= 1;
      ++exponent;
    }
    if (exponent > kDoubleMaxExponent) return DoubleFromFields(u.negative, kDoubleExponentMask, 0);
    return DoubleFromFields(u.negative, static_cast<uint64_t>(exponent + kDoubleBias),
                            sig & kDoubleFractionMask);
  }
  // Subnormal double: round once at the precision left. A result that
  // rounds up to 2^52 carries into the exponent field, giving the smallest
  // normal, which is the right answer.
  const int shift = kDoubleDroppedBits + (kDoubleMinNormalExponent - exponent);
  const uint64_t sig = static_cast<uint64_t>(ShiftRightRoundingToNearest(u.significand, shift));
  return DoubleFromFields(u.negative, 0, sig);
}

int BinaryExponent(SoftExtended x) {
  const Unpacked u = Unpack(x);
  switch (u.kind) {
    case Kind::kZero:
      return FP_ILOGB0;
    case Kind::kInfinite:
      return INT_MAX;
    case Kind::kNaN:
    case Kind::kRefused:
      return FP_ILOGBNAN;
    case Kind::kFinite:
      break;
  }
  return u.exponent;
}

uint64_t detail::RoundToUint64(SoftExtended x) {
  const Unpacked u = Unpack(x);
  if (u.kind == Kind::kNaN || u.kind == Kind::kRefused || u.kind == Kind::kZero) return 0;
  if (u.kind == Kind::kInfinite || u.exponent >= 64) return u.negative ? 0 : UINT64_MAX;
  // value = significand * 2^(exponent - 63): drop 63 - exponent bits.
  const uint64_t magnitude =
      static_cast<uint64_t>(ShiftRightRoundingToNearest(u.significand, 63 - u.exponent));
  return u.negative ? 0 - magnitude : magnitude;
}

}  // namespace soft
}  // namespace polyroot
