// THE process harness: every test that starts the built polyroot binary
// does so through it.
//
// The child gets its standard input, output and error set up as the test asks
// (pipes, closed descriptors, /dev/full, a file, a directory, a descriptor of
// the test's own, a SOCK_SEQPACKET socket that keeps every write(2) as one
// record, or a pseudo-terminal), is started with fork/exec (no shell; under
// the emulator of a cross build, or through Wine for the Windows build), with
// every signal at its default treatment and unblocked unless the test blocks
// some, and is killed when a deadline
// passes, so that no test can hang.
#ifndef POLYROOT_TESTS_SUPPORT_PROCESS_RUNNER_H_
#define POLYROOT_TESTS_SUPPORT_PROCESS_RUNNER_H_

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace polyroot::e2e {

using Millis = std::chrono::milliseconds;

// What the child's standard input is.
enum class InputKind {
  kPipe,       // a pipe the test writes into
  kClosed,     // descriptor 0 closed (<&-)
  kDirectory,  // a directory opened read-only: read(2) fails with EISDIR
  kFile,       // a regular file holding `input`; the result tells how far it was read
  kTerminal,   // the slave of a pseudo-terminal (requires OutputKind::kTerminal)
};

// What the child's standard output is.
enum class OutputKind {
  kPipe,            // a pipe the test reads
  kClosed,          // descriptor 1 closed (>&-)
  kDevFull,         // /dev/full: every write fails with ENOSPC
  kFile,            // a regular file in a temporary directory, read back at the end
  kSeqPacket,       // a SOCK_SEQPACKET socketpair: one record per write(2)
  kTerminal,        // the slave of a pseudo-terminal (echo and output processing off,
                    //   unless ProcessOptions::terminal_echo)
  kDescriptor,      // ProcessOptions::output_fd, a descriptor the test opened
  kHungUpTerminal,  // a pseudo-terminal whose other side is already closed (the
                    //   person's window gone): every write fails with EIO
};

struct ProcessOptions {
  std::string binary;                  // empty: the polyroot binary of this build
  std::string argv0;                   // empty: the same as the binary path
  std::vector<std::string> arguments;  // after argv[0]
  InputKind input_kind = InputKind::kPipe;
  OutputKind output_kind = OutputKind::kPipe;
  // Bytes for a piped standard input. As much as fits is put into the pipe
  // before the child starts, so the child's reads see it in full 128-byte
  // pieces; the rest is written while the child runs.
  std::string input;
  // Close the write end of the input pipe once `input` is written (end of
  // input for the child). Leave it open to feed input in stages.
  bool close_input = true;
  // For OutputKind::kPipe: close the read end as soon as this many bytes have
  // been read (0: before the child starts). npos: never.
  std::size_t close_output_after = std::string::npos;
  Millis timeout{20000};
  // OutputKind::kDescriptor: the child's descriptor 1 (the test keeps and
  // closes its own copy).
  int output_fd = -1;
  // A terminal's size, as a program asks for it (TIOCGWINSZ).
  unsigned short terminal_rows = 24;
  unsigned short terminal_columns = 80;
  // The terminal as a person has it: canonical input with echo (ECHOCTL
  // included) and output processing (an LF goes out as CR LF). The master
  // then reads what the screen receives.
  bool terminal_echo = false;
  // Run the child in the "C" locale (LC_ALL=C), so that a terminal gets the
  // program's code page 932 bytes whatever locale the tests run in; false
  // keeps the caller's locale variables as they are.
  bool c_locale = true;
  // "NAME=value" entries that replace the same names in the environment
  // (after c_locale), e.g. {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}; a name
  // without "=" removes the variable ({"LC_ALL"}).
  std::vector<std::string> environment;
  // Signals the child starts with blocked, as a parent's blocked signals
  // pass through exec (every other signal starts unblocked).
  std::vector<int> blocked_signals;
};

struct ProcessResult {
  std::string out;                   // standard output bytes (file contents for kFile)
  std::vector<std::string> records;  // kSeqPacket: each record as received
  std::string err;                   // standard error bytes
  bool exited = false;               // ended by exit(); exit_code is valid
  int exit_code = -1;
  int term_signal = 0;     // ended by this signal
  long input_offset = -1;  // InputKind::kFile: the file offset at the end
  bool timed_out = false;  // killed by the harness at the deadline

  // "exit 0", "signal 2", "timed out": for failure messages.
  std::string Status() const;
};

// A running child. The destructor kills it if it is still running.
class Process {
 public:
  explicit Process(const ProcessOptions& options);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  // Standard output (or terminal output) received so far.
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

  // Queues bytes for standard input (pipe or terminal) and pumps until they
  // are written or the timeout passes. Returns whether all were written.
  bool Write(std::string_view bytes, Millis timeout = Millis(5000));
  // Closes the write end of the input pipe (end of input for the child).
  void CloseInput();
  // Closes the read end of the output pipe.
  void CloseOutputReader();
  // Pumps the streams until `done()` is true or the timeout passes; returns
  // the last value of `done()`.
  bool PumpUntil(const std::function<bool()>& done, Millis timeout);
  // Pumps until the output holds at least `size` bytes.
  bool WaitForOutputSize(std::size_t size, Millis timeout);
  // Pumps until `text` stands in the output at or after `from`; where it
  // starts, or std::string::npos if the timeout passes first.
  std::size_t WaitForText(const std::string& text, std::size_t from, Millis timeout);
  // Pumps for the whole period, collecting whatever arrives.
  void PumpFor(Millis period);
  void Signal(int sig);
  // Whether the child has ended (without reaping it).
  bool Running();
  // Whether the child is asleep in a read of its descriptor 0, or stopped
  // by a signal (both from /proc).
  bool BlockedInRead() const;
  // Whether the child is asleep in a write to its descriptor 1 (a full
  // terminal or pipe that nobody reads).
  bool BlockedInWrite() const;
  bool Stopped() const;
  // The terminal's settings as they are now (also after the child has
  // ended); false when there is no terminal.
  bool TerminalSettings(struct termios* settings) const;
  // Gives the terminal a new size, as a window resized by a person (the
  // program's process group gets SIGWINCH).
  void ResizeTerminal(unsigned short rows, unsigned short columns);
  // Writes what is still queued, closes the input if asked, drains the
  // outputs and waits for the child, killing it when the deadline passes.
  ProcessResult Finish(Millis timeout = Millis(20000));

 private:
  void Start(const ProcessOptions& options);
  // One round of poll/read/write; returns false when nothing can happen any more.
  bool PumpOnce(int timeout_ms);
  void CloseFd(int& fd);
  bool MakeTempDir();

  ProcessOptions options_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int wait_status_ = 0;
  int in_fd_ = -1;            // write end of the input pipe
  int out_fd_ = -1;           // read end of the output pipe or socket
  int err_fd_ = -1;           // read end of the error pipe
  int tty_fd_ = -1;           // pseudo-terminal master (input and output)
  int tty_settings_fd_ = -1;  // the same master, kept open to read the settings
  int in_file_fd_ = -1;       // InputKind::kFile: shares the child's file offset
  std::string pending_input_;
  bool close_input_when_written_ = false;
  std::string out_;
  std::vector<std::string> records_;
  std::string err_;
  std::string windows_program_;  // run through Wine: the program given to it
  std::string temp_dir_;
  std::string out_file_;
  std::string in_file_;
};

// Runs the child to its end with the given options.
ProcessResult RunProcess(const ProcessOptions& options);

// Polls `condition` every 10 ms until it holds, for at most `timeout`.
bool Eventually(const std::function<bool()>& condition, Millis timeout = Millis(10000));

// UTF-8 to code page 932 (glibc's "CP932"); fails the test on a character
// without a code page 932 form.
std::string ToCp932(std::string_view utf8);

// Code page 932 bytes made readable for a failure message: decoded to UTF-8,
// control bytes and undecodable bytes as \xNN, CR and LF as \r and \n.
std::string Readable(std::string_view cp932);

// Compares bytes exactly; a '#' in `expected` matches one upper-case
// hexadecimal digit (0-9, A-F) in `actual`, which masks the address of an
// error report. On a mismatch says where, with both texts readable.
::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

}  // namespace polyroot::e2e

#endif  // POLYROOT_TESTS_SUPPORT_PROCESS_RUNNER_H_
