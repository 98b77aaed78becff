#include "posix/process.h"

// The linker places the executable's ELF header at the start of its image.
extern "C" const char __ehdr_start[];

namespace polyroot::posix {

size_t SystemProcess::ProgramFileName(char* out, size_t capacity) const {
  return platform::FileNameAfterSlash(argv0_, out, capacity);
}

// Relative to the load base, so a position-independent executable shows the
// same offsets in every run.
uintptr_t SystemProcess::ImageOffset(uintptr_t address) const {
  return address - reinterpret_cast<uintptr_t>(__ehdr_start);
}

// The fault masks are overridden only on some keyboard types under Windows;
// Linux has no such setting.
bool SystemProcess::FpuMaskOverride(uint32_t*) const { return false; }

}  // namespace polyroot::posix
