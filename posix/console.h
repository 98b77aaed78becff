// The console of a process: descriptors 0 (input), 1 (output) and 2 (the
// diagnostic stream). Input passes through the line-end filter; at a
// terminal, lines may first be typed through the line editor.
#ifndef POLYROOT_POSIX_CONSOLE_H_
#define POLYROOT_POSIX_CONSOLE_H_

#include "platform/console.h"
#include "platform/line_end_filter.h"
#include "posix/line_editing.h"

namespace polyroot::posix {

class SystemConsole final : public platform::Console {
 public:
  bool OpenInput() override;
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override;
  platform::HandleKind OpenOutput() override;
  platform::IoResult Write(const uint8_t* bytes, size_t count) override;
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override;

  // From now on lines are read through `reader`, which is told the output.
  void EditLines(TerminalLineReader* reader) { reader_ = reader; }

 private:
  [[gnu::noinline]] platform::IoResult WriteNoted(const uint8_t* bytes, size_t count);

  platform::LineEndFilter filter_;
  TerminalLineReader* reader_ = nullptr;
};

// All of `bytes` to descriptor `fd` (platform/write_all.h): for standard
// error, the texts that main writes without a run, the line editor's
// drawing, and the dialogue's output while lines are edited.
platform::IoResult WriteAllTo(int fd, const void* bytes, size_t count);

// One read(2) of descriptor `fd`, taken up again after a signal: the one
// raw read of standard input, with the line editor or without.
platform::IoResult RawRead(int fd, uint8_t* buffer, size_t capacity);

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_CONSOLE_H_
