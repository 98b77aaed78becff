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
  if (!editor_.LinePending()) {
    IoResult r{0, 0};
    if (!Edit(&r)) return ReadFromHost(buffer, capacity);
    if (!editor_.LinePending()) return r;
  }
  return IoResult{editor_.HandOverLine(buffer, capacity), 0};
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

// One line through the editor; the editor's pending line tells whether it
// came, and without it `result` holds the end of input or the failure.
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
    if (editor_.Feed(static_cast<uint8_t>(key)) == LineEditor::Outcome::kEditing) continue;
    return true;  // a line (now pending), or the end of input
  }
}

void RestoreTerminal() { polyroot_host_edit_end(); }

}  // namespace polyroot::web
