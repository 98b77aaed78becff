// Which extended operations round, which operands are denormal and which
// results too small: cases at the edges of the format, and on x86 the
// unit's own inexact flag on random operands as the judge.
#include "arith/exactness.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "arith/extended.h"
#include "support/splitmix.h"

namespace polyroot {
namespace {

// Converts a double into the extended format; a double's 53-bit significand and narrower exponent
// always fit there, so cases written as doubles start exact.
Extended E(double d) { return ExtendedFromDouble(d); }
// Raw fields: the significand carries an explicit integer bit at bit 63, so Bits(1, 1 << 63) is
// 2^(1-16383) = 2^-16382, and exponent 0 with a nonzero significand is denormal.
Extended Bits(uint16_t exponent, uint64_t significand, bool negative = false) {
  return ExtendedFromBits(ExtendedBits{negative, exponent, significand});
}

const Extended kInf = E(std::numeric_limits<double>::infinity());
const Extended kNaN = E(std::numeric_limits<double>::quiet_NaN());
// Exponent field 0 scales like field 1, and the lowest significand bit is worth 2^-63 of that:
// 2^-16382 * 2^-63 = 2^-16445.
const Extended kSmallestDenormal = Bits(0, 1);                // 2^-16445
const Extended kSmallestNormal = Bits(1, uint64_t{1} << 63);  // 2^-16382
// The largest finite value has every significand bit set; exponent field 0x7FFF holds only
// infinities and NaNs.
const Extended kLargest = Bits(0x7FFE, ~uint64_t{0});

TEST(Exactness, DenormalAndSubnormalOperands) {
  EXPECT_TRUE(IsDenormalExtended(kSmallestDenormal));
  EXPECT_TRUE(IsDenormalExtended(Bits(0, uint64_t{1} << 62, true)));
  EXPECT_FALSE(IsDenormalExtended(kSmallestNormal));
  EXPECT_FALSE(IsDenormalExtended(E(0.0)));
  // 4.9e-324 is 2^-1074, far above 2^-16382, so the extended format holds it normalized.
  EXPECT_FALSE(IsDenormalExtended(E(4.9e-324)));  // a double's subnormal is normal here
  EXPECT_TRUE(IsSubnormalDouble(4.9e-324));
  EXPECT_TRUE(IsSubnormalDouble(-2.2e-308));
  EXPECT_FALSE(IsSubnormalDouble(2.2250738585072014e-308));  // the smallest normal double
  EXPECT_FALSE(IsSubnormalDouble(0.0));
  EXPECT_FALSE(IsSubnormalDouble(-0.0));
  EXPECT_TRUE(IsTinyExtended(kSmallestDenormal));
  EXPECT_FALSE(IsTinyExtended(kSmallestNormal));
  EXPECT_FALSE(IsTinyExtended(E(0.0)));
}

struct OperationCase {
  const char* what;
  Extended a, b;
  bool sum, product, quotient;  // exact?
};

// Worked rows: 1 + 2^-70 needs 71 bits and 2^64 + 1 needs 65, so both sums round. 8589934593 is
// 2^33 + 1; its square, 2^66 + 2^34 + 1, needs 67 bits, so the product rounds while the sum and
// the quotient 1 do not. Halving the smallest denormal gives 2^-16446, below the format, so that
// product rounds; dividing by 0.5 gives 2^-16444, which is exact.
const OperationCase kCases[] = {
    {"small integers", E(3), E(5), true, true, false},
    {"by a power of two", E(3), E(0.75), true, true, true},
    {"0.1's conversion", E(1), E(10), true, true, false},
    {"far apart", E(1), E(0x1p-70), false, true, true},
    {"64 bits just fit", E(0x1p63), E(1), true, true, true},
    {"65 bits", E(0x1p64), E(1), false, true, true},
    {"products of 33-bit odd numbers", E(8589934593.0), E(8589934593.0), true, false, true},
    {"the largest times 2", kLargest, E(2), false, false, true},
    {"the smallest denormal halved", kSmallestDenormal, E(0.5), false, false, true},
    {"the smallest denormal doubled", kSmallestDenormal, E(2), false, true, false},
    {"a denormal's sum", kSmallestDenormal, kSmallestDenormal, true, false, true},
    {"zero", E(0), E(7), true, true, true},
    {"infinity", kInf, E(7), true, true, true},
    {"NaN", kNaN, E(7), true, true, true},
    {"by zero", E(7), E(0), true, true, true},
};

TEST(Exactness, EdgesOfTheFormat) {
  for (const OperationCase& c : kCases) {
    // The sum is judged against its computed result, passed in; the product and quotient are
    // judged from the operands alone.
    EXPECT_EQ(SumIsExact(c.a, c.b, c.a + c.b), c.sum) << c.what;
    EXPECT_EQ(ProductIsExact(c.a, c.b), c.product) << c.what;
    EXPECT_EQ(QuotientIsExact(c.a, c.b), c.quotient) << c.what;
  }
  // An overflowing sum of finite operands is rounded to infinity.
  EXPECT_FALSE(SumIsExact(kLargest, kLargest, kLargest + kLargest));
}

#if defined(__x86_64__) || defined(__i386__)
// The x87 itself says whether it rounded: its inexact flag, on operands
// drawn over the whole range (close exponents, short significands, so that
// exact results are common).
using X87 = long double;

// Odd values of at most 1 to 64 bits; a quarter of the draws take exponents across nearly the
// whole range, the rest within 40 of 1.
X87 Random(testing::SplitMix64& rng) {
  const int bits = 1 + rng.Below(64);
  const uint64_t m = rng.Next() >> (64 - bits) | 1;
  const int exponent = rng.Below(4) == 0 ? rng.Below(32000) - 16000 : rng.Below(80) - 40;
  const X87 x = std::ldexp(static_cast<X87>(m), exponent);
  return rng.Coin() ? -x : x;
}

template <typename Op>
bool X87Inexact(X87 a, X87 b, Op op) {
  // Volatile operands and result keep the operation from being folded or moved outside the
  // clearing and testing of the flags.
  volatile X87 va = a, vb = b;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile X87 r = op(va, vb);
  (void)r;
  return std::fetestexcept(FE_INEXACT) != 0;
}

// Reads the x87 layout: bytes 0-7 hold the significand, bytes 8-9 the sign bit and 15-bit
// exponent.
Extended Same(X87 x) {
  ExtendedBits b;
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  std::memcpy(&b.significand, bytes, 8);
  uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  b.negative = (top & 0x8000) != 0;
  b.exponent = top & 0x7FFF;
  return ExtendedFromBits(b);
}

TEST(Exactness, AgreesWithTheX87InexactFlag) {
  // A fixed seed makes every run draw the same operands, so a failure repeats.
  testing::SplitMix64 rng(16445);
  int inexact[3] = {0, 0, 0};
  for (int i = 0; i < 200000; ++i) {
    const X87 a = Random(rng);
    const X87 b = Random(rng);
    const bool sum = X87Inexact(a, b, [](X87 x, X87 y) { return x + y; });
    const bool product = X87Inexact(a, b, [](X87 x, X87 y) { return x * y; });
    const bool quotient = X87Inexact(a, b, [](X87 x, X87 y) { return x / y; });
    inexact[0] += sum;
    inexact[1] += product;
    inexact[2] += quotient;
    ASSERT_EQ(SumIsExact(Same(a), Same(b), Same(a + b)), !sum) << a << " + " << b;
    ASSERT_EQ(ProductIsExact(Same(a), Same(b)), !product) << a << " * " << b;
    ASSERT_EQ(QuotientIsExact(Same(a), Same(b)), !quotient) << a << " / " << b;
  }
  // Both answers are common among the draws.
  for (const int n : inexact) {
    // Each operation must round in more than 2.5% and fewer than 97.5% of the 200000 draws.
    EXPECT_GT(n, 5000) << inexact[0] << " " << inexact[1] << " " << inexact[2];
    EXPECT_LT(n, 195000) << inexact[0] << " " << inexact[1] << " " << inexact[2];
  }
}
#endif

}  // namespace
}  // namespace polyroot
