// The narrow seam between the program and the operating system: standard
// input, output and error, read as bytes, written as bytes, and what kind of
// handle standard output is. Each system binds its own (posix/console.h:
// descriptors 0, 1 and 2; windows/console.h: the standard handles); tests
// and fuzzers bind memory (tests/support/memory_console.h), so the whole
// dialogue runs in-process.
#ifndef POLYROOT_PLATFORM_CONSOLE_H_
#define POLYROOT_PLATFORM_CONSOLE_H_

#include <cstddef>
#include <cstdint>

namespace polyroot::platform {

// The outcome of one read or write call: `count` bytes moved, or the
// system's error number in `error` (never 0 on failure).
struct IoResult {
  size_t count;
  int error;
};

enum class HandleKind {
  kUnavailable,      // no handle, or one of unknown type
  kCharacterDevice,  // a console or terminal: every statement is delivered
  kOther,            // a disk file, a pipe, a socket
};

class Console {
 public:
  virtual ~Console() = default;

  // Takes the standard input handle; false when there is none.
  virtual bool OpenInput() = 0;
  // One request for at most `capacity` bytes. A count of 0 is end of input.
  virtual IoResult Read(uint8_t* buffer, size_t capacity) = 0;

  // Takes the standard output handle and tells what kind it is.
  virtual HandleKind OpenOutput() = 0;
  // One request; a short count is not an error.
  virtual IoResult Write(const uint8_t* bytes, size_t count) = 0;

  // Standard error, only for a report that standard output could not carry.
  virtual void WriteDiagnostic(const uint8_t* bytes, size_t count) = 0;
};

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_CONSOLE_H_
