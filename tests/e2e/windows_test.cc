// End-to-end cases that only a Windows build has, run through Wine against
// the Windows build (tests/wine/wine_tests.cmake sets the environment; without
// it they are skipped). The processor faults of both systems are in
// faults_test.cc.
// - the keyboard-type override of the fault masks, with "FPUMaskValue"
//   written into the Wine registry by `wine reg`; Wine's keyboard is never an
//   NEC one, so the test build injects the keyboard type.
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/code_location.h"
#include "support/dialogue_text.h"
#include "support/process_runner.h"
#include "support/wine.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

// Runs a Windows program through Wine with the given test-build variables
// ("NAME=value").
ProcessResult RunWindows(const std::string& exe, const std::string& input,
                         std::vector<std::string> variables) {
  ProcessOptions options;
  options.binary = exe;
  options.input = input;
  options.environment = std::move(variables);
  return RunProcess(options);
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WindowsBuild() == nullptr)
      GTEST_SKIP() << "no Windows build given (tests/wine/wine_tests.cmake)";
    exe_ = WindowsProgram("polyroot.exe");
    hooks_ = WindowsProgram("polyroot_testhooks.exe");
  }
  std::string exe_;
  std::string hooks_;
};

constexpr char kHooksName[] = "polyroot_testhooks.exe";

// Sets or deletes "FPUMaskValue" under HKLM\SOFTWARE\polyroot in the Wine prefix.
void SetMaskValue(const char* value) {
  const std::string wine = WinePrefixVariable() + " " + kWineDebugVariable + " " + Wine();
  std::string command = wine + " reg delete 'HKLM\\SOFTWARE\\polyroot' /f >/dev/null 2>&1";
  ASSERT_NE(std::system(command.c_str()), -1);
  if (value == nullptr) return;
  command = wine + " reg add 'HKLM\\SOFTWARE\\polyroot' /v FPUMaskValue /t REG_DWORD /d " + value +
            " /f >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct OverrideCase {
  const char* name;
  bool test_build;       // polyroot_testhooks.exe with the keyboard below; else polyroot.exe
  const char* keyboard;  // POLYROOT_TEST_KEYBOARD
  const char* value;     // FPUMaskValue, or none
  std::string input;
  std::string expected;  // UTF-8
  int exit_code;
  // Where the report's address must point, for a fault that only the
  // override lets arise: each check has a call of its own.
  std::optional<CodePlace> place = std::nullopt;
};

// a0 = 1e400 is past the double range: stored as +Inf when overflow is
// masked (x + Inf has no sign change anywhere), else EOverflow at the store.
const std::string kInfConstant = "1\r\n1\r\n1e400\r\n0 1\r\nn\r\n";
std::string InfConstantGoesOn() {
  return Start() + Coefficients(1) + Echo("1.00ｘ ＋ +Inf") + Cycle(NoSignChange());
}
std::string InfConstantOverflows(std::string_view name) {
  return Start() + CoefficientsUpTo(1, 0) + Report("EOverflow", kFloatOverflow, name);
}
// a1 = 1e400 with only overflow masked: Inf * 0 at the first Horner step is
// an invalid operation, which still faults.
const std::string kInfLeading = "1\r\n1e400\r\n1\r\n0 1\r\nn\r\n";

const char kNec1[] = "7,0x0D00";
const char kNec2[] = "7,0x0401";

std::vector<OverrideCase> OverrideCases() {
  return {
      {"nec_0x3F_masks_all", true, kNec1, "0x3F", kInfConstant, InfConstantGoesOn(), 0},
      {"nec_other_subtype_0xFFFF_changes_only_masks", true, kNec2, "0xFFFF", kInfConstant,
       InfConstantGoesOn(), 0},
      // Overflow masked among the three that fault by default (the quiet
      // ones stay masked): 1e400 is stored as +Inf, and Inf * 0 faults.
      {"nec_0x3A_masks_overflow_of_the_three", true, kNec1, "0x3A", kInfLeading,
       Start() + Coefficients(1) + Echo("+Infｘ ＋ 1.00") + IntervalPrompt() +
           Report("EInvalidOp", kInvalidOp, kHooksName),
       1},
      // Overflow alone masked: precision is unmasked too, and 1e400 is
      // rounded in its conversion (an inexact result is EInvalidOp).
      {"nec_0x08_masks_overflow_only", true, kNec1, "0x08", kInfLeading,
       Start() + CoefficientsUpTo(1, 1) + Report("EInvalidOp", kInvalidOp, kHooksName), 1},
      {"nec_without_value", true, kNec1, nullptr, kInfConstant, InfConstantOverflows(kHooksName),
       1},
      {"japanese_non_nec_keyboard", true, "7,0x0200", "0x3F", kInfConstant,
       InfConstantOverflows(kHooksName), 1},
      {"other_keyboard_type", true, "4,0x0D00", "0x3F", kInfConstant,
       InfConstantOverflows(kHooksName), 1},
      // Denormal, underflow or precision unmasked: each faults at its own
      // statement. 0.1 is rounded in its conversion (an inexact result is
      // EInvalidOp); 1e-310 becomes subnormal when it is stored; 4.9e-324 is
      // stored (underflow masked) and faults when the echo takes it up.
      {"nec_0x12_inexact_conversion", true, kNec1, "0x12", "1\r\n0.1\r\n1\r\n0 1\r\nn\r\n",
       Start() + CoefficientsUpTo(1, 1) + Report("EInvalidOp", kInvalidOp, kHooksName), 1,
       CodePlace{"numbers/scale_by_power_of_ten.cc", "a = QuotientOf(a, p.small[m % 32]);", 0,
                 "ScaleByPowerOfTen"}},
      {"nec_0x22_underflow_at_the_store", true, kNec1, "0x22", "1\r\n1e-310\r\n1\r\n0 1\r\nn\r\n",
       Start() + CoefficientsUpTo(1, 1) + Report("EUnderflow", kFloatUnderflow, kHooksName), 1,
       CodePlace{"solver/dialogue.cc", "Solver.Coefficients[i] = StoreDouble(value);", 0,
                 "ReadCoefficients|RunDialogue"}},
      {"nec_0x30_denormal_operand_in_the_echo", true, kNec1, "0x30",
       "1\r\n4.9e-324\r\n1\r\n0 1\r\nn\r\n",
       Start() + Coefficients(1) + Report("EUnderflow", kFloatUnderflow, kHooksName), 1,
       CodePlace{"solver/dialogue.cc", "WriteReal(LoadDouble(Solver.Coefficients[1])", 0,
                 "WriteEquation|RunDialogue"}},
      // An exact dialogue runs as ever with every mask clear, shortcuts off.
      {"nec_0x00_exact_dialogue", true, kNec1, "0x00", "1\r\n1\r\n-2\r\n0 4\r\nn\r\n",
       Start() + Coefficients(1) + Echo("1.00ｘ ＋ -2.00") + Cycle(Root("2.00000000")), 0},
      // The program itself asks Wine's keyboard, which is not an NEC one.
      {"program_on_wine_keyboard", false, nullptr, "0x3F", kInfConstant,
       InfConstantOverflows("polyroot.exe"), 1},
  };
}

// One test, the cases in order: they share the Wine registry.
TEST_F(WindowsTest, KeyboardTypeOverrideOfTheFaultMasks) {
  for (const OverrideCase& c : OverrideCases()) {
    SCOPED_TRACE(c.name);
    SetMaskValue(c.value);
    std::vector<std::string> variables;
    if (c.keyboard != nullptr)
      variables.push_back(std::string("POLYROOT_TEST_KEYBOARD=") + c.keyboard);
    const ProcessResult r = RunWindows(c.test_build ? hooks_ : exe_, c.input, variables);
    ASSERT_FALSE(r.timed_out) << Readable(r.out);
    EXPECT_TRUE(SameBytes(ToCp932(c.expected), r.out));
    EXPECT_EQ(r.exit_code, c.exit_code) << r.Status();
    if (c.place) {
      EXPECT_TRUE(ReportPointsAt(hooks_, r.out, false, *c.place));
    }
  }
  SetMaskValue(nullptr);
}

// A raised error (not only a fault) is offered to the system's last-chance
// filter before its report. When the filter answers "continue search", as
// it does with a debugger attached, the error is left to the system: no
// report, the buffered output is never delivered, and the process ends as
// with any exception that nothing handles, with the exception's code (its
// low byte through Wine). A fault has been through the filter already, so
// the switch leaves its report alone.
TEST_F(WindowsTest, RaisedErrorsGoToTheLastChanceFilterFirst) {
  constexpr int kRaisedErrorExit = 0x4C;  // 0xE0504F4C
  const std::string kContinue = "POLYROOT_TEST_FILTER=continue";
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> variables;
    std::string expected;  // UTF-8
    int exit_code;
  } cases[] = {
      {"bad_degree_reported",
       "abc\r\n",
       {},
       Start() + Report("EInOutError", kNotANumber, kHooksName),
       1},
      {"bad_degree_kept_by_the_filter", "abc\r\n", {kContinue}, "", kRaisedErrorExit},
      {"index_check_kept_by_the_filter", "10\r\n5\r\n", {kContinue}, "", kRaisedErrorExit},
      {"fault_reported_all_the_same",
       "3\r\n",
       {kContinue, "POLYROOT_TEST_FAULT=intdiv"},
       Start() + Report("EDivByZero", "ゼロによる除算", kHooksName),
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = RunWindows(hooks_, c.input, c.variables);
    ASSERT_FALSE(r.timed_out) << Readable(r.out);
    EXPECT_TRUE(SameBytes(ToCp932(c.expected), r.out));
    EXPECT_TRUE(r.exited) << r.Status();
    EXPECT_EQ(r.exit_code, c.exit_code) << r.Status();
    EXPECT_EQ(r.err, "") << Readable(r.err);
  }
}

// The program's file name comes from its module path through the wide
// calls, so every character of it is known whatever the system's ANSI code
// page; the report, code page 932 in a pipe, gets its code page 932 bytes,
// '?' for a character that code page 932 has not. The same holds for the
// module named in an access violation's message.
TEST_F(WindowsTest, FileNameInTheReportsEncoding) {
  const struct {
    const char* file;      // the copy of the test build, UTF-8
    const char* reported;  // UTF-8, converted with the expectation
  } cases[] = {{"ポリ.exe", "ポリ.exe"}, {"ポリé.exe", "ポリ?.exe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path copy = std::filesystem::path(WindowsBuild()) / c.file;
    std::filesystem::copy_file(hooks_, copy, std::filesystem::copy_options::overwrite_existing);
    // Wine finds a file whose Linux name is not ASCII only in a UTF-8 locale.
    const std::string utf8_locale = "LC_ALL=C.UTF-8";
    const ProcessResult raised = RunWindows(copy.string(), "abc\r\n", {utf8_locale});
    EXPECT_TRUE(
        SameBytes(ToCp932(Start() + Report("EInOutError", kNotANumber, c.reported)), raised.out));
    EXPECT_EQ(raised.exit_code, 1) << raised.Status();
    const ProcessResult fault =
        RunWindows(copy.string(), "3\r\n", {utf8_locale, "POLYROOT_TEST_FAULT=read"});
    EXPECT_TRUE(SameBytes(ToCp932(Start() + Report("EAccessViolation",
                                                   std::string("モジュール '") + c.reported +
                                                       "' のアドレス ######## でアドレス 00000010 "
                                                       "に対する読み込み違反がおきました。",
                                                   c.reported)),
                          fault.out));
    std::filesystem::remove(copy);
  }
}

}  // namespace
}  // namespace polyroot::e2e

namespace polyroot::e2e {
namespace {

bool LocaleIsInstalled(const char* name) {
  const locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return false;
  freelocale(l);
  return true;
}

// --help on a console: shown in the console's code page. Wine's console
// puts what the program writes on the terminal in the terminal's UTF-8, so
// the Japanese lines read right only when the program chose rightly: code
// page 932 bytes for a console on 932 (Wine under a Japanese locale), UTF-16
// for one on another code page (437 under C.UTF-8).
TEST_F(WindowsTest, HelpInTheConsolesCodePage) {
  for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=ja_JP.UTF-8"}) {
    if (std::string(locale) == "LC_ALL=ja_JP.UTF-8" && !LocaleIsInstalled("ja_JP.UTF-8")) {
      ADD_FAILURE() << "the ja_JP.UTF-8 locale is needed (localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)";
      continue;
    }
    ProcessOptions options;
    options.binary = exe_;
    options.arguments = {"--help"};
    options.input_kind = InputKind::kTerminal;
    options.output_kind = OutputKind::kTerminal;
    options.c_locale = false;
    options.environment = {locale};
    const ProcessResult r = RunProcess(options);
    EXPECT_EQ(r.exit_code, 0) << locale;
    EXPECT_NE(r.out.find("使い方: polyroot [オプション]"), std::string::npos) << locale << r.out;
    EXPECT_NE(r.out.find("--tolerance=EPS"), std::string::npos) << locale;
  }
}

// In a pipe --help is code page 932, whatever the locale; --version is ASCII.
TEST_F(WindowsTest, HelpAndVersionInAPipe) {
  ProcessOptions options;
  options.binary = exe_;
  options.arguments = {"--help"};
  options.c_locale = false;
  options.environment = {"LC_ALL=C.UTF-8"};
  ProcessResult r = RunProcess(options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.substr(0, 30), ToCp932("使い方: polyroot [オプション]\n"));
  options.arguments = {"--vers"};
  r = RunProcess(options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.substr(0, 24), "polyroot " POLYROOT_VERSION "\nCopyright");
}

// A --help or --version that cannot be delivered: the system's words for
// it on standard error, exit 1, as on Linux.
TEST_F(WindowsTest, WriteErrorsOfHelpAndVersion) {
  struct Case {
    const char* option;
    OutputKind output;
    std::size_t close_output_after;
  };
  for (const Case& c : {Case{"--help", OutputKind::kDevFull, std::string::npos},
                        Case{"--version", OutputKind::kClosed, std::string::npos},
                        Case{"--help", OutputKind::kPipe, 0}}) {
    ProcessOptions options;
    options.binary = exe_;
    options.arguments = {c.option};
    options.output_kind = c.output;
    options.close_output_after = c.close_output_after;
    const ProcessResult r = RunProcess(options);
    EXPECT_EQ(r.exit_code, 1) << c.option;
    const std::string prefix = "polyroot: write error: ";
    ASSERT_GT(r.err.size(), prefix.size() + 1) << c.option;
    EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << c.option;
    EXPECT_EQ(r.err.back(), '\n') << c.option;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.option << r.err;
  }
}

// Arguments come from the wide command line: a word that code page 932
// has reaches the program as its bytes, one it lacks as '?', and quotes
// are taken as the C run-time takes them.
TEST_F(WindowsTest, ArgumentsFromTheWideCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::string kTry = "Try 'polyroot --help' for more information.\n";
  const Case cases[] = {
      {{"ポリ"}, ToCp932("polyroot: extra operand 'ポリ'\n") + kTry},
      {{"--encoding=ü€"},
       "polyroot: invalid argument '\?\?' for '--encoding'\n"
       "Valid arguments are:\n  - 'auto'\n  - 'cp932'\n  - 'utf-8'\n" +
           kTry},
      {{"a \"b\""}, "polyroot: extra operand 'a \"b\"'\n" + kTry},
  };
  for (const Case& c : cases) {
    ProcessOptions options;
    options.binary = exe_;
    options.arguments = c.arguments;
    options.c_locale = false;
    options.environment = {"LC_ALL=C.UTF-8"};
    const ProcessResult r = RunProcess(options);
    EXPECT_EQ(r.exit_code, 2) << c.arguments[0];
    EXPECT_TRUE(SameBytes(c.err, r.err)) << c.arguments[0];
  }
}

// "/?" asks for the help, as of every Windows console program, and the
// help is Windows' own: examples that cmd and PowerShell both run (no
// printf there), "/?" itself, and no --no-edit (the console edits lines).
TEST_F(WindowsTest, SlashQuestionMarkGivesTheWindowsHelp) {
  ProcessOptions options;
  options.binary = exe_;
  options.arguments = {"--help"};
  const ProcessResult help = RunProcess(options);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("type input.txt | .\\polyroot -q "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("/?, --help"), std::string::npos);
  EXPECT_NE(help.out.find("--steps"), std::string::npos);
  EXPECT_EQ(help.out.find("printf"), std::string::npos);
  EXPECT_EQ(help.out.find("--no-edit"), std::string::npos);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"/?"}, {"-q", "/?"}, {"--steps", "/?"}}) {
    options.arguments = arguments;
    const ProcessResult r = RunProcess(options);
    EXPECT_EQ(r.exit_code, 0) << arguments.back();
    EXPECT_TRUE(SameBytes(help.out, r.out)) << arguments[0];
    EXPECT_EQ(r.err, "");
  }
  // Only standing first among the operands: the first operand is at fault.
  options.arguments = {"x", "/?"};
  const ProcessResult r = RunProcess(options);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "polyroot: extra operand 'x'\nTry 'polyroot --help' for more information.\n");
}

// Started by a double-click, the console is the program's own (one process
// on it, which the test build's hook says): after the dialogue's last byte
// a blank line and "Enterキーで閉じます", and the program waits for the line
// typed then. Started from a prompt (two processes), it ends at once.
TEST_F(WindowsTest, OwnConsoleWaitsForEnterAtTheEnd) {
  const std::string dialogue = ToCp932(CubicSetup() + Cycle(Root("1.00000000")));
  const std::string request = ToCp932("Enterキーで閉じます");
  ProcessOptions options;
  options.binary = hooks_;
  options.input = std::string(kCubicInput) + "0 1.5\r\nn\r\n";
  options.close_input = false;
  options.environment = {"POLYROOT_TEST_CONSOLE_PROCESSES=1"};
  {
    Process p(options);
    ASSERT_NE(p.WaitForText(request, 0, Millis(20000)), std::string::npos) << Readable(p.out());
    p.PumpFor(Millis(500));
    EXPECT_TRUE(p.Running()) << "ended without waiting for Enter";
    EXPECT_TRUE(p.Write("\r\n"));
    const ProcessResult r = p.Finish();
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(SameBytes(dialogue + "\r\n" + request, r.out));
  }
  // The end of input closes the window too.
  options.close_input = true;
  ProcessResult r = RunProcess(options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(SameBytes(dialogue + "\r\n" + request, r.out));
  options.environment = {"POLYROOT_TEST_CONSOLE_PROCESSES=2"};
  r = RunProcess(options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(SameBytes(dialogue, r.out));
}

}  // namespace
}  // namespace polyroot::e2e
