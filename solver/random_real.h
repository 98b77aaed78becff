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

// The next value; the product by 2^-32 is exact.
inline Extended RandomReal() {
  constexpr uint32_t kMultiplier = 134775813;
  constexpr uint32_t kIncrement = 1;
  constexpr double kScale = 1.0 / 4294967296.0;        // 2^-32, exact
  RandomSeed = RandomSeed * kMultiplier + kIncrement;  // unsigned: wraps modulo 2^32
  return ExtendedFromUint(RandomSeed) * ExtendedFromDouble(kScale);
}

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_RANDOM_REAL_H_
