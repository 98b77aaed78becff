/*
 * Reads number tokens typed in code page 932 or UTF-8 and turns them into ASCII, or into a quote
 * for a message. TypedEncoding picks a token's encoding once, NextCharacter decodes one character
 * at a time in it, AsciiOf maps full-width number forms to ASCII, and Encode writes a character in
 * the message's encoding, which may differ from the typed one.
 */
#include "text/typed_number.h"

#include "text/name_encoding.h"

namespace polyroot {
namespace {

// The full-width forms a number can be typed in, and what they stand for.
struct FullWidthForm {
  char32_t character;
  uint8_t ascii;
};

constexpr FullWidthForm kFullWidthForms[] = {
    {0xFF10, '0'}, {0xFF11, '1'}, {0xFF12, '2'}, {0xFF13, '3'}, {0xFF14, '4'}, {0xFF15, '5'},
    {0xFF16, '6'}, {0xFF17, '7'}, {0xFF18, '8'}, {0xFF19, '9'}, {0xFF0B, '+'}, {0xFF0D, '-'},
    {0x2212, '-'}, {0xFF0E, '.'}, {0xFF25, 'E'}, {0xFF45, 'e'},
};

// Zero means no number form; plain ASCII is not in the table, so its bytes are kept as typed.
uint8_t AsciiOf(char32_t c) {
  for (const FullWidthForm& f : kFullWidthForms) {
    if (f.character == c) return f.ascii;
  }
  return 0;
}

// One character from the front of a token in `encoding`: its code point (0
// for bytes that are no character) and how many bytes it took.
char32_t NextCharacter(const uint8_t* s, size_t size, Encoding encoding, size_t* used) {
  if (encoding == kUtf8) {
    const char32_t c = DecodeUtf8(s, size, used);
    // Undecodable bytes become 0, the same "no character" as code page 932 gives; a typed U+FFFD
    // is treated alike.
    return c == kReplacementCharacter ? 0 : c;
  }
  *used = 1;
  if (s[0] < 0x80) return s[0];
  if (IsCp932Lead(s[0]) && size >= 2) {
    *used = 2;
    return CharacterOfCp932(static_cast<uint16_t>(s[0] << 8 | s[1]));
  }
  return CharacterOfCp932(s[0]);  // half-width katakana, or none
}

// C0 controls, DEL and the C1 range; tab and newline count too.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// c in `encoding` at out[n], if it fits in `room`; the bytes written, or 0.
size_t Encode(char32_t c, Encoding encoding, char* out, size_t room) {
  if (encoding == kUtf8) {
    const size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (length > room) return 0;
    if (length == 1) {
      out[0] = static_cast<char>(c);
      return 1;
    }
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out[0] = static_cast<char>(kLead[length] | (c >> (6 * (length - 1))));
    for (size_t i = 1; i < length; ++i) {
      out[i] = static_cast<char>(0x80 | ((c >> (6 * (length - 1 - i))) & 0x3F));
    }
    return length;
  }
  const uint16_t form = Cp932FormOf(c);
  // A character without a form is written as '?', whose form is itself, so the recursion stops
  // after one step.
  if (form == 0) return Encode('?', encoding, out, room);
  if (form < 0x100) {
    if (room < 1) return 0;
    out[0] = static_cast<char>(form);
    return 1;
  }
  if (room < 2) return 0;
  out[0] = static_cast<char>(form >> 8);
  out[1] = static_cast<char>(form & 0xFF);
  return 2;
}

constexpr char32_t kEllipsis = 0x2026;

}  // namespace

Encoding TypedEncoding(const uint8_t* bytes, size_t size) {
  bool wide = false;
  for (size_t at = 0; at < size;) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    size_t used;
    // The first non-ASCII byte that is no valid UTF-8 settles it: "\x82\x50" starts with a stray
    // continuation byte, so it is code page 932.
    if (DecodeUtf8(bytes + at, size - at, &used) == kReplacementCharacter) return kCp932;
    wide = true;
    at += used;
  }
  return wide ? kUtf8 : kCp932;
}

size_t AsciiFromFullWidth(const uint8_t* token, size_t size, uint8_t* out, size_t capacity) {
  const Encoding encoding = TypedEncoding(token, size);
  size_t n = 0;
  for (size_t at = 0; at < size;) {
    size_t used;
    const uint8_t ascii = AsciiOf(NextCharacter(token + at, size - at, encoding, &used));
    if (ascii != 0) {
      // Counting on past capacity gives the size the whole token needs: "１２３" into 2 bytes writes
      // "12" and returns 3.
      if (n < capacity) out[n] = ascii;
      ++n;
    } else {
      // Anything else, undecodable bytes included, is copied byte for byte.
      for (size_t i = 0; i < used; ++i, ++n) {
        if (n < capacity) out[n] = token[at + i];
      }
    }
    at += used;
  }
  return n;
}

size_t QuoteTyped(const uint8_t* token, size_t size, bool cut_before, Encoding encoding,
                  char out[kQuoteCapacity]) {
  const Encoding typed = TypedEncoding(token, size);
  size_t n = 0;
  size_t characters = 0;
  size_t at = 0;
  // kQuoteCapacity is 24 * 4 + 3 = 99, room for 24 four-byte characters and the ellipsis, so
  // Encode never runs out of room here.
  for (; at < size && characters < kQuotedCharacters; ++characters) {
    size_t used;
    char32_t c = NextCharacter(token + at, size - at, typed, &used);
    if (c == 0 || IsControl(c)) c = '?';
    n += Encode(c, encoding, out + n, kQuoteCapacity - n);
    at += used;
  }
  // 25 sevens quote as 24 sevens and the ellipsis, since a byte is left; cut_before adds it even
  // when every byte was quoted.
  if (at < size || cut_before) n += Encode(kEllipsis, encoding, out + n, kQuoteCapacity - n);
  return n;
}

}  // namespace polyroot
