// The integer token conversion, and ReadInteger's 32-byte token limit.
#include "numbers/integer_token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "errors/pending_io_error.h"
#include "platform/memory_console.h"
#include "streams/input.h"

namespace polyroot {
namespace {

struct IntegerCase {
  std::string_view token;
  std::optional<int32_t> value;  // nullopt: malformed or out of range
};

std::optional<int32_t> Parse(std::string_view token) {
  int32_t value = 0;
  if (!ParseIntegerToken(reinterpret_cast<const uint8_t*>(token.data()), token.size(), &value)) {
    return std::nullopt;
  }
  return value;
}

constexpr std::nullopt_t kBad = std::nullopt;

const IntegerCase kIntegerCases[] = {
    // Decimal.
    {"0", 0},
    {"5", 5},
    {"+5", 5},
    {"-5", -5},
    {"-0", 0},
    {"+0", 0},
    {"007", 7},
    {"010", 10},
    {"-007", -7},
    {"00000000000000000000000000000012", 12},  // 32 bytes, leading zeros mean nothing
    {"2147483647", 2147483647},
    {"+2147483647", 2147483647},
    {"2147483648", kBad},
    {"-2147483648", INT32_MIN},
    {"-2147483649", kBad},
    {"-00000002147483648", INT32_MIN},
    {"4294967295", kBad},
    {"4294967296", kBad},
    {"99999999999999999999", kBad},
    // Hexadecimal, every prefix.
    {"$1F", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"$abcdef", 0xABCDEF},
    {"$0", 0},
    {"0x0", 0},
    {"$7FFFFFFF", INT32_MAX},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"0xfffffffe", -2},
    {"$00000000000000000000FFFFFFFF", -1},  // any number of leading zeros
    {"$100000000", kBad},
    {"0x100000000", kBad},
    // Malformed.
    {"+", kBad},
    {"-", kBad},
    {"$", kBad},
    {"x", kBad},
    {"X", kBad},
    {"0x", kBad},
    {"0X", kBad},
    {"-$10", kBad},
    {"+0x10", kBad},
    {"-x10", kBad},
    {"$-1", kBad},
    {"$+1", kBad},
    {"00x10", kBad},  // a prefix only at the very start
    {"1x10", kBad},
    {"$1G", kBad},
    {"0xg", kBad},
    {"12abc", kBad},
    {"3.5", kBad},
    {"1e3", kBad},
    {"--1", kBad},
    {"+-1", kBad},
    {"1+", kBad},
    {"\x82\x52", kBad},  // full-width digit 3
    {"1\x82\x52", kBad},
    {"\xEF\xBC\x93", kBad},  // the same digit in UTF-8
};

class IntegerTokenTable : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTokenTable, ConvertsWholeToken) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(Parse(c.token), c.value) << "token \"" << c.token << "\"";
}

INSTANTIATE_TEST_SUITE_P(Tokens, IntegerTokenTable, ::testing::ValuesIn(kIntegerCases));

// ReadInteger on a whole stream: separators, the token limit, code 106.
class ReadIntegerStream : public ::testing::Test {
 protected:
  void Use(std::string input) {
    input_ = std::move(input);
    platform::MemoryConsole::Options options;
    options.filter_line_ends = false;
    console_.emplace(input_, options);
    PrepareInput(*console_);
    PendingIOError = 0;
  }
  std::string input_;  // the console holds a view of it
  std::optional<platform::MemoryConsole> console_;
};

TEST_F(ReadIntegerStream, TokenIsCutAt32Bytes) {
  // 31 zeros and "56": the first 32 bytes are the number, "6" stays.
  Use(std::string(31, '0') + "56\r\n7\r\n");
  EXPECT_EQ(ReadInteger(), 5);
  EXPECT_EQ(PendingIOError, 0);
  EXPECT_EQ(ReadChar(), '6');  // not consumed by the cut token
  SkipLine();
  EXPECT_EQ(ReadInteger(), 7);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(ReadIntegerStream, CutTokenRestIsTheNextNumber) {
  Use(std::string(31, '0') + "56 8\r\n");
  EXPECT_EQ(ReadInteger(), 5);
  EXPECT_EQ(ReadInteger(), 6);
  EXPECT_EQ(ReadInteger(), 8);
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(ReadIntegerStream, ThirtyTwoByteTokenIsWhole) {
  Use(std::string(30, '0') + "42\r\n");
  EXPECT_EQ(ReadInteger(), 42);
  EXPECT_EQ(ReadChar(), '\r');  // the separator after the token stays
  EXPECT_EQ(PendingIOError, 0);
}

TEST_F(ReadIntegerStream, MalformedTokenSets106AndIsConsumed) {
  Use("12abc 34\r\n");
  ReadInteger();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadChar(), ' ');  // the byte that ended the token stays
  EXPECT_EQ(ReadInteger(), 34);
  EXPECT_EQ(PendingIOError, kIoBadNumber);  // never cleared by a later read
}

TEST_F(ReadIntegerStream, CutTokenThatIsMalformedSets106) {
  // 33 digits of 9: the first 32 are out of range.
  Use(std::string(33, '9') + "\r\n");
  ReadInteger();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadInteger(), 9);
}

TEST_F(ReadIntegerStream, FullWidthSpaceIsATokenByte) {
  Use("1\x81\x40"
      "2\r\n");
  ReadInteger();
  EXPECT_EQ(PendingIOError, kIoBadNumber);
  EXPECT_EQ(ReadChar(), '\r');
}

}  // namespace
}  // namespace polyroot
