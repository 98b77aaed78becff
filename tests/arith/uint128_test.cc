// The portable 128-bit integer against the compiler's unsigned __int128,
// operation by operation, where the compiler has one (on the 32-bit targets
// the software type's differential and digest tests are what check it).
// Operands are drawn with runs of ones and zeros at the 32- and 64-bit
// seams, where carries, borrows and the division's digit corrections go
// wrong, and every shift count is tried.
#include "arith/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "support/splitmix.h"

namespace polyroot::wide {
namespace {

#ifdef __SIZEOF_INT128__

using Native = unsigned __int128;

Native ToNative(PortableUint128 x) { return (Native{x.high()} << 64) | x.low(); }
PortableUint128 FromNative(Native x) {
  return PortableUint128(static_cast<uint64_t>(x >> 64), static_cast<uint64_t>(x));
}

std::string Hex(Native x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llX:%016llX", static_cast<unsigned long long>(x >> 64),
                static_cast<unsigned long long>(x));
  return buf;
}

// Seeded: every run checks the same cases.
using Rng = testing::SplitMix64;

// A 64-bit word: random, all ones or zeros but for a few bits, a run of
// ones ending at a 32-bit seam, or a small number.
uint64_t DrawWord(Rng& rng) {
  switch (rng.Below(6)) {
    case 0:
      return ~uint64_t{0} ^ (uint64_t{1} << rng.Below(64));
    case 1:
      return uint64_t{1} << rng.Below(64);
    case 2:
      return (~uint64_t{0} >> rng.Below(64)) << (32 * rng.Below(2));
    case 3:
      return rng.Below(4);
    default:
      return rng.Next();
  }
}

Native DrawWide(Rng& rng) { return (Native{DrawWord(rng)} << 64) | DrawWord(rng); }

constexpr int kCases = 200'000;

TEST(PortableUint128, ArithmeticComparisonsAndShiftsMatchTheNativeType) {
  Rng rng(0x128);
  for (int i = 0; i < kCases; ++i) {
    const Native a = DrawWide(rng);
    const Native b = DrawWide(rng);
    const PortableUint128 pa = FromNative(a);
    const PortableUint128 pb = FromNative(b);
    const std::string what = Hex(a) + ", " + Hex(b);
    ASSERT_EQ(Hex(ToNative(pa + pb)), Hex(a + b)) << what;
    ASSERT_EQ(Hex(ToNative(pa - pb)), Hex(a - b)) << what;
    ASSERT_EQ(Hex(ToNative(pa * pb)), Hex(a * b)) << what;
    ASSERT_EQ(Hex(ToNative(pa & pb)), Hex(a & b)) << what;
    ASSERT_EQ(Hex(ToNative(pa | pb)), Hex(a | b)) << what;
    ASSERT_EQ(pa < pb, a < b) << what;
    ASSERT_EQ(pa <= pb, a <= b) << what;
    ASSERT_EQ(pa == pb, a == b) << what;
    ASSERT_EQ(static_cast<bool>(pa), a != 0) << what;
    ASSERT_EQ(static_cast<uint64_t>(pa), static_cast<uint64_t>(a)) << what;
    const int n = static_cast<int>(rng.Below(128));
    ASSERT_EQ(Hex(ToNative(pa << n)), Hex(a << n)) << what << " << " << n;
    ASSERT_EQ(Hex(ToNative(pa >> n)), Hex(a >> n)) << what << " >> " << n;
  }
}

TEST(PortableUint128, TheFullProductOfTwoWords) {
  Rng rng(0x64);
  for (int i = 0; i < kCases; ++i) {
    const uint64_t a = DrawWord(rng);
    const uint64_t b = DrawWord(rng);
    ASSERT_EQ(Hex(ToNative(PortableUint128::Product(a, b))), Hex(Native{a} * b))
        << Hex(a) << " * " << Hex(b);
  }
  const uint64_t kAllOnes = ~uint64_t{0};
  EXPECT_EQ(Hex(ToNative(PortableUint128::Product(kAllOnes, kAllOnes))),
            Hex(Native{kAllOnes} * kAllOnes));
}

TEST(PortableUint128, EveryShiftCount) {
  const Native x = (Native{0x8000000180000001u} << 64) | 0xC000000000000003u;
  for (int n = 0; n < 128; ++n) {
    EXPECT_EQ(Hex(ToNative(FromNative(x) << n)), Hex(x << n)) << n;
    EXPECT_EQ(Hex(ToNative(FromNative(x) >> n)), Hex(x >> n)) << n;
  }
}

// Quotients and remainders by a 64-bit divisor: divisors of every length,
// dividends just below and above multiples of them (where an estimated
// digit is one or two too large), and quotients wider than 64 bits.
TEST(PortableUint128, QuotientAndRemainderByAWord) {
  Rng rng(0xD1);
  for (int i = 0; i < kCases; ++i) {
    uint64_t d = DrawWord(rng) >> rng.Below(64);
    if (d == 0) d = 1 + rng.Below(7);
    Native a = DrawWide(rng);
    if (rng.Below(3) == 0) a = (a / d) * d - rng.Below(3) + rng.Below(3);
    const std::string what = Hex(a) + " / " + Hex(d);
    ASSERT_EQ(Hex(ToNative(FromNative(a) / d)), Hex(a / d)) << what;
    ASSERT_EQ(Hex(ToNative(FromNative(a) % d)), Hex(a % d)) << what;
  }
  // The cases of the software type's division: a significand shifted up by
  // 63 or 64 bits over another one, both with the top bit set.
  const uint64_t kTop = uint64_t{1} << 63;
  const uint64_t significands[] = {kTop,
                                   kTop | 1,
                                   ~uint64_t{0},
                                   ~uint64_t{0} - 1,
                                   0xC000000000000000u,
                                   0xFFFFFFFF00000000u,
                                   0x80000000FFFFFFFFu};
  for (const uint64_t a : significands) {
    for (const uint64_t b : significands) {
      for (const int shift : {63, 64}) {
        const Native n = Native{a} << shift;
        EXPECT_EQ(Hex(ToNative((PortableUint128{a} << shift) / b)), Hex(n / b));
        EXPECT_EQ(Hex(ToNative((PortableUint128{a} << shift) % b)), Hex(n % b));
      }
    }
  }
}

#else

TEST(PortableUint128, NeedsTheNativeTypeToCompareWith) {
  GTEST_SKIP() << "no unsigned __int128 here; the software type's tests check the portable one";
}

#endif

}  // namespace
}  // namespace polyroot::wide
