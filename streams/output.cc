#include "streams/output.h"

#include <cstring>

#include "errors/pending_io_error.h"
#include "numbers/integer_text.h"
#include "numbers/real_text.h"
#include "platform/write_all.h"

namespace polyroot {

OutputStream StandardOutput;

namespace {

OutputStream& out = StandardOutput;

// Field blanks go in pieces of at most 64; a wider field stops early once a
// write has failed.
constexpr size_t kBlankPiece = 64;
constexpr char kBlanks[kBlankPiece + 1] =
    "                                                                ";
static_assert(sizeof kBlanks - 1 == kBlankPiece);

bool Open() {
  switch (out.console->OpenOutput()) {
    case platform::HandleKind::kUnavailable:
      out.state = OutputStream::State::kUnavailable;
      return false;
    case platform::HandleKind::kCharacterDevice:
      out.character_device = true;
      break;
    case platform::HandleKind::kOther:
      out.character_device = false;
      break;
  }
  out.state = OutputStream::State::kOpen;
  return true;
}

// The bytes of the pieces written beside the dialogue; only the pieces'
// records are reset with the stream.
char aside_bytes[kAsideCapacity];

// Bytes beside the dialogue, in full: a short write is continued, and a
// failure drops the rest without a trace.
void WriteAsideNow(const char* bytes, size_t size) {
  platform::WriteAll(*out.console, bytes, size);
}

// One call for the buffer's bytes from `from` to `to`. A short write counts
// as success. (A console whose own signal handlers can cut a write short,
// the terminal's while lines are edited, writes the rest itself: a short
// count from it is the system's, never a signal's.) Returns false when the
// call failed.
bool DeliverPart(size_t from, size_t to) {
  const platform::IoResult r = out.console->Write(out.buffer + from, to - from);
  if (r.error != 0) {
    RecordSystemError(r.error);
    return false;
  }
  return true;
}

// The buffer's bytes with the aside pieces in their places. A failing part
// of the buffer records its code and loses the rest of the delivery, as the
// whole buffer would be lost; a failing piece only loses itself.
[[gnu::noinline]] bool DeliverWithAside(size_t n) {
  const size_t pieces = out.aside_pieces;
  out.aside_pieces = 0;
  out.aside_size = 0;
  size_t done = 0;
  for (size_t i = 0; i < pieces; ++i) {
    const AsidePiece& piece = out.aside_piece[i];
    if (piece.at > done) {
      if (!DeliverPart(done, piece.at)) return false;
      done = piece.at;
    }
    WriteAsideNow(aside_bytes + piece.start, piece.size);
  }
  return n > done ? DeliverPart(done, n) : true;
}

// Empties the buffer first, then hands its bytes to the system in one call
// (pieces written beside the dialogue make it several). A short write counts
// as success. Returns false when the call failed.
bool Deliver() {
  if (out.count == 0) return true;
  const size_t n = out.count;
  out.count = 0;
  if (out.aside_pieces != 0) return DeliverWithAside(n);
  return DeliverPart(0, n);
}

// Up to 32 bytes as two overlapping fixed-size moves, which compile to a
// few loads and stores: most pieces are that short, and a call to memcpy
// costs more than the copy.
constexpr size_t kShortPiece = 32;

void CopyShort(uint8_t* to, const char* from, size_t n) {
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(from[i]);
  }
}

// Puts one piece (the text of one operation, or blanks of its field) into
// the stream. When a delivery fails, the rest of the piece is lost too.
void PutPiece(const char* bytes, size_t size) {
  if (out.state != OutputStream::State::kOpen) {
    // After a failed opening, no other opening is tried in the same statement.
    if (out.state == OutputStream::State::kUnavailable || !Open()) {
      RecordIOError(kIoOutputNoHandle);
      return;
    }
  }
  if (size <= kShortPiece && size <= kOutputBufferSize - out.count) {
    CopyShort(out.buffer + out.count, bytes, size);
    out.count += size;
    if (out.count == kOutputBufferSize) Deliver();
    return;
  }
  while (size > 0) {
    size_t n = kOutputBufferSize - out.count;
    if (n > size) n = size;
    std::memcpy(out.buffer + out.count, bytes, n);
    out.count += n;
    bytes += n;
    size -= n;
    if (out.count == kOutputBufferSize && !Deliver()) return;
  }
}

void PutBlanks(int64_t width, size_t text_size) {
  if (width <= static_cast<int64_t>(text_size)) return;
  uint64_t blanks = static_cast<uint64_t>(width) - text_size;
  while (blanks > 0) {
    const size_t piece = blanks < kBlankPiece ? static_cast<size_t>(blanks) : kBlankPiece;
    PutPiece(kBlanks, piece);
    blanks -= piece;
    if (piece == kBlankPiece && PendingIOError != 0) return;
  }
}

}  // namespace

void PrepareOutput(platform::Console& console, Encoding encoding) {
  out = OutputStream{};
  out.console = &console;
  out.encoding = encoding;
}

void WriteText(const char* bytes, size_t size) { PutPiece(bytes, size); }

void WriteText(const Text& text) {
  const Bytes b = TextIn(text, out.encoding);
  PutPiece(b.data, b.size);
}

void WriteTerminatedText(const char* text) { PutPiece(text, std::strlen(text)); }

void WriteInteger(int32_t value, int32_t width) {
  char text[kIntegerTextSize];
  const size_t n = IntegerText(value, text);
  PutBlanks(width, n);
  PutPiece(text, n);
}

void WriteReal(Extended value, int32_t width, int32_t decimals) {
  char text[kRealTextSize];
  const size_t n = RealText(value, width, decimals, text);
  PutBlanks(width, n);
  PutPiece(text, n);
}

void WriteLine() {
  static constexpr char kLineEnd[] = {'\r', '\n'};
  PutPiece(kLineEnd, sizeof kLineEnd);
  EndWrite();
}

void EndWrite() {
  if (out.state != OutputStream::State::kOpen) {
    RecordIOError(kIoOutputNotOpen);
    out.state = OutputStream::State::kNotOpen;  // the next statement tries again
    return;
  }
  if (out.character_device) Deliver();
}

void FinishOutput() {
  if (out.state == OutputStream::State::kOpen) Deliver();
}

void WriteAside(const char* bytes, size_t size) {
  if (out.state != OutputStream::State::kOpen || size == 0) return;
  // Nothing of the dialogue waits (a delivery also takes every piece).
  if (out.count == 0) {
    WriteAsideNow(bytes, size);
    return;
  }
  if (size > kAsideCapacity - out.aside_size) return;
  AsidePiece* last = out.aside_pieces == 0 ? nullptr : &out.aside_piece[out.aside_pieces - 1];
  if (last != nullptr && last->at == out.count) {
    last->size += size;  // its bytes end where these begin
  } else {
    if (out.aside_pieces == kAsidePieces) return;
    out.aside_piece[out.aside_pieces++] = AsidePiece{out.count, out.aside_size, size};
  }
  std::memcpy(aside_bytes + out.aside_size, bytes, size);
  out.aside_size += size;
}

}  // namespace polyroot
