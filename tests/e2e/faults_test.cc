// End-to-end: processor faults that nothing handles reach the error report,
// on Linux through a signal handler, on Windows (run through Wine) through
// structured exception handling. The faults are injected by the test build
// polyroot_testhooks (tests/hooks/injected_faults.h and each system's
// test_hooks.h), never by
// the program itself; the one run of the program itself is under a
// debugger that sends its instruction pointer to address 0.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/code_location.h"
#include "support/dialogue_text.h"
#include "support/process_runner.h"
#include "support/wine.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

// The systems a row holds for. aarch64 is tested under qemu-user, which
// gives a fault no syndrome: every access reads as a read there. On the
// other architectures (32-bit ARM, s390x, ...) an access is always taken as
// a read, and the test hooks have no machine code to run outside the image,
// nor a privileged instruction that faults; an illegal one only on 32-bit
// ARM and s390x. s390x tells the accessed address only to its page.
enum System : unsigned {
  kWindows = 1u << 0,
  kLinuxX86 = 1u << 1,  // x86-64 and i386
  kLinuxArm = 1u << 2,
  kLinuxArmEmulated = 1u << 3,
  kLinuxArm32 = 1u << 4,
  kLinuxS390x = 1u << 5,
  kLinuxOther = 1u << 6,
  kLinuxArmAny = kLinuxArm | kLinuxArmEmulated,
  kNoMachineCode = kLinuxArm32 | kLinuxS390x | kLinuxOther,
  kNoWriteFlag = kLinuxArmEmulated | kNoMachineCode,
  kLinux = kLinuxX86 | kLinuxArmAny | kNoMachineCode,
  kEvery = kWindows | kLinux,
};

System ThisSystem() {
  if (WindowsBuild() != nullptr) return kWindows;
#if defined(__aarch64__) && defined(POLYROOT_EMULATOR)
  return kLinuxArmEmulated;
#elif defined(__aarch64__)
  return kLinuxArm;
#elif defined(__x86_64__) || defined(__i386__)
  return kLinuxX86;
#elif defined(__arm__)
  return kLinuxArm32;
#elif defined(__s390x__)
  return kLinuxS390x;
#else
  return kLinuxOther;
#endif
}

std::string HooksProgram() {
  return WindowsBuild() != nullptr ? WindowsProgram("polyroot_testhooks.exe")
                                   : std::string(POLYROOT_TESTHOOKS_BINARY);
}
std::string HooksName() {
  return WindowsBuild() != nullptr ? "polyroot_testhooks.exe" : "polyroot_testhooks";
}
const char* HooksSource() { return "tests/hooks/injected_faults.cc"; }

struct FaultCase {
  const char* name;
  const char* fault;  // POLYROOT_TEST_FAULT
  unsigned systems;
  const char* error_class;
  // UTF-8; '#' masks a digit of an absolute address, "<module>" stands for
  // the test build's file name.
  const char* message;
  bool shows_location;  // the message holds the fault location in the program's code
  // The line of the test hooks that the report's address points at (on a
  // build without debug information: the function that holds it), if known.
  const char* line;
  const char* function;
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

constexpr char kReadInModule[] =
    "モジュール '<module>' のアドレス ######## でアドレス 00000010 "
    "に対する読み込み違反がおきました。";
constexpr char kWriteInModule[] =
    "モジュール '<module>' のアドレス ######## でアドレス 00000020 "
    "に対する書き込み違反がおきました。";
constexpr char kReadInNoModule[] =
    "アドレス ######## でアドレス 00000010 に対する読み込み違反がおきました。";
constexpr char kWriteInNoModule[] =
    "アドレス ######## でアドレス 00000020 に対する書き込み違反がおきました。";
constexpr char kReadOfPageZero[] =
    "モジュール '<module>' のアドレス ######## でアドレス 00000000 "
    "に対する読み込み違反がおきました。";
constexpr char kIllegal[] = "外部例外 C000001D";

const FaultCase kFaultCases[] = {
    {"read", "read", kEvery & ~kLinuxS390x, "EAccessViolation", kReadInModule, true,
     "// fault: read", "ReadLowAddress"},
    {"read_to_the_page", "read", kLinuxS390x, "EAccessViolation", kReadOfPageZero, true,
     "// fault: read", "ReadLowAddress"},
    {"write", "write", kEvery & ~kNoWriteFlag, "EAccessViolation", kWriteInModule, true,
     "// fault: write", "WriteLowAddress"},
    {"write_taken_as_read", "write", kNoWriteFlag & ~kLinuxS390x, "EAccessViolation",
     "モジュール '<module>' のアドレス ######## でアドレス 00000020 "
     "に対する読み込み違反がおきました。",
     true, "// fault: write", "WriteLowAddress"},
    {"write_to_the_page", "write", kLinuxS390x, "EAccessViolation", kReadOfPageZero, true,
     "// fault: write", "WriteLowAddress"},
    {"nomodule", "nomodule", kEvery & ~kNoMachineCode, "EAccessViolation", kReadInNoModule, false,
     nullptr, nullptr},
    {"nomodule_write", "nomodule_write", kEvery & ~kNoWriteFlag, "EAccessViolation",
     kWriteInNoModule, false, nullptr, nullptr},
    {"nomodule_write_taken_as_read", "nomodule_write", kLinuxArmEmulated, "EAccessViolation",
     "アドレス ######## でアドレス 00000020 に対する読み込み違反がおきました。", false, nullptr,
     nullptr},
    {"stack", "stack", kEvery, "EStackOverflow", "スタック オーバーフロー", false, nullptr,
     nullptr},
    {"illegal", "illegal", kEvery & ~kLinuxOther, "EExternalException", kIllegal, false,
     "// fault: illegal", "IllegalInstruction"},
    // aarch64 divides by zero without a fault.
    {"intdiv", "intdiv", kWindows | kLinuxX86, "EDivByZero", "ゼロによる除算", false,
     "// fault: divide", "DivideByZero"},
    {"priv", "priv", kWindows | kLinuxX86, "EPrivilege", "特権命令違反", false,
     "// fault: privileged", "PrivilegedInstruction"},
    // aarch64 reports an instruction for a higher level as an undefined one.
    {"priv_undefined_on_arm", "priv", kLinuxArmAny, "EExternalException", kIllegal, false,
     "// fault: privileged", "PrivilegedInstruction"},
    // The instruction at the last byte of its page, the next page unreadable:
    // the handler reads no byte past it.
    {"priv_page_end", "priv_page_end", kLinuxX86, "EPrivilege", "特権命令違反", false, nullptr,
     nullptr},
    {"raise", "raise", kWindows, "EExternalException", "外部例外 E0001234", false, nullptr,
     nullptr},
};

std::string ReplaceModule(std::string message) {
  const std::string placeholder = "<module>";
  const size_t at = message.find(placeholder);
  if (at != std::string::npos) message.replace(at, placeholder.size(), HooksName());
  return message;
}

ProcessResult RunHooks(const char* fault, const std::string& input) {
  ProcessOptions options;
  options.binary = HooksProgram();
  options.input = input;
  options.environment = {std::string("POLYROOT_TEST_FAULT=") + fault};
  return RunProcess(options);
}

bool IsHex8(const std::string& s, size_t at) {
  if (at + 8 > s.size()) return false;
  return s.substr(at, 8).find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

// The fault comes at the first read, right after the degree prompt: the
// report follows the prompt, exit code 1, nothing on standard error.
TEST_P(FaultTest, ReportsTheFaultAfterThePrompt) {
  const FaultCase& c = GetParam();
  if ((c.systems & ThisSystem()) == 0) GTEST_SKIP() << "not a fault of this system";
  const ProcessResult r = RunHooks(c.fault, "3\r\n1\r\n");
  ASSERT_FALSE(r.timed_out) << Readable(r.out);
  EXPECT_TRUE(SameBytes(
      ToCp932(Start() + Report(c.error_class, ReplaceModule(c.message), HooksName())), r.out));
  EXPECT_TRUE(r.exited) << r.Status();
  EXPECT_EQ(r.exit_code, 1) << r.Status();
  EXPECT_EQ(r.err, "") << Readable(r.err);
  if (c.shows_location) {
    // The report's address is the message's absolute fault location less
    // the program's load address, which is page aligned (on Windows, 64 KiB
    // aligned). Both are shown as their low 32 bits.
    const std::string& out = r.out;
    const std::optional<uint32_t> offset = ReportOffset(out);
    ASSERT_TRUE(offset) << Readable(out);
    // The report's first line ends with a lone LF.
    size_t line_end = out.find('\n');
    while (line_end != std::string::npos && line_end > 0 && out[line_end - 1] == '\r') {
      line_end = out.find('\n', line_end + 1);
    }
    ASSERT_NE(line_end, std::string::npos);
    // The first address of the message ("アドレス XXXXXXXX") is the location.
    const std::string address_word = ToCp932("アドレス ");
    size_t second = out.find(address_word, line_end + 1);
    if (second != std::string::npos) second += address_word.size();
    ASSERT_TRUE(second != std::string::npos && IsHex8(out, second)) << Readable(out);
    const uint32_t location = static_cast<uint32_t>(std::stoul(out.substr(second, 8), nullptr, 16));
    const uint32_t alignment = WindowsBuild() != nullptr ? 0x10000 : 0x1000;
    EXPECT_EQ((location - *offset) % alignment, 0u) << out.substr(second, 8) << " " << *offset;
  }
  if (c.line != nullptr) {
    EXPECT_TRUE(
        ReportPointsAt(HooksProgram(), r.out, true, {HooksSource(), c.line, 0, c.function}));
  }
}

INSTANTIATE_TEST_SUITE_P(e2e, FaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& p) {
                           return std::string(p.param.name);
                         });

// A parent that blocks the fault signals passes the block on through exec;
// the program unblocks them, so a fault still gets its report after the
// buffered prompt, and exit code 1 (not death by the signal with no output).
TEST(e2eFaults, FaultSignalsBlockedByTheParentStillReport) {
  if (WindowsBuild() != nullptr) GTEST_SKIP() << "Linux signals";
  const struct {
    const char* fault;
    unsigned systems;
    const char* error_class;
    const char* message;
  } cases[] = {
      {"read", kLinux & ~kLinuxS390x, "EAccessViolation", kReadInModule},
      {"illegal", kLinux & ~kLinuxOther, "EExternalException", kIllegal},
      {"intdiv", kLinuxX86, "EDivByZero", "ゼロによる除算"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    if ((c.systems & ThisSystem()) == 0) continue;
    ProcessOptions options;
    options.binary = HooksProgram();
    options.input = "3\r\n1\r\n";
    options.environment = {std::string("POLYROOT_TEST_FAULT=") + c.fault};
    options.blocked_signals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
    const ProcessResult r = RunProcess(options);
    ASSERT_FALSE(r.timed_out);
    EXPECT_TRUE(r.exited) << r.Status();
    EXPECT_EQ(r.exit_code, 1) << r.Status();
    EXPECT_TRUE(SameBytes(
        ToCp932(Start() + Report(c.error_class, ReplaceModule(c.message), HooksName())), r.out));
    EXPECT_EQ(r.err, "") << Readable(r.err);
  }
}

// The program's name inside an access violation's message is in the
// report's encoding too: UTF-8 "ポリ" as code page 932 bytes.
TEST(e2eFaults, ModuleNameInTheMessageIsInTheReportsEncoding) {
  if ((ThisSystem() & (kLinux & ~kLinuxS390x)) == 0) GTEST_SKIP() << "Linux, read at 0x10";
  ProcessOptions options;
  options.binary = HooksProgram();
  options.argv0 = "/nowhere/ポリ";
  options.input = "3\r\n1\r\n";
  options.environment = {"POLYROOT_TEST_FAULT=read"};
  const ProcessResult r = RunProcess(options);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1) << r.Status();
  EXPECT_TRUE(SameBytes(ToCp932(Start() + Report("EAccessViolation",
                                                 "モジュール 'ポリ' のアドレス ######## でアドレス "
                                                 "00000010 に対する読み込み違反がおきました。",
                                                 "ポリ")),
                        r.out));
}

// A fault while a report is being made (at the first write of the output,
// which comes only then on a pipe) ends the run with exit code 1: no second
// report (the write would go through the second time), no death by the
// signal, and the first report is lost with the output it follows. The
// report may be one of a fault or one of a raised error.
TEST(e2eFaults, FaultDuringAReportEndsTheRunWithOne) {
  const struct {
    const char* fault;
    const char* input;
  } cases[] = {{"report", "3\r\n1\r\n"}, {"raised_report", "abc\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const ProcessResult r = RunHooks(c.fault, c.input);
    ASSERT_FALSE(r.timed_out) << Readable(r.out);
    EXPECT_TRUE(r.exited) << r.Status();
    EXPECT_EQ(r.exit_code, 1) << r.Status();
    EXPECT_EQ(r.out, "") << Readable(r.out);
    EXPECT_EQ(r.err, "") << Readable(r.err);
  }
}

// A fault after the run's window (in the final delivery of EndRun, once the
// error hooks are gone) is no longer the run's: the system's default
// action, no report; only the block delivered during the run has arrived.
TEST(e2eFaults, FaultAfterTheRunsWindowKeepsTheDefaultAction) {
  rlimit no_core{0, 0};
  rlimit saved{};
  getrlimit(RLIMIT_CORE, &saved);
  setrlimit(RLIMIT_CORE, &no_core);
  const ProcessResult r = RunHooks("final_write", std::string(kCubicInput) + "0 1.5\r\nn\r\n");
  setrlimit(RLIMIT_CORE, &saved);
  ASSERT_FALSE(r.timed_out);
  EXPECT_FALSE(r.exited) << r.Status();
  EXPECT_EQ(r.term_signal, SIGSEGV) << r.Status();
  const std::string typical = ToCp932(CubicSetup() + Cycle(Root("1.00000000")));
  EXPECT_EQ(r.out, typical.substr(0, 128)) << Readable(r.out);
#ifndef POLYROOT_EMULATOR
  EXPECT_EQ(r.err, "") << Readable(r.err);
#endif
}

// The same signals sent by another process are no faults of the program:
// the default action ends it, without a report (the buffered prompt is lost
// with it).
class SentSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SentSignalTest, KeepsItsDefaultAction) {
  const int sig = GetParam();
  // The default action of these signals writes a core file where allowed.
  rlimit no_core{0, 0};
  rlimit saved{};
  getrlimit(RLIMIT_CORE, &saved);
  setrlimit(RLIMIT_CORE, &no_core);
  ProcessOptions options;
  options.close_input = false;
  Process p(options);
  const bool blocked = Eventually([&] { return p.BlockedInRead(); });
  setrlimit(RLIMIT_CORE, &saved);
  ASSERT_TRUE(blocked) << "the program never waited for input";
  p.Signal(sig);
  const ProcessResult r = p.Finish();
  ASSERT_FALSE(r.timed_out);
  EXPECT_FALSE(r.exited) << r.Status();
  EXPECT_EQ(r.term_signal, sig) << r.Status();
  EXPECT_EQ(r.out, "") << Readable(r.out);
#ifdef POLYROOT_EMULATOR
  // The emulator says on its own that the program died; no report follows.
  EXPECT_EQ(r.err.find(ToCp932("で発生しました")), std::string::npos) << Readable(r.err);
#else
  EXPECT_EQ(r.err, "") << Readable(r.err);
#endif
}

INSTANTIATE_TEST_SUITE_P(e2eFaults, SentSignalTest,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGILL, SIGFPE));

// The program itself, under gdb: at its first read the debugger sends the
// instruction pointer to address 0. The fault there (in no module, a read
// of address 0 by the fetch) is reported after the output before it.
TEST(e2eFaults, JumpToZeroUnderADebuggerIsReported) {
#ifdef POLYROOT_EMULATOR
  GTEST_SKIP() << "gdb does not drive a program under the emulator";
#endif
  if (std::system("command -v gdb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gdb installed";
  ProcessOptions options;
  options.binary = "/bin/sh";
  options.argv0 = "sh";
  // gdb's own messages go to standard error; the program's output to a file.
  const std::string out_file = ::testing::TempDir() + "polyroot-gdb-out";
  options.arguments = {
      "-c",
      "exec gdb -nx -batch -ex 'handle SIGSEGV nostop noprint pass' -ex 'break read' "
      "-ex \"run >'" +
          out_file + "'\" -ex 'set $pc = 0' -ex continue --args \"$0\" >&2",
      POLYROOT_BINARY};
  options.input = "3\r\n1\r\n";
  options.timeout = Millis(60000);
  const ProcessResult r = RunProcess(options);
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_NE(r.err.find("exited with code 01"), std::string::npos) << r.err;
  FILE* f = std::fopen(out_file.c_str(), "rb");
  ASSERT_NE(f, nullptr) << r.err;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  std::remove(out_file.c_str());
  EXPECT_TRUE(SameBytes(
      ToCp932(Start() +
              Report("EAccessViolation",
                     "アドレス 00000000 でアドレス 00000000 に対する読み込み違反がおきました。")),
      out));
}

}  // namespace
}  // namespace polyroot::e2e
