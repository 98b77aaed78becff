// The console of a Win32 process: the standard input, output and error
// handles. Input bytes pass as they are (a console already delivers CR LF).
#ifndef POLYROOT_WINDOWS_CONSOLE_H_
#define POLYROOT_WINDOWS_CONSOLE_H_

#include "platform/console.h"
#include "platform/wide_console.h"

namespace polyroot::windows {

class SystemConsole final : public platform::Console {
 public:
  bool OpenInput() override;
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override;
  platform::HandleKind OpenOutput() override;
  platform::IoResult Write(const uint8_t* bytes, size_t count) override;
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override;

  // Standard output takes UTF-8 and shows it as UTF-16 (WriteConsoleW), for
  // a console whose code page is not 932 (StandardOutputWantsWide).
  void WriteWide() { wide_ = true; }

 private:
  void* input_ = nullptr;   // HANDLE
  void* output_ = nullptr;  // HANDLE
  bool wide_ = false;
  platform::Utf16Converter utf16_;
};

// Whether standard output is a console whose output code page is not 932
// (platform/wide_console.h: with the automatic encoding, the dialogue is
// then written to it as UTF-16).
bool StandardOutputWantsWide();

}  // namespace polyroot::windows

#endif  // POLYROOT_WINDOWS_CONSOLE_H_
