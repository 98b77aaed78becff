#include "streams/input.h"

#include <cstring>

#include "errors/pending_io_error.h"
#include "numbers/integer_token.h"
#include "numbers/real_token.h"
#include "text/typed_number.h"

namespace polyroot {

InputStream StandardInput;

namespace {

InputStream& in = StandardInput;

constexpr uint8_t kLastSeparator = 32;  // bytes 0-32 (not 26) separate numbers

bool Open() {
  if (in.open) return true;
  if (!in.console->OpenInput()) {
    RecordIOError(kIoInputNotOpen);  // the next request tries again
    return false;
  }
  in.open = true;
  return true;
}

// The buffer is empty: opens the stream if need be, refills it, and takes.
[[gnu::noinline]] uint8_t RefillAndTake() {
  if (!Open()) return kEndOfInput;
  in.position = 0;
  in.count = 0;
  const platform::IoResult r = in.console->Read(in.buffer, kInputBufferSize);
  if (r.error != 0) {
    RecordSystemError(r.error);  // nothing consumed: the next request reads again
    return kEndOfInput;
  }
  if (r.count == 0) {
    in.buffer[0] = kEndOfInput;  // met by every later request, without a read
    in.count = 1;
  } else {
    in.count = r.count;
  }
  const uint8_t b = in.buffer[0];
  if (b != kEndOfInput) ++in.position;
  return b;
}

// One byte, consumed unless it is 26; 26 also stands for a failed read. A
// byte left in the buffer means the stream is open (only a read fills it).
inline uint8_t TakeByte() {
  if (in.position == in.count) return RefillAndTake();
  const uint8_t b = in.buffer[in.position];
  if (b != kEndOfInput) ++in.position;
  return b;
}

// Steps back over the byte just taken (never a 26: that was not consumed).
void GiveBack() { --in.position; }

// Skips separators, then collects at most `limit` token bytes. False when
// the read ends at 26 before a token starts.
bool CollectToken(uint8_t* token, size_t limit, size_t* size) {
  uint8_t b;
  do {
    b = TakeByte();
    if (b == kEndOfInput) return false;
  } while (b <= kLastSeparator);
  size_t n = 0;
  token[n++] = b;
  while (n < limit) {
    // The bytes already buffered, scanned with local copies of the position
    // (the token's byte stores could otherwise alias the stream's fields).
    const size_t start = in.position;
    const size_t count = in.count;
    const size_t end = count - start < limit - n ? count : start + (limit - n);
    size_t position = start;
    while (position < end && in.buffer[position] > kLastSeparator) ++position;
    std::memcpy(token + n, in.buffer + start, position - start);
    n += position - start;
    in.position = position;
    if (n == limit) break;
    if (position < count) break;  // a separator (or 26), left for the next operation
    b = TakeByte();               // refills
    if (b <= kLastSeparator) {
      if (b != kEndOfInput) GiveBack();  // the separator stays for the next operation
      break;
    }
    token[n++] = b;
  }
  *size = n;
  return true;
}

}  // namespace

void PrepareInput(platform::Console& console) {
  in = InputStream{};
  in.console = &console;
}

uint8_t ReadChar() { return TakeByte(); }

void SkipLine() {
  in.numbers_in_last_statement = in.numbers_in_statement;
  in.numbers_in_statement = 0;
  uint8_t b;
  do {
    b = TakeByte();
    if (b == kEndOfInput) return;
  } while (b != kCR);
  b = TakeByte();
  if (b != kLF && b != kEndOfInput) GiveBack();
}

int32_t ReadInteger() {
  uint8_t token[kIntegerTokenSize];
  size_t size = 0;
  if (!CollectToken(token, kIntegerTokenSize, &size)) return 0;
  ++in.numbers_in_statement;
  int32_t value = 0;
  if (!ParseIntegerToken(token, size, &value)) {
    RecordIOError(kIoBadNumber);
    return 0;
  }
  return value;
}

Extended ReadReal() {
  uint8_t token[kRealTokenSize];
  size_t size = 0;
  if (!CollectToken(token, kRealTokenSize, &size)) return ExtendedFromInt(0);
  ++in.numbers_in_statement;
  Extended value;
  if (!ParseRealToken(token, size, &value)) {
    RecordIOError(kIoBadNumber);
    return ExtendedFromInt(0);
  }
  return value;
}

bool ReadTypedToken(TypedToken* token) {
  size_t size = 0;  // bytes of the token so far, kept or not
  // The last two bytes and whether each began a character: an ideographic
  // space counts only where a character of its encoding begins (a trail
  // byte 81 followed by 40 is none).
  uint8_t last = 0;
  uint8_t before_last = 0;
  bool last_starts_cp932 = false;
  bool before_last_starts_utf8 = false;
  bool last_starts_utf8 = false;
  bool cp932_trail_next = false;
  int utf8_continuations = 0;
  for (;;) {
    const uint8_t b = TakeByte();
    if (b <= kLastSeparator) {
      if (size != 0) {
        if (b != kEndOfInput) GiveBack();  // the separator stays for the next operation
        break;
      }
      if (b == kEndOfInput) return false;
      cp932_trail_next = false;
      utf8_continuations = 0;
      last = before_last = 0;
      continue;
    }
    const bool starts_cp932 = !cp932_trail_next;
    cp932_trail_next = starts_cp932 && IsCp932Lead(b);
    bool starts_utf8 = utf8_continuations == 0 || (b & 0xC0) != 0x80;
    if (starts_utf8) {
      utf8_continuations = b >= 0xC2 && b <= 0xDF   ? 1
                           : b >= 0xE0 && b <= 0xEF ? 2
                           : b >= 0xF0 && b <= 0xF4 ? 3
                                                    : 0;
    } else {
      --utf8_continuations;
    }
    size_t separator = 0;  // bytes of an ideographic space already in the token
    if (b == kCp932IdeographicSpace[1] && last == kCp932IdeographicSpace[0] && last_starts_cp932) {
      separator = 1;
    } else if (b == kUtf8IdeographicSpace[2] && last == kUtf8IdeographicSpace[1] &&
               before_last == kUtf8IdeographicSpace[0] && before_last_starts_utf8 &&
               !last_starts_utf8) {
      separator = 2;
    }
    if (separator != 0) {
      size -= separator;
      if (size != 0) break;
      cp932_trail_next = false;
      utf8_continuations = 0;
      last = before_last = 0;
      continue;
    }
    if (size < kTypedTokenCapacity) token->bytes[size] = b;
    ++size;
    before_last = last;
    before_last_starts_utf8 = last_starts_utf8;
    last = b;
    last_starts_cp932 = starts_cp932;
    last_starts_utf8 = starts_utf8;
  }
  ++in.numbers_in_statement;
  token->size = size < kTypedTokenCapacity ? size : kTypedTokenCapacity;
  token->cut = size > kTypedTokenCapacity;
  return true;
}

}  // namespace polyroot
