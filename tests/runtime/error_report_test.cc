// The error report: its two lines as FormReport forms them, and the report
// as a whole run writes it after the output that came before.
#include "runtime/error_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "errors/error_classes.h"
#include "errors/error_maps.h"
#include "errors/error_object.h"
#include "errors/pending_io_error.h"
#include "runtime/run_state.h"
#include "runtime/start_run.h"
#include "support/memory_console.h"
#include "support/memory_process.h"
#include "support/scripted_console.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using testing::Cp932FromUtf8;
using testing::HexOf;
using testing::MaskReportAddress;
using testing::ReportBytes;

// Where the image of the process below starts.
constexpr uintptr_t kImageStart = 0x08040000;

class FormReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    polyroot::CurrentRun.process = &process_;
    SetProgramName("abcdef.exe");
  }
  void TearDown() override { polyroot::CurrentRun.process = nullptr; }
  static void SetProgramName(std::string_view name) {
    for (const Encoding e : {kCp932, kUtf8}) {
      std::memcpy(polyroot::CurrentRun.program_name[e], name.data(), name.size());
      polyroot::CurrentRun.program_name_size[e] = name.size();
    }
  }
  static std::string Form(const ErrorObject& e, uintptr_t offset) {
    char out[kReportCapacity];
    const size_t n = FormReport(e, kImageStart + offset, kCp932, out);
    return std::string(out, n);
  }
  static ErrorObject WithMessage(const ErrorClass& c, std::string_view cp932) {
    ErrorObject e{};
    e.error_class = &c;
    std::memcpy(e.message[kCp932].bytes, cp932.data(), cp932.size());
    e.message[kCp932].size = cp932.size();
    return e;
  }

 private:
  const platform::MemoryProcess process_{"abcdef.exe", {.image_start = kImageStart}};
};

TEST_F(FormReportTest, BadNumberReportWithATenByteFileName) {
  PendingIOError = kIoBadNumber;
  const ErrorObject& e = MakeInOutError();
  const std::string report = Form(e, 0x1A2B);
  // WriteLine adds CR LF: 93 bytes in all.
  EXPECT_EQ(report.size() + 2, 93u);
  EXPECT_EQ(HexOf(report), HexOf(Cp932FromUtf8("EInOutErrorがモジュール abcdef.exe の 00001A2B "
                                               "で発生しました。\n入力値が数値ではありません.")));
  const size_t lf = report.find('\n');
  ASSERT_NE(lf, std::string::npos);
  EXPECT_NE(report[lf - 1], '\r') << "the first line ends with LF alone";
  EXPECT_EQ(report.find('\r'), std::string::npos);
}

TEST_F(FormReportTest, AddressIsRelativeToTheImageAndHasEightDigits) {
  const ErrorObject e = WithMessage(error_class::ERangeError, "x");
  const struct {
    uintptr_t offset;
    const char* digits;
  } cases[] = {
      {0, "00000000"}, {0xF, "0000000F"}, {0xABCDEF, "00ABCDEF"}, {0x7FFFFFFF, "7FFFFFFF"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Form(e, c.offset), "ERangeError" + Cp932FromUtf8("がモジュール abcdef.exe の ") +
                                     c.digits + Cp932FromUtf8(" で発生しました。") + "\nx.");
  }
}

TEST_F(FormReportTest, FullStopIsAppendedUnlessTheMessageEndsInOne) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"abc", "abc."},
      {"abc.", "abc."},
      {"abc..", "abc.."},
      {"", ""},
      // "。" ends in byte 0x42, not in a full stop: one is appended.
      {Cp932FromUtf8("発生しました。"), Cp932FromUtf8("発生しました。") + "."},
  };
  for (const auto& c : cases) {
    const ErrorObject e = WithMessage(error_class::EOverflow, c.message);
    const std::string report = Form(e, 0x10);
    const std::string second_line = report.substr(report.find('\n') + 1);
    EXPECT_EQ(HexOf(second_line), HexOf(c.shown)) << HexOf(c.message);
  }
}

TEST_F(FormReportTest, FileNameIsShownAsGiven) {
  SetProgramName("polyroot");
  const ErrorObject e =
      WithMessage(error_class::EInvalidOp, Cp932FromUtf8("不正な浮動小数点数演算命令"));
  EXPECT_EQ(MaskReportAddress(Form(e, 0x99) + "\r\n"),
            ReportBytes("EInvalidOp", "polyroot", "不正な浮動小数点数演算命令"));
}

// --- Whole runs that end in a report ---

struct RunCase {
  const char* name;
  std::string input;
  bool input_available;
  std::string expected;  // with the address masked
};

class ReportedRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ReportedRun, EndsWithTheReportAndExitCode1) {
  const RunCase& c = GetParam();
  platform::MemoryConsole::Options options;
  options.input_available = c.input_available;
  platform::MemoryConsole console(c.input, options);
  EXPECT_EQ(StartRun(console, platform::MemoryProcess("/home/user/bin/abcdef.exe")), 1) << c.name;
  EXPECT_EQ(HexOf(MaskReportAddress(console.output())), HexOf(c.expected)) << c.name;
}

const RunCase kRuns[] = {
    {"degree abc", "abc\r\n", true,
     testing::RunOpening() +
         ReportBytes("EInOutError", "abcdef.exe", "入力値が数値ではありません")},
    {"no standard input", "", false,
     testing::RunOpening() + ReportBytes("EInOutError", "abcdef.exe", "I/O エラー (104)")},
    {"degree 10", "10\r\n1\r\n", true,
     testing::RunOpening() + testing::CoefficientHeading() + testing::CoefficientPrompt(10) +
         ReportBytes("ERangeError", "abcdef.exe", "範囲チェックエラー")},
    // The index check fails before the statement's own test: the bad number
    // is never reported.
    {"degree 12, bad coefficient", "12\r\nabc\r\n", true,
     testing::RunOpening() + testing::CoefficientHeading() + testing::CoefficientPrompt(12) +
         ReportBytes("ERangeError", "abcdef.exe", "範囲チェックエラー")},
};

INSTANTIATE_TEST_SUITE_P(Runs, ReportedRun, ::testing::ValuesIn(kRuns));

TEST(ReportedRun, BadDegreeReportIs93BytesAfterThePrompt) {
  platform::MemoryConsole console("abc\r\n");
  ASSERT_EQ(StartRun(console, platform::MemoryProcess("abcdef.exe")), 1);
  const std::string opening = testing::RunOpening();
  ASSERT_EQ(console.output().compare(0, opening.size(), opening), 0);
  const std::string report = console.output().substr(opening.size());
  EXPECT_EQ(report.size(), 93u);
  EXPECT_EQ(report.substr(report.size() - 3), ".\r\n");
}

// The system's number of a failed read means what the I/O map says only
// where the system's numbers are those the map was written for: 5 is a
// denied access in Win32's numbers, but EIO in Linux's (a terminal that has
// hung up), which the report shows by number. The program's own 106 keeps
// its message either way.
TEST(ReportedRun, SystemNumbersKeepTheMapsMeaningOnlyWhereItIsTheirs) {
  const struct {
    bool errno_numbers;
    int read_error;  // 0: the read gives "abc"
    const char* message;
  } cases[] = {
      {false, 5, "ファイルへのアクセスが拒否されました"},
      {true, 5, "I/O エラー (5)"},
      {true, 2, "ファイルが見つかりません"},
      {true, 0, "入力値が数値ではありません"},
  };
  for (const auto& c : cases) {
    testing::ScriptedConsole console;
    console.reads.push_back({c.read_error == 0 ? "abc\r\n" : "", c.read_error});
    platform::MemoryProcess::Options options;
    options.errno_numbers = c.errno_numbers;
    EXPECT_EQ(StartRun(console, platform::MemoryProcess("polyroot", options)), 1);
    EXPECT_EQ(HexOf(MaskReportAddress(console.written)),
              HexOf(testing::RunOpening() + ReportBytes("EInOutError", "polyroot", c.message)))
        << c.errno_numbers << " " << c.read_error;
  }
}

// The same holds for a quiet line that cannot be written: its report on
// standard error words the number as the system means it, as the dialogue's
// reports do, and a short write is continued to the line's end.
TEST(ReportedRun, QuietLineFailuresKeepTheMapsMeaningOnlyWhereItIsTheirs) {
  const struct {
    bool errno_numbers;
    int write_error;
    const char* message;
  } cases[] = {
      {false, 5, "ファイルへのアクセスが拒否されました"},
      {true, 5, "I/O エラー (5)"},
      {true, 2, "ファイルが見つかりません"},
      {true, 28, "I/O エラー (28)"},
      {true, 1, "I/O エラー (1)"},
  };
  RunOptions quiet;
  quiet.quiet = true;
  const std::string input = "1\r\n1\r\n-1\r\n0 2\r\n";  // x - 1 over [0, 2]
  for (const auto& c : cases) {
    platform::MemoryConsole::Options console_options;
    console_options.write_error = c.write_error;
    platform::MemoryConsole console(input, console_options);
    platform::MemoryProcess::Options options;
    options.errno_numbers = c.errno_numbers;
    EXPECT_EQ(StartRun(console, platform::MemoryProcess("polyroot", options), quiet), 1);
    EXPECT_EQ(HexOf(MaskReportAddress(console.diagnostic())),
              HexOf(ReportBytes("EInOutError", "polyroot", c.message)))
        << c.errno_numbers << " " << c.write_error;
  }
  testing::ScriptedConsole one_byte_a_write;
  one_byte_a_write.reads.push_back({input});
  one_byte_a_write.short_write_limit = 1;
  EXPECT_EQ(StartRun(one_byte_a_write, platform::MemoryProcess("polyroot"), quiet), 0);
  EXPECT_EQ(one_byte_a_write.written, "1.00000000\n");
  // Standard output is taken once, at the first line: a second interval's
  // line does not ask for it again (and so cannot find it gone).
  testing::ScriptedConsole taken_once;
  taken_once.reads.push_back({input + "y\r\n3 4\r\n"});
  taken_once.output_open_answers = {platform::HandleKind::kOther,
                                    platform::HandleKind::kUnavailable};
  EXPECT_EQ(StartRun(taken_once, platform::MemoryProcess("polyroot"), quiet), 3);
  EXPECT_EQ(taken_once.written, "1.00000000\nno sign change\n");
  EXPECT_EQ(taken_once.output_opens, 1);
}

}  // namespace
}  // namespace polyroot
