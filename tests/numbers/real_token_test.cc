// The real token conversion: grammar, the value stored into a double, the
// infinities and zeros of the exponent limits, and the overflow that ends a run.
#include "numbers/real_token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "arith/extended.h"
#include "runtime/start_run.h"
#include "support/memory_console.h"
#include "support/memory_process.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using testing::DoubleBits;

constexpr uint64_t kPlusZero = 0x0000000000000000;
constexpr uint64_t kMinusZero = 0x8000000000000000;
constexpr uint64_t kPlusInf = 0x7FF0000000000000;
constexpr uint64_t kMinusInf = 0xFFF0000000000000;

bool Parse(std::string_view token, Extended* value) {
  return ParseRealToken(reinterpret_cast<const uint8_t*>(token.data()), token.size(), value);
}

// The store of a ReadReal result: rounded to the nearest double, ties to even.
double Store(Extended x) { return RoundToDouble(x); }

struct StoredCase {
  std::string_view token;
  uint64_t bits;  // of the double the caller stores
};

const StoredCase kStoredCases[] = {
    {"5.", 0x4014000000000000},
    {".5", 0x3FE0000000000000},
    {"5", 0x4014000000000000},
    {"+5", 0x4014000000000000},
    {"-5", 0xC014000000000000},
    {".", kPlusZero},
    {"e5", kPlusZero},
    {"E+5", kPlusZero},
    {"+.", kPlusZero},
    {"0", kPlusZero},
    {"+0", kPlusZero},
    {"000.000", kPlusZero},
    {"-0", kMinusZero},
    {"-.", kMinusZero},
    {"-0.0e7", kMinusZero},
    {"-e5", kMinusZero},
    {"1.5E+3", 0x4097700000000000},
    {"1.5e3", 0x4097700000000000},
    {"15e2", 0x4097700000000000},
    {"150000e-2", 0x4097700000000000},
    {"0.1", 0x3FB999999999999A},
    {"1e126", 0x5A17A2ECC414A040},    // the nearest double is ...03F: two roundings
    {"87e-241", 0x0E4D0180392D5DB7},  // the nearest double is ...DB8
    {"-87e-241", 0x8E4D0180392D5DB7},
    {"81538241349752545274", 0x4411AE4819FF7846},  // the nearest double is ...845
    {"1e23", 0x44B52D02C7E14AF6},                  // 10^23 is exact and lies half-way: ties to even
    {"9007199254740993", 0x4340000000000000},      // 2^53 + 1, half-way: ties to even
    {"18446744073709551615", 0x43F0000000000000},  // 2^64 - 1, exact before the store
    {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFF},
    {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF},
    {"2.2250738585072014e-308", 0x0010000000000000},
    {"4.9406564584124654e-324", 0x0000000000000001},  // below the normal range: subnormal
    {"1e5120", kPlusInf},
    {"0e5120", kPlusInf},
    {"-1e5120", kMinusInf},
    {"-0e5120", kMinusInf},
    {"1e4294967296", kPlusInf},  // the exponent counts at its full value
    {"1e99999999999999999999999999", kPlusInf},
    {"1e-5120", kPlusZero},
    {"1e-400", kPlusZero},
    {"-1e-400", kMinusZero},
    {"-1e-5120", kMinusZero},  // the sign applies to the zero of the limit too
    {"1e-4294967296", kPlusZero},
    {"0e4933", kPlusZero},  // zero times a large power: no overflow
    {"1e-5119", kPlusZero},
};

class StoredRealTable : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredRealTable, StoresBitPattern) {
  const StoredCase& c = GetParam();
  Extended value;
  ASSERT_TRUE(Parse(c.token, &value)) << "token \"" << c.token << "\"";
  EXPECT_EQ(DoubleBits(Store(value)), c.bits)
      << "token \"" << c.token << "\" stored as " << std::hex << DoubleBits(Store(value));
}

INSTANTIATE_TEST_SUITE_P(Tokens, StoredRealTable, ::testing::ValuesIn(kStoredCases));

const std::string_view kMalformedReals[] = {
    "1,5",
    "1e",
    "1e+",
    "1e-",
    "1.2.3",
    "--1",
    "+-1",
    "-+1",
    "+",
    "-",
    "e",
    "E",
    "+e",
    "-E-",
    "..",
    "1e5x",
    "1x",
    "1e1.5",
    "1.5e3.",
    "1.2e3e4",
    "0x10",
    "$10",
    "1.5d3",
    "inf",
    "nan",
    "1\x81\x40"
    "2",         // a full-width space is a token byte
    "\x82\x50",  // full-width digit 1
    "5\xA0",
};

class MalformedRealTable : public ::testing::TestWithParam<std::string_view> {};

TEST_P(MalformedRealTable, IsRejected) {
  Extended value;
  EXPECT_FALSE(Parse(GetParam(), &value)) << "token \"" << GetParam() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Tokens, MalformedRealTable, ::testing::ValuesIn(kMalformedReals));

TEST(RealToken, NineteenDigitsAccumulateExactly) {
  Extended value;
  ASSERT_TRUE(Parse("9999999999999999999", &value));
  EXPECT_TRUE(value == ExtendedFromUint(9999999999999999999u));
  ASSERT_TRUE(Parse("18446744073709551615", &value));
  EXPECT_TRUE(value == ExtendedFromUint(UINT64_MAX));
  ASSERT_TRUE(Parse("1844674407370955161.5e1", &value));
  EXPECT_TRUE(value == ExtendedFromUint(UINT64_MAX));
}

// Past 19 digits the steps round; the digits after the point go through the
// same steps as those before it, so a number read with its point moved into
// the exponent is the same extended value, to the last bit.
TEST(RealToken, DigitsPastNineteenTakeTheFractionToo) {
  const std::pair<std::string_view, std::string_view> same[] = {
      {"12345678901234567890123.5", "123456789012345678901235e-1"},
      {"1234567890123456789012.34", "123456789012345678901234e-2"},
      {"0000000000000000000001.25", "000000000000000000000125e-2"},
      {"1234567890123456789.0123456789", "12345678901234567890123456789e-10"},
      {"-98765432109876543210987.654321", "-98765432109876543210987654321e-6"},
  };
  for (const auto& [pointed, scaled] : same) {
    Extended a;
    Extended b;
    ASSERT_TRUE(Parse(pointed, &a));
    ASSERT_TRUE(Parse(scaled, &b));
    EXPECT_TRUE(a == b) << pointed << " against " << scaled;
  }
}

TEST(RealToken, ExtendedRangeReachesPastTheDoubles) {
  // 10^4932 is finite in the extended format (its exponent is the largest),
  // and lies beyond the double range: the store is the overflow, not the read.
  Extended value;
  ASSERT_TRUE(Parse("1e4932", &value));
  EXPECT_FALSE(IsInfinite(value));
  EXPECT_EQ(BitsOf(value).exponent, 0x7FFE);

  // 2^1024 - 2^970 is the smallest magnitude that overflows at the store.
  const Extended two_970 = ExtendedFromBits({false, kExtendedBias + 970, uint64_t{1} << 63});
  const Extended limit = ExtendedFromUint((uint64_t{1} << 54) - 1) * two_970;
  ASSERT_TRUE(Parse("1.7976931348623159e308", &value));
  EXPECT_FALSE(IsInfinite(value));
  EXPECT_TRUE(value >= limit);
  ASSERT_TRUE(Parse("1.7976931348623158e308", &value));
  EXPECT_TRUE(value < limit);
}

// A value too large for a double ends the run with the overflow report, at
// the store; a value past the extended range ends it inside the read itself.
struct OverflowCase {
  std::string_view coefficient;
};

class CoefficientOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(CoefficientOverflow, EndsRunWithOverflowReport) {
  const std::string input = "0\r\n" + std::string(GetParam().coefficient) + "\r\n0 1\r\nn\r\n";
  platform::MemoryConsole console(input);
  const int32_t exit_code = StartRun(console, platform::MemoryProcess("/opt/bin/polyroot"));
  EXPECT_EQ(exit_code, 1);
  const std::string expected =
      testing::RunOpening() + testing::CoefficientHeading() + testing::CoefficientPrompt(0) +
      testing::ReportBytes("EOverflow", "polyroot", "浮動小数点数のオーバーフロー");
  EXPECT_EQ(testing::MaskReportAddress(console.output()), expected)
      << testing::HexOf(console.output());
}

INSTANTIATE_TEST_SUITE_P(Tokens, CoefficientOverflow,
                         ::testing::Values(OverflowCase{"1e4933"}, OverflowCase{"-1e4933"},
                                           OverflowCase{"1e400"},
                                           OverflowCase{"1.7976931348623159e308"},
                                           OverflowCase{"-1.7976931348623159e308"}));

}  // namespace
}  // namespace polyroot
