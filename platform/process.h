// What the run needs to know about its own process.
#ifndef POLYROOT_PLATFORM_PROCESS_H_
#define POLYROOT_PLATFORM_PROCESS_H_

#include <cstddef>
#include <cstdint>

namespace polyroot::platform {

// The program's file name as started, without its directory ("polyroot"
// for "/usr/bin/polyroot"; on Windows, from the module path, "polyroot.exe"
// for "C:\bin\polyroot.exe"), copied into `out`; returns its length (at
// most `capacity`, cut there).
size_t ProgramFileName(const char* path, char* out, size_t capacity);

// A machine-wide value that replaces the six fault-mask bits of the
// floating-point control word, where the platform has such a setting.
// On entry *value holds the current control word; a value shorter than 4
// bytes replaces only its own bytes of it. False when there is none
// (always, on Linux).
bool FpuMaskOverride(uint32_t* value);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_PROCESS_H_
