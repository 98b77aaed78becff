// A person at a UTF-8 terminal: the program runs in a pseudo-terminal under
// a UTF-8 locale, and each answer is typed only once its prompt is on the
// screen. The screen must show the Japanese texts readably.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/program_command.h"

namespace {

constexpr int kPromptTimeoutMs = 10000;

// The environment's entries, then the program with its arguments.
std::vector<std::string> Command(std::vector<std::string> env,
                                 const std::vector<std::string>& arguments = {}) {
  const std::vector<std::string> program = polyroot::test_support::ProgramCommand(arguments);
  env.insert(env.end(), program.begin(), program.end());
  return env;
}

class Terminal {
 public:
  explicit Terminal(const std::vector<std::string>& env_and_args) {
    struct winsize ws = {24, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      std::vector<char*> argv;
      std::vector<char*> envp;
      for (const std::string& s : env_and_args) {
        (s.find('=') != std::string::npos && argv.empty() ? envp : argv)
            .push_back(const_cast<char*>(s.c_str()));
      }
      argv.push_back(nullptr);
      envp.push_back(nullptr);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads the screen until `text` has appeared; false on timeout.
  bool WaitFor(const std::string& text) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kPromptTimeoutMs);
    while (screen_.find(text, seen_) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return false;
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[512];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return screen_.find(text, seen_) != std::string::npos;
      screen_.append(buf, static_cast<size_t>(n));
    }
    seen_ = screen_.find(text, seen_) + text.size();
    return true;
  }

  void Type(const std::string& line) {
    const std::string keys = line + "\r";  // Enter
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& screen() const { return screen_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string screen_;
  size_t seen_ = 0;
};

TEST(TerminalUtf8, APersonReadsTheDialogueAndTheRoot) {
  Terminal t(Command({"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
  ASSERT_TRUE(t.WaitFor("高次方程式の実数解（二分法）")) << t.screen();
  ASSERT_TRUE(t.WaitFor("何次方程式ですか [1-9] ? ")) << t.screen();
  t.Type("3");
  ASSERT_TRUE(t.WaitFor("係数を入れてください")) << t.screen();
  const std::pair<const char*, const char*> coefficients[] = {
      {"3", "1"}, {"2", "-6"}, {"1", "11"}, {"0", "-6"}};
  for (const auto& [index, value] : coefficients) {
    ASSERT_TRUE(t.WaitFor(std::string("ａ") + index + " ? ")) << t.screen();
    t.Type(value);
  }
  ASSERT_TRUE(t.WaitFor("1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0")) << t.screen();
  ASSERT_TRUE(t.WaitFor("解を探す区間 [ａ ｂ] ? ")) << t.screen();
  t.Type("0 1.5");
  ASSERT_TRUE(t.WaitFor("ｘ＝1.00000000")) << t.screen();
  ASSERT_TRUE(t.WaitFor("区間を変更して調べますか [y/n] ? ")) << t.screen();
  t.Type("n");
  EXPECT_EQ(t.Wait(), 0);
}

TEST(TerminalUtf8, TheErrorReportIsReadableToo) {
  Terminal t(Command({"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
  ASSERT_TRUE(t.WaitFor("何次方程式ですか [1-9] ? ")) << t.screen();
  t.Type("abc");
  ASSERT_TRUE(t.WaitFor("EInOutErrorがモジュール polyroot の ")) << t.screen();
  ASSERT_TRUE(t.WaitFor(" で発生しました。")) << t.screen();
  ASSERT_TRUE(t.WaitFor("入力値が数値ではありません.")) << t.screen();
  EXPECT_EQ(t.Wait(), 1);
}

TEST(TerminalUtf8, OtherLocalesAndTheOptionKeepCodePage932) {
  struct Case {
    std::vector<std::string> command;
  };
  const std::string cp932_prompt = "\x89\xBD\x8E\x9F\x95\xFB\x92\xF6\x8E\xAE";  // 何次方程式
  for (const Case& c : {Case{Command({"LANG=C", "LC_ALL=C"})},
                        Case{Command({"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}, {"--encoding=cp932"})}}) {
    Terminal t(c.command);
    EXPECT_TRUE(t.WaitFor(cp932_prompt)) << c.command[0] << " " << c.command.back();
  }
}

}  // namespace
