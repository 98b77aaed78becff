// A text of the program: its code page 932 bytes, which are what it writes,
// and the same text in UTF-8 for a terminal that shows UTF-8.
#ifndef POLYROOT_TEXT_TEXT_H_
#define POLYROOT_TEXT_TEXT_H_

#include <cstddef>

namespace polyroot {

struct Text {
  const char* cp932;
  size_t cp932_size;
  const char* utf8;
  size_t utf8_size;
};

// The encodings the program can write its texts in. Code page 932 is the
// program's own; UTF-8 only serves a terminal that shows UTF-8.
enum Encoding { kCp932 = 0, kUtf8 = 1, kEncodingCount = 2 };

// What the person asked for with --encoding. The system decides what kAuto
// means for each stream: a UTF-8 terminal, a console's code page.
enum class EncodingChoice {
  kAuto,
  kCp932,  // always the program's own bytes
  kUtf8,   // always UTF-8
};

struct Bytes {
  const char* data;
  size_t size;
};

inline Bytes TextIn(const Text& t, Encoding e) {
  return e == kUtf8 ? Bytes{t.utf8, t.utf8_size} : Bytes{t.cp932, t.cp932_size};
}

}  // namespace polyroot

#endif  // POLYROOT_TEXT_TEXT_H_
