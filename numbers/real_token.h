// Converts a whole token to an extended real.
//   [+-] digits* ["." digits*] [("E"|"e") [+-] digits+], at least one byte
//   after the sign: "5." -> 5, ".5" -> 0.5, "." and "e5" -> 0, "-." -> -0.
// Every digit is accumulated as A = A * 10 + d, each step rounded (exact up
// to 19 significant digits, since 10^19 < 2^64); then A is scaled by
// 10^(exponent - fraction digits) with ScaleByPowerOfTen. The exponent
// counts at its full value ("1e4294967296" is +Inf).
// Fails on anything else ("1,5", "1e", "1e+", "1.2.3", "--1"); then *value
// is +0. A value past the extended range is an overflow fault (EOverflow).
#ifndef POLYROOT_NUMBERS_REAL_TOKEN_H_
#define POLYROOT_NUMBERS_REAL_TOKEN_H_

#include <cstddef>
#include <cstdint>

#include "arith/extended.h"

namespace polyroot {

bool ParseRealToken(const uint8_t* token, size_t size, Extended* value);

}  // namespace polyroot

#endif  // POLYROOT_NUMBERS_REAL_TOKEN_H_
