/*
 * Picks UTF-16 output for a Windows console and converts UTF-8 to UTF-16 in pieces; the decoder
 * carries a cut character from one call to the next.
 */
#include "platform/wide_console.h"

namespace polyroot::platform {
namespace {

constexpr char16_t kReplacement = kReplacementCharacter;
constexpr uint32_t kFirstSupplementary = 0x10000;

size_t Put(uint32_t c, char16_t* out) {
  if (c >= kFirstSupplementary) {
    c -= kFirstSupplementary;
    // For U+1F600: 0x1F600 - 0x10000 = 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
    // 0xDE00.
    out[0] = static_cast<char16_t>(0xD800 + (c >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return 2;
  }
  out[0] = static_cast<char16_t>(c);
  return 1;
}

}  // namespace

bool WantsWideConsole(bool automatic_encoding, bool is_console, unsigned output_code_page) {
  return automatic_encoding && is_console && output_code_page != kCodePage932;
}

size_t Utf16Converter::Convert(const uint8_t* bytes, size_t size, char16_t* out) {
  size_t n = 0;
  for (size_t i = 0; i < size; ++i) {
    Utf8Decoder::Step step = decoder_.Feed(bytes[i]);
    if (step == Utf8Decoder::Step::kCutShort) {
      out[n++] = kReplacement;
      // A sequence cut short gives U+FFFD, and the byte that cut it is fed again as a possible
      // start.
      step = decoder_.Feed(bytes[i]);
    }
    if (step == Utf8Decoder::Step::kCharacter) n += Put(decoder_.Character(), out + n);
    if (step == Utf8Decoder::Step::kNotAStart) out[n++] = kReplacement;
  }
  return n;
}

}  // namespace polyroot::platform
