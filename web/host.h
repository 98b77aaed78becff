// The host under Node.js and in a page, by the rules of the Linux program
// (posix/host.h): UTF-8 for a terminal whose locale is UTF-8, code page 932
// elsewhere, and --help in the locale's encoding wherever it goes. A
// WebAssembly program has no installed locales to ask, so the locale's name
// decides, as Linux decides for a locale that is named but not installed:
// "C.UTF-8" and "ja_JP.UTF-8" are UTF-8, "C", "POSIX" and an unset locale
// are not.
#ifndef POLYROOT_WEB_HOST_H_
#define POLYROOT_WEB_HOST_H_

#include "platform/host.h"
#include "web/console.h"

namespace polyroot::web {

class SystemHost final : public platform::Host {
 public:
  // `console` reads through the line editor when lines are edited.
  explicit SystemHost(SystemConsole& console) : console_(console) {}

  Encoding StreamEncoding(EncodingChoice choice, platform::Stream stream,
                          platform::TextUse use) override;
  int32_t TerminalColumns() override;
  // Every write is delivered when it returns: nothing is left for a close.
  int CloseOutput() override { return 0; }
  void DescribeError(int error, char* out, size_t capacity) override;
  // The page draws --plot's graph; Node.js takes its lines.
  platform::GraphSink Graph() override;
  bool TerminalWithoutLocale() override;
  // Lines are edited at a terminal under Node.js (web/line_editing.h), by
  // the Linux program's rule: not with --no-edit, nor with POLYROOT_NO_EDIT
  // set to anything but "" or "0", nor where TERM is unset, empty or
  // "dumb", and only when standard input and output are terminals.
  void BeforeRun(bool edit_lines, Encoding output_encoding) override;
  void AfterRun() override;

 private:
  SystemConsole& console_;
};

}  // namespace polyroot::web

#endif  // POLYROOT_WEB_HOST_H_
