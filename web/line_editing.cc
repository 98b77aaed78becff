#include "web/line_editing.h"

#include <cstring>

#include "web/console.h"
#include "web/js_host.h"

namespace polyroot::web {
namespace {

using platform::IoResult;
using platform::LineEditor;

constexpr int32_t kOutput = 1;
// How long the rest of an escape sequence may take to arrive after its
// first byte before that byte counts as the Escape key alone.
constexpr int32_t kEscapeWaitMs = 50;
constexpr int32_t kWaitForEver = -1;

void WriteToTerminal(void*, const uint8_t* bytes, size_t count) {
  // The screen gone, the line is still read.
  (void)WriteAllToHost(kOutput, bytes, count);
}

}  // namespace

TerminalLineReader* StartLineEditing(Encoding encoding) {
  static constinit TerminalLineReader reader;
  reader.editor_.Attach(encoding, WriteToTerminal, nullptr);
  return &reader;
}

IoResult TerminalLineReader::Read(uint8_t* buffer, size_t capacity) {
  if (!has_line_) {
    IoResult r{0, 0};
    if (!Edit(&r)) return ReadFromHost(buffer, capacity);
    if (!has_line_) return r;
  }
  size_t n = editor_.LineSize() - handed_over_;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, editor_.Line() + handed_over_, n);
  handed_over_ += n;
  if (handed_over_ == editor_.LineSize()) has_line_ = false;
  return IoResult{n, 0};
}

// The terminal goes into the editing mode at the first line and stays in
// it until the run ends (RestoreTerminal), so that keys typed while the
// program works wait, unechoed, and are edited after the next prompt.
// False where the host cannot edit: the caller reads as ever, for the
// whole run.
bool TerminalLineReader::StartEditing() {
  if (!started_) {
    started_ = true;
    editing_ = polyroot_host_columns() > 0 && polyroot_host_edit_begin() == 1;
  }
  return editing_;
}

// One line through the editor; has_line_ tells whether it came, and
// without it `result` holds the end of input or the failure.
bool TerminalLineReader::Edit(IoResult* result) {
  if (!StartEditing()) return false;
  columns_ = polyroot_host_columns();
  editor_.Begin(columns_);
  for (;;) {
    const int32_t key = polyroot_host_edit_read(editor_.InEscape() ? kEscapeWaitMs : kWaitForEver);
    if (key == kPolyrootEditTimedOut) {
      editor_.EscapeTimedOut();
      continue;
    }
    // No signal tells the program of a new width while it waits for a
    // key, so the width is asked at each one: a window resized while the
    // line was typed is drawn anew before the key (Enter right after a
    // resize must not leave the old wrapping).
    const int32_t columns = polyroot_host_columns();
    if (columns > 0 && columns != columns_) {
      columns_ = columns;
      editor_.Resized(columns_);
    }
    if (key == kPolyrootEditContinued) {
      editor_.Continued(columns_);
      continue;
    }
    if (key == kPolyrootEditEnd) return true;  // the terminal hung up: end of input
    if (key < 0) {
      result->error = -key;
      return true;
    }
    const LineEditor::Outcome outcome = editor_.Feed(static_cast<uint8_t>(key));
    if (outcome == LineEditor::Outcome::kEditing) continue;
    if (outcome == LineEditor::Outcome::kLine) {
      has_line_ = true;
      handed_over_ = 0;
    }
    return true;
  }
}

void RestoreTerminal() { polyroot_host_edit_end(); }

}  // namespace polyroot::web
