// The host on Linux: which encoding a text gets, the terminal's width, and
// the close of standard output. The program's bytes are code page 932; a
// person whose locale is UTF-8 is shown UTF-8 instead:
//   - the dialogue and the error report (TextUse::kDialogue) only where they
//     go to a terminal: files and pipes always get code page 932;
//   - the usage text of --help, and with --quiet the error report on
//     standard error (TextUse::kReading), wherever they go: a pipe to a
//     pager or a script's log included.
// The locale is UTF-8 when setlocale finds it so, or, when the named locale
// is not installed, when the first of LC_ALL, LC_CTYPE and LANG that is set
// names the UTF-8 codeset ("ja_JP.UTF-8", "en_US.utf8").
#ifndef POLYROOT_POSIX_HOST_H_
#define POLYROOT_POSIX_HOST_H_

#include "platform/host.h"
#include "posix/console.h"

namespace polyroot::posix {

class SystemHost final : public platform::Host {
 public:
  // `console` reads through the line editor when lines are edited.
  explicit SystemHost(SystemConsole& console) : console_(console) {}

  Encoding StreamEncoding(EncodingChoice choice, platform::Stream stream,
                          platform::TextUse use) override;
  int32_t TerminalColumns() override;
  int CloseOutput() override;
  void DescribeError(int error, char* out, size_t capacity) override;
  // Lines are edited at a terminal (posix/line_editing.h).
  void BeforeRun(bool edit_lines, Encoding output_encoding) override;
  void AfterRun() override;
  bool TerminalWithoutLocale() override;

 private:
  SystemConsole& console_;
};

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_HOST_H_
