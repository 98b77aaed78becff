// The console of the WebAssembly program: the host's streams 0 (input),
// 1 (output) and 2 (diagnostics). Input passes through the line-end
// filter, as on Linux: Node.js passes on the descriptors' bytes, and the
// page sends Enter as LF, as a Linux terminal does. At a terminal under
// Node.js, lines may first be typed through the line editor.
#ifndef POLYROOT_WEB_CONSOLE_H_
#define POLYROOT_WEB_CONSOLE_H_

#include "platform/console.h"
#include "platform/line_end_filter.h"
#include "web/line_editing.h"

namespace polyroot::web {

// A host call's result (the bytes moved, or minus the error number).
platform::IoResult FromHost(int32_t result);
// One read of standard input, as the host gives it.
platform::IoResult ReadFromHost(uint8_t* buffer, size_t capacity);
// All of `bytes` to the host's stream (platform/write_all.h).
platform::IoResult WriteAllToHost(int32_t stream, const uint8_t* bytes, size_t count);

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
  platform::LineEndFilter filter_;
  TerminalLineReader* reader_ = nullptr;
};

}  // namespace polyroot::web

#endif  // POLYROOT_WEB_CONSOLE_H_
