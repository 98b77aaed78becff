// The console of the WebAssembly program: the host's streams 0 (input),
// 1 (output) and 2 (diagnostics). Input passes through the line-end
// filter, as on Linux: Node.js passes on the descriptors' bytes, and the
// page sends Enter as LF, as a Linux terminal does.
#ifndef POLYROOT_WEB_CONSOLE_H_
#define POLYROOT_WEB_CONSOLE_H_

#include "platform/console.h"
#include "platform/line_end_filter.h"

namespace polyroot::web {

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

}  // namespace polyroot::web

#endif  // POLYROOT_WEB_CONSOLE_H_
