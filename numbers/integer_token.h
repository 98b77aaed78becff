// Converts a whole token to a signed 32-bit integer.
//   decimal:      [+-]digits, within -2147483648..2147483647 ("010" is ten)
//   hexadecimal:  "$", "x", "X", "0x" or "0X", then hex digits, at most
//                 FFFFFFFF, taken as two's complement ("$FFFFFFFF" is -1)
// Fails on anything else: "+", "$", "-$10", "+0x10", "3.5", "12abc".
#ifndef POLYROOT_NUMBERS_INTEGER_TOKEN_H_
#define POLYROOT_NUMBERS_INTEGER_TOKEN_H_

#include <cstddef>
#include <cstdint>

namespace polyroot {

bool ParseIntegerToken(const uint8_t* token, size_t size, int32_t* value);

}  // namespace polyroot

#endif  // POLYROOT_NUMBERS_INTEGER_TOKEN_H_
