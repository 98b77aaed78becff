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

// Whether the compiler's `long double` is this format, laid out as above:
// x86's x87 extended. A 64-bit significand alone does not say so (m68k's
// long double has one, with the exponent first and padding between), so the
// processor is checked too; `-mlong-double-64` or `-128` on x86 changes
// the significand and so the answer.
#if (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64 && \
    __LDBL_MAX_EXP__ == 16384
#define POLYROOT_X87_LONG_DOUBLE 1
#else
#define POLYROOT_X87_LONG_DOUBLE 0
#endif

#endif  // POLYROOT_ARITH_EXTENDED_BITS_H_
