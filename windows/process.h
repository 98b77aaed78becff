// The process on Windows: its name comes from its module path, a report's
// address is relative to the module that holds it, and the fault masks may
// be overridden on the two NEC keyboards (platform/mask_override.h). Beside
// the seam, what only a Win32 build knows: module paths and the keyboard
// queries of the override.
#ifndef POLYROOT_WINDOWS_PROCESS_H_
#define POLYROOT_WINDOWS_PROCESS_H_

#include <cstddef>
#include <cstdint>

#include "platform/process.h"

struct _EXCEPTION_POINTERS;  // <windows.h>

namespace polyroot::windows {

// The machine-wide key of the fault-mask override, under HKEY_LOCAL_MACHINE,
// and its REG_DWORD value.
inline constexpr char kSettingsKey[] = "SOFTWARE\\polyroot";
inline constexpr char kMaskValueName[] = "FPUMaskValue";

class SystemProcess final : public platform::Process {
 public:
  // `path` is the program's path from GetModuleFileNameW (ProgramPath); it
  // must outlive the process object.
  explicit SystemProcess(const wchar_t* path) : path_(path) {}

  // What follows the path's last backslash, as UTF-8: every character of
  // the name, whatever the system's ANSI code page can show.
  size_t ProgramFileName(char* out, size_t capacity) const override;
  // Relative to the load address of the module that holds the address; an
  // address in no module is shown relative to the program's own image.
  uintptr_t ImageOffset(uintptr_t address) const override;
  // Only on the two NEC keyboards: "FPUMaskValue" under kSettingsKey.
  bool FpuMaskOverride(uint32_t* value) const override;
  // The I/O map's numbers are this system's own.
  bool SystemErrorMatchesIoMap(int32_t) const override { return true; }
  // The error as an exception record with kRaisedErrorCode, to the filter.
  void OfferToLastChanceFilter(uintptr_t address) const override;

 private:
  const wchar_t* path_;
};

// The full path of the program's file (GetModuleFileNameW), zero-terminated
// in `out` (room for `capacity` units); returns its length, 0 when it
// cannot be had.
size_t ProgramPath(wchar_t* out, size_t capacity);

// The file name (after the last backslash or colon) of the module whose
// image holds `address`, as UTF-8 in `out`; 0 when the address lies in no
// module.
size_t ModuleFileNameAt(uintptr_t address, char* out, size_t capacity);

// The exception code under which an error that the program raised is
// offered to the system's last-chance filter (an application's code: bit
// 29 set).
inline constexpr uint32_t kRaisedErrorCode = 0xE0504F4C;

// The system's last-chance filter, UnhandledExceptionFilter, by default. A
// test build may put in one that answers "continue search" (0), as the
// system's does with a debugger attached.
using LastChanceFilter = long(__stdcall*)(_EXCEPTION_POINTERS* pointers);
void SetLastChanceFilter(LastChanceFilter filter);

// GetKeyboardType by default. A test build may put another source in its
// place, since no Wine keyboard reports an NEC subtype.
using KeyboardTypeQuery = int (*)(int which);
void SetKeyboardTypeQuery(KeyboardTypeQuery query);

}  // namespace polyroot::windows

#endif  // POLYROOT_WINDOWS_PROCESS_H_
