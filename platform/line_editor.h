// The editor of one typed line at a terminal, as a person expects it from a
// shell: the keys move the cursor and change the line, and only Enter hands
// the line over, as the bytes that were typed. It knows nothing of the
// operating system: the system's console feeds it the bytes the terminal
// sends, one at a time, and passes on what it writes to draw the line.
//
// Keys: Left/Right (Ctrl-B/Ctrl-F), Home/End (Ctrl-A/Ctrl-E), Backspace,
// Delete, Ctrl-D (end of input on an empty line, else Delete), Ctrl-U (the
// line before the cursor), Ctrl-K (the line from the cursor), Ctrl-W (the
// word before the cursor), Ctrl-L (clears the screen and draws the line
// again), Up/Down (Ctrl-P/Ctrl-N) through the lines entered before.
// Everything else is part of the line: other control bytes are shown as
// ^X, as a terminal echoes them. Escape sequences of other keys are dropped.
//
// A character is edited as a whole: in UTF-8 its two to four bytes, in code
// page 932 a lead and a trail byte; the full-width ones take two columns
// (a line that does not fit in the terminal's width goes on in the next row,
// as the terminal wraps it). A byte that begins no character of the
// encoding is one character, shown as '?'.
//
// The prompt is what the program wrote since the last line end on the
// screen (its own, or Enter's): it is on the screen when the editor starts,
// and the editor draws it again whenever it draws the whole line.
//
// Memory is fixed: the line, the prompt and the lines entered before live
// in the editor itself; the oldest lines entered make room for new ones.
#ifndef POLYROOT_PLATFORM_LINE_EDITOR_H_
#define POLYROOT_PLATFORM_LINE_EDITOR_H_

#include <cstddef>
#include <cstdint>

#include "text/text.h"
#include "text/utf8.h"

namespace polyroot::platform {

class LineEditor {
 public:
  // A line holds as many bytes as a terminal's canonical mode takes in one
  // line; the rest of a longer one is refused, as there.
  static constexpr size_t kLineCapacity = 4095;
  static constexpr size_t kHistoryCapacity = 16384;
  static constexpr size_t kPromptCapacity = 512;

  // Where the editor's drawing goes.
  using WriteFunction = void (*)(void* context, const uint8_t* bytes, size_t count);

  enum class Outcome {
    kEditing,     // the line is not finished yet
    kLine,        // Enter: Line() holds the line and its line end
    kEndOfInput,  // Ctrl-D on an empty line
  };

  LineEditor(Encoding encoding, WriteFunction write, void* context) {
    Attach(encoding, write, context);
  }
  // Nothing but zeros, so that a program can keep one in static storage
  // that costs nothing until it is used; Attach before Begin.
  constexpr LineEditor() = default;
  void Attach(Encoding encoding, WriteFunction write, void* context) {
    encoding_ = encoding;
    write_ = write;
    context_ = context;
  }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // What the program writes to the terminal, to keep the prompt.
  void NoteOutput(const uint8_t* bytes, size_t count);

  // Starts a new line, with the prompt on the screen and the cursor after it.
  void Begin(int columns);
  Outcome Feed(uint8_t byte);
  // True in the middle of an escape sequence: a lone Escape key sends one
  // byte only, so the caller waits a little for the rest and calls
  // EscapeTimedOut when none comes.
  bool InEscape() const { return escape_ != Escape::kNone; }
  void EscapeTimedOut();
  // The program was stopped and has gone on: the shell has written its
  // lines meanwhile, so the prompt and the line are drawn again in the row
  // the cursor is in now.
  void Continued(int columns);
  // The terminal has a new width: the prompt and the line are drawn again
  // from the prompt's row.
  void Resized(int columns);

  // After kLine: the typed bytes and an LF, handed over as a terminal's
  // canonical mode hands them to read(2): as much as `capacity` allows at
  // each call, the rest at the next. The line is pending from kLine until
  // all of it is out.
  bool LinePending() const { return handed_over_ < pending_size_; }
  size_t HandOverLine(uint8_t* buffer, size_t capacity);

 private:
  enum class Escape { kNone, kEscape, kBracket, kSs3 };
  struct Position {
    int row;
    int column;
  };

  enum class Continuation : uint8_t { kHeld, kComplete, kCutShort };
  Continuation Continue(uint8_t byte);
  Outcome Key(uint8_t byte);
  Outcome EscapeByte(uint8_t byte);
  Outcome Enter();
  void InsertByte(uint8_t byte);
  void Insert(const uint8_t* bytes, size_t count);
  void EraseRange(size_t from, size_t to);
  void ReplaceLine(const uint8_t* bytes, size_t count);
  void Recall(int step);
  void AddToHistory();
  // The history's entry `back` lines before the newest (1 is the newest).
  bool HistoryEntry(int back, const uint8_t** bytes, size_t* count) const;

  size_t CharSize(const uint8_t* bytes, size_t count) const;
  // Where the character before, or after, the one at `at` starts (`at` < line_size_ for NextChar).
  size_t PreviousChar(size_t at) const;
  size_t NextChar(size_t at) const { return at + CharSize(line_ + at, line_size_ - at); }
  int CharWidth(const uint8_t* bytes, size_t size) const;
  void Place(int width, Position* at) const;
  Position PromptEnd() const;
  Position CursorAt(size_t offset, bool* pending_wrap) const;

  void Draw();
  void EmitChar(const uint8_t* bytes, size_t size);
  void EmitMove(int count, char direction);
  void Emit(const void* bytes, size_t count);
  void Flush();

  Encoding encoding_ = kCp932;
  WriteFunction write_ = nullptr;
  void* context_ = nullptr;

  uint8_t prompt_[kPromptCapacity] = {};
  size_t prompt_size_ = 0;

  uint8_t line_[kLineCapacity + 1] = {};  // + the LF that ends it
  size_t line_size_ = 0;
  size_t pending_size_ = 0;  // the finished line's bytes (0: none)
  size_t handed_over_ = 0;   // of them, those already read
  size_t cursor_ = 0;
  int columns_ = 0;
  int cursor_row_ = 0;  // the cursor's row below the prompt's first row

  uint8_t partial_[4] = {};  // a character whose bytes are still arriving
  size_t partial_size_ = 0;
  Utf8Decoder utf8_;  // whether they make a UTF-8 character

  Escape escape_ = Escape::kNone;
  uint8_t escape_parameter_[8] = {};
  size_t escape_parameter_size_ = 0;

  // Lines entered, oldest first, each ended by an LF (no line holds one).
  uint8_t history_[kHistoryCapacity] = {};
  size_t history_size_ = 0;
  int history_back_ = 0;               // 0: the line being typed
  uint8_t typed_[kLineCapacity] = {};  // that line, while Up shows others
  size_t typed_size_ = 0;

  uint8_t out_[1024] = {};
  size_t out_size_ = 0;
};

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_LINE_EDITOR_H_
