// End-to-end: the program on real descriptors of every kind. Failing
// standard output (closed, /dev/full, a pipe whose reader is gone) ends the
// run with exit code 1 and the report on standard error; file, pipe and
// socket output arrive in 128-byte blocks; a terminal gets every prompt
// before the answer is typed; Ctrl-C ends the run by the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/dialogue_text.h"
#include "support/process_runner.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

const std::string kCubic(kCubicInput);
const std::string kTypicalInput = kCubic + "0 1.5\r\nn\r\n";

std::string Typical() { return CubicSetup() + Cycle(Root("1.00000000")); }

// The typical run followed by `repeats` more cycles with the interval "1 5".
std::string LongInput(int repeats) {
  std::string input = kCubic + "0 1.5\r\n";
  for (int i = 0; i < repeats; ++i) input += "y\r\n1 5\r\n";
  return input + "n\r\n";
}
std::string LongOutput(int repeats) {
  std::string out = Typical();
  for (int i = 0; i < repeats; ++i) out += Cycle(Root("1.00000000"));
  return out;
}

// ---------------------------------------------------------------------------
// Standard streams that fail or are not pipes: a table.

struct StreamCase {
  std::string name;
  InputKind input_kind;
  OutputKind output_kind;
  std::string input;
  std::string expected_out;  // UTF-8 (for kClosed and kDevFull nothing can be read)
  std::string expected_err;  // UTF-8
  int exit_code;
  std::size_t close_output_after = std::string::npos;
};

std::ostream& operator<<(std::ostream& os, const StreamCase& c) { return os << c.name; }

std::vector<StreamCase> StreamCases() {
  const std::string no_output;
  return {
      // No standard output: the first write statement cannot open it (105,
      // then 103 at its line end); the report goes to standard error.
      {"stdout_closed", InputKind::kPipe, OutputKind::kClosed, kTypicalInput, no_output,
       Report("EInOutError", IoError(103)), 1},
      // /dev/full: the first delivery fails with ENOSPC (28).
      {"stdout_dev_full", InputKind::kPipe, OutputKind::kDevFull, kTypicalInput, no_output,
       Report("EInOutError", IoError(DiskFullCode())), 1},
      // A pipe whose reader has gone before anything is written: EPIPE (32)
      // at the first 128-byte block, never a signal.
      {"stdout_pipe_without_reader", InputKind::kPipe, OutputKind::kPipe, kTypicalInput, no_output,
       Report("EInOutError", IoError(BrokenPipeCode())), 1, 0},
      // Output to a file: the dialogue up to the failure, then the report,
      // and nothing on standard error.
      {"stdin_closed_report_in_file", InputKind::kClosed, OutputKind::kFile, "",
       Start() + Report("EInOutError", IoError(104)), "", 1},
      {"stdin_directory_report_in_file", InputKind::kDirectory, OutputKind::kFile, "",
       Start() + Report("EInOutError", IoError(21)), "", 1},
      {"malformed_degree_report_in_file", InputKind::kPipe, OutputKind::kFile, "abc\r\n",
       Start() + Report("EInOutError", kNotANumber), "", 1},
      {"normal_run_in_file", InputKind::kPipe, OutputKind::kFile, kTypicalInput, Typical(), "", 0},
      // A terminal that has hung up: EIO (5) at the first statement's
      // delivery. On Linux 5 is no denied access (the I/O map's meaning of
      // it), so the report shows the number.
      {"stdout_terminal_hung_up", InputKind::kPipe, OutputKind::kHungUpTerminal, kTypicalInput,
       no_output, Report("EInOutError", IoError(5)), 1},
  };
}

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, ExitCodeAndWhatReachesEachStream) {
  const StreamCase& c = GetParam();
  ProcessOptions options;
  options.input_kind = c.input_kind;
  options.output_kind = c.output_kind;
  options.input = c.input;
  options.close_output_after = c.close_output_after;
  ProcessResult result = RunProcess(options);
  ASSERT_FALSE(result.timed_out) << "the run did not end";
  EXPECT_TRUE(result.exited) << result.Status();
  EXPECT_EQ(result.exit_code, c.exit_code) << result.Status();
  EXPECT_TRUE(SameBytes(ToCp932(c.expected_out), result.out)) << "standard output";
  EXPECT_TRUE(SameBytes(ToCp932(c.expected_err), result.err)) << "standard error";
}

INSTANTIATE_TEST_SUITE_P(e2e, StreamTest, ::testing::ValuesIn(StreamCases()),
                         [](const ::testing::TestParamInfo<StreamCase>& case_info) {
                           return case_info.param.name;
                         });

// ---------------------------------------------------------------------------
// A pipe whose reader goes away while the program runs.

TEST(e2eStreams, ReaderExitsDuringLongRun) {
  // About 230 KB of output: far more than a pipe holds, so the program must
  // meet the closed pipe while it runs.
  const int repeats = 3000;
  const std::size_t read_before_exit = 256;
  ProcessOptions options;
  options.input = LongInput(repeats);
  options.close_output_after = read_before_exit;
  ProcessResult result = RunProcess(options);
  ASSERT_FALSE(result.timed_out) << "the program hung on the closed pipe";
  EXPECT_TRUE(result.exited) << result.Status() << " (SIGPIPE must not end it)";
  EXPECT_EQ(result.exit_code, 1) << result.Status();
  EXPECT_TRUE(SameBytes(ToCp932(LongOutput(repeats)).substr(0, read_before_exit), result.out));
  EXPECT_TRUE(SameBytes(ToCp932(Report("EInOutError", IoError(BrokenPipeCode()))), result.err))
      << "exactly one report";
}

TEST(e2eStreams, FailedFinalDeliveryAtNormalEndIsExitOne) {
  // The typical run writes 239 bytes: one block of 128 while the dialogue
  // runs, the other 111 at the end. The reader takes the first block and
  // goes; only then is the last answer given.
  ProcessOptions options;
  options.input = kCubic + "0 1.5\r\n";
  options.close_input = false;
  Process process(options);
  ASSERT_TRUE(process.WaitForOutputSize(128, Millis(10000))) << "no 128-byte block arrived";
  process.PumpFor(Millis(200));
  EXPECT_EQ(process.out().size(), 128u) << "only one full block may arrive before the end";
  process.CloseOutputReader();
  ASSERT_TRUE(process.Write("n\r\n"));
  process.CloseInput();
  ProcessResult result = process.Finish();
  ASSERT_FALSE(result.timed_out);
  EXPECT_TRUE(result.exited) << result.Status();
  EXPECT_EQ(result.exit_code, 1) << result.Status()
                                 << ": output was lost, so the run did not succeed";
  EXPECT_TRUE(SameBytes(ToCp932(Typical()).substr(0, 128), result.out));
  EXPECT_TRUE(SameBytes(ToCp932(Report("EInOutError", IoError(BrokenPipeCode()))), result.err));
}

// ---------------------------------------------------------------------------
// Files, pipes and sockets: the same bytes, in 128-byte blocks.

TEST(e2eStreams, FileAndPipeGetTheSameBytes) {
  ProcessOptions options;
  options.input = LongInput(20);
  ProcessResult to_pipe = RunProcess(options);
  options.output_kind = OutputKind::kFile;
  ProcessResult to_file = RunProcess(options);
  const std::string expected = ToCp932(LongOutput(20));
  EXPECT_TRUE(SameBytes(expected, to_pipe.out)) << "pipe";
  EXPECT_TRUE(SameBytes(expected, to_file.out)) << "file";
  EXPECT_EQ(to_pipe.exit_code, 0) << to_pipe.Status();
  EXPECT_EQ(to_file.exit_code, 0) << to_file.Status();
}

// Standard input is a file shared with the harness, so its offset at the end
// shows how far the program read: in requests of at most 128 bytes, a new one
// only when the last is used up, so never 128 bytes or more beyond the last
// byte it needed.
TEST(e2eStreams, ReadsStandardInputOnlyAsFarAsItNeeds) {
  std::string unread_lines;
  for (int i = 0; i < 100; ++i) unread_lines += "y\r\n1 5\r\n";
  struct {
    const char* name;
    std::string input;
    std::size_t needed;  // bytes up to and including the last one the dialogue takes
    std::string expected;
    int exit_code;
  } cases[] = {
      {"typical run, more lines after the last answer", kTypicalInput + unread_lines,
       kTypicalInput.size(), Typical(), 0},
      {"malformed degree on a 1000-byte line",
       "abc" + std::string(997, ' ') + "\r\n" + unread_lines, 1002,
       Start() + Report("EInOutError", kNotANumber), 1},
      {"ctrl-z after the degree", "3\x1a" + unread_lines, 2,
       Start() + Coefficients(3) + Echo("0.00ｘ^3 ＋ 0.00ｘ^2 ＋ 0.00ｘ ＋ 0.00") +
           Cycle(Root("0.00000000")),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOptions options;
    options.input_kind = InputKind::kFile;
    options.input = c.input;
    ProcessResult result = RunProcess(options);
    ASSERT_FALSE(result.timed_out);
    EXPECT_TRUE(SameBytes(ToCp932(c.expected), result.out));
    EXPECT_EQ(result.exit_code, c.exit_code) << result.Status();
    EXPECT_GE(result.input_offset, static_cast<long>(c.needed));
    EXPECT_LT(result.input_offset, static_cast<long>(c.needed + 128));
  }
}

// Each write(2) to a SOCK_SEQPACKET socket is one record, so the records are
// the program's deliveries: 128 bytes each, the remainder last.
::testing::AssertionResult DeliveredInBlocks(const ProcessResult& result, std::size_t total) {
  std::size_t expected_records = (total + 127) / 128;
  if (result.records.size() != expected_records) {
    std::string sizes;
    for (const auto& r : result.records) sizes += std::to_string(r.size()) + " ";
    return ::testing::AssertionFailure() << "expected " << expected_records << " records for "
                                         << total << " bytes, got sizes: " << sizes;
  }
  for (std::size_t i = 0; i < result.records.size(); ++i) {
    std::size_t want = i + 1 < expected_records ? 128 : total - 128 * (expected_records - 1);
    if (result.records[i].size() != want) {
      return ::testing::AssertionFailure() << "record " << i << " has " << result.records[i].size()
                                           << " bytes, expected " << want;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(e2eStreams, SocketReceivesBlocksOf128BytesAndTheRemainderLast) {
  struct {
    const char* name;
    std::string input;
    std::string expected;
    int exit_code;
  } cases[] = {
      {"typical run", kTypicalInput, Typical(), 0},
      {"eleven cycles", LongInput(10), LongOutput(10), 0},
      {"error report", "abc\r\n", Start() + Report("EInOutError", kNotANumber), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOptions options;
    options.input = c.input;
    options.output_kind = OutputKind::kSeqPacket;
    ProcessResult result = RunProcess(options);
    ASSERT_FALSE(result.timed_out);
    const std::string expected = ToCp932(c.expected);
    EXPECT_TRUE(SameBytes(expected, result.out));
    EXPECT_TRUE(DeliveredInBlocks(result, expected.size()));
    EXPECT_EQ(result.exit_code, c.exit_code) << result.Status();
  }
}

TEST(e2eStreams, PromptWaitsInTheBufferWhenOutputIsNotATerminal) {
  ProcessOptions options;
  options.output_kind = OutputKind::kSeqPacket;
  options.close_input = false;
  Process process(options);
  process.PumpFor(Millis(300));
  EXPECT_TRUE(process.out().empty()) << "delivered before any input: " << Readable(process.out());
  ASSERT_TRUE(process.Write(kTypicalInput));
  process.CloseInput();
  ProcessResult result = process.Finish();
  EXPECT_TRUE(SameBytes(ToCp932(Typical()), result.out));
  EXPECT_TRUE(DeliveredInBlocks(result, 239));
  EXPECT_EQ(result.exit_code, 0) << result.Status();
}

// ---------------------------------------------------------------------------
// A pseudo-terminal: every write statement is delivered when it ends.

class TerminalSession {
 public:
  TerminalSession() : process_(Options()) {}
  static ProcessOptions Options() {
    ProcessOptions o;
    o.input_kind = InputKind::kTerminal;
    o.output_kind = OutputKind::kTerminal;
    return o;
  }
  // Waits until the output is exactly what was expected so far plus `next`.
  ::testing::AssertionResult Expect(std::string_view next_utf8) {
    expected_ += ToCp932(next_utf8);
    process_.WaitForOutputSize(expected_.size(), Millis(10000));
    process_.PumpFor(Millis(50));  // anything written beyond it would show now
    return SameBytes(expected_, process_.out());
  }
  // Types an answer and Enter (the terminal turns CR into LF).
  void Type(std::string_view line) { process_.Write(std::string(line) + "\r"); }
  Process& process() { return process_; }
  const std::string& expected() const { return expected_; }

 private:
  Process process_;
  std::string expected_;
};

TEST(e2eTerminal, EachPromptArrivesBeforeItsAnswerIsTyped) {
  TerminalSession t;
  ASSERT_TRUE(t.Expect(Start())) << "the degree prompt must arrive before any input";
  t.Type("3");
  ASSERT_TRUE(t.Expect("\r\n係数を入れてください\r\n  ａ3 ? "));
  t.Type("1");
  ASSERT_TRUE(t.Expect("  ａ2 ? "));
  t.Type("-6");
  ASSERT_TRUE(t.Expect("  ａ1 ? "));
  t.Type("11");
  ASSERT_TRUE(t.Expect("  ａ0 ? "));
  t.Type("-6");
  ASSERT_TRUE(
      t.Expect("\r\n1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0\r\n" + IntervalPrompt()));
  t.Type("0 1.5");
  ASSERT_TRUE(t.Expect(Root("1.00000000") + RepeatQuestion()));
  t.Type("n");
  ProcessResult result = t.process().Finish(Millis(10000));
  EXPECT_TRUE(SameBytes(ToCp932(Typical()), result.out));
  EXPECT_TRUE(result.exited) << result.Status();
  EXPECT_EQ(result.exit_code, 0) << result.Status();
}

TEST(e2eTerminal, IndexTenWaitsForAValueThenReports) {
  TerminalSession t;
  ASSERT_TRUE(t.Expect(Start()));
  t.Type("10");
  ASSERT_TRUE(t.Expect(CoefficientsUpTo(10, 10)));
  t.process().PumpFor(Millis(300));
  EXPECT_TRUE(SameBytes(t.expected(), t.process().out()))
      << "nothing may follow before a value is typed";
  EXPECT_TRUE(t.process().Running());
  t.Type("5");
  ASSERT_TRUE(t.Expect(Report("ERangeError", kRangeCheck)))
      << "the report is delivered at its line end";
  ProcessResult result = t.process().Finish(Millis(10000));
  EXPECT_EQ(result.exit_code, 1) << result.Status();
  EXPECT_EQ(result.err, "") << Readable(result.err);
}

TEST(e2eTerminal, CtrlCAtAPromptEndsTheRunWithoutAReport) {
  TerminalSession t;
  ASSERT_TRUE(t.Expect(Start()));
  t.process().Write("\x03");  // the terminal's interrupt character
  ProcessResult result = t.process().Finish(Millis(10000));
  ASSERT_FALSE(result.timed_out);
  EXPECT_FALSE(result.exited) << result.Status();
  EXPECT_EQ(result.term_signal, SIGINT) << result.Status();
  EXPECT_TRUE(SameBytes(ToCp932(Start()), result.out)) << "no report after the prompt";
  EXPECT_EQ(result.err, "") << Readable(result.err);
}

TEST(e2eStreams, SigintWithBufferedOutputLosesItWithoutAReport) {
  ProcessOptions options;
  options.close_input = false;  // the program waits at the degree prompt
  Process process(options);
  process.PumpFor(Millis(300));
  process.Signal(SIGINT);
  ProcessResult result = process.Finish(Millis(10000));
  ASSERT_FALSE(result.timed_out);
  EXPECT_FALSE(result.exited) << result.Status();
  EXPECT_EQ(result.term_signal, SIGINT) << result.Status();
  EXPECT_EQ(result.out, "") << "the buffered prompt is not delivered: " << Readable(result.out);
  EXPECT_EQ(result.err, "") << Readable(result.err);
}

}  // namespace
}  // namespace polyroot::e2e
