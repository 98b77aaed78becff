// The real program's command line: --help, --version and the usage errors,
// with what goes to standard output and error and the exit code.
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process_runner.h"

namespace polyroot {
namespace {

struct Outcome {
  std::string out, err;
  int code;
};

Outcome RunWithArgs(std::vector<std::string> args) {
  e2e::ProcessOptions options;
  options.arguments = std::move(args);
  const e2e::ProcessResult r = e2e::RunProcess(options);
  EXPECT_TRUE(r.exited) << r.Status();
  return Outcome{r.out, r.err, r.exit_code};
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
