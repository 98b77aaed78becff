/*
 * Starts the program as a child with fork and execv, through an emulator when the build names one.
 * The child's standard input and output are test pipes or descriptors the test gave, and standard
 * error goes to a pipe. A separate close-on-exec status pipe tells the parent whether exec worked:
 * a successful exec closes it unwritten, while a failed one writes the reason and exits. After
 * construction the test writes, reads and polls /proc; Wait reaps the child and Diagnostic drains
 * its standard error. The destructor kills and reaps a child not yet reaped.
 */
#include "support/hostile_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_command.h"

namespace polyroot::testing {
namespace {

// Ignored dispositions and the blocked mask survive execv, so the child clears both before exec.
void ResetSignals() {
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);  // SIGKILL, SIGSTOP and RT gaps just fail
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Loops over partial writes and EINTR, and stops on any other failure without reporting it.
void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

HostileProcess::HostileProcess(const char* binary, const Options& options) {
  // Under an emulator (a cross build's tests) the emulator is started, with
  // the program's argv[0] (qemu-user's -0) and path as its last arguments.
  std::vector<std::string> words = test_support::EmulatorWords();
  if (!words.empty()) words.insert(words.end(), {"-0", binary});
  words.emplace_back(binary);
  const std::vector<char*> argv = test_support::Argv(words);
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2], status[2];
  // O_CLOEXEC keeps the original pipe ends out of the exec'd program; only the dup2 copies on 0, 1
  // and 2 stay. Closing the test's write end therefore gives the child end of input.
  if (options.stdin_fd < 0 && pipe2(in, O_CLOEXEC) != 0) std::abort();
  if (options.stdout_fd < 0 && pipe2(out, O_CLOEXEC) != 0) std::abort();
  if (pipe2(err, O_CLOEXEC) != 0 || pipe2(status, O_CLOEXEC) != 0) std::abort();
  pid_ = fork();
  if (pid_ < 0) std::abort();
  if (pid_ == 0) {
    ResetSignals();
    dup2(options.stdin_fd >= 0 ? options.stdin_fd : in[0], 0);
    dup2(options.stdout_fd >= 0 ? options.stdout_fd : out[1], 1);
    dup2(err[1], 2);
    execv(argv[0], argv.data());
    // The status pipe closes unread on a successful exec; here it says why not.
    const std::string why = std::string("exec ") + binary + ": " + std::strerror(errno);
    WriteAll(status[1], why.data(), why.size());
    _exit(127);
  }
  // The parent must drop its own write end first, or the read below would never see end of file.
  close(status[1]);
  char buffer[512];
  ssize_t n;
  while ((n = read(status[0], buffer, sizeof buffer)) > 0)
    why_not_.append(buffer, static_cast<size_t>(n));
  close(status[0]);
  // Closes the child's ends in the parent, so each side sees end of file once the other closes.
  if (in[0] >= 0) close(in[0]);
  if (out[1] >= 0) close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  // A failed exec has already exited with 127; reaping it here keeps the destructor from killing
  // it.
  if (!why_not_.empty()) {
    int s;
    Wait(10, &s);
  }
}

HostileProcess::~HostileProcess() {
  CloseInput();
  CloseOutput();
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (err_ >= 0) close(err_);
}

void HostileProcess::Write(std::string_view bytes) { WriteAll(in_, bytes.data(), bytes.size()); }

void HostileProcess::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

std::string HostileProcess::Read(size_t n) {
  std::string got;
  char buffer[4096];
  while (got.size() < n) {
    const size_t want = n - got.size() < sizeof buffer ? n - got.size() : sizeof buffer;
    const ssize_t r = read(out_, buffer, want);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got.append(buffer, static_cast<size_t>(r));
  }
  return got;
}

std::string HostileProcess::ReadToEnd() { return Read(SIZE_MAX); }

void HostileProcess::CloseOutput() {
  if (out_ >= 0) close(out_);
  out_ = -1;
}

bool HostileProcess::BlockedInRead() const {
  // "0 0x0 ..." is read(2) on descriptor 0; a running task shows "running".
  const std::string call = ReadFile("/proc/" + std::to_string(pid_) + "/syscall");
  // A prefix test: the line starts with the call number and first argument.
  if (call.rfind("0 0x0 ", 0) == 0) return true;
  if (!call.empty()) return false;
  // Without that file: asleep in a pipe read.
  return ReadFile("/proc/" + std::to_string(pid_) + "/wchan") == "pipe_read";
}

bool HostileProcess::Stopped() const {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid_) + "/stat");
  // The name field is parenthesised and may itself hold ')' or spaces, so the last ')' is used. In
  // "1234 (polyroot) T ..." the state letter two characters later is 'T'.
  const size_t close_paren = stat.rfind(')');
  return close_paren != std::string::npos && stat.size() > close_paren + 2 &&
         stat[close_paren + 2] == 'T';
}

bool HostileProcess::Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    usleep(10000);
  }
  return condition();
}

bool HostileProcess::Wait(int limit_seconds, int* status) {
  if (reaped_) return true;
  // Polls every 10 ms, limit_seconds * 100 + 1 times (1001 for 10). After a kill, `status` holds
  // the kill's status.
  for (int i = 0; i <= limit_seconds * 100; ++i) {
    const pid_t r = waitpid(pid_, status, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      return true;
    }
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, status, 0);
  reaped_ = true;
  return false;
}

std::string HostileProcess::Diagnostic() {
  std::string got;
  char buffer[4096];
  ssize_t n;
  while ((n = read(err_, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
  return got;
}

}  // namespace polyroot::testing
