// ScaleByPowerOfTen(A, N): A times 10^N, through at most three table powers,
// each step rounded to the extended format:
//   N > 0:  A * 10^(N mod 32) * 10^(32 * ((N div 32) mod 16)) * 10^(512 * (N div 512))
//   N < 0:  the same with true divisions by the powers of -N, in that order.
// N >= 5120 gives +Inf whatever A is (0 included); N <= -5120 gives +0.
// A product beyond the extended range is an overflow fault (EOverflow);
// a result below it becomes subnormal or zero without a fault.
//   ScaleByPowerOfTen(15, 2) = 1500;  ScaleByPowerOfTen(87, -241) = 87 / 1e17 / 1e224
#ifndef POLYROOT_NUMBERS_SCALE_BY_POWER_OF_TEN_H_
#define POLYROOT_NUMBERS_SCALE_BY_POWER_OF_TEN_H_

#include <cstdint>

#include "arith/extended.h"

namespace polyroot {

inline constexpr int32_t kPowerOfTenLimit = 5120;  // 10 * 512: past the largest table power

Extended ScaleByPowerOfTen(Extended a, int32_t n);

}  // namespace polyroot

#endif  // POLYROOT_NUMBERS_SCALE_BY_POWER_OF_TEN_H_
