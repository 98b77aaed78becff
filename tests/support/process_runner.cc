#include "support/process_runner.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "support/wine.h"

#ifndef POLYROOT_BINARY
#error "POLYROOT_BINARY must name the built program"
#endif

namespace polyroot::e2e {
namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

void SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

void SetCloseOnExec(int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); }

// A pipe written by the harness must never kill the test process.
void IgnoreSigpipeOnce() {
  static const bool done = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)done;
}

// Another build's program, from this build's tests: the end-to-end tables
// against a cross build's polyroot under qemu-user, where building that
// build's own tests would cost more than the tables need (.ci/run).
// POLYROOT_PROGRAM names the program and POLYROOT_PROGRAM_EMULATOR the
// emulator's absolute path and arguments, separated by spaces.
const char* OtherProgram() {
  const char* program = std::getenv("POLYROOT_PROGRAM");
  return program != nullptr && *program != '\0' ? program : nullptr;
}

// The emulator's absolute path and arguments when the program runs under one
// (a cross build defines POLYROOT_EMULATOR as them, separated by spaces).
std::vector<std::string> EmulatorWords() {
  std::string_view emulator;
#ifdef POLYROOT_EMULATOR
  emulator = POLYROOT_EMULATOR;
#endif
  if (OtherProgram() != nullptr) {
    const char* other = std::getenv("POLYROOT_PROGRAM_EMULATOR");
    emulator = other != nullptr ? other : "";
  }
  std::vector<std::string> words;
  for (std::size_t start = 0; start < emulator.size();) {
    const std::size_t end = std::min(emulator.find(' ', start), emulator.size());
    if (end > start) words.emplace_back(emulator.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// NAME of "NAME=value".
std::string_view VariableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

std::string ReadWholeFile(const std::string& path) {
  std::string data;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return data;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return data;
}

}  // namespace

std::string ProcessResult::Status() const {
  if (timed_out) return "timed out (killed by the harness)";
  if (exited) return "exit " + std::to_string(exit_code);
  if (term_signal != 0) return "signal " + std::to_string(term_signal);
  return "not ended";
}

Process::Process(const ProcessOptions& options) : options_(options) {
  IgnoreSigpipeOnce();
  // Through Wine (tests/wine/wine_tests.cmake): `wine <program>`, the
  // Windows build unless a test names another Windows program.
  if (WindowsBuild() != nullptr) {
    windows_program_ = options_.binary.empty() ? WindowsProgram("polyroot.exe") : options_.binary;
    options_.binary = Wine();
    options_.argv0 = Wine();
  }
  if (options_.binary.empty()) {
    options_.binary = OtherProgram() != nullptr ? OtherProgram() : POLYROOT_BINARY;
  }
  if (options_.argv0.empty()) options_.argv0 = options_.binary;
  Start(options_);
}

Process::~Process() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &wait_status_, 0);
    reaped_ = true;
  }
  CloseFd(in_fd_);
  CloseFd(out_fd_);
  CloseFd(err_fd_);
  CloseFd(tty_fd_);
  CloseFd(tty_settings_fd_);
  CloseFd(in_file_fd_);
  if (!out_file_.empty()) unlink(out_file_.c_str());
  if (!in_file_.empty()) unlink(in_file_.c_str());
  if (!temp_dir_.empty()) rmdir(temp_dir_.c_str());
}

bool Process::MakeTempDir() {
  if (!temp_dir_.empty()) return true;
  char dir_template[] = "/tmp/polyroot-e2e-XXXXXX";
  if (mkdtemp(dir_template) == nullptr) {
    ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    return false;
  }
  temp_dir_ = dir_template;
  return true;
}

void Process::CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void Process::Start(const ProcessOptions& o) {
  const bool terminal = o.output_kind == OutputKind::kTerminal;
  if ((o.input_kind == InputKind::kTerminal) != terminal) {
    ADD_FAILURE() << "a terminal must be both standard input and standard output";
    return;
  }

  // Everything the child needs is made here, before fork: between fork and
  // exec only async-signal-safe calls are made. Every descriptor is
  // close-on-exec, so the child keeps only 0, 1 and 2.
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return;
  }
  int child_in = -1, child_out = -1, tty_slave = -1;

  if (terminal) {
    int master = -1;
    winsize size{};
    size.ws_row = o.terminal_rows;
    size.ws_col = o.terminal_columns;
    if (openpty(&master, &tty_slave, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return;
    }
    SetCloseOnExec(master);
    SetCloseOnExec(tty_slave);
    // Canonical input with signals (Enter and Ctrl-C behave as typed), but no
    // echo of the typed text and no output processing, so the master reads
    // exactly the bytes the program wrote.
    termios t{};
    tcgetattr(tty_slave, &t);
    if (o.terminal_echo) {
      t.c_lflag |= ECHO | ECHOE | ECHOK | ECHOCTL | ICANON | ISIG | IEXTEN;
      t.c_oflag |= OPOST | ONLCR;
    } else {
      t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
      t.c_lflag |= ICANON | ISIG;
      t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    }
    t.c_iflag |= ICRNL;
    tcsetattr(tty_slave, TCSANOW, &t);
    tty_fd_ = master;
    tty_settings_fd_ = fcntl(master, F_DUPFD_CLOEXEC, 0);
  }

  switch (o.input_kind) {
    case InputKind::kPipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << std::strerror(errno);
        return;
      }
      if (o.input.size() > 65536) {
        fcntl(p[1], F_SETPIPE_SZ, static_cast<int>(std::min<std::size_t>(o.input.size(), 1 << 20)));
      }
      child_in = p[0];
      in_fd_ = p[1];
      SetNonBlocking(in_fd_);
      // Fill the pipe before the child runs, so its reads see whole pieces.
      std::size_t done = 0;
      while (done < o.input.size()) {
        ssize_t n = write(in_fd_, o.input.data() + done, o.input.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      pending_input_ = o.input.substr(done);
      close_input_when_written_ = o.close_input;
      break;
    }
    case InputKind::kClosed:
      break;
    case InputKind::kDirectory:
      child_in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (child_in < 0) ADD_FAILURE() << "open /: " << std::strerror(errno);
      break;
    case InputKind::kFile: {
      if (!MakeTempDir()) return;
      in_file_ = temp_dir_ + "/stdin";
      int fd = open(in_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 ||
          write(fd, o.input.data(), o.input.size()) != static_cast<ssize_t>(o.input.size())) {
        ADD_FAILURE() << "writing " << in_file_ << ": " << std::strerror(errno);
      }
      if (fd >= 0) close(fd);
      child_in = open(in_file_.c_str(), O_RDONLY | O_CLOEXEC);
      if (child_in < 0) ADD_FAILURE() << "open " << in_file_ << ": " << std::strerror(errno);
      in_file_fd_ = child_in;  // kept: the child's descriptor 0 shares its offset
      break;
    }
    case InputKind::kTerminal:
      child_in = tty_slave;
      pending_input_ = o.input;
      break;
  }

  switch (o.output_kind) {
    case OutputKind::kPipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << std::strerror(errno);
        return;
      }
      out_fd_ = p[0];
      child_out = p[1];
      SetNonBlocking(out_fd_);
      break;
    }
    case OutputKind::kClosed:
      break;
    case OutputKind::kDevFull:
      child_out = open("/dev/full", O_WRONLY | O_CLOEXEC);
      if (child_out < 0) ADD_FAILURE() << "open /dev/full: " << std::strerror(errno);
      break;
    case OutputKind::kFile: {
      if (!MakeTempDir()) return;
      out_file_ = temp_dir_ + "/stdout";
      child_out = open(out_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (child_out < 0) ADD_FAILURE() << "open " << out_file_ << ": " << std::strerror(errno);
      break;
    }
    case OutputKind::kSeqPacket: {
      int sv[2];
      if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        ADD_FAILURE() << "socketpair: " << std::strerror(errno);
        return;
      }
      out_fd_ = sv[0];
      child_out = sv[1];
      SetNonBlocking(out_fd_);
      break;
    }
    case OutputKind::kTerminal:
      child_out = tty_slave;
      break;
    case OutputKind::kHungUpTerminal: {
      int other_side = -1;
      if (openpty(&other_side, &child_out, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return;
      }
      close(other_side);
      fcntl(child_out, F_SETFD, FD_CLOEXEC);
      break;
    }
    case OutputKind::kDescriptor:
      child_out = fcntl(o.output_fd, F_DUPFD_CLOEXEC, 3);
      if (child_out < 0)
        ADD_FAILURE() << "output_fd " << o.output_fd << ": " << std::strerror(errno);
      break;
  }

  if (o.output_kind == OutputKind::kPipe && o.close_output_after == 0) CloseFd(out_fd_);

  // Under an emulator (a cross build's tests) the emulator is started, with
  // the program's argv[0] (qemu-user's -0) and path as its last arguments.
  std::string exec_path = options_.binary;
  std::vector<std::string> words = EmulatorWords();
  if (words.empty()) {
    words.push_back(options_.argv0);
  } else {
    exec_path = words[0];
    words.insert(words.end(), {"-0", options_.argv0, options_.binary});
  }
  if (!windows_program_.empty()) words.push_back(windows_program_);
  words.insert(words.end(), o.arguments.begin(), o.arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    if (!windows_program_.empty() &&
        (entry.starts_with("WINEPREFIX=") || entry.starts_with("WINEDEBUG="))) {
      continue;  // Wine's own, set below
    }
    if (o.c_locale && (entry.starts_with("LC_") || entry.starts_with("LANG=") ||
                       entry.starts_with("LANGUAGE="))) {
      continue;
    }
    env_strings.emplace_back(entry);
  }
  if (o.c_locale) env_strings.emplace_back("LC_ALL=C");
  for (const std::string& entry : o.environment) {
    std::erase_if(env_strings,
                  [&](const std::string& e) { return VariableName(e) == VariableName(entry); });
    if (entry.find('=') != std::string::npos) env_strings.push_back(entry);
  }
  if (!windows_program_.empty()) {
    env_strings.emplace_back(WinePrefixVariable());
    env_strings.emplace_back(kWineDebugVariable);
  }
  std::vector<char*> envp;
  for (auto& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const char* binary = exec_path.c_str();
  const bool close_stdin = o.input_kind == InputKind::kClosed;
  const bool close_stdout = o.output_kind == OutputKind::kClosed;
  const int err_write = err_pipe[1];

  sigset_t blocked;  // made before the fork: the child only installs it
  sigemptyset(&blocked);
  for (const int sig : o.blocked_signals) sigaddset(&blocked, sig);
  pid_ = fork();
  if (pid_ < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return;
  }
  if (pid_ == 0) {
    // The child: async-signal-safe calls only. Every signal starts at its
    // default treatment (SIGPIPE included) and unblocked unless the test
    // blocks it, so what the program does about them is its own; SIGKILL,
    // SIGSTOP and the gaps just fail.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    if (terminal) {
      setsid();
      ioctl(tty_slave, TIOCSCTTY, 0);
    }
    if (dup2(err_write, 2) < 0) _exit(126);
    if (child_in >= 0 && dup2(child_in, 0) < 0) _exit(126);
    if (child_out >= 0 && dup2(child_out, 1) < 0) _exit(126);
    if (close_stdin) close(0);
    if (close_stdout) close(1);
    execve(binary, argv.data(), envp.data());
    _exit(127);
  }

  // The parent keeps only its own ends.
  close(err_pipe[1]);
  err_fd_ = err_pipe[0];
  SetNonBlocking(err_fd_);
  if (child_in >= 0 && child_in != tty_slave && child_in != in_file_fd_) close(child_in);
  if (child_out >= 0 && child_out != tty_slave) close(child_out);
  if (tty_slave >= 0) close(tty_slave);
  if (tty_fd_ >= 0) SetNonBlocking(tty_fd_);
  if (in_fd_ >= 0 && pending_input_.empty() && close_input_when_written_) CloseFd(in_fd_);
}

bool Process::PumpOnce(int timeout_ms) {
  pollfd fds[3];
  int count = 0;
  int out_index = -1, err_index = -1, in_index = -1;
  int reader = tty_fd_ >= 0 ? tty_fd_ : out_fd_;
  if (reader >= 0) {
    out_index = count;
    fds[count++] = {
        reader,
        static_cast<short>(POLLIN | (tty_fd_ >= 0 && !pending_input_.empty() ? POLLOUT : 0)), 0};
  }
  if (err_fd_ >= 0) {
    err_index = count;
    fds[count++] = {err_fd_, POLLIN, 0};
  }
  if (in_fd_ >= 0 && !pending_input_.empty()) {
    in_index = count;
    fds[count++] = {in_fd_, POLLOUT, 0};
  }
  if (count == 0) return false;
  int ready = poll(fds, static_cast<nfds_t>(count), timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;

  char buf[65536];
  if (out_index >= 0 && (fds[out_index].revents & (POLLIN | POLLHUP | POLLERR))) {
    std::size_t want = sizeof buf;
    if (tty_fd_ < 0 && options_.output_kind == OutputKind::kPipe &&
        options_.close_output_after != std::string::npos) {
      want = std::min(
          want, options_.close_output_after - std::min(options_.close_output_after, out_.size()));
    }
    ssize_t n = want == 0 ? 0 : read(reader, buf, want);
    if (n > 0) {
      out_.append(buf, static_cast<std::size_t>(n));
      if (options_.output_kind == OutputKind::kSeqPacket)
        records_.emplace_back(buf, static_cast<std::size_t>(n));
      if (tty_fd_ < 0 && options_.close_output_after != std::string::npos &&
          out_.size() >= options_.close_output_after) {
        CloseFd(out_fd_);
      }
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // End of output; on a pseudo-terminal EIO means the slave is gone.
      if (tty_fd_ >= 0) {
        CloseFd(tty_fd_);
        pending_input_.clear();
      } else {
        CloseFd(out_fd_);
      }
    }
  }
  if (err_index >= 0 && (fds[err_index].revents & (POLLIN | POLLHUP | POLLERR))) {
    ssize_t n = read(err_fd_, buf, sizeof buf);
    if (n > 0) {
      err_.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      CloseFd(err_fd_);
    }
  }
  int writer = -1;
  if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) writer = in_fd_;
  if (tty_fd_ >= 0 && out_index >= 0 && (fds[out_index].revents & POLLOUT)) writer = tty_fd_;
  if (writer >= 0 && !pending_input_.empty()) {
    ssize_t n = write(writer, pending_input_.data(), pending_input_.size());
    if (n > 0) {
      pending_input_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      // The child no longer reads (EPIPE): the rest of the input is dropped.
      pending_input_.clear();
      if (writer == in_fd_) CloseFd(in_fd_);
    }
  }
  if (in_fd_ >= 0 && pending_input_.empty() && close_input_when_written_) CloseFd(in_fd_);
  return true;
}

bool Process::PumpUntil(const std::function<bool()>& done, Millis timeout) {
  auto deadline = Clock::now() + timeout;
  while (!done()) {
    int left = RemainingMs(deadline);
    if (left == 0) return done();
    if (!PumpOnce(std::min(left, 50))) {
      // Nothing left to pump: wait only for the child, if that is the condition.
      if (done()) return true;
      std::this_thread::sleep_for(Millis(std::min(left, 10)));
      if (!Running() && !done()) return done();
    }
  }
  return true;
}

bool Process::WaitForOutputSize(std::size_t size, Millis timeout) {
  return PumpUntil([&] { return out_.size() >= size; }, timeout);
}

std::size_t Process::WaitForText(const std::string& text, std::size_t from, Millis timeout) {
  PumpUntil([&] { return out_.find(text, from) != std::string::npos; }, timeout);
  return out_.find(text, from);
}

void Process::PumpFor(Millis period) {
  auto deadline = Clock::now() + period;
  PumpUntil([&] { return Clock::now() >= deadline; }, period + Millis(10));
}

bool Process::Write(std::string_view bytes, Millis timeout) {
  pending_input_.append(bytes);
  return PumpUntil([&] { return pending_input_.empty(); }, timeout);
}

void Process::CloseInput() {
  close_input_when_written_ = true;
  if (pending_input_.empty()) CloseFd(in_fd_);
}

void Process::CloseOutputReader() { CloseFd(out_fd_); }

void Process::Signal(int sig) {
  if (pid_ > 0 && !reaped_) kill(pid_, sig);
}

bool Process::Running() {
  if (pid_ <= 0 || reaped_) return false;
  pid_t r = waitpid(pid_, &wait_status_, WNOHANG);
  if (r == pid_) {
    reaped_ = true;
    return false;
  }
  return true;
}

// The number /proc/<pid>/syscall gives read(2) for the task PID: that of
// this process's own reads (as the line it shows while it reads that file of
// its own) where the task runs a program of this process's machine, or an
// emulator, which makes the host's calls; otherwise the ABI of the task's
// program, which the kernel shows even for a 32-bit program on a 64-bit
// kernel. x86's two are the only ABIs besides its own that a host runs
// natively: read is 3 for i386 (an i686 build's program run from the x86-64
// tests), 0 for x86-64.
namespace {
constexpr uint16_t kMachineI386 = 3;
constexpr uint16_t kMachineX86_64 = 62;
constexpr unsigned char kElfMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr std::size_t kElfMachineOffset = 18;  // e_machine, in the file's byte order

// e_machine of the ELF file PATH read as little-endian (x86's order), or 0
// where PATH is no ELF file.
uint16_t ElfMachine(const std::string& path) {
  unsigned char head[kElfMachineOffset + 2];
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t n = pread(fd, head, sizeof head, 0);
  close(fd);
  if (n != static_cast<ssize_t>(sizeof head) ||
      std::memcmp(head, kElfMagic, sizeof kElfMagic) != 0) {
    return 0;
  }
  return static_cast<uint16_t>(head[kElfMachineOffset] | head[kElfMachineOffset + 1] << 8);
}

std::string ReadCallNumber(pid_t pid) {
  static const std::string own = [] {
    const std::string line = ReadWholeFile("/proc/self/syscall");
    return line.substr(0, line.find(' '));
  }();
  static const uint16_t own_machine = ElfMachine("/proc/self/exe");
  const uint16_t machine = ElfMachine("/proc/" + std::to_string(pid) + "/exe");
  if (machine == kMachineI386 && own_machine != kMachineI386) return "3";
  if (machine == kMachineX86_64 && own_machine == kMachineI386) return "0";
  return own;
}
}  // namespace

bool Process::BlockedInRead() const {
  // "<read> 0x0 ..." is read(2) on descriptor 0; a running task shows "running".
  const std::string call = ReadWholeFile("/proc/" + std::to_string(pid_) + "/syscall");
  if (call.rfind(ReadCallNumber(pid_) + " 0x0 ", 0) == 0) return true;
  if (!call.empty()) return false;
  // Without that file: asleep in a pipe read.
  return ReadWholeFile("/proc/" + std::to_string(pid_) + "/wchan") == "pipe_read";
}

bool Process::BlockedInWrite() const {
  // "<write> 0x1 ...": write(2) on descriptor 1, for a task of this
  // process's own machine (the calls' numbers differ between the ABIs).
  const std::string call = ReadWholeFile("/proc/" + std::to_string(pid_) + "/syscall");
  return call.rfind(std::to_string(SYS_write) + " 0x1 ", 0) == 0;
}

bool Process::TerminalSettings(struct termios* settings) const {
  // The master reads the settings of its slave, which outlive the child.
  return tty_settings_fd_ >= 0 && tcgetattr(tty_settings_fd_, settings) == 0;
}

void Process::ResizeTerminal(unsigned short rows, unsigned short columns) {
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  if (tty_fd_ < 0 || ioctl(tty_fd_, TIOCSWINSZ, &size) != 0)
    ADD_FAILURE() << "no terminal to resize";
}

bool Process::Stopped() const {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid_) + "/stat");
  const std::size_t close_paren = stat.rfind(')');
  return close_paren != std::string::npos && stat.size() > close_paren + 2 &&
         stat[close_paren + 2] == 'T';
}

ProcessResult Process::Finish(Millis timeout) {
  ProcessResult result;
  if (pid_ <= 0) return result;
  auto deadline = Clock::now() + timeout;
  if (options_.close_input) close_input_when_written_ = true;
  if (in_fd_ >= 0 && pending_input_.empty() && close_input_when_written_) CloseFd(in_fd_);
  // Drain until every output is at its end and the child has ended.
  for (;;) {
    int left = RemainingMs(deadline);
    bool streams_open = out_fd_ >= 0 || err_fd_ >= 0 || tty_fd_ >= 0;
    if (!streams_open && !Running()) break;
    if (left == 0) {
      if (!reaped_) kill(pid_, SIGKILL);
      result.timed_out = true;
      break;
    }
    if (streams_open) {
      PumpOnce(std::min(left, 50));
    } else {
      std::this_thread::sleep_for(Millis(5));
    }
  }
  if (!reaped_) {
    waitpid(pid_, &wait_status_, 0);
    reaped_ = true;
  }
  if (!result.timed_out) {
    if (WIFEXITED(wait_status_)) {
      result.exited = true;
      result.exit_code = WEXITSTATUS(wait_status_);
    } else if (WIFSIGNALED(wait_status_)) {
      result.term_signal = WTERMSIG(wait_status_);
    }
  }
  result.out = out_;
  result.records = records_;
  result.err = err_;
  if (options_.output_kind == OutputKind::kFile) result.out = ReadWholeFile(out_file_);
  if (in_file_fd_ >= 0) result.input_offset = static_cast<long>(lseek(in_file_fd_, 0, SEEK_CUR));
  return result;
}

ProcessResult RunProcess(const ProcessOptions& options) {
  Process process(options);
  return process.Finish(options.timeout);
}

bool Eventually(const std::function<bool()>& condition, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(Millis(10));
  }
  return true;
}

std::string ToCp932(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv_open CP932: " << std::strerror(errno);
    return std::string(utf8);
  }
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in_ptr = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    ADD_FAILURE() << "no code page 932 form for the text at byte " << (utf8.size() - in_left)
                  << " of \"" << utf8 << "\"";
  }
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

std::string Readable(std::string_view cp932) {
  std::string text;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::size_t i = 0;
  auto escape = [&](unsigned char c) {
    char hex[8];
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  };
  while (i < cp932.size()) {
    unsigned char c = static_cast<unsigned char>(cp932[i]);
    if (c < 0x20 || c == 0x7F) {
      escape(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      text += static_cast<char>(c);
      ++i;
      continue;
    }
    // Try a one- or two-byte character.
    bool done = false;
    for (std::size_t len = 1; len <= 2 && i + len <= cp932.size() && !done; ++len) {
      char in_buf[2] = {cp932[i], len == 2 ? cp932[i + 1] : '\0'};
      char out_buf[8];
      char* in_ptr = in_buf;
      std::size_t in_left = len;
      char* out_ptr = out_buf;
      std::size_t out_left = sizeof out_buf;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (cd != reinterpret_cast<iconv_t>(-1) &&
          iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) &&
          in_left == 0) {
        text.append(out_buf, sizeof out_buf - out_left);
        i += len;
        done = true;
      }
    }
    if (!done) {
      escape(c);
      ++i;
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return text;
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  std::size_t n = std::min(expected.size(), actual.size());
  std::size_t first = n;
  for (std::size_t i = 0; i < n; ++i) {
    char e = expected[i], a = actual[i];
    bool ok = e == '#' ? ((a >= '0' && a <= '9') || (a >= 'A' && a <= 'F')) : e == a;
    if (!ok) {
      first = i;
      break;
    }
  }
  if (first == n && expected.size() == actual.size()) return ::testing::AssertionSuccess();
  char at[64];
  std::snprintf(at, sizeof at, "first difference at byte %zu", first);
  std::string near_e(expected.substr(first, 24)), near_a(actual.substr(first, 24));
  return ::testing::AssertionFailure()
         << at << " (expected " << expected.size() << " bytes, got " << actual.size()
         << ")\n  expected: \"" << Readable(expected) << "\"\n  actual:   \"" << Readable(actual)
         << "\"\n  expected from there: \"" << Readable(near_e) << "\"\n  actual from there:   \""
         << Readable(near_a) << "\"";
}

}  // namespace polyroot::e2e
