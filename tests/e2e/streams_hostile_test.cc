// Failing and hostile streams around the real program: reads interrupted by
// signals, a reader that goes away in the middle of a long run, a file
// system that fills up under the output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/process_runner.h"

namespace polyroot {
namespace {

using e2e::Eventually;
using e2e::InputKind;
using e2e::Millis;
using e2e::OutputKind;
using e2e::Process;
using e2e::ProcessOptions;
using e2e::ProcessResult;

constexpr Millis kLimit(120000);  // far beyond any of these runs: only a hang gets there

std::string TypicalInput(int extra_cycles) {
  std::string s = "3\n1\n-6\n11\n-6\n0 1.5\n";
  for (int i = 0; i < extra_cycles; ++i) s += "y\n0 1.5\n";
  return s + "n\n";
}

// The whole input at once, nothing in the way: what every disturbed run must match.
ProcessResult RunUndisturbed(const std::string& input) {
  ProcessOptions options;
  options.input = input;
  options.timeout = kLimit;
  ProcessResult r = e2e::RunProcess(options);
  EXPECT_FALSE(r.timed_out) << "hang";
  return r;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// One report of EInOutError with the system's number (not mapped to a
// message), ended by ".", CR, LF.
void ExpectInOutReport(const std::string& text, int code) {
  EXPECT_EQ(text.rfind("EInOutError", 0), 0u) << text;
  EXPECT_NE(text.find("(" + std::to_string(code) + ")."), std::string::npos) << text;
  EXPECT_TRUE(EndsWith(text, ".\r\n")) << text;
  EXPECT_EQ(text.find("EInOutError", 1), std::string::npos) << "a second report: " << text;
}

// ---------------------------------------------------------------------------
// A read that a signal meets. The program installs no handler, so the kernel
// restarts the read: nothing may be recorded, no byte lost or doubled, and
// the dialogue goes on as if nothing had happened.

struct SignalCase {
  const char* name;
  std::vector<int> signals;  // sent in this order; SIGSTOP waits until stopped
  size_t split;              // input bytes written before the child blocks
};

class InterruptedReadTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptedReadTest, DialogueGoesOnUnchanged) {
  const SignalCase& c = GetParam();
  const std::string input = TypicalInput(1);
  const ProcessResult expected = RunUndisturbed(input);
  ASSERT_EQ(expected.exit_code, 0) << expected.Status();

  ProcessOptions options;
  options.close_input = false;
  Process p(options);
  ASSERT_TRUE(p.Write(input.substr(0, c.split)));
  ASSERT_TRUE(Eventually([&] { return p.BlockedInRead(); }));
  for (int s : c.signals) {
    p.Signal(s);
    if (s == SIGSTOP) {
      ASSERT_TRUE(Eventually([&] { return p.Stopped(); }));
    }
  }
  // Still alive and back in its read.
  ASSERT_TRUE(Eventually([&] { return p.BlockedInRead(); }));
  ASSERT_TRUE(p.Write(input.substr(c.split)));
  p.CloseInput();
  const ProcessResult r = p.Finish(kLimit);
  ASSERT_FALSE(r.timed_out) << "hang";
  ASSERT_TRUE(r.exited) << r.Status();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, expected.out);
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptedReadTest,
    ::testing::Values(
        // Waiting for the degree, before any byte came.
        SignalCase{"StopContinueBeforeInput", {SIGSTOP, SIGCONT}, 0},
        // Between two lines, waiting for a coefficient.
        SignalCase{"StopContinueBetweenLines", {SIGSTOP, SIGCONT}, 4},
        // In the middle of a token ("-" of "-6" came, "6" has not).
        SignalCase{"StopContinueMidToken", {SIGSTOP, SIGCONT}, 5},
        // Signals whose default treatment is to do nothing, several at once.
        SignalCase{"WindowChangeMidToken", {SIGWINCH, SIGWINCH, SIGWINCH}, 5},
        SignalCase{"UrgentAndChildMidLine", {SIGURG, SIGCHLD, SIGCONT}, 19},
        // In the repeat question's read.
        SignalCase{"StopContinueAtRepeatQuestion", {SIGSTOP, SIGCONT, SIGWINCH}, 21}),
    [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The reader of the output pipe goes away while a long run writes: the run
// must end (exit code 1, no hang) and its report go to standard error, since
// standard output cannot carry it. The program ignores SIGPIPE itself.

class ReaderGoneTest : public ::testing::TestWithParam<size_t> {};

TEST_P(ReaderGoneTest, EndsWithReportOnStandardError) {
  const size_t read_before_closing = GetParam();
  // About 100,000 cycles: several megabytes of output, far more than a pipe holds.
  ProcessOptions options;
  options.input_kind = InputKind::kFile;
  options.input = TypicalInput(100000);
  options.close_output_after = read_before_closing;
  options.timeout = kLimit;
  const ProcessResult r = e2e::RunProcess(options);
  EXPECT_EQ(r.out.size(), read_before_closing);
  ASSERT_FALSE(r.timed_out) << "hang after the reader went away";
  ASSERT_TRUE(r.exited) << r.Status();
  EXPECT_EQ(r.exit_code, 1);
  ExpectInOutReport(r.err, EPIPE);
}

// Gone before the first block, after the first block, after 64 KiB.
INSTANTIATE_TEST_SUITE_P(ClosedAfterBytes, ReaderGoneTest, ::testing::Values(0, 128, 65536));

// ---------------------------------------------------------------------------
// Standard output is a file on a small tmpfs that fills up during the run.
// A helper child makes a mount namespace of its own and mounts the tmpfs
// there, runs the program in it, and hands back what it saw; nothing is left
// on the machine. Where that is not allowed the test is skipped.

struct FullDiskCase {
  const char* name;
  const char* tmpfs_size;
  int extra_cycles;
  long kept;  // bytes that reach the file: the 128-byte blocks that fitted
};

struct FullDiskRun {
  std::string skip_reason;  // not empty: the tmpfs could not be had
  bool hang = false;
  int exit_code = -1;  // -1: ended by a signal
  long file_size = -1;
  std::string diagnostic;
};

// In the helper child: its result as one text, "skip <reason>" or
// "<hang> <exit code> <file size>\n<standard error>".
std::string MountAndRun(const FullDiskCase& c, const std::string& dir, const std::string& input) {
  if (unshare(CLONE_NEWNS) != 0)
    return std::string("skip unshare(CLONE_NEWNS): ") + std::strerror(errno);
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("skip making / private: ") + std::strerror(errno);
  }
  const std::string data = std::string("size=") + c.tmpfs_size;
  if (mount("polyroot-test", dir.c_str(), "tmpfs", 0, data.c_str()) != 0) {
    return std::string("skip mounting a tmpfs: ") + std::strerror(errno);
  }
  const std::string file = dir + "/out";
  const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return std::string("skip opening a file on it: ") + std::strerror(errno);
  ProcessOptions options;
  options.input_kind = InputKind::kFile;
  options.input = input;
  options.output_kind = OutputKind::kDescriptor;
  options.output_fd = out;
  options.timeout = kLimit;
  const ProcessResult r = e2e::RunProcess(options);
  close(out);
  struct stat st;
  const long size = stat(file.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
  const int status = r.exited ? r.exit_code : -1;
  return std::to_string(r.timed_out ? 1 : 0) + " " + std::to_string(status) + " " +
         std::to_string(size) + "\n" + r.err;
}

FullDiskRun RunOnFullDisk(const FullDiskCase& c, const std::string& input) {
  char dir_template[] = "/tmp/polyroot_tmpfs_XXXXXX";
  if (mkdtemp(dir_template) == nullptr) std::abort();
  const std::string dir = dir_template;
  int result[2];
  if (pipe(result) != 0) std::abort();
  const pid_t helper = fork();
  if (helper < 0) std::abort();
  if (helper == 0) {
    close(result[0]);
    const std::string text = MountAndRun(c, dir, input);
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t w = write(result[1], text.data() + done, text.size() - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    _exit(0);
  }
  close(result[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(result[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  close(result[0]);
  waitpid(helper, nullptr, 0);
  rmdir(dir.c_str());

  FullDiskRun r;
  if (text.rfind("skip ", 0) == 0) {
    r.skip_reason = text.substr(5);
    return r;
  }
  int hang = 0;
  if (std::sscanf(text.c_str(), "%d %d %ld", &hang, &r.exit_code, &r.file_size) != 3) std::abort();
  r.hang = hang != 0;
  r.diagnostic = text.substr(text.find('\n') + 1);
  return r;
}

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, EndsWithReportOnStandardError) {
  const FullDiskCase& c = GetParam();
  const std::string input = TypicalInput(c.extra_cycles);
  const ProcessResult expected = RunUndisturbed(input);
  ASSERT_EQ(expected.exit_code, 0) << expected.Status();
  ASSERT_GT(static_cast<long>(expected.out.size()), c.kept) << "the output would fit";

  const FullDiskRun r = RunOnFullDisk(c, input);
  if (!r.skip_reason.empty())
    GTEST_SKIP() << "no small file system can be mounted here: " << r.skip_reason;
  ASSERT_FALSE(r.hang) << "hang on a full file system";
  EXPECT_EQ(r.exit_code, 1) << "-1: ended by a signal";
  EXPECT_EQ(r.file_size, c.kept);
  ExpectInOutReport(r.diagnostic, ENOSPC);
}

INSTANTIATE_TEST_SUITE_P(
    Tmpfs, FullDiskTest,
    ::testing::Values(
        // Full after 16 pages, in the middle of a long run: a block's delivery fails.
        FullDiskCase{"FullMidRun", "64k", 2000, 65536},
        // 4115 bytes of output: 32 blocks fill the one page, and only the last
        // delivery, at the end of an otherwise good run, finds the disk full.
        FullDiskCase{"FullAtLastDelivery", "4k", 51, 4096}),
    [](const ::testing::TestParamInfo<FullDiskCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace polyroot
