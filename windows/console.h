// The console of a Win32 process: the standard input, output and error
// handles. Input bytes pass as they are (a console already delivers CR LF).
#ifndef POLYROOT_WINDOWS_CONSOLE_H_
#define POLYROOT_WINDOWS_CONSOLE_H_

#include "platform/console.h"

namespace polyroot::windows {

class SystemConsole final : public platform::Console {
 public:
  bool OpenInput() override;
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override;
  platform::HandleKind OpenOutput() override;
  platform::IoResult Write(const uint8_t* bytes, size_t count) override;
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override;

 private:
  void* input_ = nullptr;   // HANDLE
  void* output_ = nullptr;  // HANDLE
};

}  // namespace polyroot::windows

#endif  // POLYROOT_WINDOWS_CONSOLE_H_
