#include "posix/line_editing.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "posix/console.h"

namespace polyroot::posix {
namespace {

using platform::IoResult;
using platform::LineEditor;

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
// How long the rest of an escape sequence may take to arrive after its
// first byte before that byte counts as the Escape key alone.
constexpr int kEscapeWaitMs = 50;

// What the signal handlers share with the editing loop.
volatile sig_atomic_t editing = 0;  // the terminal is in the editing mode
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;
termios person_settings;   // what the terminal had before the first line
termios editing_settings;  // the editing mode

// Every signal whose default action ends the process, besides those the
// fault report owns (SIGSEGV, SIGBUS, SIGILL, SIGFPE: it gives the terminal
// back itself), those that cannot be caught (SIGKILL, SIGSTOP) and SIGPIPE,
// which main ignores so that a vanished reader is a write error the run
// reports. SIGABRT is what the stack protector and the checked string
// functions raise. The real-time signals end the process too; their range
// is known only at run time (InstallHandlers).
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTRAP, SIGABRT,   SIGUSR1, SIGUSR2,
    SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

void GiveBackSettings() {
  if (editing != 0) tcsetattr(kInputFd, TCSANOW, &person_settings);
}

void TakeSettingsAgain() {
  if (editing != 0) tcsetattr(kInputFd, TCSANOW, &editing_settings);
}

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the editing loop hears of it
  sigaction(signal, &action, nullptr);
}

// The signal's own action, after the terminal is given back: it ends the
// program when this handler returns, as it would have without the editor.
void EndingSignal(int signal) {
  const int saved_errno = errno;
  GiveBackSettings();
  editing = 0;
  SetAction(signal, SIG_DFL);
  raise(signal);
  errno = saved_errno;
}

// The shell gets the terminal as the person had it while the program is
// stopped; after fg the editing mode is back at once, wherever the program
// is, and a line being typed is drawn again.
void StopSignal(int signal) {
  const int saved_errno = errno;
  GiveBackSettings();
  SetAction(signal, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signal);  // stopped here until SIGCONT
  SetAction(signal, StopSignal);
  TakeSettingsAgain();
  continued = 1;
  errno = saved_errno;
}

// Continued after a stop that did not come through StopSignal (SIGSTOP):
// a shell may have put its own settings on the terminal meanwhile.
void ContinueSignal(int) {
  const int saved_errno = errno;
  TakeSettingsAgain();
  continued = 1;
  errno = saved_errno;
}

void ResizeSignal(int) { resized = 1; }

// The handlers go only where the program's start left the default action:
// a signal ignored from the start stays ignored.
bool HasDefaultAction(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
         (current.sa_flags & SA_SIGINFO) == 0;
}

void InstallHandlers() {
  for (const int signal : kEndingSignals) {
    if (HasDefaultAction(signal)) SetAction(signal, EndingSignal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    if (HasDefaultAction(signal)) SetAction(signal, EndingSignal);
  }
  if (HasDefaultAction(SIGTSTP)) SetAction(SIGTSTP, StopSignal);
  if (HasDefaultAction(SIGCONT)) SetAction(SIGCONT, ContinueSignal);
  if (HasDefaultAction(SIGWINCH)) SetAction(SIGWINCH, ResizeSignal);
}

// No canonical input and no echo; the signal keys, the flow control and the
// output processing stay as the person has them.
termios EditingMode(const termios& person) {
  termios t = person;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

int Columns() {
  struct winsize size {};
  if (ioctl(kOutputFd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// A screen that is gone loses the drawing; the line is still read.
void WriteToTerminal(void*, const uint8_t* bytes, size_t count) {
  WriteAllTo(kOutputFd, bytes, count);
}

}  // namespace

bool LineEditingWanted(bool option) {
  // A pipe or a file is told apart first, with one system call.
  if (!option || isatty(kInputFd) != 1 || isatty(kOutputFd) != 1) return false;
  const char* off = std::getenv("POLYROOT_NO_EDIT");
  if (off != nullptr && off[0] != '\0' && std::strcmp(off, "0") != 0) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

TerminalLineReader* StartLineEditing(Encoding encoding) {
  static constinit TerminalLineReader reader;
  reader.editor_.Attach(encoding, WriteToTerminal, nullptr);
  return &reader;
}

IoResult TerminalLineReader::Read(uint8_t* buffer, size_t capacity) {
  if (!editor_.LinePending()) {
    IoResult r{0, 0};
    if (!Edit(&r)) return RawRead(kInputFd, buffer, capacity);
    if (!editor_.LinePending()) return r;
  }
  return IoResult{editor_.HandOverLine(buffer, capacity), 0};
}

// The terminal goes into the editing mode at the first line and stays in
// it until the run ends (RestoreTerminal), so that keys typed while the
// program works wait, unechoed, and are edited after the next prompt.
// False where the terminal is not one to edit in: the caller reads as
// ever, for the whole run.
bool TerminalLineReader::StartEditing() {
  if (started_) return editing != 0;
  started_ = true;
  termios now;
  if (tcgetattr(kInputFd, &now) != 0 || (now.c_lflag & ICANON) == 0 || (now.c_lflag & ECHO) == 0 ||
      Columns() <= 0) {
    return false;
  }
  person_settings = now;
  editing_settings = EditingMode(now);
  InstallHandlers();
  editing = 1;
  if (tcsetattr(kInputFd, TCSANOW, &editing_settings) != 0) {
    editing = 0;
    return false;
  }
  return true;
}

// Redraws for a SIGCONT or SIGWINCH that came since the last look.
void TerminalLineReader::TakeSignals() {
  if (continued != 0) {
    continued = 0;
    editor_.Continued(Columns());
  }
  if (resized != 0) {
    resized = 0;
    editor_.Resized(Columns());
  }
}

// One line through the editor; the editor's pending line tells whether it
// came, and without it `result` holds the end of input or the failure.
bool TerminalLineReader::Edit(IoResult* result) {
  if (!StartEditing()) return false;
  resized = 0;
  editor_.Begin(Columns());
  for (;;) {
    TakeSignals();
    if (editor_.InEscape()) {
      pollfd wait{kInputFd, POLLIN, 0};
      const int ready = poll(&wait, 1, kEscapeWaitMs);
      if (ready == 0) editor_.EscapeTimedOut();
      if (ready <= 0) continue;
    }
    uint8_t byte;
    const ssize_t n = read(kInputFd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result->error = errno;
      return true;
    }
    if (n == 0) return true;  // the terminal hung up: end of input
    // A resize whose signal came with the key (the kernel hands over bytes
    // that are already there before it looks at signals) is drawn before
    // the key: Enter right after a resize must not leave the old wrapping.
    TakeSignals();
    if (editor_.Feed(byte) == LineEditor::Outcome::kEditing) continue;
    return true;  // a line (now pending), or the end of input
  }
}

void RestoreTerminal() {
  GiveBackSettings();
  editing = 0;
}

}  // namespace polyroot::posix
