// The integer token conversion: decimal and hexadecimal forms, the range, and
// what makes a token malformed.
#include "numbers/integer_token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace
}  // namespace polyroot
