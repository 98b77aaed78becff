// What a run needs to know about its own process, beside its console: the
// program's file name for the error report, where its image lies (the
// report's address is an offset into it), and the machine-wide override of
// the floating-point fault masks. Each system answers in its own folder
// (posix/, windows/); tests and fuzzers use tests/support/memory_process.h.
#ifndef POLYROOT_PLATFORM_PROCESS_H_
#define POLYROOT_PLATFORM_PROCESS_H_

#include <cstddef>
#include <cstdint>

namespace polyroot::platform {

class Process {
 public:
  virtual ~Process() = default;

  // The program's file name as started, without its directory ("polyroot"
  // for "/usr/bin/polyroot"; "polyroot.exe" for "C:\bin\polyroot.exe"), in
  // UTF-8, copied into `out`; returns its length (at most `capacity`, cut
  // there). The run makes the report's code page 932 form from it.
  virtual size_t ProgramFileName(char* out, size_t capacity) const = 0;

  // A code address as an offset from the start of the loaded image that
  // holds it (the program's own on Linux), so that a report shows the same
  // address in every run whatever the load address.
  virtual uintptr_t ImageOffset(uintptr_t address) const = 0;

  // A machine-wide value that replaces the six fault-mask bits of the
  // floating-point control word, where the system has such a setting. On
  // entry *value holds the current control word; a value shorter than 4
  // bytes replaces only its own bytes of it. False when there is none.
  virtual bool FpuMaskOverride(uint32_t* value) const = 0;

  // Whether the system's error number `code` of a failed read or write
  // means what the I/O map of the error report says of that number. The
  // map's numbers are Win32's (5: access denied); Linux's errno agrees only
  // for 2 (not found), and its 5 is EIO.
  virtual bool SystemErrorMatchesIoMap(int32_t code) const = 0;

  // Offers an error that the program raised (not a processor fault, which
  // the system offers itself) to the system's last-chance treatment before
  // it is reported. Returns when the report is to be made. Where the system
  // keeps the error (on Windows: UnhandledExceptionFilter answers "continue
  // search", as with a debugger attached), it is left to the system and
  // this never returns: no report is written. Linux has no such treatment.
  virtual void OfferToLastChanceFilter(uintptr_t address) const = 0;
};

// The part of a '/'-separated path after its last '/' ("/usr/bin/polyroot"
// -> "polyroot", "polyroot" -> "polyroot"), copied into `out`; returns its
// length (at most `capacity`, cut there).
size_t FileNameAfterSlash(const char* path, char* out, size_t capacity);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_PROCESS_H_
