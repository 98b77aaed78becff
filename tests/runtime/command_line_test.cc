// The command line as the program parses it: options, their values, and
// the usage errors that name the argument at fault.
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polyroot {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "polyroot");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, Options) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    EncodingChoice encoding;
  };
  const Case cases[] = {
      {{}, Action::kRun, EncodingChoice::kAuto},
      {{"--encoding=cp932"}, Action::kRun, EncodingChoice::kCp932},
      {{"--encoding=utf-8"}, Action::kRun, EncodingChoice::kUtf8},
      {{"--encoding", "utf-8"}, Action::kRun, EncodingChoice::kUtf8},
      {{"--encoding=auto"}, Action::kRun, EncodingChoice::kAuto},
      {{"--help"}, Action::kHelp, EncodingChoice::kAuto},
      {{"--version"}, Action::kVersion, EncodingChoice::kAuto},
      {{"--version", "--help"}, Action::kHelp, EncodingChoice::kAuto},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    EXPECT_EQ(got.action, c.action) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(got.encoding, c.encoding) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

TEST(CommandLine, UsageErrorsNameTheArgument) {
  struct Case {
    std::vector<const char*> args;
    std::string argument;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},       {{"-x"}, "-x"},
      {{"stray"}, "stray"},           {{"--encoding=latin1"}, "latin1"},
      {{"--encoding"}, "--encoding"}, {{"--encodingx"}, "--encodingx"},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    EXPECT_EQ(got.action, Action::kUsageError) << c.args[0];
    ASSERT_NE(got.argument, nullptr) << c.args[0];
    EXPECT_EQ(got.argument, c.argument);
  }
}

}  // namespace
}  // namespace polyroot
