#include "solver/random_real.h"

namespace polyroot {

uint32_t RandomSeed = 0;

}  // namespace polyroot
