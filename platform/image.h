// Where the program lies in memory, for the error report's address.
#ifndef POLYROOT_PLATFORM_IMAGE_H_
#define POLYROOT_PLATFORM_IMAGE_H_

#include <cstdint>

namespace polyroot::platform {

// A code address as an offset from the start of the program's loaded image
// (for a position-independent executable, from its load base).
uintptr_t ImageOffset(uintptr_t address);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_IMAGE_H_
