/*
 * Answers the program's file name by passing the stored argv[0] to platform::FileNameAfterSlash.
 */
#include "web/process.h"

namespace polyroot::web {

size_t SystemProcess::ProgramFileName(char* out, size_t capacity) const {
  return platform::FileNameAfterSlash(argv0_, out, capacity);
}

}  // namespace polyroot::web
