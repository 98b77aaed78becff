/*
 * Decodes the generated bit patterns into three tables of extended powers of ten once, at static
 * initialisation. Callers can get either the decoded tables or the raw patterns.
 */
#include "numbers/powers_of_ten.h"

namespace polyroot {
namespace {

#include "numbers/powers_of_ten.inc"

// Each generated array must hold exactly its count of entries, so the loops in Build never read
// past one.
static_assert(sizeof kSmallPowersOfTenBits / sizeof kSmallPowersOfTenBits[0] == kSmallPowersCount);
static_assert(sizeof kMediumPowersOfTenBits / sizeof kMediumPowersOfTenBits[0] ==
              kMediumPowersCount);
static_assert(sizeof kLargePowersOfTenBits / sizeof kLargePowersOfTenBits[0] == kLargePowersCount);

PowersOfTen Build() {
  PowersOfTen t;
  for (int k = 0; k < kSmallPowersCount; ++k)
    t.small[k] = ExtendedFromBits(kSmallPowersOfTenBits[k]);
  for (int k = 0; k < kMediumPowersCount; ++k)
    t.medium[k] = ExtendedFromBits(kMediumPowersOfTenBits[k]);
  for (int k = 0; k < kLargePowersCount; ++k)
    t.large[k] = ExtendedFromBits(kLargePowersOfTenBits[k]);
  return t;
}

// Built at static initialisation, before main, so the dialogue never builds it.
const PowersOfTen kTables = Build();

}  // namespace

const PowersOfTen& PowersOfTenTables() { return kTables; }
// k must lie in 0 to the table's count minus one.
const ExtendedBits& SmallPowerOfTenBits(int k) { return kSmallPowersOfTenBits[k]; }
const ExtendedBits& MediumPowerOfTenBits(int k) { return kMediumPowersOfTenBits[k]; }
const ExtendedBits& LargePowerOfTenBits(int k) { return kLargePowersOfTenBits[k]; }

}  // namespace polyroot
