// Numbers as a person types them, with an input method that may be on: the
// full-width digits, signs, decimal point and exponent letters, in code page
// 932 or in UTF-8, and the quoting of a typed token in a message.
//   "３"  (82 52)        -> "3"      "－１．５"        -> "-1.5"
//   "１ｅ－３" (UTF-8)   -> "1e-3"   "1,5" stays "1,5" (no number: the comma is no point)
// The ideographic space separates numbers as a blank does (the stream knows
// it: streams/input.h, ReadTypedToken).
#ifndef POLYROOT_TEXT_TYPED_NUMBER_H_
#define POLYROOT_TEXT_TYPED_NUMBER_H_

#include <cstddef>
#include <cstdint>

#include "text/text.h"

namespace polyroot {

// The ideographic space in code page 932 and in UTF-8.
inline constexpr uint8_t kCp932IdeographicSpace[] = {0x81, 0x40};
inline constexpr uint8_t kUtf8IdeographicSpace[] = {0xE3, 0x80, 0x80};

// A lead byte of a code page 932 double-byte character.
constexpr bool IsCp932Lead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Which encoding a typed token is in: UTF-8 when its bytes are valid UTF-8
// with at least one byte above 0x7F, else code page 932 (pure ASCII reads
// the same either way).
Encoding TypedEncoding(const uint8_t* bytes, size_t size);

// The token with each full-width digit, "＋", "－" (and the minus sign
// U+2212), "．", "Ｅ" and "ｅ" as its ASCII counterpart; every other byte
// stays as it is. Writes at most `capacity` bytes and returns how many the
// whole token needs, so a result above `capacity` means it did not fit.
size_t AsciiFromFullWidth(const uint8_t* token, size_t size, uint8_t* out, size_t capacity);

// At most this many characters of a typed token are quoted; a longer one
// ends in "…".
inline constexpr size_t kQuotedCharacters = 24;
// Room for the quote in either encoding: each character takes at most four
// bytes in UTF-8, and the ellipsis three.
inline constexpr size_t kQuoteCapacity = kQuotedCharacters * 4 + 3;

// The token as typed, in `encoding`, for a message: each character in that
// encoding's form, "?" for one it has not and for a control character or a
// byte that starts no character (no typed byte can reach a terminal as an
// escape); cut after kQuotedCharacters characters, or when `cut_before`
// says that the typed token went on past `size`, with "…".
size_t QuoteTyped(const uint8_t* token, size_t size, bool cut_before, Encoding encoding,
                  char out[kQuoteCapacity]);

}  // namespace polyroot

#endif  // POLYROOT_TEXT_TYPED_NUMBER_H_
