#include "platform/line_end_filter.h"

#include <algorithm>
#include <cstring>

namespace polyroot::platform {
namespace {
constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
}  // namespace

// Runs without an LF are copied as they are; only an LF is looked at alone.
size_t LineEndFilter::Translate(uint8_t* out, size_t capacity) {
  size_t n = 0;
  while (position_ < count_ && n < capacity) {
    if (raw_[position_] == kLF) {
      if (!after_cr_) {
        // The CR goes out now; the LF, which then follows a CR, comes next.
        out[n++] = kCR;
        after_cr_ = true;
      } else {
        out[n++] = kLF;
        after_cr_ = false;
        ++position_;
      }
      continue;
    }
    const size_t room = std::min(count_ - position_, capacity - n);
    const uint8_t* start = raw_ + position_;
    const void* lf = std::memchr(start, kLF, room);
    const size_t run =
        lf == nullptr ? room : static_cast<size_t>(static_cast<const uint8_t*>(lf) - start);
    std::memcpy(out + n, start, run);
    n += run;
    position_ += run;
    after_cr_ = start[run - 1] == kCR;
  }
  return n;
}

}  // namespace polyroot::platform
