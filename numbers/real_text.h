// The text of an extended real, before the field rule.
//
// Fixed form (decimals >= 0, at most 216 honoured):
//   RealText(2.675, 0, 2) -> "2.67"     (the double lies below 2.675)
//   RealText(9.999, 0, 2) -> "10.00"    RealText(-0.0, 0, 2) -> "-0.00"
//   RealText(1e36, 0, 2)  -> "1000000000000000042000000000000000000.00"
// A value below 10 shows 17 decimals at most, a larger one 18 digits from its
// leading digit (19 when a carry adds one); further digits are zeros. From
// 2^120 up the exponent form is written instead.
//
// Exponent form (decimals < 0), width - 8 significant digits, 2 to 18:
//   RealText(123.456, 12, -1) -> " 1.235E+0002"   RealText(-2.5e38, 0, 2) -> "-2.5E+0038"
//
// Infinities give "+Inf" / "-Inf", a NaN "Nan". The text is at most 255 bytes.
#ifndef POLYROOT_NUMBERS_REAL_TEXT_H_
#define POLYROOT_NUMBERS_REAL_TEXT_H_

#include <cstddef>
#include <cstdint>

#include "arith/extended.h"

namespace polyroot {

// A sign, 37 integer digits, the point and 216 decimals fill it exactly.
inline constexpr size_t kRealTextSize = 255;
inline constexpr int32_t kMaxDecimals = 216;

size_t RealText(Extended x, int32_t width, int32_t decimals, char out[kRealTextSize]);

}  // namespace polyroot

#endif  // POLYROOT_NUMBERS_REAL_TEXT_H_
