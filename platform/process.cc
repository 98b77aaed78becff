/*
 * Copies the part of a path after its last '/', cut to capacity.
 */
#include "platform/process.h"

namespace polyroot::platform {

size_t FileNameAfterSlash(const char* path, char* out, size_t capacity) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/') name = p + 1;
  }
  // No terminating zero is written; the returned length marks the end.
  size_t n = 0;
  while (name[n] != '\0' && n < capacity) {
    out[n] = name[n];
    ++n;
  }
  return n;
}

}  // namespace polyroot::platform
