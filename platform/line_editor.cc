#include "platform/line_editor.h"

#include <cstring>

namespace polyroot::platform {
namespace {

constexpr uint8_t kEscapeByte = 0x1B;
constexpr uint8_t kLF = '\n';

constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(letter - 'A' + 1); }

bool IsControl(uint8_t b) { return b < 0x20 || b == 0x7F; }

struct WidthRange {
  uint32_t first;
  uint32_t last;
  int columns;
};

#include "platform/char_widths.inc"

// The columns a terminal gives a character (not a control): 2 for the East
// Asian wide and full-width ones, 0 for the marks and format characters
// that join the one before, else 1.
int ColumnsOf(char32_t c) {
  size_t low = 0;
  size_t high = sizeof kWidthRanges / sizeof kWidthRanges[0];
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (kWidthRanges[mid].last < c) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  const bool listed =
      low < sizeof kWidthRanges / sizeof kWidthRanges[0] && kWidthRanges[low].first <= c;
  return listed ? kWidthRanges[low].columns : 1;
}

// A code page 932 byte that begins a character of two bytes.
bool IsCp932Lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool IsCp932Trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// A single byte that the terminal shows as it is.
bool ShowsAsItIs(Encoding encoding, uint8_t b) {
  if (b < 0x80) return !IsControl(b);
  return encoding == kCp932 && b >= 0xA1 && b <= 0xDF;  // half-width katakana
}

}  // namespace

void LineEditor::NoteOutput(const uint8_t* bytes, size_t count) {
  for (size_t i = count; i > 0; --i) {
    if (bytes[i - 1] == kLF) {  // a new row: the prompt starts after it
      bytes += i;
      count -= i;
      prompt_size_ = 0;
      break;
    }
  }
  // The dialogue's prompts are far shorter; of a longer one the start is kept.
  const size_t room = kPromptCapacity - prompt_size_;
  const size_t take = count < room ? count : room;
  std::memcpy(prompt_ + prompt_size_, bytes, take);
  prompt_size_ += take;
}

void LineEditor::Begin(int columns) {
  columns_ = columns > 0 ? columns : 80;
  line_size_ = 0;
  cursor_ = 0;
  partial_size_ = 0;
  utf8_ = Utf8Decoder{};
  escape_ = Escape::kNone;
  history_back_ = 0;
  typed_size_ = 0;
  cursor_row_ = PromptEnd().row;
}

LineEditor::Outcome LineEditor::Feed(uint8_t byte) {
  Outcome outcome = Outcome::kEditing;
  if (escape_ != Escape::kNone) {
    outcome = EscapeByte(byte);
  } else if (partial_size_ > 0) {
    const Continuation next = Continue(byte);
    if (next == Continuation::kCutShort) {
      // A character cut short: its bytes stay, each on its own.
      const size_t held = partial_size_;
      partial_size_ = 0;
      for (size_t i = 0; i < held; ++i) Insert(partial_ + i, 1);
      outcome = Key(byte);
    } else {
      partial_[partial_size_++] = byte;
      if (next == Continuation::kComplete) {
        const size_t size = partial_size_;
        partial_size_ = 0;
        Insert(partial_, size);
      }
    }
  } else {
    outcome = Key(byte);
  }
  Flush();
  return outcome;
}

void LineEditor::EscapeTimedOut() { escape_ = Escape::kNone; }

void LineEditor::Continued(int columns) {
  columns_ = columns > 0 ? columns : columns_;
  cursor_row_ = 0;
  Draw();
  Flush();
}

void LineEditor::Resized(int columns) {
  columns_ = columns > 0 ? columns : columns_;
  Draw();
  Flush();
}

LineEditor::Outcome LineEditor::Key(uint8_t byte) {
  switch (byte) {
    case kEscapeByte:
      escape_ = Escape::kEscape;
      return Outcome::kEditing;
    case '\r':
    case '\n':
      return Enter();
    case Ctrl('D'):
      if (line_size_ == 0) return Outcome::kEndOfInput;
      if (cursor_ < line_size_) EraseRange(cursor_, NextChar(cursor_));
      return Outcome::kEditing;
    case Ctrl('A'):
      cursor_ = 0;
      break;
    case Ctrl('E'):
      cursor_ = line_size_;
      break;
    case Ctrl('B'):
      cursor_ = PreviousChar(cursor_);
      break;
    case Ctrl('F'):
      if (cursor_ < line_size_) cursor_ = NextChar(cursor_);
      break;
    case Ctrl('H'):
    case 0x7F:
      if (cursor_ > 0) EraseRange(PreviousChar(cursor_), cursor_);
      return Outcome::kEditing;
    case Ctrl('U'):
      EraseRange(0, cursor_);
      return Outcome::kEditing;
    case Ctrl('K'):
      EraseRange(cursor_, line_size_);
      return Outcome::kEditing;
    case Ctrl('W'): {
      size_t from = cursor_;
      while (from > 0 && (line_[from - 1] == ' ' || line_[from - 1] == '\t')) --from;
      while (from > 0 && line_[from - 1] != ' ' && line_[from - 1] != '\t') --from;
      EraseRange(from, cursor_);
      return Outcome::kEditing;
    }
    case Ctrl('L'):
      Emit("\x1b[H\x1b[2J", 7);
      cursor_row_ = 0;
      break;
    case Ctrl('P'):
      Recall(1);
      return Outcome::kEditing;
    case Ctrl('N'):
      Recall(-1);
      return Outcome::kEditing;
    default:
      InsertByte(byte);
      return Outcome::kEditing;
  }
  Draw();
  return Outcome::kEditing;
}

LineEditor::Outcome LineEditor::EscapeByte(uint8_t byte) {
  if (escape_ == Escape::kEscape) {
    if (byte == '[') {
      escape_ = Escape::kBracket;
      escape_parameter_size_ = 0;
    } else if (byte == 'O') {
      escape_ = Escape::kSs3;
    } else if (byte != kEscapeByte) {
      escape_ = Escape::kNone;  // Alt and a key: nothing here
    }
    return Outcome::kEditing;
  }
  if (escape_ == Escape::kBracket && byte >= 0x20 && byte <= 0x3F) {
    if (escape_parameter_size_ < sizeof escape_parameter_) {
      escape_parameter_[escape_parameter_size_++] = byte;
    }
    return Outcome::kEditing;
  }
  escape_ = Escape::kNone;
  if (byte < 0x40 || byte > 0x7E) return Key(byte);  // not a sequence after all
  // "ESC [ 3 ~" and the like: the number before any ';' names the key.
  int number = 0;
  for (size_t i = 0;
       i < escape_parameter_size_ && escape_parameter_[i] >= '0' && escape_parameter_[i] <= '9';
       ++i) {
    number = number * 10 + (escape_parameter_[i] - '0');
  }
  switch (byte) {
    case 'A':
      return Key(Ctrl('P'));
    case 'B':
      return Key(Ctrl('N'));
    case 'C':
      return Key(Ctrl('F'));
    case 'D':
      return Key(Ctrl('B'));
    case 'H':
      return Key(Ctrl('A'));
    case 'F':
      return Key(Ctrl('E'));
    case '~':
      if (number == 1 || number == 7) return Key(Ctrl('A'));
      if (number == 4 || number == 8) return Key(Ctrl('E'));
      if (number == 3 && cursor_ < line_size_) {
        EraseRange(cursor_, NextChar(cursor_));
      }
      break;
    default:
      break;
  }
  return Outcome::kEditing;
}

LineEditor::Outcome LineEditor::Enter() {
  if (cursor_ != line_size_) {
    cursor_ = line_size_;
    Draw();
  }
  // A line that ends in the last column has the cursor in the next row
  // already; any other goes there now, as the terminal's echo of Enter would.
  bool pending_wrap = false;
  CursorAt(line_size_, &pending_wrap);
  if (!pending_wrap) Emit("\r\n", 2);
  AddToHistory();
  history_back_ = 0;
  line_[line_size_++] = kLF;
  pending_size_ = line_size_;
  handed_over_ = 0;
  prompt_size_ = 0;  // the program's next output begins a row
  return Outcome::kLine;
}

size_t LineEditor::HandOverLine(uint8_t* buffer, size_t capacity) {
  size_t n = pending_size_ - handed_over_;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, line_ + handed_over_, n);
  handed_over_ += n;
  return n;
}

// What `byte` does to the character whose first bytes are held.
LineEditor::Continuation LineEditor::Continue(uint8_t byte) {
  if (encoding_ == kUtf8) {
    const Utf8Decoder::Step step = utf8_.Feed(byte);
    if (step == Utf8Decoder::Step::kMore) return Continuation::kHeld;
    return step == Utf8Decoder::Step::kCharacter ? Continuation::kComplete
                                                 : Continuation::kCutShort;
  }
  return IsCp932Trail(byte) ? Continuation::kComplete : Continuation::kCutShort;
}

void LineEditor::InsertByte(uint8_t byte) {
  const bool starts =
      encoding_ == kUtf8 ? utf8_.Feed(byte) == Utf8Decoder::Step::kMore : IsCp932Lead(byte);
  if (starts) {
    partial_[0] = byte;
    partial_size_ = 1;
    return;
  }
  Insert(&byte, 1);
}

void LineEditor::Insert(const uint8_t* bytes, size_t count) {
  if (line_size_ + count > kLineCapacity) {
    Emit("\a", 1);  // full, as a terminal's line is
    return;
  }
  const bool at_end = cursor_ == line_size_;
  bool pending_wrap = false;
  const Position before = CursorAt(line_size_, &pending_wrap);
  std::memmove(line_ + cursor_ + count, line_ + cursor_, line_size_ - cursor_);
  std::memcpy(line_ + cursor_, bytes, count);
  line_size_ += count;
  cursor_ += count;
  // Typing at the end of a line that still has room in its row is what a
  // terminal's echo shows: the character alone.
  if (at_end && !pending_wrap && before.column + CharWidth(bytes, count) < columns_) {
    EmitChar(bytes, count);
    return;
  }
  Draw();
}

void LineEditor::EraseRange(size_t from, size_t to) {
  if (to <= from) return;
  std::memmove(line_ + from, line_ + to, line_size_ - to);
  line_size_ -= to - from;
  cursor_ = from;
  Draw();
}

void LineEditor::ReplaceLine(const uint8_t* bytes, size_t count) {
  std::memmove(line_, bytes, count);
  line_size_ = count;
  cursor_ = count;
  Draw();
}

void LineEditor::Recall(int step) {
  const int target = history_back_ + step;
  if (target < 0) return;
  const uint8_t* bytes = typed_;
  size_t count = typed_size_;
  if (target > 0 && !HistoryEntry(target, &bytes, &count)) return;  // none older
  if (history_back_ == 0) {
    std::memcpy(typed_, line_, line_size_);
    typed_size_ = line_size_;
  }
  history_back_ = target;
  ReplaceLine(bytes, count);
}

void LineEditor::AddToHistory() {
  if (line_size_ == 0) return;
  const uint8_t* newest = nullptr;
  size_t newest_size = 0;
  if (HistoryEntry(1, &newest, &newest_size) && newest_size == line_size_ &&
      std::memcmp(newest, line_, line_size_) == 0) {
    return;  // the same line again is kept once
  }
  const size_t need = line_size_ + 1;
  if (need > kHistoryCapacity) return;
  while (history_size_ + need > kHistoryCapacity) {
    const void* lf = std::memchr(history_, kLF, history_size_);
    const size_t oldest = static_cast<size_t>(static_cast<const uint8_t*>(lf) - history_) + 1;
    std::memmove(history_, history_ + oldest, history_size_ - oldest);
    history_size_ -= oldest;
  }
  std::memcpy(history_ + history_size_, line_, line_size_);
  history_size_ += line_size_;
  history_[history_size_++] = kLF;
}

bool LineEditor::HistoryEntry(int back, const uint8_t** bytes, size_t* count) const {
  size_t end = history_size_;  // just after an entry's LF
  for (int k = 1; end > 0; ++k) {
    size_t start = end - 1;
    while (start > 0 && history_[start - 1] != kLF) --start;
    if (k == back) {
      *bytes = history_ + start;
      *count = end - 1 - start;
      return true;
    }
    end = start;
  }
  return false;
}

// Bytes that are no character count one each.
size_t LineEditor::CharSize(const uint8_t* bytes, size_t count) const {
  if (encoding_ == kCp932) {
    return count >= 2 && IsCp932Lead(bytes[0]) && IsCp932Trail(bytes[1]) ? 2 : 1;
  }
  Utf8Decoder decoder;
  for (size_t i = 0; i < count; ++i) {
    const Utf8Decoder::Step step = decoder.Feed(bytes[i]);
    if (step == Utf8Decoder::Step::kCharacter) return i + 1;
    if (step != Utf8Decoder::Step::kMore) return 1;
  }
  return 1;
}

size_t LineEditor::PreviousChar(size_t at) const {
  size_t start = 0;
  for (size_t i = 0; i < at;) {
    start = i;
    i = NextChar(i);
  }
  return start;
}

int LineEditor::CharWidth(const uint8_t* bytes, size_t size) const {
  if (size == 1) return IsControl(bytes[0]) ? 2 : 1;  // ^X, or '?' for a stray byte
  if (encoding_ == kCp932) return 2;
  size_t used = 0;
  const char32_t c = DecodeUtf8(bytes, size, &used);
  return ColumnsOf(c);
}

// A character of `width` columns goes where the last one ended, or at the
// start of the next row when it does not fit in this one.
void LineEditor::Place(int width, Position* at) const {
  if (width > 0 && at->column + width > columns_) {
    ++at->row;
    at->column = 0;
  }
  at->column += width;
}

LineEditor::Position LineEditor::PromptEnd() const {
  Position at{0, 0};
  for (size_t i = 0; i < prompt_size_;) {
    const size_t size = CharSize(prompt_ + i, prompt_size_ - i);
    // The program writes no control bytes in a prompt; one would move nothing.
    Place(size == 1 && IsControl(prompt_[i]) ? 0 : CharWidth(prompt_ + i, size), &at);
    i += size;
  }
  return at;
}

// Where the cursor stands before the byte at `offset`: where that character
// is shown, or after the line's last one. `pending_wrap` says that the line
// filled its last row to the end, so the cursor is at the next row's start.
LineEditor::Position LineEditor::CursorAt(size_t offset, bool* pending_wrap) const {
  Position at = PromptEnd();
  for (size_t i = 0; i < offset;) {
    const size_t size = CharSize(line_ + i, line_size_ - i);
    Place(CharWidth(line_ + i, size), &at);
    i += size;
  }
  *pending_wrap = false;
  if (offset < line_size_) {
    const size_t size = CharSize(line_ + offset, line_size_ - offset);
    const int width = CharWidth(line_ + offset, size);
    if (width > 0 && at.column + width > columns_) return Position{at.row + 1, 0};
    return at;
  }
  if (at.column >= columns_) {
    *pending_wrap = true;
    return Position{at.row + 1, 0};
  }
  return at;
}

// The prompt and the line from the prompt's first row, whatever was there,
// then the cursor where it belongs.
void LineEditor::Draw() {
  EmitMove(cursor_row_, 'A');
  Emit("\r", 1);
  Emit(prompt_, prompt_size_);
  for (size_t i = 0; i < line_size_;) {
    const size_t size = CharSize(line_ + i, line_size_ - i);
    EmitChar(line_ + i, size);
    i += size;
  }
  bool pending_wrap = false;
  const Position end = CursorAt(line_size_, &pending_wrap);
  // A terminal keeps the cursor in the last column after writing there; a
  // line end takes it to where the next character would go.
  if (pending_wrap) Emit("\r\n", 2);
  Emit("\x1b[J", 3);  // rows that a longer line left below
  const Position cursor = CursorAt(cursor_, &pending_wrap);
  EmitMove(end.row - cursor.row, 'A');
  Emit("\r", 1);
  EmitMove(cursor.column, 'C');
  cursor_row_ = cursor.row;
}

void LineEditor::EmitChar(const uint8_t* bytes, size_t size) {
  if (size > 1 || ShowsAsItIs(encoding_, bytes[0])) {
    Emit(bytes, size);
  } else if (IsControl(bytes[0])) {
    const uint8_t shown[2] = {'^', static_cast<uint8_t>(bytes[0] ^ 0x40)};
    Emit(shown, 2);
  } else {
    Emit("?", 1);
  }
}

void LineEditor::EmitMove(int count, char direction) {
  if (count <= 0) return;
  char sequence[16];
  size_t n = 0;
  sequence[n++] = '\x1b';
  sequence[n++] = '[';
  char digits[8];
  size_t d = 0;
  for (int c = count; c > 0 && d < sizeof digits; c /= 10)
    digits[d++] = static_cast<char>('0' + c % 10);
  while (d > 0) sequence[n++] = digits[--d];
  sequence[n++] = direction;
  Emit(sequence, n);
}

void LineEditor::Emit(const void* bytes, size_t count) {
  if (out_size_ + count > sizeof out_) Flush();
  if (count > sizeof out_) {
    write_(context_, static_cast<const uint8_t*>(bytes), count);
    return;
  }
  std::memcpy(out_ + out_size_, bytes, count);
  out_size_ += count;
}

void LineEditor::Flush() {
  if (out_size_ == 0) return;
  write_(context_, out_, out_size_);
  out_size_ = 0;
}

}  // namespace polyroot::platform
