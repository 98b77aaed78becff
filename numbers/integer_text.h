// The decimal text of a signed 32-bit integer: "-" for a negative value,
// then the digits without leading zeros. 0 -> "0", -2147483648 -> "-2147483648".
#ifndef POLYROOT_NUMBERS_INTEGER_TEXT_H_
#define POLYROOT_NUMBERS_INTEGER_TEXT_H_

#include <cstddef>
#include <cstdint>

namespace polyroot {

inline constexpr size_t kIntegerTextSize = 11;  // "-2147483648"

inline size_t IntegerText(int32_t value, char out[kIntegerTextSize]) {
  // The magnitude in 32 unsigned bits: -(-2^31) does not fit in int32.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[10];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t size = 0;
  if (value < 0) out[size++] = '-';
  while (n > 0) out[size++] = digits[--n];
  return size;
}

}  // namespace polyroot

#endif  // POLYROOT_NUMBERS_INTEGER_TEXT_H_
