// The echo's coefficients in forgiving mode: the fewest digits that the
// program's own reading takes back to the same double.
#include "numbers/shortest_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "arith/extended.h"
#include "numbers/real_token.h"
#include "support/splitmix.h"

namespace polyroot {
namespace {

std::string Shortest(double d) {
  char out[kShortestTextSize];
  return std::string(out, ShortestText(d, out));
}

double FromBits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

uint64_t BitsOfDouble(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof d);
  return bits;
}

// As the dialogue reads a coefficient: ReadReal's conversion, then the store.
double ReadAsTheDialogue(const std::string& text) {
  Extended x;
  EXPECT_TRUE(ParseRealToken(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &x))
      << text;
  return RoundToDouble(x);
}

TEST(ShortestText, Examples) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1e-10, "1e-10"},
      {-1e-10, "-1e-10"},
      {1.0, "1"},
      {-6.0, "-6"},
      {11.0, "11"},
      {0.0, "0"},
      {-0.0, "-0"},
      {0.1, "0.1"},
      {1.5, "1.5"},
      {0.54385, "0.54385"},
      {1234.5, "1234.5"},
      {0.0001, "0.0001"},
      {1.5e-5, "1.5e-5"},
      {1e15, "1000000000000000"},
      {1e16, "1e16"},
      {123456789012345678.0, "1.2345678901234568e17"},
      {1234567890123456.0, "1234567890123456"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {4.9406564584124654e-324, "5e-324"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shortest(c.value), c.text) << c.text;
}

// ReadReal rounds twice (in extended, then to double), so "1e126" reads as
// 5A17A2ECC414A040, not as the double nearest to 10^126: that one needs
// more digits, and "1e126" stands for its neighbour.
TEST(ShortestText, DigitsThatReadBackByTheProgramsReading) {
  EXPECT_EQ(Shortest(FromBits(0x5A17A2ECC414A040)), "1e126");
  const std::string nearest = Shortest(FromBits(0x5A17A2ECC414A03F));
  EXPECT_NE(nearest, "1e126");
  EXPECT_EQ(BitsOfDouble(ReadAsTheDialogue(nearest)), 0x5A17A2ECC414A03Fu) << nearest;
}

// Every double, from subnormal to the largest, normal ones near powers of
// ten and of two included: the text reads back to the same bits, with at
// most 17 significant digits, and one digit fewer (the value correctly
// rounded to them, by the C library) no longer does.
TEST(ShortestText, ReadsBackAndIsShortest) {
  testing::SplitMix64 random(20261213);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random.Next() & 0x7FFFFFFFFFFFFFFFu;
    if ((bits >> 52) == 0x7FF) continue;  // infinities and NaNs are never shown
    if (i % 4 == 0) bits = BitsOfDouble(std::pow(10.0, random.Below(600) - 300)) + random.Below(3);
    const double d = random.Coin() ? -FromBits(bits) : FromBits(bits);
    const std::string text = Shortest(d);
    ASSERT_EQ(BitsOfDouble(ReadAsTheDialogue(text)), BitsOfDouble(d)) << text;
    std::string digits;
    std::string mantissa = text.substr(0, text.find('e'));
    for (char c : mantissa) {
      if (c >= '0' && c <= '9') digits += c;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    const size_t last = digits.find_last_not_of('0');
    digits.erase(last + 1);
    ASSERT_LE(digits.size(), 17u) << text;
    if (digits.size() < 2) continue;
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2, d);
    ASSERT_NE(BitsOfDouble(ReadAsTheDialogue(shorter)), BitsOfDouble(d)) << text << " " << shorter;
  }
}

}  // namespace
}  // namespace polyroot
