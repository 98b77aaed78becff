// File names in the error report, which is written in code page 932 or in
// UTF-8 (text/text.h). The system gives a name as UTF-8 (Linux: the bytes
// of argv[0], which Debian's locales make UTF-8) or as UTF-16 (Windows'
// wide calls); the UTF-8 form goes into a UTF-8 report as it is, and a code
// page 932 report gets each character's code page 932 bytes, or '?' for a
// character that code page 932 has not:
//   "ポリ"          -> "\x83\x7C\x83\x8A"
//   "ﾎﾟﾘ"           -> "\xCE\xDF\xD8"     (half-width katakana: one byte each)
//   "café"          -> "caf?"
//   "\xFF" + "x"    -> "?x"               (a byte that starts no character)
#ifndef POLYROOT_TEXT_NAME_ENCODING_H_
#define POLYROOT_TEXT_NAME_ENCODING_H_

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

namespace polyroot {

// Code page 932 bytes of `utf8` as above. A character whose bytes would not
// fit in `capacity` is left out with everything after it. Returns the
// number of bytes written.
size_t Cp932FromUtf8(const char* utf8, size_t size, char* out, size_t capacity);

// The UTF-8 form of UTF-16 `units` (a surrogate pair is one character, a
// lone surrogate becomes U+FFFD). A character whose bytes would not fit in
// `capacity` is left out with everything after it. Returns the number of
// bytes written.
size_t Utf8FromUtf16(const char16_t* units, size_t count, char* out, size_t capacity);

// The code page 932 form of one character: one byte (below 0x100) or a lead
// byte * 256 + trail byte; 0 when code page 932 has none.
uint16_t Cp932FormOf(char32_t character);

// The other way: the character of a code page 932 form as above; 0 when
// the form is none of code page 932's. Searches the whole table: for the
// few characters of a message, never for a stream of text.
char32_t CharacterOfCp932(uint16_t form);

}  // namespace polyroot

#endif  // POLYROOT_TEXT_NAME_ENCODING_H_
