// The standard input stream: one 128-byte buffer over the console's input,
// opened at the first read. Bytes 0-32 other than 26 separate numbers; 26 is
// the end-of-input marker, returned but never consumed; CR or CR LF ends a
// line. None of these operations fails towards its caller: a failure is
// recorded in PendingIOError and the read returns a harmless value.
#ifndef POLYROOT_STREAMS_INPUT_H_
#define POLYROOT_STREAMS_INPUT_H_

#include <cstddef>
#include <cstdint>

#include "arith/extended.h"
#include "platform/console.h"

namespace polyroot {

inline constexpr size_t kInputBufferSize = 128;
inline constexpr uint8_t kEndOfInput = 26;  // Ctrl-Z
inline constexpr uint8_t kCR = 13;
inline constexpr uint8_t kLF = 10;
inline constexpr size_t kIntegerTokenSize = 32;
inline constexpr size_t kRealTokenSize = 64;

struct InputStream {
  platform::Console* console = nullptr;
  bool open = false;
  size_t count = 0;     // valid bytes in buffer: the last read, or the single marker
  size_t position = 0;  // next byte to take
  // Number tokens found since the last SkipLine, and by the statement that
  // the last SkipLine closed: 0 there means its reads met the end of input.
  uint32_t numbers_in_statement = 0;
  uint32_t numbers_in_last_statement = 0;
  uint8_t buffer[kInputBufferSize] = {};
};

extern InputStream StandardInput;

// Binds the stream to a console, not yet open, with an empty buffer.
void PrepareInput(platform::Console& console);

// The next byte, consumed unless it is 26. At end of input: 26.
uint8_t ReadChar();

// Discards up to and including the next CR, and an LF right after it.
// Closes a read statement: "0 1.5" gives numbers_in_last_statement 2, an
// interval read at the end of input 0.
void SkipLine();

// "+5" -> 5, "$1F" / "x1F" / "0x1F" -> 31, "$FFFFFFFF" -> -1. A malformed
// or out-of-range token sets 106 and gives 0. End of input: 0, no code.
int32_t ReadInteger();

// "1.5E+3" -> 1500, "-." -> -0, "1e5120" -> +Inf. A malformed token sets
// 106 and gives +0. End of input: +0, no code. A value beyond the extended
// range raises EOverflow here.
Extended ReadReal();

// The forgiving dialogue's reads: a token as typed, for the caller to read
// as a number itself and to quote when it is none.
inline constexpr size_t kTypedTokenCapacity = 256;

struct TypedToken {
  uint8_t bytes[kTypedTokenCapacity];  // the first bytes of the token as typed
  size_t size;                         // how many of them there are
  bool cut;                            // the token went on past them
};

// Skips separators as the number reads do, and the ideographic space of
// code page 932 (81 40) or UTF-8 (E3 80 80) besides; then takes the token
// whole, up to the next separator: a blank or line end stays in the stream
// for SkipLine, an ideographic space is consumed. "1　2" (81 40 between)
// is two tokens. Counts as a number read for numbers_in_statement. False
// when the end of input (or a failed read) comes before a token.
bool ReadTypedToken(TypedToken* token);

}  // namespace polyroot

#endif  // POLYROOT_STREAMS_INPUT_H_
