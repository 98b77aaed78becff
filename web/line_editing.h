// Line editing at a terminal under Node.js, as the Linux program edits
// (posix/line_editing.h): when standard input and output are both
// terminals, each line is typed through the editor of
// platform/line_editor.h, and the finished line is handed to the program as
// the terminal's canonical mode hands it over (the bytes typed and an LF).
//
// The host (web/node_host.js) puts the terminal into its editing mode at
// the first line and keeps it there until the run ends, when main gives the
// settings back (RestoreTerminal), as the report of a trap does first. In
// that mode the terminal sends no signals of its own: the host takes Ctrl-C
// and Ctrl-\ as the terminal would, giving the settings back and then
// ending the program by SIGINT or SIGQUIT, and Ctrl-Z by giving them back
// before the stop and taking them again after it, when the line being
// typed is drawn again. Whether lines are edited at all is the host's rule
// (web/host.h). The page edits its own input line: its host has no editing
// mode, and lines are read as ever, as they are where the terminal tells
// no width.
#ifndef POLYROOT_WEB_LINE_EDITING_H_
#define POLYROOT_WEB_LINE_EDITING_H_

#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/line_editor.h"
#include "text/text.h"

namespace polyroot::web {

class TerminalLineReader {
 public:
  constexpr TerminalLineReader() = default;

  // A read of standard input as the terminal's canonical mode would give
  // it: one line, or its next piece when it is longer than `capacity`.
  platform::IoResult Read(uint8_t* buffer, size_t capacity);
  // The program's output, which holds the prompt.
  void NoteOutput(const uint8_t* bytes, size_t count) { editor_.NoteOutput(bytes, count); }

 private:
  bool StartEditing();
  bool Edit(platform::IoResult* result);
  friend TerminalLineReader* StartLineEditing(Encoding encoding);

  platform::LineEditor editor_;
  int columns_ = 0;       // the width the line was last drawn for
  bool started_ = false;  // the first line has decided whether to edit
  bool editing_ = false;  // the host took the terminal into its editing mode
};

// The program's one reader, in static storage. `encoding`: the terminal's,
// which the program's output is written in.
TerminalLineReader* StartLineEditing(Encoding encoding);

// Gives the terminal back the settings it had before the first line, if
// lines were edited.
void RestoreTerminal();

}  // namespace polyroot::web

#endif  // POLYROOT_WEB_LINE_EDITING_H_
