// Which encoding a standard stream gets. The program's bytes are code page
// 932; only a terminal whose locale is UTF-8 is shown UTF-8 instead, so that
// a person can read it. Files and pipes always get code page 932.
#ifndef POLYROOT_PLATFORM_TERMINAL_ENCODING_H_
#define POLYROOT_PLATFORM_TERMINAL_ENCODING_H_

#include "platform/command_line.h"
#include "runtime/text.h"

namespace polyroot::platform {

Encoding EncodingFor(EncodingChoice choice, int fd);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_TERMINAL_ENCODING_H_
