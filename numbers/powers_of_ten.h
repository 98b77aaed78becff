// The three tables of extended powers of ten behind ScaleByPowerOfTen. Each
// entry is the extended value nearest to the exact power (ties to even); the
// entries up to 10^27 are exact, since 5^27 < 2^64.
#ifndef POLYROOT_NUMBERS_POWERS_OF_TEN_H_
#define POLYROOT_NUMBERS_POWERS_OF_TEN_H_

#include "arith/extended.h"

namespace polyroot {

inline constexpr int kSmallPowersCount = 32;   // 10^0 .. 10^31
inline constexpr int kMediumPowersCount = 16;  // 10^(32k), k = 1..15; entry 0 unused
inline constexpr int kLargePowersCount = 10;   // 10^(512k), k = 1..9; entry 0 unused

struct PowersOfTen {
  Extended small[kSmallPowersCount];
  Extended medium[kMediumPowersCount];
  Extended large[kLargePowersCount];
};

// Built once from the generated bit patterns.
const PowersOfTen& PowersOfTenTables();

// The generated bit patterns themselves, for the tests.
const ExtendedBits& SmallPowerOfTenBits(int k);
const ExtendedBits& MediumPowerOfTenBits(int k);
const ExtendedBits& LargePowerOfTenBits(int k);

}  // namespace polyroot

#endif  // POLYROOT_NUMBERS_POWERS_OF_TEN_H_
