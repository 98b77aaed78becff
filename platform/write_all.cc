/*
 * Writes a whole buffer through repeated single-write calls, continuing after short writes and
 * stopping at the first error.
 */
#include "platform/write_all.h"

namespace polyroot::platform {

int WriteAll(WriteCall write, void* stream, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const IoResult r = write(stream, bytes, count);
    if (r.error != 0) return r.error;
    // Zero bytes with no error would loop for ever, so this ends with kNothingWritten.
    if (r.count == 0) return kNothingWritten;
    bytes += r.count;
    count -= r.count;
  }
  return 0;
}

int WriteAllToOutput(Console& console, const uint8_t* bytes, size_t count) {
  return WriteAll([](void* stream, const uint8_t* b,
                     size_t n) { return static_cast<Console*>(stream)->Write(b, n); },
                  &console, bytes, count);
}

}  // namespace polyroot::platform
