// What only a Win32 build knows of its process: module paths, the module
// that holds an address, and the keyboard queries of the fault-mask override.
#ifndef POLYROOT_PLATFORM_WIN32_PROCESS_H_
#define POLYROOT_PLATFORM_WIN32_PROCESS_H_

#include <cstddef>
#include <cstdint>

namespace polyroot::platform {

// The machine-wide key of the fault-mask override, under HKEY_LOCAL_MACHINE,
// and its REG_DWORD value.
inline constexpr char kSettingsKey[] = "SOFTWARE\\polyroot";
inline constexpr char kMaskValueName[] = "FPUMaskValue";

// The full path of the program's file (GetModuleFileNameA), zero-terminated
// in `out`; returns its length, 0 when it cannot be had.
size_t ProgramPath(char* out, size_t capacity);

// The file name (after the last backslash or colon) of the module whose
// image holds `address`, copied into `out`; 0 when the address lies in no
// module.
size_t ModuleFileNameAt(uintptr_t address, char* out, size_t capacity);

// GetKeyboardType by default. A test build may put another source in its
// place, since no Wine keyboard reports an NEC subtype.
using KeyboardTypeQuery = int (*)(int which);
void SetKeyboardTypeQuery(KeyboardTypeQuery query);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_WIN32_PROCESS_H_
