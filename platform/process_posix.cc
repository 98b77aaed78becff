#include "platform/process.h"

namespace polyroot::platform {

size_t ProgramFileName(const char* path, char* out, size_t capacity) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/') name = p + 1;
  }
  size_t n = 0;
  while (name[n] != '\0' && n < capacity) {
    out[n] = name[n];
    ++n;
  }
  return n;
}

// The fault masks are overridden only on some keyboard types under Windows;
// Linux has no such setting.
bool FpuMaskOverride(uint32_t*) { return false; }

}  // namespace polyroot::platform
