#include "solver/random_real.h"

namespace polyroot {

uint32_t RandomSeed = 0;

namespace {
constexpr uint32_t kMultiplier = 134775813;
constexpr uint32_t kIncrement = 1;
constexpr double kScale = 1.0 / 4294967296.0;  // 2^-32, exact
}  // namespace

Extended RandomReal() {
  RandomSeed = RandomSeed * kMultiplier + kIncrement;  // unsigned: wraps modulo 2^32
  return ExtendedFromUint(RandomSeed) * ExtendedFromDouble(kScale);
}

}  // namespace polyroot
