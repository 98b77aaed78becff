// The console of a process: descriptors 0 (input), 1 (output) and 2 (the
// diagnostic stream). Input passes through the line-end filter.
#ifndef POLYROOT_PLATFORM_POSIX_CONSOLE_H_
#define POLYROOT_PLATFORM_POSIX_CONSOLE_H_

#include "platform/console.h"
#include "platform/line_end_filter.h"

namespace polyroot::platform {

class PosixConsole final : public Console {
 public:
  bool OpenInput() override;
  IoResult Read(uint8_t* buffer, size_t capacity) override;
  HandleKind OpenOutput() override;
  IoResult Write(const uint8_t* bytes, size_t count) override;
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override;

 private:
  LineEndFilter filter_;
};

// True when the descriptor is open and a character device (a terminal).
bool IsCharacterDevice(int fd);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_POSIX_CONSOLE_H_
