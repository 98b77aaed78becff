#include "platform/wide_console.h"

namespace polyroot::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr uint32_t kSurrogateFirst = 0xD800;
constexpr uint32_t kSurrogateLast = 0xDFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSupplementary = 0x10000;

size_t Put(uint32_t c, char16_t* out) {
  if (c >= kFirstSupplementary) {
    c -= kFirstSupplementary;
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
    const uint8_t b = bytes[i];
    if (needed_ > 0) {
      if ((b & 0xC0) == 0x80) {
        code_point_ = (code_point_ << 6) | (b & 0x3F);
        if (--needed_ == 0) {
          const bool valid = code_point_ >= minimum_ && code_point_ <= kLastCodePoint &&
                             !(code_point_ >= kSurrogateFirst && code_point_ <= kSurrogateLast);
          n += valid ? Put(code_point_, out + n) : Put(kReplacement, out + n);
        }
        continue;
      }
      // Cut short: the character is lost, this byte starts afresh.
      needed_ = 0;
      out[n++] = kReplacement;
    }
    if (b < 0x80) {
      out[n++] = b;
    } else if ((b & 0xE0) == 0xC0) {
      code_point_ = b & 0x1F;
      needed_ = 1;
      minimum_ = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      code_point_ = b & 0x0F;
      needed_ = 2;
      minimum_ = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      code_point_ = b & 0x07;
      needed_ = 3;
      minimum_ = kFirstSupplementary;
    } else {
      out[n++] = kReplacement;
    }
  }
  return n;
}

}  // namespace polyroot::platform
