// The console of a process: descriptors 0 (input), 1 (output) and 2 (the
// diagnostic stream). Input passes through the line-end filter.
#ifndef POLYROOT_POSIX_CONSOLE_H_
#define POLYROOT_POSIX_CONSOLE_H_

#include "platform/console.h"
#include "platform/line_end_filter.h"

namespace polyroot::posix {

class SystemConsole final : public platform::Console {
 public:
  bool OpenInput() override;
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override;
  platform::HandleKind OpenOutput() override;
  platform::IoResult Write(const uint8_t* bytes, size_t count) override;
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override;

 private:
  platform::LineEndFilter filter_;
};

// All of `bytes` to descriptor `fd` (platform/write_all.h): for standard
// error, and for the texts that main writes without a run.
platform::IoResult WriteAllTo(int fd, const void* bytes, size_t count);

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_CONSOLE_H_
