// The texts of the command line (--help), as code page 932 bytes and UTF-8.
#ifndef POLYROOT_RUNTIME_USAGE_TEXTS_H_
#define POLYROOT_RUNTIME_USAGE_TEXTS_H_

#include "text/text.h"

namespace polyroot::usage_text {

#include "runtime/usage_texts.inc"

}  // namespace polyroot::usage_text

#endif  // POLYROOT_RUNTIME_USAGE_TEXTS_H_
