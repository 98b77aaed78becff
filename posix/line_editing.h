// Line editing at a terminal: when standard input and output are both
// terminals, each line is typed through the editor of
// platform/line_editor.h, and the finished line is handed to the program
// as the terminal's canonical mode hands it over (the bytes typed and an
// LF), so the program reads exactly what it read without the editor.
//
// The terminal is put into its editing mode (no canonical input, no echo;
// Ctrl-C, Ctrl-\ and Ctrl-Z still send their signals) at the first line and
// kept in it until the run ends, when main gives the terminal back its
// settings (RestoreTerminal), as the fault report does first. Meanwhile
// every signal whose default action ends the program (SIGINT, SIGQUIT,
// SIGTERM, SIGHUP, SIGABRT, SIGUSR1, SIGALRM, the real-time signals...)
// gives the settings back and then ends it as it would have; SIGTSTP
// gives them back before the stop, and after fg the editing mode is back
// and a line being typed is drawn again. Signals that the program was
// started with ignored stay ignored.
#ifndef POLYROOT_POSIX_LINE_EDITING_H_
#define POLYROOT_POSIX_LINE_EDITING_H_

#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/line_editor.h"
#include "text/text.h"

namespace polyroot::posix {

// Whether lines are edited: not with --no-edit (`option` false), nor with
// POLYROOT_NO_EDIT set to anything but "" or "0", nor where TERM is unset,
// empty or "dumb", and only when descriptors 0 and 1 are terminals. The
// run still reads in canonical mode where, at its first line, the terminal
// does not echo (stty -echo), is not in canonical mode, or tells no width.
bool LineEditingWanted(bool option);

class TerminalLineReader {
 public:
  constexpr TerminalLineReader() = default;

  // A raw read of standard input, as read(2) on descriptor 0 would give it
  // in canonical mode: one line, or its next piece when it is longer than
  // `capacity`.
  platform::IoResult Read(uint8_t* buffer, size_t capacity);
  // The program's output, which holds the prompt.
  void NoteOutput(const uint8_t* bytes, size_t count) { editor_.NoteOutput(bytes, count); }

 private:
  bool StartEditing();
  bool Edit(platform::IoResult* result);
  void TakeSignals();
  friend TerminalLineReader* StartLineEditing(Encoding encoding);

  platform::LineEditor editor_;
  bool started_ = false;  // the first line has decided whether to edit
};

// The program's one reader, in static storage: nothing of it is touched
// unless lines are edited. `encoding`: the terminal's, which the program's
// output is written in.
TerminalLineReader* StartLineEditing(Encoding encoding);

// Gives the terminal back the settings it had before the first line, if
// lines were edited; safe in a signal handler.
void RestoreTerminal();

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_LINE_EDITING_H_
