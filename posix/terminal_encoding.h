// Which encoding a text gets. The program's bytes are code page 932; a
// person whose locale is UTF-8 is shown UTF-8 instead:
//   - the dialogue and the error report (EncodingFor) only where they go to
//     a terminal: files and pipes always get code page 932;
//   - the usage text of --help (HelpEncoding) wherever it goes, a pipe to a
//     pager included.
// The locale is UTF-8 when setlocale finds it so, or, when the named locale
// is not installed, when the first of LC_ALL, LC_CTYPE and LANG that is set
// names the UTF-8 codeset ("ja_JP.UTF-8", "en_US.utf8").
#ifndef POLYROOT_POSIX_TERMINAL_ENCODING_H_
#define POLYROOT_POSIX_TERMINAL_ENCODING_H_

#include "errors/text.h"
#include "runtime/command_line.h"

namespace polyroot::posix {

Encoding EncodingFor(EncodingChoice choice, int fd);
Encoding HelpEncoding(EncodingChoice choice);

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_TERMINAL_ENCODING_H_
