// The text of a real value before the field rule: fixed form, exponent form,
// the switch at 2^120, the limits on decimals and digits.
#include "numbers/real_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "arith/extended.h"

namespace polyroot {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Only magnitudes below this value are written in fixed form. From 2^120 on, the text switches to
// the exponent form, as the 2^120, -2^120 and below 2^120 cases show.
constexpr double kTwo120 = 1329227995784915872903807060280344576.0;  // 2^120
// The largest double below 2^120: 2^120 - 2^67.
constexpr double kBelowTwo120 = 1329227995784915725329854470603931648.0;

// A negative decimals selects the exponent form, where width sets the digit count. In the
// fixed-form cases the width does not change the text, because the blanks of the field come from a
// later rule.
struct TextCase {
  const char* name;
  double value;  // passed as its exact extended value
  int32_t width;
  int32_t decimals;
  std::string text;
};

// RealText writes into out and returns the byte count. kRealTextSize bytes hold the longest fixed
// form, as LongestFixedFormFillsTheArea shows.
std::string Text(double value, int32_t width, int32_t decimals) {
  char out[kRealTextSize];
  const size_t n = RealText(ExtendedFromDouble(value), width, decimals, out);
  return std::string(out, n);
}

// Ties round away from zero: 0.125 is exact in binary and gives 0.13, 2.5 gives 3 and -1.5 gives
// -2. 2.675 gives 2.67 and 9.995 gives 9.99 because their doubles lie just below those decimals,
// while the double of 99.995 lies just above and carries into 100.00. A negative value that rounds
// to zero keeps its minus sign. Digits past the 19th are written as zeros, as 1e36 shows. The
// exponent form is p + 8 bytes long: width 12 gives " 1.235E+0002". Infinities and NaN ignore
// width and decimals.
const TextCase kCases[] = {
    // The worked examples, width 0, with 2 and with 8 decimals.
    {"zero", 0.0, 0, 2, "0.00"},
    {"zero", 0.0, 0, 8, "0.00000000"},
    {"negative zero", -0.0, 0, 2, "-0.00"},
    {"negative zero", -0.0, 0, 8, "-0.00000000"},
    {"one", 1.0, 0, 2, "1.00"},
    {"one", 1.0, 0, 8, "1.00000000"},
    {"minus one", -1.0, 0, 2, "-1.00"},
    {"minus one", -1.0, 0, 8, "-1.00000000"},
    {"0.005", 0.005, 0, 2, "0.01"},
    {"0.005", 0.005, 0, 8, "0.00500000"},
    {"0.125", 0.125, 0, 2, "0.13"},
    {"0.125", 0.125, 0, 8, "0.12500000"},
    {"2.675", 2.675, 0, 2, "2.67"},
    {"2.675", 2.675, 0, 8, "2.67500000"},
    {"9.995", 9.995, 0, 2, "9.99"},
    {"9.995", 9.995, 0, 8, "9.99500000"},
    {"99.995", 99.995, 0, 2, "100.00"},
    {"99.995", 99.995, 0, 8, "99.99500000"},
    {"9.999", 9.999, 0, 2, "10.00"},
    {"9.999", 9.999, 0, 8, "9.99900000"},
    {"-0.0001", -0.0001, 0, 2, "-0.00"},
    {"-0.0001", -0.0001, 0, 8, "-0.00010000"},
    {"1e-9", 0.000000001, 0, 2, "0.00"},
    {"1e-9", 0.000000001, 0, 8, "0.00000000"},
    {"5e-9", 0.000000005, 0, 2, "0.00"},
    {"5e-9", 0.000000005, 0, 8, "0.00000001"},
    {"-4e-9", -0.000000004, 0, 2, "-0.00"},
    {"-4e-9", -0.000000004, 0, 8, "-0.00000000"},
    {"123456789.123456789", 123456789.123456789, 0, 2, "123456789.12"},
    {"123456789.123456789", 123456789.123456789, 0, 8, "123456789.12345679"},
    {"1234567890.12345678", 1234567890.12345678, 0, 2, "1234567890.12"},
    {"1234567890.12345678", 1234567890.12345678, 0, 8, "1234567890.12345672"},
    {"1e17", 1e17, 0, 2, "100000000000000000.00"},
    {"1e17", 1e17, 0, 8, "100000000000000000.00000000"},
    {"1e18", 1e18, 0, 2, "1000000000000000000.00"},
    {"1e18", 1e18, 0, 8, "1000000000000000000.00000000"},
    {"1e19", 1e19, 0, 2, "10000000000000000000.00"},
    {"1e19", 1e19, 0, 8, "10000000000000000000.00000000"},
    {"1e36", 1e36, 0, 2, "1000000000000000042000000000000000000.00"},
    {"1e36", 1e36, 0, 8, "1000000000000000042000000000000000000.00000000"},
    // m * 10^17 is rounded to an integer: the 19th digit takes the carry of the rest.
    {"1.2345678901234568e29", 123456789012345678901234567890.0, 0, 2,
     "123456789012345677900000000000.00"},
    {"1.5e36", 1.5e36, 0, 2, " 1.5E+0036"},
    {"1.5e36", 1.5e36, 0, 8, " 1.5E+0036"},
    {"2^120", kTwo120, 0, 2, " 1.3E+0036"},
    {"2^120", kTwo120, 0, 8, " 1.3E+0036"},
    {"1.05e37", 1.05e37, 0, 2, " 1.1E+0037"},
    {"1.05e37", 1.05e37, 0, 8, " 1.1E+0037"},
    {"-2.5e38", -2.5e38, 0, 2, "-2.5E+0038"},
    {"-2.5e38", -2.5e38, 0, 8, "-2.5E+0038"},
    {"largest double", std::numeric_limits<double>::max(), 0, 2, " 1.8E+0308"},
    {"largest double", std::numeric_limits<double>::max(), 0, 8, " 1.8E+0308"},
    // Further cases.
    {"2.5 no decimals", 2.5, 0, 0, "3"},
    {"-1.5 no decimals", -1.5, 0, 0, "-2"},
    {"0.5 no decimals", 0.5, 0, 0, "1"},
    {"0.4 no decimals", 0.4, 0, 0, "0"},
    {"1/3 with 20 decimals", 1.0 / 3.0, 0, 20, "0.33333333333333331000"},
    {"3.14159 in width 8", 3.14159, 8, 2, "3.14"},  // the four blanks come from the field rule
    {"-0.125", -0.125, 0, 2, "-0.13"},
    {"-1 in width 3", -1.0, 3, 2, "-1.00"},
    {"12.5 with 20 decimals", 12.5, 0, 20, "12.50000000000000000000"},
    // Exponent form: p = width - 8, between 2 and 18.
    {"1 exponent form", 1.0, 0, -1, " 1.0E+0000"},
    {"123.456 in width 12", 123.456, 12, -1, " 1.235E+0002"},
    {"1 in width 23", 1.0, 23, -1, " 1.00000000000000E+0000"},
    {"1 in width 9", 1.0, 9, -1, " 1.0E+0000"},
    {"1 in width -5", 1.0, -5, -1, " 1.0E+0000"},
    {"1 in width 26", 1.0, 26, -1, " 1.00000000000000000E+0000"},
    {"1 in width 100", 1.0, 100, -1, " 1.00000000000000000E+0000"},
    {"1 in width 300", 1.0, 300, -1, " 1.00000000000000000E+0000"},
    {"12 in width 26", 12.0, 26, -1, " 1.20000000000000000E+0001"},
    {"zero exponent form", 0.0, 0, -1, " 0.0E+0000"},
    {"negative zero exponent form", -0.0, 0, -1, "-0.0E+0000"},
    {"carry into a new digit", 9.96, 10, -1, " 1.0E+0001"},
    {"small value", 1e-300, 0, -5, " 1.0E-0300"},
    {"negative small value", -2.5e-10, 11, -1, "-2.50E-0010"},
    {"exponent form ignores decimals", 1.5e36, 12, 3, " 1.500E+0036"},
    {"18 digits, no rounding", 1.0 / 3.0, 26, -1, " 3.33333333333333315E-0001"},
    {"smallest normal double", 2.2250738585072014e-308, 26, -1, " 2.22507385850720138E-0308"},
    {"smallest subnormal double", 4.9406564584124654e-324, 0, -1, " 4.9E-0324"},
    {"smallest subnormal double, fixed", 4.9406564584124654e-324, 0, 2, "0.00"},
    {"-2^120", -kTwo120, 0, 2, "-1.3E+0036"},
    // Infinities and NaN.
    {"+Inf", kInf, 0, 2, "+Inf"},
    {"-Inf", -kInf, 0, 2, "-Inf"},
    {"+Inf exponent form", kInf, 20, -1, "+Inf"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), 0, 2, "Nan"},
    {"negative NaN", -std::numeric_limits<double>::quiet_NaN(), 0, -1, "Nan"},
    // The switch to the exponent form is at 2^120 exactly.
    {"below 2^120", kBelowTwo120, 0, 2, "1329227995784915725000000000000000000.00"},
};

class RealTextTable : public ::testing::TestWithParam<TextCase> {};

// Several cases share a name, so each failure also reports its width and decimals.
TEST_P(RealTextTable, Writes) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Text(c.value, c.width, c.decimals), c.text)
      << c.name << " (width " << c.width << ", decimals " << c.decimals << ")";
}

INSTANTIATE_TEST_SUITE_P(Values, RealTextTable, ::testing::ValuesIn(kCases));

// Decimals are capped at 216, so 217 and INT32_MAX give the same text as 216.
TEST(RealText, DecimalsAbove216AreCapped) {
  const std::string expected = "1." + std::string(216, '0');
  EXPECT_EQ(Text(1.0, 0, 216), expected);
  EXPECT_EQ(Text(1.0, 0, 217), expected);
  EXPECT_EQ(Text(1.0, 0, std::numeric_limits<int32_t>::max()), expected);
}

// kBelowTwo120 is the largest value written in fixed form and has 37 integer digits. With the
// sign, the point and the capped 216 decimals, the text is 1 + 37 + 1 + 216 = 255 bytes, exactly
// kRealTextSize.
TEST(RealText, LongestFixedFormFillsTheArea) {
  // A sign, 37 integer digits, the point and 216 decimals: 255 bytes.
  const std::string text = Text(-kBelowTwo120, 0, 1000);
  EXPECT_EQ(text.size(), kRealTextSize);
  EXPECT_EQ(text, "-1329227995784915725000000000000000000." + std::string(216, '0'));
}

// Only the first 17 decimals carry digits of the value, and further decimals are zeros. At 17
// places, 0.1 rounds up to end in 01; at 16 places it rounds down to all zeros.
TEST(RealText, ValuesBelowTenShowSeventeenDecimalsAtMost) {
  // 0.1 as a double is 0.1000000000000000055511151231257827...
  EXPECT_EQ(Text(0.1, 0, 25), "0.1000000000000000100000000");
  EXPECT_EQ(Text(0.1, 0, 17), "0.10000000000000001");
  EXPECT_EQ(Text(0.1, 0, 16), "0.1000000000000000");
}

}  // namespace
}  // namespace polyroot
