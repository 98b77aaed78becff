#include "posix/process.h"

#include <cerrno>

// The linker places the executable's ELF header at the start of its image,
// and `_end` after the last byte of its data.
extern "C" const char __ehdr_start[];
extern "C" const char _end[];

namespace polyroot::posix {

size_t SystemProcess::ProgramFileName(char* out, size_t capacity) const {
  return platform::FileNameAfterSlash(argv0_, out, capacity);
}

bool InProgramImage(uintptr_t address) {
  return address >= reinterpret_cast<uintptr_t>(__ehdr_start) &&
         address < reinterpret_cast<uintptr_t>(_end);
}

// Relative to the load base, so a position-independent executable shows the
// same offsets in every run.
uintptr_t SystemProcess::ImageOffset(uintptr_t address) const {
  return address - reinterpret_cast<uintptr_t>(__ehdr_start);
}

// The I/O map's numbers are Win32's; errno agrees with them only where both
// mean "not found". 3 (ESRCH), 5 (EIO), 100 (ENETDOWN), 101 (ENETUNREACH)
// and 106 (EISCONN) mean something else than the map says, and 4 (EINTR)
// does too (a read or write meets it only to be retried).
bool SystemProcess::SystemErrorMatchesIoMap(int32_t code) const { return code == ENOENT; }

// The fault masks are overridden only on some keyboard types under Windows;
// Linux has no such setting.
bool SystemProcess::FpuMaskOverride(uint32_t*) const { return false; }

}  // namespace polyroot::posix
