// The three tables of extended powers of ten, checked against exact powers
// computed here with a small big integer, and ScaleByPowerOfTen's rules.
#include "numbers/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "arith/extended.h"
#include "numbers/scale_by_power_of_ten.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

// An unsigned integer of any size, 32-bit limbs, least significant first.
class BigInt {
 public:
  explicit BigInt(uint32_t v) : limbs_{v} {}

  // Starts from 1 and multiplies by ten n times, so PowerOfTen(0) is 1 and PowerOfTen(3) ends as a
  // single limb holding 1000.
  static BigInt PowerOfTen(int n) {
    BigInt b(1);
    for (int i = 0; i < n; ++i) b.MultiplyBy(10);
    return b;
  }

  // Multiplies in place from the least significant limb up. limb * m + carry is at most (2^32 -
  // 1)^2 + (2^32 - 1) = 2^64 - 2^32, so it never overflows the 64-bit sum. A carry left after the
  // top limb becomes a new limb, so no bits are lost.
  void MultiplyBy(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t v = uint64_t{limb} * m + carry;
      limb = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  // Counts the bits of the top limb and adds 32 for each limb below it. For 1000, which is one
  // limb, the loop stops at 10 and the length is 10.
  int BitLength() const {
    const uint64_t top = limbs_.back();
    int bits = 0;
    while ((top >> bits) != 0) ++bits;
    return static_cast<int>(limbs_.size() - 1) * 32 + bits;
  }

  // Bit i lives in limb i / 32 at position i % 32. Negative positions read as 0.
  bool Bit(int i) const {
    if (i < 0) return false;
    return ((limbs_[static_cast<size_t>(i) / 32] >> (i % 32)) & 1u) != 0;
  }

  // True when any bit below position `i` is set.
  bool AnyBitBelow(int i) const {
    for (int k = 0; k < i; ++k) {
      if (Bit(k)) return true;
    }
    return false;
  }

 private:
  std::vector<uint32_t> limbs_;
};

// The extended value nearest to `b`, ties to even, as its fields.
ExtendedBits NearestExtended(const BigInt& b, bool* exact) {
  // The leading bit has the power of two length - 1. For 1000 the length is 10 and drop is 0, so
  // the loop collects all of 1000. The shift further down then moves its leading 1 to bit 63, and
  // the exponent field becomes kExtendedBias + 9.
  const int length = b.BitLength();
  // Bits below position drop do not fit in the 64-bit significand. For 10^28, which is 94 bits
  // long, drop is 30.
  const int drop = length > 64 ? length - 64 : 0;
  uint64_t significand = 0;
  for (int i = length - 1; i >= drop; --i) significand = (significand << 1) | (b.Bit(i) ? 1 : 0);
  int exponent = length - 1;
  *exact = drop == 0 || !b.AnyBitBelow(drop);
  if (drop > 0) {
    const bool half = b.Bit(drop - 1);
    const bool sticky = b.AnyBitBelow(drop - 1);
    // Rounds to nearest, ties to even. half is the first dropped bit and sticky says whether any
    // bit below it is set. The significand goes up when half is set and either sticky is set or
    // the kept value is odd, so an exact tie rounds up only from an odd significand.
    if (half && (sticky || (significand & 1) != 0)) {
      ++significand;
      if (significand == 0) {  // carried out of 64 bits
        // All ones plus one wraps to 0. The rounded value is then the next power of two, written
        // as the leading bit alone with the exponent one higher.
        significand = uint64_t{1} << 63;
        ++exponent;
      }
    }
  }
  // A value shorter than 64 bits is moved up until its leading 1 sits at bit 63, where the
  // extended format keeps it.
  if (drop == 0) significand <<= (64 - length);
  // Powers of ten are positive, so the sign field is always false here.
  return ExtendedBits{false, static_cast<uint16_t>(kExtendedBias + exponent), significand};
}

// Exact only while 10^k fits in 64 bits, that is for k up to 19, and the test below calls it only
// there.
uint64_t BigPowerAsUint64(int k) {
  uint64_t v = 1;
  for (int i = 0; i < k; ++i) v *= 10;
  return v;
}

// Compares each field of a table entry with the correctly rounded value of the exact power. On a
// mismatch both significands are printed in hexadecimal.
void ExpectEntry(const ExtendedBits& actual, int power) {
  bool exact = false;
  const ExtendedBits expected = NearestExtended(BigInt::PowerOfTen(power), &exact);
  EXPECT_FALSE(actual.negative) << "10^" << power;
  EXPECT_EQ(actual.exponent, expected.exponent) << "10^" << power;
  EXPECT_EQ(actual.significand, expected.significand)
      << "10^" << power << std::hex << ": got " << actual.significand << ", want "
      << expected.significand;
}

TEST(PowersOfTen, SmallTableEntriesAreNearestToTheExactPower) {
  for (int k = 0; k < kSmallPowersCount; ++k) ExpectEntry(SmallPowerOfTenBits(k), k);
}

TEST(PowersOfTen, MediumTableEntriesAreNearestToTheExactPower) {
  // Medium entry k stands for 10^(32k), so k from 1 to 15 covers 10^32 up to 10^480.
  for (int k = 1; k <= 15; ++k) ExpectEntry(MediumPowerOfTenBits(k), 32 * k);
}

TEST(PowersOfTen, LargeTableEntriesAreNearestToTheExactPower) {
  // Large entry k stands for 10^(512k), from 10^512 up to 10^4608.
  for (int k = 1; k <= 9; ++k) ExpectEntry(LargePowerOfTenBits(k), 512 * k);
}

// 10^k is 2^k * 5^k, and 5^27 still fits in 64 bits, so every power up to 10^27 comes out exact.
// 10^28 is checked last to show where exactness stops.
TEST(PowersOfTen, UpTo10e27AreExact) {
  for (int k = 0; k <= 27; ++k) {
    bool exact = false;
    NearestExtended(BigInt::PowerOfTen(k), &exact);
    EXPECT_TRUE(exact) << "10^" << k;
    // The built table holds the same value, and it is an integer that the
    // extended format holds exactly.
    const Extended p = PowersOfTenTables().small[k];
    EXPECT_EQ(BitsOf(p).significand, SmallPowerOfTenBits(k).significand);
    // ExtendedFromUint only takes values that fit a uint64_t, and powers of ten stop fitting after
    // 10^19.
    if (k <= 19) {
      EXPECT_TRUE(p == ExtendedFromUint(BigPowerAsUint64(k))) << "10^" << k;
    }
  }
  bool exact = true;
  NearestExtended(BigInt::PowerOfTen(28), &exact);
  EXPECT_FALSE(exact) << "5^28 needs more than 64 bits";
}

// PowersOfTenTables builds the tables at run time. Each built entry must match the bits from
// SmallPowerOfTenBits and its medium and large counterparts, which the tests above check against
// the exact powers.
TEST(PowersOfTen, BuiltTablesHoldTheListedBits) {
  const PowersOfTen& t = PowersOfTenTables();
  for (int k = 0; k < kSmallPowersCount; ++k) {
    EXPECT_EQ(BitsOf(t.small[k]).exponent, SmallPowerOfTenBits(k).exponent) << k;
    EXPECT_EQ(BitsOf(t.small[k]).significand, SmallPowerOfTenBits(k).significand) << k;
  }
  for (int k = 1; k <= 15; ++k) {
    EXPECT_EQ(BitsOf(t.medium[k]).exponent, MediumPowerOfTenBits(k).exponent) << k;
    EXPECT_EQ(BitsOf(t.medium[k]).significand, MediumPowerOfTenBits(k).significand) << k;
  }
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(BitsOf(t.large[k]).exponent, LargePowerOfTenBits(k).exponent) << k;
    EXPECT_EQ(BitsOf(t.large[k]).significand, LargePowerOfTenBits(k).significand) << k;
  }
}

// --- ScaleByPowerOfTen ---

Extended E(double d) { return ExtendedFromDouble(d); }

// Compares the fields instead of using ==, so -0 and +0 count as different. The zero tests below
// pair == with SignBit for the same reason.
bool SameBits(Extended a, Extended b) {
  const ExtendedBits x = BitsOf(a);
  const ExtendedBits y = BitsOf(b);
  return x.negative == y.negative && x.exponent == y.exponent && x.significand == y.significand;
}

TEST(ScaleByPowerOfTen, ZeroExponentReturnsTheValueItself) {
  // Covers both zeros, both infinities, and the smallest normal extended value (exponent field 1,
  // leading bit set). Exponent 0 must hand each one back bit for bit.
  const Extended values[] = {E(0.0),
                             E(-0.0),
                             E(1.5),
                             E(-7.25),
                             E(1e300),
                             E(std::numeric_limits<double>::infinity()),
                             E(-std::numeric_limits<double>::infinity()),
                             ExtendedFromBits({false, 1, uint64_t{1} << 63})};
  for (const Extended v : values) EXPECT_TRUE(SameBits(ScaleByPowerOfTen(v, 0), v));
}

// The largest exponent the tables reach is 31 + 15 * 32 + 9 * 512 = 5119. From 5120 up the result
// is +infinity for every input, zero and negative values included.
TEST(ScaleByPowerOfTen, ExponentFrom5120IsPositiveInfinity) {
  const Extended values[] = {E(0.0), E(-0.0), E(1.0), E(-3.0), E(1e-300)};
  const int32_t exponents[] = {5120, 5121, 10000, std::numeric_limits<int32_t>::max()};
  for (const Extended v : values) {
    for (const int32_t n : exponents) {
      const Extended r = ScaleByPowerOfTen(v, n);
      EXPECT_TRUE(IsInfinite(r) && !SignBit(r)) << n;
    }
  }
}

// Mirrors the test above: from -5120 down the result is +0, whatever the value's size or sign.
TEST(ScaleByPowerOfTen, ExponentTo5120BelowIsPositiveZero) {
  const Extended values[] = {E(0.0), E(-0.0), E(5.0), E(-5.0), E(1e300)};
  const int32_t exponents[] = {-5120, -5121, -10000, std::numeric_limits<int32_t>::min()};
  for (const Extended v : values) {
    for (const int32_t n : exponents) {
      const Extended r = ScaleByPowerOfTen(v, n);
      EXPECT_TRUE(r == E(0.0) && !SignBit(r)) << n;
    }
  }
}

// The steps in their order, each rounded: small, then medium, then large;
// divisions for a negative exponent.
struct ScaleCase {
  double a;
  int32_t n;
  int small;   // index into the small table
  int medium;  // 0: no medium step
  int large;   // 0: no large step
};

// small is |n| mod 32, medium is (|n| div 32) mod 16, and large is |n| div 512. For 241 that gives
// 17, 7 and 0, since 241 = 17 + 7 * 32. For 4607 it gives 31, 15 and 8.
const ScaleCase kScaleCases[] = {
    {15, 2, 2, 0, 0},     {3, 31, 31, 0, 0},          {3, 32, 0, 1, 0},
    {7, 241, 17, 7, 0},   {87, -241, 17, 7, 0},  // 87e-241: divided by 10^17, then by 10^224
    {3, 515, 3, 0, 1},                           // (515 div 32) mod 16 is 0: no medium step
    {3, -515, 3, 0, 1},   {1.25, 1000, 8, 15, 1},     {1.25, -1000, 8, 15, 1},
    {9, 4607, 31, 15, 8}, {9, -4607, 31, 15, 8},      {1, 4932, 4, 10, 9},
    {1, -4931, 3, 10, 9}, {123456789, 300, 12, 9, 0}, {123456789, -300, 12, 9, 0},
};

class ScaleSteps : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleSteps, AppliesTheTablePowersInOrder) {
  const ScaleCase& c = GetParam();
  const PowersOfTen& t = PowersOfTenTables();
  Extended expected = E(c.a);
  // Repeats the same operations in the same order, so only a result that rounds identically at
  // each step matches bit for bit. A negative n divides by the table powers rather than
  // multiplying by reciprocals.
  if (c.n > 0) {
    expected = expected * t.small[c.small];
    if (c.medium != 0) expected = expected * t.medium[c.medium];
    if (c.large != 0) expected = expected * t.large[c.large];
  } else {
    expected = expected / t.small[c.small];
    if (c.medium != 0) expected = expected / t.medium[c.medium];
    if (c.large != 0) expected = expected / t.large[c.large];
  }
  const Extended actual = ScaleByPowerOfTen(E(c.a), c.n);
  EXPECT_TRUE(SameBits(actual, expected)) << c.a << " * 10^" << c.n;
}

INSTANTIATE_TEST_SUITE_P(Exponents, ScaleSteps, ::testing::ValuesIn(kScaleCases));

// Pins the exact double bits left by two rounded divisions, so a change in the step order or in
// the rounding moves them.
TEST(ScaleByPowerOfTen, EightySevenTimesTenToMinus241RoundsTwice) {
  // Stored as a double this is ...DB7, one below the nearest double ...DB8.
  const Extended r = ScaleByPowerOfTen(E(87), -241);
  EXPECT_EQ(testing::DoubleBits(RoundToDouble(r)), 0x0E4D0180392D5DB7u);
}

// 10^-4940 lies below the extended format's smallest normal value but above its smallest
// subnormal, so it stays nonzero with exponent field 0. 10^-5000 lies below the smallest subnormal
// and becomes 0.
TEST(ScaleByPowerOfTen, ResultBelowTheNormalRangeIsSubnormalWithoutFault) {
  const Extended r = ScaleByPowerOfTen(E(1), -4940);
  EXPECT_FALSE(r == E(0.0));
  EXPECT_EQ(BitsOf(r).exponent, 0) << "subnormal";
  const Extended gone = ScaleByPowerOfTen(E(1), -5000);
  EXPECT_TRUE(gone == E(0.0));
}

}  // namespace
}  // namespace polyroot
