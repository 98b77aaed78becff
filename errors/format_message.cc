/*
 * Writes a template into a bounded buffer through Sink, which drops bytes past capacity - 1 and
 * adds the zero byte in Finish. FormatMessage scans for "%" directives and picks either the next
 * argument or an explicitly indexed one. PutArgument renders the argument, and PutUnsigned
 * produces its digits.
 */
#include "errors/format_message.h"

namespace polyroot {
namespace {

class Sink {
 public:
  Sink(char* out, size_t capacity)
      : out_(out), limit_(capacity == 0 ? 0 : capacity - 1), terminate_(capacity != 0) {}
  void Put(char c) {
    if (size_ < limit_) out_[size_++] = c;
  }
  void Put(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(s[i]);
  }
  size_t Finish() {
    if (terminate_) out_[size_] = '\0';
    return size_;
  }

 private:
  char* out_;
  size_t limit_;
  bool terminate_;
  size_t size_ = 0;
};

void PutUnsigned(Sink& sink, uint64_t v, unsigned base, int min_digits) {
  char digits[24];
  int n = 0;
  do {
    // Digits come out least significant first and are sent reversed; min_digits pads with zeros,
    // so 0xAB with 8 gives "000000AB".
    digits[n++] = "0123456789ABCDEF"[v % base];
    v /= base;
  } while (v != 0);
  while (n < min_digits) digits[n++] = '0';
  while (n > 0) sink.Put(digits[--n]);
}

void PutArgument(Sink& sink, char kind, const FormatArg& arg) {
  const uint32_t bits = static_cast<uint32_t>(arg.number);
  switch (kind) {
    case 's':
      if (arg.kind == FormatArg::Kind::kText) sink.Put(arg.text, arg.size);
      break;
    case 'd':
      if (arg.number < 0) {
        sink.Put('-');
        // Negating number + 1 keeps INT64_MIN from overflowing: -(INT64_MIN + 1) is INT64_MAX, and
        // adding 1 as uint64_t gives 2^63.
        PutUnsigned(sink, static_cast<uint64_t>(-(arg.number + 1)) + 1, 10, 1);
      } else {
        PutUnsigned(sink, static_cast<uint64_t>(arg.number), 10, 1);
      }
      break;
    case 'x':
      PutUnsigned(sink, bits, 16, 1);
      break;
    case 'p':
      PutUnsigned(sink, bits, 16, 8);
      break;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

size_t FormatMessage(const char* tmpl, size_t tmpl_size, const FormatArg* args, int arg_count,
                     char* out, size_t capacity) {
  Sink sink(out, capacity);
  int next = 0;
  size_t i = 0;
  while (i < tmpl_size) {
    if (tmpl[i] != '%') {
      sink.Put(tmpl[i++]);
      continue;
    }
    // "%" [digits ":"] letter
    size_t j = i + 1;
    int index = -1;
    if (j < tmpl_size && IsDigit(tmpl[j])) {
      size_t k = j;
      int v = 0;
      while (k < tmpl_size && IsDigit(tmpl[k]) && v < 1000) v = v * 10 + (tmpl[k++] - '0');
      if (k < tmpl_size && tmpl[k] == ':') {
        index = v;
        j = k + 1;
      }
    }
    const char kind = j < tmpl_size ? tmpl[j] : '\0';
    const bool known = kind == 's' || kind == 'd' || kind == 'x' || kind == 'p';
    // next follows the last argument used, so "%1:s %s" takes argument 1 and then 2.
    const int which = index >= 0 ? index : next;
    if (!known || which >= arg_count) {
      // Only the '%' is copied; the letters after it pass through as plain text on later
      // iterations.
      sink.Put(tmpl[i++]);  // copied as it stands
      continue;
    }
    PutArgument(sink, kind, args[which]);
    next = which + 1;
    i = j + 1;
  }
  return sink.Finish();
}

}  // namespace polyroot
