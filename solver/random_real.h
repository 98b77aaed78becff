// The pseudo-random source: a 32-bit linear congruential sequence that starts
// from 0 in every run, so a run is fully determined by its input.
//   seed = seed * 134775813 + 1 (mod 2^32); value = seed * 2^-32, in [0, 1)
// First values: 2.3283064365386963e-10, 0.031379939522594213, 0.8610484672244638.
#ifndef POLYROOT_SOLVER_RANDOM_REAL_H_
#define POLYROOT_SOLVER_RANDOM_REAL_H_

#include <cstdint>

#include "arith/extended.h"

namespace polyroot {

extern uint32_t RandomSeed;

// Advances the sequence; returns the new seed.
inline uint32_t NextRandomSeed() {
  constexpr uint32_t kMultiplier = 134775813;
  constexpr uint32_t kIncrement = 1;
  RandomSeed = RandomSeed * kMultiplier + kIncrement;  // unsigned: wraps modulo 2^32
  return RandomSeed;
}

// The value of a seed, seed * 2^-32; the product is exact.
inline Extended RandomValue(uint32_t seed) {
  constexpr double kScale = 1.0 / 4294967296.0;  // 2^-32, exact
  return ExtendedFromUint(seed) * ExtendedFromDouble(kScale);
}

// The next value.
inline Extended RandomReal() { return RandomValue(NextRandomSeed()); }

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_RANDOM_REAL_H_
