// The console of a Win32 process: the standard input, output and error
// handles. Input bytes pass as they are (a console already delivers CR LF).
#ifndef POLYROOT_PLATFORM_WIN32_CONSOLE_H_
#define POLYROOT_PLATFORM_WIN32_CONSOLE_H_

#include "platform/console.h"

namespace polyroot::platform {

class Win32Console final : public Console {
 public:
  bool OpenInput() override;
  IoResult Read(uint8_t* buffer, size_t capacity) override;
  HandleKind OpenOutput() override;
  IoResult Write(const uint8_t* bytes, size_t count) override;
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override;

 private:
  void* input_ = nullptr;   // HANDLE
  void* output_ = nullptr;  // HANDLE
};

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_WIN32_CONSOLE_H_
