// Moves values between SoftExtended and the x87 long double by their ten
// bytes, for the tests that hold the software type to the hardware's bits.
#ifndef POLYROOT_TESTS_SUPPORT_X87_BITS_H_
#define POLYROOT_TESTS_SUPPORT_X87_BITS_H_

#include <cstdint>
#include <cstring>

#include "arith/soft_extended.h"

#if POLYROOT_X87_LONG_DOUBLE

namespace polyroot::x87_bits {

inline long double ToX87(SoftExtended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const uint64_t sig = x.significand();
  const uint16_t top = static_cast<uint16_t>(x.exponent() | (x.negative() ? 0x8000u : 0u));
  std::memcpy(bytes, &sig, 8);
  std::memcpy(bytes + 8, &top, 2);
  long double r;
  std::memcpy(&r, bytes, sizeof r);
  return r;
}

inline SoftExtended FromX87(long double x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  uint64_t sig;
  uint16_t top;
  std::memcpy(&sig, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  return SoftExtended((top & 0x8000u) != 0, static_cast<uint16_t>(top & 0x7FFFu), sig);
}

}  // namespace polyroot::x87_bits

#endif
#endif  // POLYROOT_TESTS_SUPPORT_X87_BITS_H_
