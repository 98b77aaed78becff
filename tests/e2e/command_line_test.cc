// The real program's command line: --help, --version and the usage errors,
// with what goes to standard output and error and the exit code, in a table.
// Each row runs the program as "polyroot" in the "C" locale unless its
// environment says otherwise; standard output is a pipe unless it says so.
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/usage_texts.h"
#include "support/dialogue_text.h"
#include "support/process_runner.h"
#include "support/wine.h"

namespace polyroot::e2e {
namespace {

constexpr char kProgram[] = "polyroot";

// A UTF-8 locale that every system has, and names of locales that no system
// has installed, so that setlocale fails and only the name can tell.
const std::vector<std::string> kUtf8Locale = {"LC_ALL=C.UTF-8"};
const std::vector<std::string> kUninstalledUtf8Locale = {"LC_ALL=", "LANG=ja_XX.UTF-8"};
const std::vector<std::string> kUninstalledEucLocale = {"LC_ALL=", "LANG=ja_XX.eucJP"};

// The Windows program has a help of its own (examples for cmd and
// PowerShell); windows_test.cc shows what sets it apart.
std::string Help(Encoding encoding) {
  const Bytes text = TextIn(
      WindowsBuild() != nullptr ? usage_text::kHelpTextWindows : usage_text::kHelpText, encoding);
  return std::string(text.data, text.size);
}

const std::string kVersion = "polyroot " POLYROOT_VERSION
                             "\n"
                             "Copyright (C) 2026 The polyroot authors.\n"
                             "License MIT: <https://opensource.org/licenses/MIT>.\n"
                             "This is free software: you are free to change and redistribute it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.\n";

const std::string kTry = "Try 'polyroot --help' for more information.\n";

struct CommandLineCase {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // replaces LC_ALL=C and the like
  OutputKind output_kind;
  int exit_code;
  std::string out;  // exactly (nothing can be read from kClosed or kDevFull)
  std::string err;  // exactly
  std::string input = "";
  std::size_t close_output_after = std::string::npos;
};

std::ostream& operator<<(std::ostream& os, const CommandLineCase& c) { return os << c.name; }

std::vector<CommandLineCase> Cases() {
  const OutputKind pipe = OutputKind::kPipe;
  std::vector<CommandLineCase> cases = {
      // --help in the locale's encoding, wherever it goes; the option decides
      // over the locale.
      {"help_c_locale_cp932", {"--help"}, {}, pipe, 0, Help(kCp932), ""},
      {"help_in_a_pipe_utf8_locale", {"--help"}, kUtf8Locale, pipe, 0, Help(kUtf8), ""},
      {"help_uninstalled_utf8_locale",
       {"--help"},
       kUninstalledUtf8Locale,
       pipe,
       0,
       Help(kUtf8),
       ""},
      {"help_uninstalled_euc_locale_cp932",
       {"--help"},
       kUninstalledEucLocale,
       pipe,
       0,
       Help(kCp932),
       ""},
      {"help_forced_utf8", {"--encoding=utf-8", "--help"}, {}, pipe, 0, Help(kUtf8), ""},
      {"help_forced_cp932_utf8_locale",
       {"--encoding=cp932", "--help"},
       kUtf8Locale,
       pipe,
       0,
       Help(kCp932),
       ""},

      // The dialogue keeps its rule under the same locales: code page 932 to
      // a pipe.
      {"dialogue_in_a_pipe_utf8_locale_cp932",
       {},
       kUtf8Locale,
       pipe,
       0,
       ToCp932(text::CubicSetup() + text::Cycle(text::Root("1.00000000"))),
       "",
       std::string(text::kCubicInput) + "0 1.5\r\nn\r\n"},

      {"version", {"--version"}, {}, pipe, 0, kVersion, ""},

      // A failed write of --help or --version is an error, as in GNU tools.
      {"help_to_dev_full",
       {"--help"},
       {},
       OutputKind::kDevFull,
       1,
       "",
       "polyroot: write error: No space left on device\n"},
      {"version_to_closed_stdout",
       {"--version"},
       {},
       OutputKind::kClosed,
       1,
       "",
       "polyroot: write error: Bad file descriptor\n"},
      {"help_to_a_pipe_without_reader",
       {"--help"},
       {},
       pipe,
       1,
       "",
       "polyroot: write error: Broken pipe\n",
       "",
       0},

      // Abbreviations and "--", as GNU tools take them: the options run.
      {"abbreviated_options",
       {"--qui", "--dec=3", "--enc", "cp932", "--"},
       {},
       pipe,
       0,
       "1.000\n",
       "",
       std::string(text::kCubicInput) + "0 1.5\r\nn\r\n"},
      {"abbreviated_version", {"--vers"}, {}, pipe, 0, kVersion, ""},

      // Usage errors in GNU's words, exit code 2, nothing on standard output.
      {"unknown_option",
       {"--bogus"},
       {},
       pipe,
       2,
       "",
       "polyroot: unrecognized option '--bogus'\n" + kTry},
      {"unknown_short_option", {"-x"}, {}, pipe, 2, "", "polyroot: invalid option -- 'x'\n" + kTry},
      {"stray_argument", {"stray"}, {}, pipe, 2, "", "polyroot: extra operand 'stray'\n" + kTry},
      {"option_after_double_dash",
       {"--", "-q"},
       {},
       pipe,
       2,
       "",
       "polyroot: extra operand '-q'\n" + kTry},
      {"unknown_encoding",
       {"--encoding=latin1"},
       {},
       pipe,
       2,
       "",
       "polyroot: invalid argument 'latin1' for '--encoding'\nValid arguments are:\n"
       "  - 'auto'\n  - 'cp932'\n  - 'utf-8'\n" +
           kTry},
      // The root's decimals: 0 to 18, digits only. Nothing runs, whatever
      // else the line asks.
      {"decimals_19",
       {"--decimals=19"},
       {},
       pipe,
       2,
       "",
       "polyroot: invalid argument '19' for '--decimals'\nValid arguments are 0 to 18.\n" + kTry},
      {"decimals_negative_quiet",
       {"-q", "--dec", "-1"},
       {},
       pipe,
       2,
       "",
       "polyroot: invalid argument '-1' for '--decimals'\nValid arguments are 0 to 18.\n" + kTry},
      {"decimals_without_value",
       {"--plot", "--decimals"},
       {},
       pipe,
       2,
       "",
       "polyroot: option '--decimals' requires an argument\n" + kTry},
      {"plot_with_a_value",
       {"--plot=72"},
       {},
       pipe,
       2,
       "",
       "polyroot: option '--plot' doesn't allow an argument\n" + kTry},
      {"quiet_and_plot",
       {"-q", "--plot"},
       {},
       pipe,
       2,
       "",
       "polyroot: options '--quiet' and '--plot' cannot be used together\n" + kTry},
  };
  // An argument's bytes reach the message as they were given, UTF-8 or not
  // (Node.js decodes its command line: its host must take the bytes
  // themselves). A Windows program gets its command line as UTF-16, where
  // bytes that are no text have no place.
  if (WindowsBuild() == nullptr) {
    cases.insert(
        cases.end(),
        {
            {"stray_byte_not_utf8",
             {"\xff"},
             {},
             pipe,
             2,
             "",
             "polyroot: extra operand '\xff'\n" + kTry},
            {"decimals_in_cp932_bytes",
             {"--decimals=\x82\xa0"},
             {},
             pipe,
             2,
             "",
             "polyroot: invalid argument '\x82\xa0' for '--decimals'\nValid arguments are 0 to "
             "18.\n" +
                 kTry},
            {"unknown_option_cut_utf8_and_a_surrogate",
             {"--\xe3\x81", "\xed\xa0\x80"},
             {},
             pipe,
             2,
             "",
             "polyroot: unrecognized option '--\xe3\x81'\n" + kTry},
            {"stray_surrogate_after_options",
             {"-q", "\xed\xa0\x80"},
             {},
             pipe,
             2,
             "",
             "polyroot: extra operand '\xed\xa0\x80'\n" + kTry},
        });
  }
  return cases;
}

class CommandLineProgram : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineProgram, WritesExactlyAndExits) {
  const CommandLineCase& c = GetParam();
  ProcessOptions options;
  options.argv0 = kProgram;
  options.arguments = c.arguments;
  options.environment = c.environment;
  options.output_kind = c.output_kind;
  options.input = c.input;
  options.close_output_after = c.close_output_after;
  const ProcessResult r = RunProcess(options);
  ASSERT_TRUE(r.exited) << r.Status();
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_TRUE(SameBytes(c.out, r.out));
  EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineProgram, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CommandLineCase>& case_info) {
                           return case_info.param.name;
                         });

// The help names every exit status a script can meet, with its number.
TEST(CommandLineHelp, NamesEveryExitStatus) {
  ProcessOptions options;
  options.argv0 = kProgram;
  options.arguments = {"--help"};
  options.environment = kUtf8Locale;
  const ProcessResult r = RunProcess(options);
  const std::string statuses =
      "終了コード / exit status: 0 正常 / normal end, 1 エラー報告 / error report,\n"
      "2 コマンド行の誤り / command-line error,\n"
      "3 (--quiet) 符号変化のない区間があった (--all-roots: 実数解のない区間、\n"
      "  --forgiving: 値があふれた区間) / an interval had no sign change\n"
      "  (--all-roots: held no real root; --forgiving: overflowed),\n"
      "4 (--quiet, --forgiving) 入力に区間がなかった / no interval in the input\n";
  ASSERT_GE(r.out.size(), statuses.size());
  EXPECT_EQ(r.out.substr(r.out.size() - statuses.size()), statuses);
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
}  // namespace polyroot::e2e
