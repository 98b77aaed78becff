// The standard input stream: bytes, separators, line ends, the end-of-input
// marker, failures to open and to read, the request size, and the filter
// that turns Linux line ends into the ones the stream reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arith/extended.h"
#include "errors/pending_io_error.h"
#include "platform/console.h"
#include "platform/line_end_filter.h"
#include "streams/input.h"
#include "support/memory_console.h"
#include "support/scripted_console.h"

namespace polyroot {
namespace {

using platform::HandleKind;
using platform::IoResult;

using testing::ScriptedConsole;

class InputStreamTest : public ::testing::Test {
 protected:
  // Raw bytes, no line-end filter, handed out in reads of `chunk` bytes.
  platform::MemoryConsole& Raw(std::string input, size_t chunk = 128) {
    platform::MemoryConsole::Options options;
    options.filter_line_ends = false;
    options.read_chunk = chunk;
    return Use(std::move(input), options);
  }
  platform::MemoryConsole& Use(std::string input, const platform::MemoryConsole::Options& options) {
    input_ = std::move(input);
    memory_.emplace(input_, options);
    Bind(*memory_);
    return *memory_;
  }
  void Bind(platform::Console& console) {
    PrepareInput(console);
    PendingIOError = 0;
  }
  static bool IsPlusZero(Extended x) { return x == ExtendedFromInt(0) && !SignBit(x); }

  std::string input_;  // the console holds a view of it
  std::optional<platform::MemoryConsole> memory_;
};

// --- Bytes and lines ---

TEST_F(InputStreamTest, ReadCharSkipsNothing) {
  Raw(" a\tb\r\n\x80\xff");
  const uint8_t expected[] = {' ', 'a', '\t', 'b', 13, 10, 0x80, 0xFF, 26, 26};
  for (const uint8_t b : expected) EXPECT_EQ(ReadChar(), b);
  EXPECT_EQ(PendingIOError, 0);
}

struct SkipLineCase {
  const char* name;
  std::string_view input;
  uint8_t next;  // what ReadChar gives after one SkipLine
};

const SkipLineCase kSkipLineCases[] = {
    {"CR LF", "abc\r\nd", 'd'},
    {"lone CR", "abc\rd", 'd'},
    {"CR CR: the second CR stays", "abc\r\rd", 13},
    {"lone LF is an ordinary byte", "abc\ndef\r\nx", 'x'},
    {"LF CR LF", "\n\r\nx", 'x'},
    {"empty line", "\r\nx", 'x'},
    {"end of input before a CR", "abc", 26},
    {"end of input after a CR", "abc\r", 26},
    {"26 in the line ends it",
     "ab\x1a"
     "cd\r\nx",
     26},
    {"26 right after a CR",
     "ab\r\x1a"
     "x",
     26},
};

class SkipLineTable : public InputStreamTest, public ::testing::WithParamInterface<SkipLineCase> {};

TEST_P(SkipLineTable, DiscardsUpToTheLineEnd) {
  const SkipLineCase& c = GetParam();
  Raw(std::string(c.input));
  SkipLine();
  EXPECT_EQ(ReadChar(), c.next) << c.name;
  EXPECT_EQ(PendingIOError, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lines, SkipLineTable, ::testing::ValuesIn(kSkipLineCases));

TEST_F(InputStreamTest, CrLfSplitAcrossTwoReadsIsOneLineEnd) {
  platform::MemoryConsole& console = Raw("abc\r\nx", 4);  // "abc\r", then "\nx"
  SkipLine();
  EXPECT_EQ(ReadChar(), 'x');
  EXPECT_EQ(console.raw_reads(), 2u);
}

TEST_F(InputStreamTest, EmptyAnswerLineTakesTheNextLineWithIt) {
  Raw("\r\nabc\r\nn\r\n");
  EXPECT_EQ(ReadChar(), 13);
  SkipLine();  // the LF, then the whole of "abc"
  EXPECT_EQ(ReadChar(), 'n');
}

TEST_F(InputStreamTest, LeadingBlankIsReturned) {
  Raw(" n\r\n");
  EXPECT_EQ(ReadChar(), ' ');
}

// --- Numbers in the stream ---

TEST_F(InputStreamTest, SeparatorsBeforeANumberAreSkippedAcrossLines) {
  std::string input = "\r\n\r\n \t";
  input += std::string("\0\x01\x1f\x0b", 4);  // NUL and other control bytes separate too
  input += "\n  12\r\n";
  Raw(input);
  EXPECT_EQ(ReadInteger(), 12);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(InputStreamTest, BytesAbove32AreTokenBytes) {
  for (const char* input : {"12\x7f 5\r\n",
                            "\xa0"
                            "12 5\r\n",
                            "12\xff 5\r\n"}) {
    Raw(input);
    ReadInteger();
    EXPECT_EQ(PendingIOError, kIoBadNumber) << ::testing::PrintToString(input);
    EXPECT_EQ(ReadInteger(), 5);
  }
}

TEST_F(InputStreamTest, SeparatorAfterANumberStays) {
  Raw("\r\n\r\n\t 12\x1f"
      "34 \t5\r\n");
  EXPECT_EQ(ReadInteger(), 12);
  EXPECT_EQ(ReadChar(), 0x1F);
  EXPECT_EQ(ReadInteger(), 34);
  EXPECT_TRUE(ReadReal() == ExtendedFromInt(5));
  EXPECT_EQ(ReadChar(), 13);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(InputStreamTest, NumbersOnTwoLines) {
  Raw("0\r\n1.5 rest\r\n7\r\n");
  EXPECT_TRUE(ReadReal() == ExtendedFromInt(0));
  EXPECT_TRUE(ReadReal() == ExtendedFromDouble(1.5));
  SkipLine();
  EXPECT_EQ(ReadInteger(), 7);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(InputStreamTest, RealTokenIsCutAt64Bytes) {
  // 63 zeros, "1", then "9": the 65th byte alone is the next number.
  Raw(std::string(63, '0') + "19\r\n");
  EXPECT_TRUE(ReadReal() == ExtendedFromInt(1));
  EXPECT_TRUE(ReadReal() == ExtendedFromInt(9));
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(InputStreamTest, SixtyFourByteRealTokenIsWhole) {
  Raw("0." + std::string(61, '0') + "5\r\n");
  const Extended x = ReadReal();
  EXPECT_TRUE(x > ExtendedFromInt(0) && x < ExtendedFromDouble(1e-60));
  EXPECT_EQ(ReadChar(), 13);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(InputStreamTest, MalformedFirstEndDoesNotStopTheSecondRead) {
  Raw("1,5\r\n7 8\r\n");
  ReadReal();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadChar(), 13);  // the byte that ended the token stays
  EXPECT_TRUE(ReadReal() == ExtendedFromInt(7));
  EXPECT_EQ(PendingIOError, kIoBadNumber);
}

TEST_F(InputStreamTest, FullWidthSpaceJoinsTwoNumbersIntoOneBadToken) {
  Raw("1\x81\x40"
      "2\r\n");
  ReadReal();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadChar(), 13);
}

// --- End of input ---

// SkipLine closes a read statement of two numbers ("0 1.5" as an interval)
// and keeps how many of them the input held: none once it has ended.
TEST_F(InputStreamTest, NumbersFoundByTheLastReadStatement) {
  struct Case {
    const char* input;
    uint32_t found;
  };
  const Case cases[] = {
      {"0 1.5\r\n", 2},
      {"0\r\n1.5 7\r\n", 2},  // one statement across two lines
      {"abc 1\r\n", 2},
      {"1.5", 1},  // a malformed number is found; the input ends at the second
      {"", 0},
      {"\r\n\r\n", 0},
      {"\x1a"
       "0 1\r\n",
       0},  // Ctrl-Z is the end of input wherever it stands
  };
  for (const Case& c : cases) {
    Raw(c.input);
    ReadReal();
    ReadReal();
    EXPECT_EQ(StandardInput.numbers_in_statement, c.found) << c.input;
    SkipLine();
    EXPECT_EQ(StandardInput.numbers_in_last_statement, c.found) << c.input;
    EXPECT_EQ(StandardInput.numbers_in_statement, 0u) << c.input;
    ReadChar();  // an answer read by ReadChar is no number
    SkipLine();
    EXPECT_EQ(StandardInput.numbers_in_last_statement, 0u) << c.input;
  }
}

TEST_F(InputStreamTest, MarkerInTheDataIsNeverConsumed) {
  platform::MemoryConsole& console =
      Raw("12\x1a"
          "34\r\n");
  EXPECT_EQ(ReadInteger(), 12);
  EXPECT_EQ(ReadInteger(), 0);
  EXPECT_TRUE(IsPlusZero(ReadReal()));
  EXPECT_EQ(ReadChar(), 26);
  SkipLine();
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(console.raw_reads(), 1u);
}

TEST_F(InputStreamTest, EmptyReadIsEndOfInputForGood) {
  platform::MemoryConsole& console = Raw("5");
  EXPECT_EQ(ReadInteger(), 5);  // the token ends at end of input
  EXPECT_EQ(console.raw_reads(), 2u);
  EXPECT_EQ(ReadInteger(), 0);
  EXPECT_TRUE(IsPlusZero(ReadReal()));
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(ReadChar(), 26);
  SkipLine();
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(console.raw_reads(), 2u) << "no raw read after end of input";
}

TEST_F(InputStreamTest, EndOfInputWhileSkippingSeparators) {
  Raw("  \r\n\r\n");
  EXPECT_TRUE(IsPlusZero(ReadReal()));
  EXPECT_EQ(PendingIOError, 0);
}

// --- Failures ---

TEST_F(InputStreamTest, InputNotAvailableRecords104AndIsTriedAgain) {
  ScriptedConsole console;
  console.input_open_answers = {false, false, false, false};
  console.reads = {{"42\r\n"}};
  Bind(console);
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(PendingIOError, kIoInputNotOpen);
  PendingIOError = 0;
  EXPECT_EQ(ReadInteger(), 0);
  EXPECT_EQ(PendingIOError, kIoInputNotOpen);
  PendingIOError = 0;
  EXPECT_TRUE(IsPlusZero(ReadReal()));
  EXPECT_EQ(PendingIOError, kIoInputNotOpen);
  PendingIOError = 0;
  SkipLine();
  EXPECT_EQ(PendingIOError, kIoInputNotOpen);
  EXPECT_EQ(console.input_opens, 4);
  EXPECT_TRUE(console.read_capacities.empty());
  PendingIOError = 0;
  EXPECT_EQ(ReadInteger(), 42);  // the fifth attempt opens the stream
  EXPECT_EQ(console.input_opens, 5);
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(ReadChar(), 13);
  EXPECT_EQ(console.input_opens, 5) << "opened once, kept open";
}

TEST_F(InputStreamTest, UnavailableMemoryInputBehavesAsEndOfInput) {
  platform::MemoryConsole::Options options;
  options.input_available = false;
  platform::MemoryConsole& console = Use("12\r\n", options);
  EXPECT_EQ(ReadInteger(), 0);
  EXPECT_EQ(PendingIOError, kIoInputNotOpen);
  EXPECT_EQ(console.raw_reads(), 0u);
}

TEST_F(InputStreamTest, ReadErrorIsRecordedAndTheNextRequestReadsAgain) {
  ScriptedConsole console;
  console.reads = {{"", 5}, {"", 13}, {"42\r\n"}};
  Bind(console);
  EXPECT_EQ(ReadInteger(), 0);  // the failed read ends the number read
  EXPECT_EQ(PendingIOError, 5);
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(PendingIOError, 13);
  EXPECT_EQ(ReadInteger(), 42);  // nothing was consumed; reading goes on
  EXPECT_EQ(PendingIOError, 13);
  EXPECT_EQ(console.read_capacities.size(), 3u);
}

TEST_F(InputStreamTest, ReadErrorEndsATokenWhichIsStillConverted) {
  ScriptedConsole console;
  console.reads = {{"7"}, {"", 5}, {"8\r\n"}};
  Bind(console);
  EXPECT_EQ(ReadInteger(), 7);
  EXPECT_EQ(PendingIOError, 5);
  EXPECT_EQ(ReadInteger(), 8);
}

TEST_F(InputStreamTest, PersistentReadErrorReadsAgainEachTime) {
  platform::MemoryConsole::Options options;
  options.filter_line_ends = false;
  options.read_error = 5;
  platform::MemoryConsole& console = Use("", options);
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(PendingIOError, 5);
  EXPECT_EQ(console.raw_reads(), 2u);
}

TEST_F(InputStreamTest, RequestsAreAtMost128BytesAndOnlyWhenTheBufferIsUsedUp) {
  ScriptedConsole console;
  console.reads = {{std::string(128, 'a')}, {std::string(128, 'b')}, {std::string(44, 'c')}};
  Bind(console);
  for (int i = 0; i < 128; ++i) ReadChar();
  EXPECT_EQ(console.read_capacities.size(), 1u);
  ReadChar();
  EXPECT_EQ(console.read_capacities.size(), 2u);
  for (int i = 0; i < 127 + 44; ++i) ReadChar();
  EXPECT_EQ(console.read_capacities.size(), 3u);
  EXPECT_EQ(ReadChar(), 26);
  for (const size_t c : console.read_capacities) EXPECT_LE(c, 128u);
}

TEST_F(InputStreamTest, MemoryInputIsReadIn128ByteRequests) {
  platform::MemoryConsole& console = Raw(std::string(300, 'q'));
  for (int i = 0; i < 300; ++i) EXPECT_EQ(ReadChar(), 'q');
  EXPECT_EQ(console.raw_reads(), 3u);
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(console.raw_reads(), 4u);
}

// --- The line-end filter ---

// Runs the filter over the raw reads with the given capacity until the raw
// input ends; returns the concatenated output and checks every call.
std::string Filter(const std::vector<std::string>& raw, size_t capacity, int* raw_calls) {
  platform::LineEndFilter filter;
  size_t next = 0;
  *raw_calls = 0;
  std::string out;
  for (int guard = 0; guard < 10000; ++guard) {
    uint8_t buffer[256];
    const IoResult r = filter.Read(buffer, capacity, [&](uint8_t* into, size_t max) {
      ++*raw_calls;
      EXPECT_LE(max, platform::LineEndFilter::kRawCapacity);
      if (next == raw.size()) return IoResult{0, 0};
      const std::string& chunk = raw[next++];
      EXPECT_LE(chunk.size(), max);
      std::memcpy(into, chunk.data(), chunk.size());
      return IoResult{chunk.size(), 0};
    });
    EXPECT_EQ(r.error, 0);
    EXPECT_LE(r.count, capacity);
    if (r.count == 0) return out;
    out.append(reinterpret_cast<const char*>(buffer), r.count);
  }
  ADD_FAILURE() << "the filter never reached end of input";
  return out;
}

struct FilterCase {
  const char* name;
  std::vector<std::string> raw;
  std::string expected;
};

const std::vector<FilterCase>& FilterCases() {
  static const std::vector<FilterCase> cases = {
      {"LF becomes CR LF", {"3\n"}, "3\r\n"},
      {"CR LF untouched", {"3\r\n"}, "3\r\n"},
      {"lone CR untouched", {"3\r4"}, "3\r4"},
      {"CR CR LF", {"\r\r\n"}, "\r\r\n"},
      {"LF CR LF", {"\n\r\n"}, "\r\n\r\n"},
      {"LF LF", {"\n\n"}, "\r\n\r\n"},
      {"CR at the end of one read, LF at the start of the next", {"3\r", "\n4"}, "3\r\n4"},
      {"LF at the end of one read", {"3\n", "4\n"}, "3\r\n4\r\n"},
      {"CR not at the end of the previous read", {"\r3", "\n"}, "\r3\r\n"},
      {"byte 26 untouched", {"1\x1a\n"}, "1\x1a\r\n"},
      {"a full raw read of LFs",
       {std::string(128, '\n')},
       [] {
         std::string s;
         for (int i = 0; i < 128; ++i) s += "\r\n";
         return s;
       }()},
  };
  return cases;
}

class LineEndFilterTable : public ::testing::TestWithParam<size_t> {};

TEST_P(LineEndFilterTable, TranslatesAtEveryCapacity) {
  const FilterCase& c = FilterCases()[GetParam()];
  for (const size_t capacity : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{128}}) {
    int raw_calls = 0;
    EXPECT_EQ(Filter(c.raw, capacity, &raw_calls), c.expected)
        << c.name << ", capacity " << capacity;
    EXPECT_EQ(raw_calls, static_cast<int>(c.raw.size()) + 1)
        << c.name << ": a raw read only when the last one is used up";
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, LineEndFilterTable,
                         ::testing::Range<size_t>(0, FilterCases().size()));

TEST(LineEndFilter, RawFailureAndEndArePassedOn) {
  platform::LineEndFilter filter;
  uint8_t buffer[128];
  IoResult r = filter.Read(buffer, sizeof buffer, [](uint8_t*, size_t) { return IoResult{0, 5}; });
  EXPECT_EQ(r.count, 0u);
  EXPECT_EQ(r.error, 5);
  r = filter.Read(buffer, sizeof buffer, [](uint8_t*, size_t) { return IoResult{0, 0}; });
  EXPECT_EQ(r.count, 0u);
  EXPECT_EQ(r.error, 0);
}

TEST_F(InputStreamTest, LinuxLineEndsAreReadLineByLine) {
  platform::MemoryConsole::Options options;  // the filter is on, as on Linux
  Use("3\n1\n-6\n\nn\n", options);
  EXPECT_EQ(ReadInteger(), 3);
  SkipLine();
  EXPECT_EQ(ReadInteger(), 1);
  SkipLine();
  EXPECT_TRUE(ReadReal() == ExtendedFromInt(-6));
  SkipLine();
  EXPECT_EQ(ReadChar(), 13);  // the empty line
  SkipLine();                 // its LF and the whole next line
  EXPECT_EQ(ReadChar(), 26);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(InputStreamTest, FilteredInputSplitBetweenCrAndLf) {
  platform::MemoryConsole::Options options;
  options.read_chunk = 2;  // "1\r", "\n2", "\r\n"
  Use("1\r\n2\r\n", options);
  EXPECT_EQ(ReadInteger(), 1);
  SkipLine();
  EXPECT_EQ(ReadInteger(), 2);
  SkipLine();
  EXPECT_EQ(ReadChar(), 26);
}

// ReadInteger on a whole stream: separators, the 32-byte token limit, code 106.
class ReadIntegerStream : public InputStreamTest {};

TEST_F(ReadIntegerStream, TokenIsCutAt32Bytes) {
  // 31 zeros and "56": the first 32 bytes are the number, "6" stays.
  Raw(std::string(31, '0') + "56\r\n7\r\n");
  EXPECT_EQ(ReadInteger(), 5);
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(ReadChar(), '6');  // not consumed by the cut token
  SkipLine();
  EXPECT_EQ(ReadInteger(), 7);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(ReadIntegerStream, CutTokenRestIsTheNextNumber) {
  Raw(std::string(31, '0') + "56 8\r\n");
  EXPECT_EQ(ReadInteger(), 5);
  EXPECT_EQ(ReadInteger(), 6);
  EXPECT_EQ(ReadInteger(), 8);
  EXPECT_EQ(PendingIOError, 0);
}

// A token longer than its area, at every start near the end of a 128-byte
// read: the part in the buffer and the part after the refill together make
// exactly the area's bytes, never more, wherever the read cuts the token.
TEST_F(InputStreamTest, LongTokensAreCutAtTheirLimitAcrossTheReadBoundary) {
  for (const size_t limit : {kIntegerTokenSize, kRealTokenSize}) {
    // The limit's bytes end in "5"; "67" after them is the next number.
    const std::string token = std::string(limit - 1, '0') + "567";
    for (size_t start = kInputBufferSize - token.size() - 2; start <= kInputBufferSize + 1;
         ++start) {
      SCOPED_TRACE("limit " + std::to_string(limit) + ", token at " + std::to_string(start));
      Raw(std::string(start, ' ') + token + "\r\n");
      if (limit == kIntegerTokenSize) {
        EXPECT_EQ(ReadInteger(), 5);
        EXPECT_EQ(ReadInteger(), 67);
      } else {
        EXPECT_TRUE(ReadReal() == ExtendedFromInt(5));
        EXPECT_TRUE(ReadReal() == ExtendedFromInt(67));
      }
      EXPECT_EQ(ReadChar(), '\r');
      EXPECT_EQ(PendingIOError, 0);
    }
  }
}

TEST_F(ReadIntegerStream, ThirtyTwoByteTokenIsWhole) {
  Raw(std::string(30, '0') + "42\r\n");
  EXPECT_EQ(ReadInteger(), 42);
  EXPECT_EQ(ReadChar(), '\r');  // the separator after the token stays
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(ReadIntegerStream, MalformedTokenSets106AndIsConsumed) {
  Raw("12abc 34\r\n");
  ReadInteger();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadChar(), ' ');  // the byte that ended the token stays
  EXPECT_EQ(ReadInteger(), 34);
  EXPECT_EQ(PendingIOError, kIoBadNumber);  // never cleared by a later read
}

TEST_F(ReadIntegerStream, CutTokenThatIsMalformedSets106) {
  // 33 digits of 9: the first 32 are out of range.
  Raw(std::string(33, '9') + "\r\n");
  ReadInteger();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadInteger(), 9);
}

TEST_F(ReadIntegerStream, FullWidthSpaceIsATokenByte) {
  Raw("1\x81\x40"
      "2\r\n");
  ReadInteger();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadChar(), '\r');
}

// --- Typed tokens (forgiving mode) ---

class TypedTokenStream : public InputStreamTest {
 protected:
  // The tokens up to the end of input, each as its bytes; `after` the byte
  // each left in the stream (ReadChar after it, given back by the next read).
  std::vector<std::string> Tokens() {
    std::vector<std::string> tokens;
    TypedToken token;
    while (ReadTypedToken(&token)) {
      tokens.emplace_back(reinterpret_cast<const char*>(token.bytes), token.size);
    }
    return tokens;
  }
};

TEST_F(TypedTokenStream, IdeographicSpaceSeparatesInEitherEncoding) {
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> tokens;
  } cases[] = {
      {"cp932_between",
       "1\x81\x40"
       "2\r\n",
       {"1", "2"}},
      {"cp932_before_and_after",
       "\x81\x40\x81\x40"
       "1\x81\x40\r\n",
       {"1"}},
      {"utf8_between",
       "1\xE3\x80\x80"
       "2\r\n",
       {"1", "2"}},
      {"utf8_between_full_width_digits",
       "\xEF\xBC\x91\xE3\x80\x80\xEF\xBC\x92",
       {"\xEF\xBC\x91", "\xEF\xBC\x92"}},
      {"cp932_between_full_width_digits", "\x82\x50\x81\x40\x82\x51", {"\x82\x50", "\x82\x51"}},
      // 81 as the trail byte of a character, then "@": no space.
      {"trail_byte_81_then_at_sign",
       "\x82\x81\x40"
       "1",
       {"\x82\x81\x40"
        "1"}},
      // The blanks and the empty lines of the number reads separate as ever.
      {"blanks_tabs_and_empty_lines", " \t1\r\n\r\n  2 3", {"1", "2", "3"}},
      {"comma_and_letters_stay_in_the_token", "1,5 1l", {"1,5", "1l"}},
  };
  for (const auto& c : cases) {
    Raw(c.input);
    EXPECT_EQ(Tokens(), c.tokens) << c.name;
  }
}

TEST_F(TypedTokenStream, TheLineEndStaysForSkipLine) {
  Raw("1,5\r\nnext");
  TypedToken token;
  ASSERT_TRUE(ReadTypedToken(&token));
  EXPECT_EQ(ReadChar(), '\r');
  // Across a read boundary too: the token ends with the buffer.
  Raw("12\r\n", 2);
  ASSERT_TRUE(ReadTypedToken(&token));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(token.bytes), token.size), "12");
  EXPECT_EQ(ReadChar(), '\r');
}

TEST_F(TypedTokenStream, EndOfInputBeforeATokenIsFalseAndCountsNoNumber) {
  Raw(" \r\n\x81\x40");
  TypedToken token;
  EXPECT_FALSE(ReadTypedToken(&token));
  SkipLine();
  EXPECT_EQ(StandardInput.numbers_in_last_statement, 0u);
  Raw("1 2\r\n");
  ASSERT_TRUE(ReadTypedToken(&token));
  ASSERT_TRUE(ReadTypedToken(&token));
  SkipLine();
  EXPECT_EQ(StandardInput.numbers_in_last_statement, 2u);
}

TEST_F(TypedTokenStream, ALongTokenIsTakenWholeAndMarkedCut) {
  // Unlike ReadReal, no byte of it is left to be the next number.
  Raw(std::string(300, '7') +
          "\x81\x40"
          "5\r\n",
      100);
  TypedToken token;
  ASSERT_TRUE(ReadTypedToken(&token));
  EXPECT_EQ(token.size, kTypedTokenCapacity);
  EXPECT_TRUE(token.cut);
  ASSERT_TRUE(ReadTypedToken(&token));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(token.bytes), token.size), "5");
  EXPECT_FALSE(token.cut);
}

}  // namespace
}  // namespace polyroot
