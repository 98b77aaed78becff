// Which encoding a standard stream gets. The program's bytes are code page
// 932; only a terminal whose locale is UTF-8 is shown UTF-8 instead, so that
// a person can read it. Files and pipes always get code page 932.
#ifndef POLYROOT_POSIX_TERMINAL_ENCODING_H_
#define POLYROOT_POSIX_TERMINAL_ENCODING_H_

#include "errors/text.h"
#include "runtime/command_line.h"

namespace polyroot::posix {

Encoding EncodingFor(EncodingChoice choice, int fd);

// The locale's own encoding, whatever `fd` is, for messages that a script
// collects from standard error: UTF-8 when the locale's is UTF-8, else code
// page 932; a forced choice holds.
Encoding LocaleEncoding(EncodingChoice choice);

// The columns of the terminal on `fd`; 0 when it is no terminal.
int TerminalColumns(int fd);

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_TERMINAL_ENCODING_H_
