// The real program's command line: --help, --version and the usage errors,
// with what goes to standard output and error and the exit code.
#include "runtime/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program_command.h"

namespace polyroot {
namespace {

struct Outcome {
  std::string out, err;
  int code;
};

Outcome RunWithArgs(std::vector<const char*> args) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    std::vector<std::string> words = test_support::ProgramCommand({args.begin(), args.end()});
    const std::vector<char*> argv = test_support::Argv(words);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Outcome o;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) o.out.append(buf, n);
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) o.err.append(buf, n);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

TEST(CommandLineProgram, HelpVersionAndErrors) {
  const Outcome help = RunWithArgs({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Usage: polyroot"), std::string::npos);
  EXPECT_NE(help.out.find("\x8E\x67\x82\xA2\x95\xFB"),
            std::string::npos)  // 使い方, to a pipe: CP932
      << help.out;
  EXPECT_TRUE(help.err.empty());

  const Outcome utf8_help = RunWithArgs({"--encoding=utf-8", "--help"});
  EXPECT_NE(utf8_help.out.find("使い方"), std::string::npos);

  const Outcome version = RunWithArgs({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("polyroot ", 0), 0u) << version.out;

  struct Bad {
    const char* argument;
    const char* named;  // what the one-line error must name
  };
  for (const Bad& bad :
       {Bad{"--bogus", "--bogus"}, Bad{"stray", "stray"}, Bad{"--encoding=latin1", "latin1"}}) {
    const Outcome o = RunWithArgs({bad.argument});
    EXPECT_EQ(o.code, kUsageExitCode) << bad.argument;
    EXPECT_TRUE(o.out.empty()) << bad.argument;
    EXPECT_NE(o.err.find(bad.named), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("--help"), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace polyroot
