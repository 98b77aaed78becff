// Lines on Linux end with LF alone: a terminal delivers Enter as LF, and so
// do text files. The program reads CR or CR LF as a line end and a lone LF as
// an ordinary byte, so every LF that does not directly follow a CR is handed
// on as CR LF. A CR at the end of one raw read still counts for an LF at the
// start of the next. Nothing else changes (byte 26 included).
//
//   "3\n"      -> "3\r\n"
//   "3\r\n"    -> "3\r\n"
//   "3\r" "\n" -> "3\r" "\n"   (split across two raw reads)
#ifndef POLYROOT_PLATFORM_LINE_END_FILTER_H_
#define POLYROOT_PLATFORM_LINE_END_FILTER_H_

#include <cstddef>
#include <cstdint>

#include "platform/console.h"

namespace polyroot::platform {

class LineEndFilter {
 public:
  static constexpr size_t kRawCapacity = 128;

  // Fills `out` with at most `capacity` bytes. Raw bytes left over from the
  // last raw read are used first; only when none are left is `raw_read`
  // called, once, for at most kRawCapacity bytes. A raw end of input or
  // failure is passed on as it is.
  template <typename RawRead>
  IoResult Read(uint8_t* out, size_t capacity, RawRead&& raw_read) {
    if (position_ == count_) {
      const IoResult r = raw_read(raw_, kRawCapacity);
      if (r.error != 0 || r.count == 0) return r;
      position_ = 0;
      count_ = r.count;
    }
    return IoResult{Translate(out, capacity), 0};
  }

  void Reset() { *this = LineEndFilter{}; }

 private:
  size_t Translate(uint8_t* out, size_t capacity);

  uint8_t raw_[kRawCapacity] = {};
  size_t position_ = 0;
  size_t count_ = 0;
  bool after_cr_ = false;
};

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_LINE_END_FILTER_H_
