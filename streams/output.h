// The standard output stream: a 128-byte buffer over the console's output,
// opened at the first write. Writes come in statements closed by EndWrite or
// WriteLine. On a character device every statement is delivered when it
// ends; on a file or pipe the bytes go out in blocks of exactly 128 and the
// rest at FinishOutput. A failure is recorded in PendingIOError, never
// returned: the system's number for a failed delivery, 105 for a write to a
// stream that cannot be opened, 103 for a statement that ends on one.
#ifndef POLYROOT_STREAMS_OUTPUT_H_
#define POLYROOT_STREAMS_OUTPUT_H_

#include <cstddef>
#include <cstdint>

#include "arith/extended.h"
#include "platform/console.h"
#include "text/text.h"

namespace polyroot {

inline constexpr size_t kOutputBufferSize = 128;

// Room for bytes written beside the dialogue (WriteAside) while the buffer
// holds dialogue bytes that precede them: two answers can fall between two
// deliveries, and each can add a plot and a table of the search's steps,
// which can run to 2200 halvings (runtime/steps.h). The area is static and
// touched only as far as it is used.
inline constexpr size_t kAsideCapacity = 1024 * 1024;
inline constexpr size_t kAsidePieces = 8;

// Bytes written beside the dialogue that wait for the buffer's delivery:
// each piece goes out after the first `at` bytes of the buffer.
struct AsidePiece {
  size_t at;     // buffer count when the piece was written
  size_t start;  // where its bytes begin in the aside area
  size_t size;
};

struct OutputStream {
  enum class State { kNotOpen, kOpen, kUnavailable };
  platform::Console* console = nullptr;
  State state = State::kNotOpen;
  bool character_device = false;
  Encoding encoding = kCp932;  // which form of a Text is written
  size_t count = 0;            // 0 to 127 between operations
  uint8_t buffer[kOutputBufferSize] = {};
  size_t aside_pieces = 0;  // pieces waiting for the next delivery
  size_t aside_size = 0;    // bytes of the aside area they use
  AsidePiece aside_piece[kAsidePieces] = {};
};

extern OutputStream StandardOutput;

// Binds the stream to a console, not yet open, with an empty buffer.
void PrepareOutput(platform::Console& console, Encoding encoding = kCp932);

// The bytes exactly as given; nothing added.
void WriteText(const char* bytes, size_t size);
// One of the program's texts, in the stream's encoding.
void WriteText(const Text& text);
// The bytes before the first zero byte.
void WriteTerminatedText(const char* text);
// Decimal, right-aligned in `width` (nothing added for width <= 0).
void WriteInteger(int32_t value, int32_t width);
// Fixed form with `decimals` >= 0, exponent form with `decimals` < 0
// (numbers/real_text.h), right-aligned in `width`.
void WriteReal(Extended value, int32_t width, int32_t decimals);
// CR LF, then the same as EndWrite.
void WriteLine();
// Ends a statement: delivers the buffer on a character device.
void EndWrite();
// Delivers whatever the buffer holds, whatever the kind of handle.
void FinishOutput();

// Bytes beside the dialogue (a plot): they reach standard output at their
// place among the dialogue's bytes, but take no room in the buffer, cause
// no delivery and record nothing in PendingIOError, so the dialogue's
// statements are delivered and fail exactly as without them. With an empty
// buffer they are written at once; otherwise they go out with the buffer's
// next delivery, after the bytes it held when they were written. A failure
// to write them loses them silently, and so do bytes that find no room
// (more than kAsideCapacity waiting) or a stream that is not open.
void WriteAside(const char* bytes, size_t size);

}  // namespace polyroot

#endif  // POLYROOT_STREAMS_OUTPUT_H_
