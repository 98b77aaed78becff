#include "platform/cp932_path.h"

namespace polyroot::platform {

size_t Cp932FileNameStart(const char* path, size_t size, bool colon_too,
                          LeadBytePredicate is_lead_byte) {
  size_t start = 0;
  size_t i = 0;
  while (i < size) {
    const unsigned char b = static_cast<unsigned char>(path[i]);
    if (is_lead_byte(b) && i + 1 < size) {
      i += 2;  // the second byte is part of the character, whatever it is
      continue;
    }
    if (b == '\\' || (colon_too && b == ':')) start = i + 1;
    ++i;
  }
  return start;
}

}  // namespace polyroot::platform
