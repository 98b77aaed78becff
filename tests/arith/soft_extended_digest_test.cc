// SoftExtended on every target, the x87 included as a witness where there is
// one. The same drawn operands (the hard places again: ties, carries,
// cancellation, overflow and underflow, subnormals, zeros, infinities, NaNs)
// go through each operation, and the bits of every result are folded into a
// digest per operation. The expected digests are the x87's: on x86-64 the
// test computes them with the hardware too and checks both, so a build for
// another processor (aarch64, under qemu in CI), which has no x87 to compare
// with, still has to give the x87's bits. When a digest differs, the
// case-by-case differential test (soft_extended_test.cc) run on x86-64 names
// the operands.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "arith/soft_extended.h"
#include "support/splitmix.h"
#include "support/x87_bits.h"

namespace polyroot {
namespace {

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr int kCasesPerOperation = 200'000;

using Rng = testing::SplitMix64;

uint16_t Exponent(int e) { return static_cast<uint16_t>(e < 0 ? 0 : e > 0x7FFF ? 0x7FFF : e); }

SoftExtended DrawValue(Rng& rng) {
  const bool negative = (rng.Next() & 1) != 0;
  uint64_t sig = rng.Next() | kIntegerBit;
  int e = kExtendedBias - 64 + rng.Below(128);
  switch (rng.Below(14)) {
    case 0:
      return SoftExtended(negative, 0, 0);
    case 1:  // subnormal
      return SoftExtended(negative, 0, rng.Next() >> (1 + rng.Below(63)));
    case 2:  // near the smallest normal, where products and quotients underflow
      e = 1 + rng.Below(3);
      break;
    case 3:  // near the largest finite value
      e = 0x7FFE - rng.Below(3);
      break;
    case 4:
      return SoftExtended(negative, 0x7FFF, kIntegerBit);
    case 5:  // NaN, quiet or signaling, with a payload
      return SoftExtended(negative, 0x7FFF, kIntegerBit | (rng.Next() >> (1 + rng.Below(2))) | 1);
    case 6:  // a power of two: the binade below is finer
      sig = kIntegerBit;
      break;
    case 7:  // all ones: rounding carries into the next binade
      sig = ~uint64_t{0};
      break;
    case 8:  // low bits zero: exact results and ties
      sig &= ~uint64_t{0} << (8 + rng.Below(48));
      break;
    case 9:  // halfway to the limits, so that products and quotients reach them
      e = kExtendedBias + (rng.Below(2) ? 1 : -1) * (8190 + rng.Below(4));
      break;
    case 10:  // near the edges of the double range, for RoundToDouble
      e = kExtendedBias + (rng.Below(2) ? 1020 + rng.Below(8) : -1022 - rng.Below(60));
      break;
    default:
      break;
  }
  return SoftExtended(negative, Exponent(e), sig);
}

// A second operand: independent, or close to the first in exponent and
// significand (cancellation, alignment shifts of every width).
SoftExtended DrawPartner(Rng& rng, SoftExtended a) {
  if (rng.Below(2) == 0 || a.exponent() == 0 || a.exponent() == 0x7FFF) return DrawValue(rng);
  const int e = a.exponent() + rng.Below(141) - 70;
  uint64_t sig = a.significand();
  switch (rng.Below(3)) {
    case 0:
      sig += static_cast<uint64_t>(rng.Below(5)) - 2;
      break;
    case 1:
      sig ^= uint64_t{1} << rng.Below(63);
      break;
    default:
      sig = rng.Next();
      break;
  }
  return SoftExtended((rng.Next() & 1) != 0, Exponent(e), sig | kIntegerBit);
}

class Digest {
 public:
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ = (hash_ ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001B3u;
    }
  }
  void Add(SoftExtended x) {
    Add(x.significand());
    Add((uint64_t{x.negative()} << 16) | x.exponent());
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325u;
};

enum class Op { kAdd, kSubtract, kMultiply, kDivide, kCompare, kRoundToDouble, kFromDouble };

// One operation's results over its own drawn operands, computed with T
// (SoftExtended, or long double on the x87); `to` and `from` move values
// into T and back by their bits.
template <class T, class To, class From>
uint64_t RunDigest(Op op, To to, From from) {
  Rng rng(0x5EED0000u + static_cast<uint64_t>(op));
  Digest d;
  for (int i = 0; i < kCasesPerOperation; ++i) {
    const SoftExtended sa = DrawValue(rng);
    const SoftExtended sb = DrawPartner(rng, sa);
    const T a = to(sa);
    const T b = to(sb);
    switch (op) {
      case Op::kAdd:
        d.Add(from(a + b));
        break;
      case Op::kSubtract:
        d.Add(from(a - b));
        break;
      case Op::kMultiply:
        d.Add(from(a * b));
        break;
      case Op::kDivide:
        d.Add(from(a / b));
        break;
      case Op::kCompare:
        d.Add(uint64_t{a < b} | uint64_t{a == b} << 1 | uint64_t{a <= b} << 2);
        break;
      case Op::kRoundToDouble:
        d.Add(std::bit_cast<uint64_t>(static_cast<double>(a)));
        break;
      case Op::kFromDouble:  // any bits: NaNs, infinities and subnormals too
        d.Add(from(static_cast<T>(std::bit_cast<double>(rng.Next() >> rng.Below(2)))));
        break;
    }
  }
  return d.value();
}

struct Operation {
  Op op;
  const char* name;
  uint64_t expected;  // the x87's digest
};

const Operation kOperations[] = {
    {Op::kAdd, "add", 0x58805BD346004681},
    {Op::kSubtract, "subtract", 0x2DAE0DFE8AC4A21C},
    {Op::kMultiply, "multiply", 0xC517FFCACB2FEDFB},
    {Op::kDivide, "divide", 0xF06B02D1706BD153},
    {Op::kCompare, "compare", 0x66003AC92A1D0383},
    {Op::kRoundToDouble, "round to double", 0xEBE95DA8B880D27F},
    {Op::kFromDouble, "from double", 0x54E5C753A336EF53},
};

// SoftExtended spelled like long double, so that one template serves both.
struct Soft {
  SoftExtended x;
  friend Soft operator+(Soft a, Soft b) { return {a.x + b.x}; }
  friend Soft operator-(Soft a, Soft b) { return {a.x - b.x}; }
  friend Soft operator*(Soft a, Soft b) { return {a.x * b.x}; }
  friend Soft operator/(Soft a, Soft b) { return {a.x / b.x}; }
  friend bool operator<(Soft a, Soft b) { return a.x < b.x; }
  friend bool operator==(Soft a, Soft b) { return a.x == b.x; }
  friend bool operator<=(Soft a, Soft b) { return a.x <= b.x; }
  explicit operator double() const { return RoundToDouble(x); }
  explicit Soft(double d) : x(ExtendedFromDouble(d)) {}
  Soft(SoftExtended s) : x(s) {}  // NOLINT: a wrapper
};

uint64_t SoftDigest(Op op) {
  return RunDigest<Soft>(
      op, [](SoftExtended s) { return Soft(s); }, [](Soft s) { return s.x; });
}

TEST(SoftExtendedDigest, EveryOperationGivesTheX87Bits) {
  for (const Operation& op : kOperations) {
    EXPECT_EQ(SoftDigest(op.op), op.expected)
        << op.name << ": run soft_extended_test on x86-64 for the cases";
  }
}

#if POLYROOT_X87_LONG_DOUBLE

using x87_bits::FromX87;
using x87_bits::ToX87;

// The expected digests are the hardware's own.
TEST(SoftExtendedDigest, TheExpectedDigestsAreTheX87s) {
  for (const Operation& op : kOperations) {
    EXPECT_EQ(RunDigest<long double>(op.op, ToX87, FromX87), op.expected) << op.name;
  }
}

#endif

}  // namespace
}  // namespace polyroot
