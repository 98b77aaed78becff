// A readable Windows console: one whose output code page is not 932 cannot
// show the program's code page 932 bytes, so with the automatic encoding
// the dialogue goes to it as UTF-16 (WriteConsoleW), converted from the
// UTF-8 form of the texts. A console on code page 932, files and pipes keep
// the exact bytes. The decision and the conversion are pure, so that they
// are tested anywhere; windows/console.cc makes the calls.
#ifndef POLYROOT_PLATFORM_WIDE_CONSOLE_H_
#define POLYROOT_PLATFORM_WIDE_CONSOLE_H_

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

namespace polyroot::platform {

inline constexpr unsigned kCodePage932 = 932;

// True when standard output should be written as UTF-16: the encoding is
// chosen automatically, standard output is a console (not a file, a pipe or
// another character device), and its output code page is not 932.
//   (true, true, 437) -> true;  (true, true, 932) -> false;
//   (true, false, 437) -> false (a file or pipe);  (false, true, 437) -> false
bool WantsWideConsole(bool automatic_encoding, bool is_console, unsigned output_code_page);

// UTF-8 to UTF-16 in pieces: a character cut between two pieces (the
// stream delivers 128 bytes at a time) is completed by the next one. Bytes
// that are no character give U+FFFD as text/utf8.h says.
//   "ｘ" = EF BD 98 fed as EF BD | 98 -> nothing, then U+FF58
class Utf16Converter {
 public:
  // At most this many units come from `size` bytes: one per byte, plus one
  // for each of the up to three bytes held back from the piece before.
  static constexpr size_t MaxUnits(size_t size) { return size + kMaxHeld; }

  // Converts `bytes` into `out` (room for MaxUnits(size) units); returns
  // the number of units written. Bytes of a character not yet complete are
  // held for the next call.
  size_t Convert(const uint8_t* bytes, size_t size, char16_t* out);

 private:
  static constexpr size_t kMaxHeld = 3;
  Utf8Decoder decoder_;  // holds a character cut between two pieces
};

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_WIDE_CONSOLE_H_
