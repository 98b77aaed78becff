// Which encoding a text gets, by the rules of the Linux program
// (posix/terminal_encoding.h): UTF-8 for a terminal whose locale is UTF-8,
// code page 932 elsewhere. A WebAssembly program has no installed locales
// to ask, so the locale's name decides, as Linux decides for a locale that
// is named but not installed: "C.UTF-8" and "ja_JP.UTF-8" are UTF-8, "C",
// "POSIX" and an unset locale are not.
#ifndef POLYROOT_WEB_TERMINAL_ENCODING_H_
#define POLYROOT_WEB_TERMINAL_ENCODING_H_

#include "errors/text.h"
#include "runtime/command_line.h"

namespace polyroot::web {

Encoding EncodingFor(EncodingChoice choice, int stream);
Encoding LocaleEncoding(EncodingChoice choice);

}  // namespace polyroot::web

#endif  // POLYROOT_WEB_TERMINAL_ENCODING_H_
