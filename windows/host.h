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
  void BeforeRun(bool, Encoding) override {}
  void AfterRun() override {}

 private:
  SystemConsole& console_;
};

}  // namespace polyroot::windows

#endif  // POLYROOT_WINDOWS_HOST_H_
