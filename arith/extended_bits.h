// The fields of an 80-bit extended value as they lie in its ten bytes
// (little-endian: significand in bytes 0-7, sign and exponent in bytes 8-9).
#ifndef POLYROOT_ARITH_EXTENDED_BITS_H_
#define POLYROOT_ARITH_EXTENDED_BITS_H_

#include <cstdint>

namespace polyroot {

struct ExtendedBits {
  bool negative;
  uint16_t exponent;     // biased by 16383; 0x7FFF for infinities and NaNs
  uint64_t significand;  // the integer bit is explicit, at bit 63
};

inline constexpr int kExtendedBias = 16383;

}  // namespace polyroot

#endif  // POLYROOT_ARITH_EXTENDED_BITS_H_
