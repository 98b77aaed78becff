// The built program as a real child process, for tests of failing streams:
// its standard input and output can be pipes held by the test or descriptors
// the test chose, and standard error is always captured. Every signal starts
// at its default treatment in the child, SIGPIPE included, so what the
// program does about them is its own.
#ifndef POLYROOT_TESTS_SUPPORT_HOSTILE_PROCESS_H_
#define POLYROOT_TESTS_SUPPORT_HOSTILE_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace polyroot::testing {

class HostileProcess {
 public:
  struct Options {
    int stdin_fd = -1;   // given to the child as descriptor 0; -1: a pipe fed with Write
    int stdout_fd = -1;  // given as descriptor 1; -1: a pipe read with Read
  };

  HostileProcess(const char* binary, const Options& options);
  ~HostileProcess();
  HostileProcess(const HostileProcess&) = delete;
  HostileProcess& operator=(const HostileProcess&) = delete;

  bool started() const { return why_not_.empty(); }
  const std::string& why_not() const { return why_not_; }
  pid_t pid() const { return pid_; }

  // Standard input, when it is the test's pipe.
  void Write(std::string_view bytes);
  void CloseInput();

  // Standard output, when it is the test's pipe: at most `n` bytes, fewer
  // only at its end; ReadToEnd takes everything up to the end.
  std::string Read(size_t n);
  std::string ReadToEnd();
  void CloseOutput();

  // True once the child sleeps in a read of descriptor 0 (from /proc).
  bool BlockedInRead() const;
  // True once the child is stopped by a signal.
  bool Stopped() const;
  // Polls `condition` until it holds, for at most about ten seconds.
  static bool Eventually(const std::function<bool()>& condition);

  // Waits for the end for at most `limit_seconds`. A child still running
  // then is killed: false, a hang. Otherwise true, with its exit status.
  bool Wait(int limit_seconds, int* status);

  // Everything it wrote to standard error (after Wait).
  std::string Diagnostic();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool reaped_ = false;
  std::string why_not_;
};

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_SUPPORT_HOSTILE_PROCESS_H_
