/*
 * Cuts a Windows command line into zero-terminated words in one output buffer, keeping a pointer
 * to each word's start. The program's name follows its own simpler rule. Each later word goes
 * through a loop that handles blanks, quotes and runs of backslashes. All writes go through
 * WordWriter, so the buffer is never overrun.
 */
#include "platform/windows_arguments.h"

namespace polyroot::platform {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Appends to the output, never past its room (the last unit is kept for
// the terminating zero).
class WordWriter {
 public:
  WordWriter(char16_t* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void Put(char16_t c) {
    // The size_ + 1 test keeps one unit free, so End can still terminate a word after Put has
    // dropped units.
    if (size_ + 1 < capacity_) out_[size_++] = c;
  }
  const char16_t* Start() const { return out_ + size_; }
  void End() {
    if (size_ < capacity_) out_[size_++] = u'\0';
  }
  bool Full() const { return size_ >= capacity_; }

 private:
  char16_t* out_;
  size_t capacity_;
  size_t size_ = 0;
};

}  // namespace

size_t SplitWindowsArguments(const char16_t* line, char16_t* out, size_t out_capacity,
                             const char16_t** words, size_t max_words) {
  if (out_capacity == 0 || max_words == 0) return 0;
  WordWriter writer(out, out_capacity);
  size_t count = 0;
  const char16_t* p = line;

  // The program's name.
  words[count++] = writer.Start();
  if (*p == u'"') {
    for (++p; *p != u'\0' && *p != u'"'; ++p) writer.Put(*p);
    if (*p == u'"') ++p;
  } else {
    for (; *p != u'\0' && !IsBlank(*p); ++p) writer.Put(*p);
  }
  writer.End();

  for (;;) {
    while (IsBlank(*p)) ++p;
    // Once End has used the last unit, no later word could be stored.
    if (*p == u'\0' || writer.Full()) return count;
    const char16_t* start = writer.Start();
    bool quoted = false;
    while (*p != u'\0' && (quoted || !IsBlank(*p))) {
      if (*p == u'\\') {
        size_t backslashes = 0;
        while (*p == u'\\') {
          ++backslashes;
          ++p;
        }
        if (*p == u'"') {
          // Three backslashes before a quote give 3/2 = 1 backslash, and the odd one makes the
          // quote literal.
          for (size_t i = 0; i < backslashes / 2; ++i) writer.Put(u'\\');
          if (backslashes % 2 == 1) {
            writer.Put(u'"');
            ++p;
          }
        } else {
          for (size_t i = 0; i < backslashes; ++i) writer.Put(u'\\');
        }
      } else if (*p == u'"') {
        // Inside quotes, "" gives one literal quote and leaves the part open.
        if (quoted && p[1] == u'"') {
          writer.Put(u'"');
          p += 2;
        } else {
          quoted = !quoted;
          ++p;
        }
      } else {
        writer.Put(*p++);
      }
    }
    writer.End();
    // Words past max_words are still written to out, but their starts are dropped.
    if (count < max_words) words[count++] = start;
  }
}

}  // namespace polyroot::platform
