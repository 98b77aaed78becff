#include "platform/line_end_filter.h"

namespace polyroot::platform {
namespace {
constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
}  // namespace

size_t LineEndFilter::Translate(uint8_t* out, size_t capacity) {
  size_t n = 0;
  while (position_ < count_ && n < capacity) {
    const uint8_t b = raw_[position_];
    if (b == kLF && !after_cr_) {
      // The CR goes out now; the LF, which then follows a CR, comes next.
      out[n++] = kCR;
      after_cr_ = true;
      continue;
    }
    out[n++] = b;
    after_cr_ = b == kCR;
    ++position_;
  }
  return n;
}

}  // namespace polyroot::platform
