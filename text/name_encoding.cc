/*
 * Converts names for the error report: UTF-8 to code page 932 bytes through the table kCp932Forms,
 * and UTF-16 to UTF-8. Cp932FromUtf8 decodes each character with DecodeUtf8 and looks it up with
 * Cp932FormOf, whose binary search needs the table sorted by character; CharacterOfCp932 goes the
 * other way by scanning the same table.
 */
#include "text/name_encoding.h"

namespace polyroot {
namespace {

struct Cp932Form {
  uint16_t character;
  uint16_t bytes;
};

#include "text/cp932_table.inc"

constexpr char32_t kReplacement = kReplacementCharacter;

}  // namespace

char32_t CharacterOfCp932(uint16_t form) {
  if (form < 0x80) return form;
  for (const Cp932Form& f : kCp932Forms) {
    if (f.bytes == form) return f.character;
  }
  return 0;
}

uint16_t Cp932FormOf(char32_t character) {
  if (character < 0x80) return static_cast<uint16_t>(character);
  // Table characters are 16-bit, so nothing past U+FFFF can have a form.
  if (character > 0xFFFF) return 0;
  size_t low = 0;
  size_t high = sizeof kCp932Forms / sizeof kCp932Forms[0];
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (kCp932Forms[mid].character < character) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // low ends at the first entry not below character; it is a match only if it equals it, and a
  // character past the last entry leaves low at the end.
  const bool found =
      low < sizeof kCp932Forms / sizeof kCp932Forms[0] && kCp932Forms[low].character == character;
  return found ? kCp932Forms[low].bytes : 0;
}

size_t Cp932FromUtf8(const char* utf8, size_t size, char* out, size_t capacity) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  size_t n = 0;
  for (size_t at = 0; at < size;) {
    size_t used;
    const char32_t c = DecodeUtf8(s + at, size - at, &used);
    at += used;
    const uint16_t form = Cp932FormOf(c);
    // A character without a form becomes one '?'; character 0 also gives form 0 but is written as
    // the byte 0 by the next branch.
    if (form == 0 && c != 0) {
      if (n + 1 > capacity) break;
      out[n++] = '?';
    } else if (form < 0x100) {
      if (n + 1 > capacity) break;
      out[n++] = static_cast<char>(form);
    } else {
      if (n + 2 > capacity) break;
      out[n++] = static_cast<char>(form >> 8);
      out[n++] = static_cast<char>(form & 0xFF);
    }
  }
  return n;
}

size_t Utf8FromUtf16(const char16_t* units, size_t count, char* out, size_t capacity) {
  size_t n = 0;
  for (size_t at = 0; at < count;) {
    char32_t c = units[at++];
    // A high surrogate followed by a low one is one character: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && at < count && units[at] >= 0xDC00 && units[at] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[at++] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    const size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (n + length > capacity) break;
    if (length == 1) {
      out[n++] = static_cast<char>(c);
      continue;
    }
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // The lead carries the top bits: U+3042 has length 3, so 0xE0 | 0x3042 >> 12 = E3, then the
    // six-bit groups give 81 and 82.
    out[n++] = static_cast<char>(kLead[length] | (c >> (6 * (length - 1))));
    for (size_t i = length - 1; i > 0; --i) {
      out[n++] = static_cast<char>(0x80 | ((c >> (6 * (i - 1))) & 0x3F));
    }
  }
  return n;
}

}  // namespace polyroot
