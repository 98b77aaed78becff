// Writing a whole piece of bytes, whatever the system delivers per call:
// a short write is continued from where it stopped, a failure ends the
// piece with the system's error number. Every writer that must not lose a
// byte (the quiet lines, the bytes beside the dialogue, standard error,
// --help and --version) goes through here, so that all of them treat a
// short write and an error the same way. The dialogue's own buffer is not
// one of them: it hands each delivery to one call and takes a short count
// as done.
#ifndef POLYROOT_PLATFORM_WRITE_ALL_H_
#define POLYROOT_PLATFORM_WRITE_ALL_H_

#include <cstddef>
#include <cstdint>

#include "platform/console.h"

namespace polyroot::platform {

// The error number given for a call that wrote nothing and reported no
// error, which would otherwise repeat for ever: the system's "I/O error"
// (EIO on Linux, ERROR_WRITE_FAULT on Windows).
#if defined(_WIN32)
inline constexpr int kWriteMadeNoProgress = 29;
#else
inline constexpr int kWriteMadeNoProgress = 5;
#endif

// All of `bytes` through `write_once`, a callable that makes one request
// (const Unit*, size_t) -> IoResult. Returns the units written and 0, or
// the units written before the failure and its error number. The units are
// bytes, or UTF-16 units for a Windows console.
template <typename Unit, typename WriteOnce>
IoResult WriteAllWith(const Unit* bytes, size_t size, WriteOnce&& write_once) {
  size_t done = 0;
  while (done < size) {
    const IoResult r = write_once(bytes + done, size - done);
    if (r.error != 0) return IoResult{done, r.error};
    if (r.count == 0) return IoResult{done, kWriteMadeNoProgress};
    // A writer that claims more than it was given has taken all of it.
    done += r.count < size - done ? r.count : size - done;
  }
  return IoResult{done, 0};
}

// All of `bytes` to the console's standard output.
inline IoResult WriteAll(Console& console, const uint8_t* bytes, size_t size) {
  return WriteAllWith(bytes, size,
                      [&console](const uint8_t* b, size_t n) { return console.Write(b, n); });
}

inline IoResult WriteAll(Console& console, const char* bytes, size_t size) {
  return WriteAll(console, reinterpret_cast<const uint8_t*>(bytes), size);
}

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_WRITE_ALL_H_
