// The command line as the program parses it: options and their values, the
// order in which --help, --version and errors decide, and the exact lines of
// each usage error.
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/fp_environment.h"

namespace polyroot {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "polyroot");
  CommandLine command;
  ParseCommandLine(static_cast<int>(args.size()), args.data(), &command);
  return command;
}

TEST(CommandLine, Options) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    EncodingChoice encoding;
    bool quiet;
    bool plot;
    int32_t decimals;
  };
  const auto kAuto = EncodingChoice::kAuto;
  const Case cases[] = {
      {{}, Action::kRun, kAuto, false, false, 8},
      {{"--encoding=cp932"}, Action::kRun, EncodingChoice::kCp932, false, false, 8},
      {{"--encoding=utf-8"}, Action::kRun, EncodingChoice::kUtf8, false, false, 8},
      {{"--encoding", "UTF-8"}, Action::kRun, EncodingChoice::kUtf8, false, false, 8},
      {{"--enc=utf8"}, Action::kRun, EncodingChoice::kUtf8, false, false, 8},
      {{"--encoding=cp932", "--encoding=auto"}, Action::kRun, kAuto, false, false, 8},
      {{"-q"}, Action::kRun, kAuto, true, false, 8},
      {{"--quie"}, Action::kRun, kAuto, true, false, 8},
      {{"-qq"}, Action::kRun, kAuto, true, false, 8},
      {{"--plot"}, Action::kRun, kAuto, false, true, 8},
      {{"--decimals=0"}, Action::kRun, kAuto, false, false, 0},
      {{"--decimals=18"}, Action::kRun, kAuto, false, false, 18},
      {{"--dec=5"}, Action::kRun, kAuto, false, false, 5},
      {{"--decimals", "3"}, Action::kRun, kAuto, false, false, 3},
      {{"--decimals=08"}, Action::kRun, kAuto, false, false, 8},
      {{"--decimals=5", "--plot", "--decimals=12"}, Action::kRun, kAuto, false, true, 12},
      {{"--", "-q"}, Action::kUsageError, kAuto, false, false, 8},
      {{"--"}, Action::kRun, kAuto, false, false, 8},
      // The first of --help and --version decides, before operands are looked at.
      {{"--help"}, Action::kHelp, kAuto, false, false, 8},
      {{"--h"}, Action::kHelp, kAuto, false, false, 8},
      {{"--version"}, Action::kVersion, kAuto, false, false, 8},
      {{"--v"}, Action::kVersion, kAuto, false, false, 8},
      {{"--version", "--help"}, Action::kVersion, kAuto, false, false, 8},
      {{"stray", "--help"}, Action::kHelp, kAuto, false, false, 8},
      {{"--help", "--bogus"}, Action::kHelp, kAuto, false, false, 8},
      {{"--bogus", "--help"}, Action::kUsageError, kAuto, false, false, 8},
      {{"-q", "--plot", "--help"}, Action::kHelp, kAuto, true, true, 8},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(got.action, c.action) << args;
    if (c.action == Action::kUsageError) continue;
    EXPECT_EQ(got.encoding, c.encoding) << args;
    EXPECT_EQ(got.quiet, c.quiet) << args;
    EXPECT_EQ(got.plot, c.plot) << args;
    EXPECT_EQ(got.root_decimals, c.decimals) << args;
  }
}

TEST(CommandLine, UsageErrorsInGnuWords) {
  const std::string kTry = "Try 'polyroot --help' for more information.\n";
  struct Case {
    std::vector<const char*> args;
    std::string message;  // before the "Try" line
  };
  const Case cases[] = {
      {{"--bogus"}, "polyroot: unrecognized option '--bogus'\n"},
      {{"--encodingx=1"}, "polyroot: unrecognized option '--encodingx=1'\n"},
      {{"-x"}, "polyroot: invalid option -- 'x'\n"},
      {{"-qx"}, "polyroot: invalid option -- 'x'\n"},
      {{"--plot=yes"}, "polyroot: option '--plot' doesn't allow an argument\n"},
      {{"--forgiving=yes"}, "polyroot: option '--forgiving' doesn't allow an argument\n"},
      {{"--encoding"}, "polyroot: option '--encoding' requires an argument\n"},
      {{"--plot", "--dec"}, "polyroot: option '--decimals' requires an argument\n"},
      {{"stray"}, "polyroot: extra operand 'stray'\n"},
      {{"-", "-q"}, "polyroot: extra operand '-'\n"},
      {{"--", "--help"}, "polyroot: extra operand '--help'\n"},
      {{"--encoding=latin1"},
       "polyroot: invalid argument 'latin1' for '--encoding'\n"
       "Valid arguments are:\n  - 'auto'\n  - 'cp932'\n  - 'utf-8'\n"},
      // The root's decimals: digits only, 0 to 18, and a value there at all.
      {{"--decimals=19"},
       "polyroot: invalid argument '19' for '--decimals'\nValid arguments are 0 to 18.\n"},
      {{"-q", "--dec=-1"},
       "polyroot: invalid argument '-1' for '--decimals'\nValid arguments are 0 to 18.\n"},
      {{"--decimals="},
       "polyroot: invalid argument '' for '--decimals'\nValid arguments are 0 to 18.\n"},
      {{"--decimals", "1e1"},
       "polyroot: invalid argument '1e1' for '--decimals'\nValid arguments are 0 to 18.\n"},
      {{"--decimals=99999999999"},
       "polyroot: invalid argument '99999999999' for '--decimals'\n"
       "Valid arguments are 0 to 18.\n"},
      // The tolerance: a positive finite number, as the dialogue reads one.
      {{"--tolerance=0"},
       "polyroot: invalid argument '0' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      {{"--tolerance=-1e-9"},
       "polyroot: invalid argument '-1e-9' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      {{"--tol", "abc"},
       "polyroot: invalid argument 'abc' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      {{"--tolerance=nan"},
       "polyroot: invalid argument 'nan' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      {{"--tolerance=inf"},
       "polyroot: invalid argument 'inf' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      {{"--tolerance=1e5000"},
       "polyroot: invalid argument '1e5000' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      {{"--tolerance=1e-9x"},
       "polyroot: invalid argument '1e-9x' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      {{"--tolerance="},
       "polyroot: invalid argument '' for '--tolerance'\n"
       "Valid arguments are positive numbers, such as 1e-12.\n"},
      // Quiet output has no room for a plot, in either order.
      {{"-q", "--plot"}, "polyroot: options '--quiet' and '--plot' cannot be used together\n"},
      {{"--plot", "--quiet"}, "polyroot: options '--quiet' and '--plot' cannot be used together\n"},
      // The first error decides.
      {{"--decimals=x", "--bogus"},
       "polyroot: invalid argument 'x' for '--decimals'\nValid arguments are 0 to 18.\n"},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(got.action, Action::kUsageError) << args;
    EXPECT_EQ(std::string(got.usage_message, got.usage_message_size), c.message + kTry) << args;
  }
}

// The tolerance as the halving compares it: the extended value nearest to
// the number typed ("1e-9" is the default's own value), and the run's
// floating-point state is left as it was.
TEST(CommandLine, ToleranceValues) {
  struct Case {
    const char* argument;
    ExtendedBits bits;
  };
  const Case cases[] = {
      {"--tolerance=1e-9", {false, 0x3FE1, 0x89705F4136B4A597}},
      {"--tolerance=0.5", {false, 0x3FFE, 0x8000000000000000}},
      {"--tolerance=+3", {false, 0x4000, 0xC000000000000000}},
  };
  for (const Case& c : cases) {
    const uint16_t word = StartupControlWord;
    const CommandLine got = Parse({c.argument});
    EXPECT_EQ(StartupControlWord, word);
    ASSERT_EQ(got.action, Action::kRun) << c.argument;
    EXPECT_EQ(got.tolerance.negative, c.bits.negative) << c.argument;
    EXPECT_EQ(got.tolerance.exponent, c.bits.exponent) << c.argument;
    EXPECT_EQ(got.tolerance.significand, c.bits.significand) << std::hex << c.argument;
  }
  // Below the smallest normal extended value: a subnormal, still positive.
  EXPECT_EQ(Parse({"--tolerance=1e-4940"}).action, Action::kRun);
  const CommandLine none = Parse({});
  EXPECT_EQ(none.tolerance.significand, 0x89705F4136B4A597u);
}

// --no-edit, alone and among others, and a value it does not take.
TEST(CommandLine, NoEdit) {
  EXPECT_TRUE(Parse({}).line_editing);
  EXPECT_FALSE(Parse({"--no-edit"}).line_editing);
  EXPECT_FALSE(Parse({"-q", "--no", "--decimals=3"}).line_editing);
  const CommandLine got = Parse({"--no-edit=1"});
  EXPECT_EQ(got.action, Action::kUsageError);
  EXPECT_EQ(std::string(got.usage_message, got.usage_message_size),
            "polyroot: option '--no-edit' doesn't allow an argument\n"
            "Try 'polyroot --help' for more information.\n");
}

// --steps, alone, shortened and with -q (which writes them on standard
// error); it takes no value.
TEST(CommandLine, Steps) {
  EXPECT_FALSE(Parse({}).steps);
  EXPECT_TRUE(Parse({"--steps"}).steps);
  EXPECT_TRUE(Parse({"--st", "--plot"}).steps);
  const CommandLine quiet = Parse({"-q", "--steps"});
  EXPECT_EQ(quiet.action, Action::kRun);
  EXPECT_TRUE(quiet.quiet && quiet.steps);
  const CommandLine got = Parse({"--steps=1"});
  EXPECT_EQ(got.action, Action::kUsageError);
  EXPECT_EQ(std::string(got.usage_message, got.usage_message_size),
            "polyroot: option '--steps' doesn't allow an argument\n"
            "Try 'polyroot --help' for more information.\n");
}

// "/?" is the help on Windows, standing first among the operands after any
// options; elsewhere it is an operand like any other (a path).
TEST(CommandLine, SlashQuestionMarkOnWindows) {
  struct Case {
    std::vector<const char*> args;
    Action windows;
    Action gnu;
  };
  const Case cases[] = {
      {{"/?"}, Action::kHelp, Action::kUsageError},
      {{"-q", "/?"}, Action::kHelp, Action::kUsageError},
      {{"/?", "--steps"}, Action::kHelp, Action::kUsageError},
      {{"x", "/?"}, Action::kUsageError, Action::kUsageError},
      {{"--bogus", "/?"}, Action::kUsageError, Action::kUsageError},
      {{"--", "/?"}, Action::kHelp, Action::kUsageError},
      {{"/help"}, Action::kUsageError, Action::kUsageError},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "polyroot");
    CommandLine windows;
    ParseCommandLine(static_cast<int>(args.size()), args.data(), &windows, true);
    EXPECT_EQ(windows.action, c.windows) << ::testing::PrintToString(c.args);
    EXPECT_EQ(Parse(c.args).action, c.gnu) << ::testing::PrintToString(c.args);
  }
  EXPECT_EQ(std::string(Parse({"/?"}).usage_message),
            "polyroot: extra operand '/?'\nTry 'polyroot --help' for more information.\n");
}

// --all-roots, shortened as far as no other option begins the same way,
// with quiet lines and with a plot; a value it does not take.
TEST(CommandLine, AllRoots) {
  EXPECT_FALSE(Parse({}).all_roots);
  EXPECT_FALSE(Parse({"--plot", "-q"}).all_roots);
  for (const char* name : {"--all-roots", "--all", "--a"}) {
    const CommandLine got = Parse({name});
    EXPECT_EQ(got.action, Action::kRun) << name;
    EXPECT_TRUE(got.all_roots) << name;
  }
  const CommandLine quiet = Parse({"-q", "--all-roots", "--decimals=3"});
  EXPECT_TRUE(quiet.quiet && quiet.all_roots);
  EXPECT_EQ(quiet.root_decimals, 3);
  EXPECT_EQ(quiet.action, Action::kRun);
  const CommandLine plot = Parse({"--all-roots", "--plot"});
  EXPECT_TRUE(plot.plot && plot.all_roots);
  const CommandLine got = Parse({"--all-roots=1"});
  EXPECT_EQ(got.action, Action::kUsageError);
  EXPECT_EQ(std::string(got.usage_message, got.usage_message_size),
            "polyroot: option '--all-roots' doesn't allow an argument\n"
            "Try 'polyroot --help' for more information.\n");
}

// An argument too long for the message is cut, and the message still ends
// with a line end inside its room.
TEST(CommandLine, LongArgumentIsCut) {
  const std::string long_value(4 * kUsageMessageCapacity, '9');
  const std::string option = "--decimals=" + long_value;
  const CommandLine got = Parse({option.c_str()});
  ASSERT_EQ(got.action, Action::kUsageError);
  EXPECT_LE(got.usage_message_size, kUsageMessageCapacity);
  EXPECT_EQ(got.usage_message[got.usage_message_size - 1], '\n');
}

}  // namespace
}  // namespace polyroot
