// Fills a message template into a fixed area.
//   "%s" a text, "%d" a signed decimal, "%x" unsigned upper-case hexadecimal
//   without leading zeros, "%p" exactly eight upper-case hexadecimal digits;
//   "%1:s" takes argument 1 (counted from 0) instead of the next one.
// FormatMessage("I/O エラー (%d)", {104}) -> "I/O エラー (104)"
// The result is cut at capacity - 1 bytes and always ends with a zero byte.
// A directive with no argument left, or an unknown one, is copied as it stands.
#ifndef POLYROOT_ERRORS_FORMAT_MESSAGE_H_
#define POLYROOT_ERRORS_FORMAT_MESSAGE_H_

#include <cstddef>
#include <cstdint>

namespace polyroot {

struct FormatArg {
  enum class Kind { kText, kNumber };
  Kind kind;
  const char* text;  // kText: bytes, `size` of them
  size_t size;
  int64_t number;  // kNumber: %d reads it signed, %x and %p unsigned 32-bit

  static FormatArg Bytes(const char* t, size_t n) { return {Kind::kText, t, n, 0}; }
  static FormatArg Number(int64_t v) { return {Kind::kNumber, nullptr, 0, v}; }
};

// Returns the length of the text written to `out` (without the zero byte).
size_t FormatMessage(const char* tmpl, size_t tmpl_size, const FormatArg* args, int arg_count,
                     char* out, size_t capacity);

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_FORMAT_MESSAGE_H_
