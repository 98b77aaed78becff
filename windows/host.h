// The host on Windows: the texts are code page 932, the program's own
// bytes, in files, pipes and on a console whose output code page is 932;
// a console on another code page is written as UTF-16 (WriteConsoleW) from
// the texts' UTF-8 form, so that it shows them. --encoding=utf-8 gives
// files and pipes UTF-8 bytes and a console UTF-16; --encoding=cp932 gives
// every stream the program's own bytes. Standard error gets code page 932
// unless UTF-8 is asked for.
#ifndef POLYROOT_WINDOWS_HOST_H_
#define POLYROOT_WINDOWS_HOST_H_

#include "platform/host.h"
#include "windows/console.h"

namespace polyroot::windows {

class SystemHost final : public platform::Host {
 public:
  // `console` is the one the run writes through; it is told when its
  // standard output is to be written as UTF-16.
  explicit SystemHost(SystemConsole& console) : console_(console) {}

  Encoding StreamEncoding(EncodingChoice choice, platform::Stream stream,
                          platform::TextUse use) override;
  // The width of the console window (GetConsoleScreenBufferInfo).
  int32_t TerminalColumns() override;
  int CloseOutput() override;
  // The system's message (FormatMessage), without its line end.
  void DescribeError(int error, char* out, size_t capacity) override;
  // The console edits the lines itself.
  void BeforeRun(bool, Encoding output_encoding) override { output_encoding_ = output_encoding; }
  // Started by a double-click in Explorer, the program has a console of its
  // own, which closes with it: it asks for Enter first ("Enterキーで閉じます")
  // so that the answer stays on the screen. From a prompt nothing happens.
  void AfterRun() override;
  bool WindowsCommandLine() override { return true; }

 private:
  SystemConsole& console_;
  Encoding output_encoding_ = kCp932;
};

// How many processes share the console (GetConsoleProcessList): 1 when the
// console is the program's own, as after a double-click.
using ConsoleProcessCountQuery = unsigned long (*)();
// For the test build's hooks, which cannot start a program by a double-click.
void SetConsoleProcessCountQuery(ConsoleProcessCountQuery query);

}  // namespace polyroot::windows

#endif  // POLYROOT_WINDOWS_HOST_H_
