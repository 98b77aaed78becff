// The standard output stream: the field rule, when bytes reach the handle,
// and what is recorded when the handle cannot be had or a write fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "arith/extended.h"
#include "errors/pending_io_error.h"
#include "platform/console.h"
#include "streams/output.h"
#include "support/memory_console.h"
#include "support/scripted_console.h"
#include "support/splitmix.h"

namespace polyroot {
namespace {

using platform::HandleKind;
using platform::IoResult;

using testing::ScriptedConsole;

class OutputStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { PendingIOError = 0; }
  void Use(platform::Console& console) {
    PrepareOutput(console);
    PendingIOError = 0;
  }
};

// --- The field rule ---

struct FieldCase {
  const char* name;
  std::function<void()> write;
  std::string expected;
};

std::string Blanks(size_t n) { return std::string(n, ' '); }
Extended E(double d) { return ExtendedFromDouble(d); }

const std::vector<FieldCase>& FieldCases() {
  static const std::vector<FieldCase> cases = {
      {"42 in width 5", [] { WriteInteger(42, 5); }, "   42"},
      {"42 in width 0", [] { WriteInteger(42, 0); }, "42"},
      {"42 in width -7", [] { WriteInteger(42, -7); }, "42"},
      {"width smaller than the text", [] { WriteInteger(12345, 3); }, "12345"},
      {"width equal to the text", [] { WriteInteger(-12, 3); }, "-12"},
      {"most negative integer", [] { WriteInteger(std::numeric_limits<int32_t>::min(), 0); },
       "-2147483648"},
      {"largest integer", [] { WriteInteger(std::numeric_limits<int32_t>::max(), 0); },
       "2147483647"},
      {"zero", [] { WriteInteger(0, 0); }, "0"},
      {"integer in width 65", [] { WriteInteger(7, 65); }, Blanks(64) + "7"},
      {"integer in width 100", [] { WriteInteger(7, 100); }, Blanks(99) + "7"},
      {"integer in width 300", [] { WriteInteger(-5, 300); }, Blanks(298) + "-5"},
      {"3.14159 in width 8", [] { WriteReal(E(3.14159), 8, 2); }, "    3.14"},
      {"-1 in width 3", [] { WriteReal(E(-1.0), 3, 2); }, "-1.00"},
      {"real in width 0, exponent form", [] { WriteReal(E(1.0), 0, -1); }, " 1.0E+0000"},
      {"123.456 in width 12", [] { WriteReal(E(123.456), 12, -1); }, " 1.235E+0002"},
      {"1 in width 23", [] { WriteReal(E(1.0), 23, -1); }, " 1.00000000000000E+0000"},
      {"real in width 300", [] { WriteReal(E(1.0), 300, 2); }, Blanks(296) + "1.00"},
      {"exponent form in width 300", [] { WriteReal(E(1.0), 300, -1); },
       Blanks(274) + " 1.00000000000000000E+0000"},
      {"infinity in width 6", [] { WriteReal(E(std::numeric_limits<double>::infinity()), 6, 2); },
       "  +Inf"},
      {"text", [] { WriteText("ab\0c", 4); }, std::string("ab\0c", 4)},
      {"terminated text", [] { WriteTerminatedText("abc\0def"); }, "abc"},
  };
  return cases;
}

class FieldRule : public OutputStreamTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(FieldRule, WritesBlanksThenText) {
  const FieldCase& c = FieldCases()[GetParam()];
  platform::MemoryConsole console("");
  Use(console);
  c.write();
  FinishOutput();
  EXPECT_EQ(console.output(), c.expected) << c.name;
  EXPECT_EQ(PendingIOError, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Operations, FieldRule, ::testing::Range<size_t>(0, FieldCases().size()));

// --- Delivery ---

TEST_F(OutputStreamTest, FileOrPipeGetsBlocksOf128AndTheRestAtTheEnd) {
  platform::MemoryConsole console("");
  Use(console);
  WriteText(std::string(100, 'a').data(), 100);
  EndWrite();
  WriteLine();
  EXPECT_TRUE(console.write_sizes().empty()) << "a statement end delivers nothing to a file";
  WriteText(std::string(200, 'b').data(), 200);
  WriteLine();
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{128, 128}));
  FinishOutput();
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{128, 128, 48}));
  EXPECT_EQ(console.output(), std::string(100, 'a') + "\r\n" + std::string(200, 'b') + "\r\n");
  FinishOutput();  // nothing left
  EXPECT_EQ(console.write_sizes().size(), 3u);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(OutputStreamTest, CharacterDeviceGetsEveryStatementWhenItEnds) {
  platform::MemoryConsole::Options options;
  options.output_kind = HandleKind::kCharacterDevice;
  platform::MemoryConsole console("", options);
  Use(console);
  WriteText("abc", 3);
  WriteInteger(12, 4);
  EXPECT_TRUE(console.write_sizes().empty());
  EndWrite();
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{7}));
  WriteLine();
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{7, 2}));
  EndWrite();  // an empty buffer: no call at all
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{7, 2}));
  EXPECT_EQ(console.output(), "abc  12\r\n");
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(OutputStreamTest, StatementOf128BytesIsDeliveredWhileWritten) {
  platform::MemoryConsole::Options options;
  options.output_kind = HandleKind::kCharacterDevice;
  platform::MemoryConsole console("", options);
  Use(console);
  WriteText(std::string(126, 'x').data(), 126);
  EXPECT_TRUE(console.write_sizes().empty());
  WriteLine();  // the line end fills the buffer exactly
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{128}));
  WriteText(std::string(128, 'y').data(), 128);
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{128, 128}));
  EndWrite();
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{128, 128}));
}

TEST_F(OutputStreamTest, PieceLongerThanTheBufferIsDeliveredInFullBlocks) {
  platform::MemoryConsole console("");
  Use(console);
  WriteText("12345", 5);
  WriteText(std::string(300, 'z').data(), 300);
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{128, 128}));
  FinishOutput();
  EXPECT_EQ(console.write_sizes(), (std::vector<size_t>{128, 128, 49}));
  EXPECT_EQ(console.output(), "12345" + std::string(300, 'z'));
}

TEST_F(OutputStreamTest, OpenedAtTheFirstWriteOnly) {
  ScriptedConsole console;
  Use(console);
  EXPECT_EQ(console.output_opens, 0);
  WriteText("a", 1);
  WriteText("b", 1);
  EndWrite();
  WriteLine();
  EXPECT_EQ(console.output_opens, 1);
  EXPECT_EQ(PendingIOError, 0);
}

// --- Failures ---

TEST_F(OutputStreamTest, UnavailableOutputRecords105Then103AndIsRetriedByTheNextStatement) {
  ScriptedConsole console;
  console.output_open_answers = {HandleKind::kUnavailable};
  Use(console);
  WriteText("ab", 2);
  EXPECT_EQ(PendingIOError, 105);
  EXPECT_EQ(console.output_opens, 1);
  PendingIOError = 0;
  WriteInteger(5, 3);  // no second opening in the same statement
  EXPECT_EQ(PendingIOError, 105);
  EXPECT_EQ(console.output_opens, 1);
  WriteLine();
  EXPECT_EQ(PendingIOError, 103);
  EXPECT_EQ(console.output_opens, 1);
  EXPECT_TRUE(console.write_sizes.empty());

  PendingIOError = 0;  // as CheckIO would
  WriteText("cd", 2);  // the next statement tries again, and now succeeds
  EXPECT_EQ(console.output_opens, 2);
  WriteLine();
  FinishOutput();
  EXPECT_EQ(console.written, "cd\r\n");
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(OutputStreamTest, UnavailableOutputEndsEveryStatementWith103) {
  platform::MemoryConsole::Options options;
  options.output_kind = HandleKind::kUnavailable;
  platform::MemoryConsole console("", options);
  Use(console);
  WriteText("ab", 2);
  EndWrite();
  EXPECT_EQ(PendingIOError, 103);
  PendingIOError = 0;
  WriteLine();  // a blank line alone
  EXPECT_EQ(PendingIOError, 103);
  PendingIOError = 0;
  FinishOutput();  // nothing to deliver, nothing recorded
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_TRUE(console.write_sizes().empty());
}

TEST_F(OutputStreamTest, EndWriteOnAStreamNeverOpenedRecords103) {
  ScriptedConsole console;
  Use(console);
  EndWrite();
  EXPECT_EQ(PendingIOError, 103);
  EXPECT_TRUE(console.write_sizes.empty());
}

TEST_F(OutputStreamTest, FailedWriteLosesTheBlockAndTheRestOfThePiece) {
  ScriptedConsole console;
  console.write_errors = {28};  // the first delivery fails
  Use(console);
  WriteText("1234", 4);
  WriteText(std::string(200, 'a').data(), 200);  // fills the buffer: delivery fails
  EXPECT_EQ(PendingIOError, 28);
  EXPECT_EQ(console.write_sizes, (std::vector<size_t>{128}));
  WriteText("xyz", 3);  // later operations continue from the empty buffer
  WriteLine();
  FinishOutput();
  EXPECT_EQ(console.written, "xyz\r\n");
  EXPECT_EQ(PendingIOError, 28);  // never cleared by the stream
}

TEST_F(OutputStreamTest, FailedDeliveryAtStatementEndOnACharacterDevice) {
  ScriptedConsole console;
  console.default_output_kind = HandleKind::kCharacterDevice;
  console.write_errors = {32};
  Use(console);
  WriteText("abc", 3);
  EndWrite();
  EXPECT_EQ(PendingIOError, 32);
  PendingIOError = 0;
  WriteText("de", 2);
  EndWrite();
  EXPECT_EQ(console.written, "de");
  EXPECT_EQ(console.write_sizes, (std::vector<size_t>{3, 2}));
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(OutputStreamTest, ShortWriteCountsAsSuccess) {
  ScriptedConsole console;
  console.default_output_kind = HandleKind::kCharacterDevice;
  console.short_write_limit = 2;
  Use(console);
  WriteText("abcdef", 6);
  EndWrite();
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(console.written, "ab");
}

TEST_F(OutputStreamTest, LaterFailureReplacesTheRecordedCode) {
  ScriptedConsole console;
  console.default_output_kind = HandleKind::kCharacterDevice;
  console.write_errors = {5, 28};
  Use(console);
  WriteText("a", 1);
  EndWrite();
  WriteText("b", 1);
  EndWrite();
  EXPECT_EQ(PendingIOError, 28);
}

TEST_F(OutputStreamTest, WideFieldDropsItsBlanksOncePendingErrorIsSet) {
  struct Case {
    int32_t width;
    std::string expected;
  };
  const Case cases[] = {
      {64, Blanks(63) + "7"},  // fewer than a full piece: all written
      {65, Blanks(64) + "7"},  // exactly one full piece, nothing left to drop
      {66, Blanks(64) + "7"},  // one full piece, then the rest is dropped
      {300, Blanks(64) + "7"},
  };
  for (const Case& c : cases) {
    platform::MemoryConsole console("");
    Use(console);
    PendingIOError = 101;  // left by an earlier operation of the statement
    WriteInteger(7, c.width);
    FinishOutput();
    EXPECT_EQ(console.output(), c.expected) << "width " << c.width;
    EXPECT_EQ(PendingIOError, 101);
  }
}

TEST_F(OutputStreamTest, FailureWhileWritingBlanksDropsTheRest) {
  ScriptedConsole console;
  console.write_errors = {28};
  Use(console);
  WriteReal(E(1.0), 400, 2);  // the second piece of 64 blanks fills the buffer
  FinishOutput();
  EXPECT_EQ(PendingIOError, 28);
  EXPECT_EQ(console.written, "1.00");
}

TEST_F(OutputStreamTest, FinishOutputFailureIsRecorded) {
  ScriptedConsole console;
  console.write_errors = {28};
  Use(console);
  WriteText("abc", 3);
  WriteLine();
  FinishOutput();
  EXPECT_EQ(PendingIOError, 28);
  EXPECT_EQ(console.write_sizes, (std::vector<size_t>{5}));
  EXPECT_TRUE(console.written.empty());
}

TEST_F(OutputStreamTest, FinishOutputOnAStreamNeverOpenedDoesNothing) {
  ScriptedConsole console;
  Use(console);
  FinishOutput();
  EXPECT_EQ(console.output_opens, 0);
  EXPECT_TRUE(console.write_sizes.empty());
  EXPECT_EQ(PendingIOError, 0);
}

// --- Bytes beside the dialogue ---

// Dialogue bytes are letters, aside bytes '#', so every write call tells
// whose bytes it carries. Once broken (a reader gone, a device failing from
// then on) every call fails; aside calls can also fail on their own.
class SideBySideConsole final : public platform::Console {
 public:
  HandleKind kind = HandleKind::kOther;
  bool broken = false;
  int aside_error = 0;  // every aside call fails with it
  std::string written;  // both, in order, from the successful calls

  bool OpenInput() override { return false; }
  IoResult Read(uint8_t*, size_t) override { return {0, 0}; }
  HandleKind OpenOutput() override { return kind; }
  IoResult Write(const uint8_t* bytes, size_t count) override {
    if (broken) return {0, 32};
    if (count > 0 && bytes[0] == '#' && aside_error != 0) return {0, aside_error};
    written.append(reinterpret_cast<const char*>(bytes), count);
    return {count, 0};
  }
  void WriteDiagnostic(const uint8_t*, size_t) override {}

  std::string DialogueBytes() const {
    std::string d;
    for (char ch : written) {
      if (ch != '#') d += ch;
    }
    return d;
  }
};

struct Step {
  std::string text;   // the statement's text
  bool line;          // closed by WriteLine, else EndWrite
  std::string aside;  // written after the statement ('#' bytes; may be empty)
};

// What the dialogue sees of a run: PendingIOError after each statement (then
// cleared, as CheckIO would) and the dialogue bytes delivered by then.
struct Seen {
  std::vector<int32_t> codes;
  std::vector<size_t> delivered;
};

Seen RunSteps(SideBySideConsole& console, const std::vector<Step>& steps, size_t broken_from,
              bool with_asides) {
  PrepareOutput(console);
  PendingIOError = 0;
  Seen seen;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (i == broken_from) console.broken = true;
    WriteText(step.text.data(), step.text.size());
    if (step.line) {
      WriteLine();
    } else {
      EndWrite();
    }
    if (with_asides) WriteAside(step.aside.data(), step.aside.size());
    seen.codes.push_back(PendingIOError);
    seen.delivered.push_back(console.DialogueBytes().size());
    PendingIOError = 0;
  }
  FinishOutput();
  seen.codes.push_back(PendingIOError);
  seen.delivered.push_back(console.DialogueBytes().size());
  PendingIOError = 0;
  return seen;
}

// Random statements with random bytes beside them, on a file and on a
// terminal, some breaking down at a random statement: the dialogue sees the
// same codes at the same statements and the same bytes delivered by each,
// and every aside stands right after the dialogue bytes written before it.
TEST_F(OutputStreamTest, AsideBytesChangeNothingTheDialogueSees) {
  testing::SplitMix64 random(16);
  for (int round = 0; round < 300; ++round) {
    std::vector<Step> steps(1 + random.Below(24));
    for (Step& step : steps) {
      step.text.assign(random.Below(4) == 0 ? 0 : random.Below(160), 'a' + random.Below(26));
      step.line = random.Coin();
      // Sometimes large: two of the largest pieces may wait for one delivery.
      const int size = random.Below(3) == 0   ? 0
                       : random.Below(4) == 0 ? random.Below(12000)
                                              : random.Below(90);
      step.aside.assign(size, '#');
    }
    const HandleKind kind = random.Coin() ? HandleKind::kOther : HandleKind::kCharacterDevice;
    const size_t broken_from = random.Coin() ? steps.size() : random.Below(steps.size());
    SideBySideConsole plain, beside;
    plain.kind = beside.kind = kind;
    const Seen without = RunSteps(plain, steps, broken_from, false);
    const Seen with = RunSteps(beside, steps, broken_from, true);
    ASSERT_EQ(with.codes, without.codes) << "round " << round;
    ASSERT_EQ(with.delivered, without.delivered) << "round " << round;
    ASSERT_EQ(beside.DialogueBytes(), plain.written) << "round " << round;
    if (broken_from < steps.size()) continue;
    std::string expected;
    for (const Step& step : steps) expected += step.text + (step.line ? "\r\n" : "") + step.aside;
    ASSERT_EQ(beside.written, expected) << "round " << round;
  }
}

TEST_F(OutputStreamTest, AsideFailureIsNotRecorded) {
  SideBySideConsole console;
  console.aside_error = 32;
  Use(console);
  WriteText("ab", 2);
  WriteLine();
  WriteAside("##", 2);  // waits for the delivery
  FinishOutput();
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(console.written, "ab\r\n");
  console.kind = HandleKind::kCharacterDevice;
  Use(console);
  WriteText("cd", 2);
  EndWrite();
  WriteAside("###", 3);  // written at once, and fails
  EXPECT_EQ(PendingIOError, 0);
  WriteText("ef", 2);
  EndWrite();
  EXPECT_EQ(console.written, "ab\r\ncdef");
}

TEST_F(OutputStreamTest, AsideWithoutAnOpenStreamOrRoomIsDropped) {
  ScriptedConsole console;
  Use(console);
  WriteAside("#", 1);  // never opens the stream
  EXPECT_EQ(console.output_opens, 0);
  WriteText("a", 1);
  const std::string too_large(kAsideCapacity + 1, '#');
  WriteAside(too_large.data(), too_large.size());
  const std::string fits(kAsideCapacity, '$');
  WriteAside(fits.data(), fits.size());
  WriteAside("%", 1);  // no room left
  WriteText("b", 1);
  FinishOutput();
  // Compared without printing 24 KB on a failure.
  EXPECT_EQ(console.written.size(), fits.size() + 2);
  EXPECT_TRUE(console.written == "a" + fits + "b") << "the piece that fits, in its place";
  EXPECT_EQ(PendingIOError, 0);

  // Each place among the dialogue's bytes takes one piece; one more place is too many.
  Use(console);
  console.written.clear();
  std::string expected;
  for (size_t i = 0; i <= kAsidePieces; ++i) {
    WriteText("d", 1);
    WriteAside("#", 1);
    expected += i < kAsidePieces ? "d#" : "d";
  }
  FinishOutput();
  EXPECT_EQ(console.written, expected);
}

}  // namespace
}  // namespace polyroot
