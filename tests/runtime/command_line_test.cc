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

TEST(CommandLine, QuietDecimalsAndPlot) {
  struct Case {
    std::vector<const char*> args;
    bool quiet;
    bool plot;
    int32_t decimals;
  };
  const Case cases[] = {
      {{}, false, false, 8},
      {{"-q"}, true, false, 8},
      {{"--quiet"}, true, false, 8},
      {{"--plot"}, false, true, 8},
      {{"--decimals=0"}, false, false, 0},
      {{"--decimals=18"}, false, false, 18},
      {{"--decimals", "3"}, false, false, 3},
      {{"--decimals=08"}, false, false, 8},
      {{"-q", "--decimals=2", "--encoding=utf-8"}, true, false, 2},
      {{"--decimals=5", "--plot", "--decimals=12"}, false, true, 12},  // the last one holds
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(got.action, Action::kRun) << args;
    EXPECT_EQ(got.quiet, c.quiet) << args;
    EXPECT_EQ(got.plot, c.plot) << args;
    EXPECT_EQ(got.root_decimals, c.decimals) << args;
  }
}

TEST(CommandLine, NoEditTurnsLineEditingOff) {
  struct Case {
    std::vector<const char*> args;
    bool line_editing;
  };
  const Case cases[] = {
      {{}, true},
      {{"--plot"}, true},
      {{"--no-edit"}, false},
      {{"-q", "--no-edit", "--decimals=3"}, false},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(got.action, Action::kRun) << args;
    EXPECT_EQ(got.line_editing, c.line_editing) << args;
  }
  EXPECT_EQ(Parse({"--no-edit=1"}).action, Action::kUsageError) << "it takes no value";
}

TEST(CommandLine, UsageErrorsNameTheArgument) {
  struct Case {
    std::vector<const char*> args;
    std::string argument;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"stray"}, "stray"},
      {{"--encoding=latin1"}, "latin1"},
      {{"--encoding"}, "--encoding"},
      {{"--encodingx"}, "--encodingx"},
      // The root's decimals: digits only, 0 to 18, and a value there at all.
      {{"--decimals=19"}, "19"},
      {{"--decimals=-1"}, "-1"},
      {{"--decimals="}, ""},
      {{"--decimals=1e1"}, "1e1"},
      {{"--decimals=99999999999"}, "99999999999"},
      {{"--decimals"}, "--decimals"},
      {{"--decimalsx=3"}, "--decimalsx=3"},
      // Quiet output has no room for a plot; the later option is named.
      {{"-q", "--plot"}, "--plot"},
      {{"--plot", "--quiet"}, "--quiet"},
      {{"-qq"}, "-qq"},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    EXPECT_EQ(got.action, Action::kUsageError) << c.args[0];
    ASSERT_NE(got.argument, nullptr) << c.args[0];
    ASSERT_NE(got.error, nullptr) << c.args[0];
    EXPECT_EQ(got.argument, c.argument);
  }
}

}  // namespace
}  // namespace polyroot
