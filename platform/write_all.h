// The one way the program writes a whole block to a stream: one write call
// after another until every byte is taken. A call that takes no byte and
// names no error counts as an I/O error (EIO on Linux), so that a stream
// that refuses bytes cannot pass for one that took them.
#ifndef POLYROOT_PLATFORM_WRITE_ALL_H_
#define POLYROOT_PLATFORM_WRITE_ALL_H_

#include <cstddef>
#include <cstdint>

#include "platform/console.h"

namespace polyroot::platform {

// The number that stands for a write that took nothing without saying why.
inline constexpr int kNothingWritten = 5;

// One write call of the stream: what Console::Write and its kin do.
using WriteCall = IoResult (*)(void* stream, const uint8_t* bytes, size_t count);

// Returns 0 when every byte was taken, else the error of the failed call.
int WriteAll(WriteCall write, void* stream, const uint8_t* bytes, size_t count);

// Standard output of `console`, through Console::Write.
int WriteAllToOutput(Console& console, const uint8_t* bytes, size_t count);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_WRITE_ALL_H_
