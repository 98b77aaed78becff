#include "platform/image.h"

// The linker places the executable's ELF header at the start of its image.
extern "C" const char __ehdr_start[];

namespace polyroot::platform {

uintptr_t ImageOffset(uintptr_t address) {
  return address - reinterpret_cast<uintptr_t>(__ehdr_start);
}

}  // namespace polyroot::platform
