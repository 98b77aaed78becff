// The 80-bit extended real: 64-bit significand, 15-bit exponent, round to
// nearest with ties to even. Every intermediate result of the program is one
// of these; only a store into a double rounds a second time.
//
// On x86 the x87 `long double` is exactly this format. Elsewhere (where
// long double is the double format, IEEE quadruple precision or a pair of
// doubles, or with POLYROOT_SOFT_EXTENDED) a software type with the same
// semantics stands in; arith/extended_bits.h says which long double counts.
// All code outside this header uses only the operators (+ - * / unary -,
// comparisons) and the helpers below, so either type can be chosen here.
#ifndef POLYROOT_ARITH_EXTENDED_H_
#define POLYROOT_ARITH_EXTENDED_H_

#include <cstdint>
#include <limits>

#include "arith/extended_bits.h"

#if !defined(POLYROOT_SOFT_EXTENDED) && !POLYROOT_X87_LONG_DOUBLE
#define POLYROOT_SOFT_EXTENDED 1
#endif

#if POLYROOT_SOFT_EXTENDED
#include "arith/soft_extended.h"
#else
#include <cmath>
#include <cstring>
#endif

namespace polyroot {

#if POLYROOT_SOFT_EXTENDED

using Extended = SoftExtended;

// Whether Extended is the software type, whose operations cost tens of
// instructions each where the x87's cost one: shortcuts that save an
// extended statement at the price of a few tests pay only here.
inline constexpr bool kSoftwareExtended = true;

#else

using Extended = long double;
inline constexpr bool kSoftwareExtended = false;
static_assert(POLYROOT_X87_LONG_DOUBLE && std::numeric_limits<Extended>::digits == 64,
              "x87 extended expected");

inline Extended ExtendedFromBits(ExtendedBits b) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &b.significand, 8);
  uint16_t top = static_cast<uint16_t>(b.exponent | (b.negative ? 0x8000u : 0u));
  std::memcpy(bytes + 8, &top, 2);
  long double x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

inline ExtendedBits BitsOf(Extended x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  ExtendedBits b;
  std::memcpy(&b.significand, bytes, 8);
  uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  b.negative = (top & 0x8000u) != 0;
  b.exponent = static_cast<uint16_t>(top & 0x7FFFu);
  return b;
}

// Exact: every double and every 64-bit integer below 2^64 fits.
inline Extended ExtendedFromDouble(double d) { return d; }
inline Extended ExtendedFromInt(int64_t i) { return static_cast<long double>(i); }
inline Extended ExtendedFromUint(uint64_t u) { return static_cast<long double>(u); }

// Rounds to the nearest double, ties to even; too large becomes an infinity.
// Overflow is detected by the caller (errors/fp_checks.h), not here.
inline double RoundToDouble(Extended x) { return static_cast<double>(x); }

inline bool IsNaN(Extended x) { return std::isnan(x); }
inline bool IsInfinite(Extended x) { return std::isinf(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }

// e such that |x| = 1.f * 2^e; x finite and not zero (subnormals included).
inline int BinaryExponent(Extended x) { return std::ilogb(x); }

// x rounded to an integer, ties to even; x in [0, 2^64). The unit's mode is
// round-to-nearest throughout, so the integer store rounds as required.
inline uint64_t RoundToUint64(Extended x) {
  constexpr long double kTwo63 = 9223372036854775808.0L;
  if (x < kTwo63) return static_cast<uint64_t>(std::llrint(x));
  return static_cast<uint64_t>(std::llrint(x - kTwo63)) + (uint64_t{1} << 63);
}

#endif

}  // namespace polyroot

#endif  // POLYROOT_ARITH_EXTENDED_H_
