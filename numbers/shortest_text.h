// The fewest significant digits that the program's own reading (ReadReal,
// then the store to double) takes back to the same double, so that a person
// sees what was read:
//   1e-10 -> "1e-10"   -6 -> "-6"   0.1 -> "0.1"   1.5e-5 -> "1.5e-5"
//   1234.5 -> "1234.5"   -0.0 -> "-0"   1.7976931348623157e308 -> "1.7976931348623157e308"
// Fixed notation from 1e-4 up to below 1e16, the exponent form ("e", a
// minus sign when negative, no leading zeros) outside; both read back as
// numbers of the dialogue. Not for infinities or NaNs.
#ifndef POLYROOT_NUMBERS_SHORTEST_TEXT_H_
#define POLYROOT_NUMBERS_SHORTEST_TEXT_H_

#include <cstddef>

namespace polyroot {

// "-0.000" and 18 digits, or "-", 18 digits, "." and "e-308", fit.
inline constexpr size_t kShortestTextSize = 32;

size_t ShortestText(double d, char out[kShortestTextSize]);

}  // namespace polyroot

#endif  // POLYROOT_NUMBERS_SHORTEST_TEXT_H_
