// SoftExtended against the x87: every operation is run on the same operands
// by the software type and by the hardware `long double`, and the results
// must agree bit for bit (NaNs included). Operands are drawn to hit the hard
// places: ties, carries into the next binade, cancellation, results near
// overflow and underflow, subnormals, signed zeros, infinities and NaNs.
//
// The normal run draws about a million cases. POLYROOT_EXHAUSTIVE=1 runs
// 100 million per operation. Where GNU MPFR is available (the build defines
// POLYROOT_HAVE_MPFR) it is an independent third opinion: a small
// cross-check, and a verdict printed next to any disagreement.
#include "arith/soft_extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/splitmix.h"
#include "support/x87_bits.h"

#if defined(POLYROOT_HAVE_MPFR) && __has_include(<mpfr.h>)
#include <mpfr.h>
#define POLYROOT_TEST_MPFR 1
#endif

namespace polyroot {
namespace {

#if POLYROOT_X87_LONG_DOUBLE

constexpr uint16_t kMaxExponentField = 0x7FFF;
constexpr uint16_t kMaxFiniteExponent = 0x7FFE;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;

constexpr uint64_t kNormalCases = 150'000;  // per arithmetic operation
constexpr uint64_t kExhaustiveCases = 100'000'000;
constexpr int kMaxReportedMismatches = 10;

// ---- Moving values between the two types, by their bits ----

using x87_bits::FromX87;
using x87_bits::ToX87;

bool SameBits(SoftExtended a, SoftExtended b) {
  return a.negative() == b.negative() && a.exponent() == b.exponent() &&
         a.significand() == b.significand();
}

std::string Hex(SoftExtended x) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%c%04X:%016llX", x.negative() ? '-' : '+', x.exponent(),
                static_cast<unsigned long long>(x.significand()));
  return buf;
}

std::string Hex(uint64_t u) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(u));
  return buf;
}

SoftExtended Make(bool negative, uint16_t exponent, uint64_t significand) {
  return SoftExtended(negative, exponent, significand);
}

// The reference for RoundToUint64: what the long double build does.
uint64_t X87RoundToUint64(long double x) {
  const long double r = std::nearbyint(x);
  if (r >= 9223372036854775808.0L) {
    return static_cast<uint64_t>(static_cast<int64_t>(r - 9223372036854775808.0L)) +
           (uint64_t{1} << 63);
  }
  return static_cast<uint64_t>(static_cast<int64_t>(r));
}

// ---- The third opinion ----

#ifdef POLYROOT_TEST_MPFR
// MPFR with precision p and the exponent range of a format whose smallest
// subnormal is 2^min_subnormal_log2 and whose values stay below 2^max_log2.
class MpfrFormat {
 public:
  MpfrFormat(int precision, long min_subnormal_log2, long max_log2)
      : precision_(precision), emin_(min_subnormal_log2 + 1), emax_(max_log2) {}

  // The exact value x, as an MPFR number of enough precision.
  static void Set(mpfr_t r, SoftExtended x) {
    mpfr_init2(r, 64);
    if (x.exponent() == kMaxExponentField) {
      if (x.significand() == kIntegerBit) {
        mpfr_set_inf(r, x.negative() ? -1 : 1);
      } else {
        mpfr_set_nan(r);
      }
      return;
    }
    const long scale = (x.exponent() == 0 ? 1 : x.exponent()) - 16383 - 63;
    mpfr_set_ui_2exp(r, x.significand(), scale, MPFR_RNDN);  // exact: 64 bits fit
    if (x.negative()) mpfr_neg(r, r, MPFR_RNDN);
    if (x.significand() == 0 && x.negative()) mpfr_set_zero(r, -1);
  }

  // Rounds with `op` into this format (once, subnormals included).
  template <class Op>
  void Round(mpfr_t out, Op op) const {
    const mpfr_exp_t old_emin = mpfr_get_emin();
    const mpfr_exp_t old_emax = mpfr_get_emax();
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
    mpfr_init2(out, precision_);
    int t = op(out);
    t = mpfr_check_range(out, t, MPFR_RNDN);
    mpfr_subnormalize(out, t, MPFR_RNDN);
    mpfr_set_emin(old_emin);
    mpfr_set_emax(old_emax);
  }

 private:
  int precision_;
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

const MpfrFormat kMpfrExtended(64, -16445, 16384);
const MpfrFormat kMpfrDouble(53, -1074, 1024);

// An extended value of the MPFR number r (already rounded to the format).
SoftExtended FromMpfr(const mpfr_t r) {
  const bool negative = mpfr_signbit(r) != 0;
  if (mpfr_nan_p(r)) return Make(true, kMaxExponentField, kIntegerBit | kQuietBit);
  if (mpfr_inf_p(r)) return Make(negative, kMaxExponentField, kIntegerBit);
  if (mpfr_zero_p(r)) return Make(negative, 0, 0);
  // r = 0.1f * 2^e, with 64 bits of f: significand * 2^(e - 64).
  mpfr_t m;
  mpfr_init2(m, 64);
  mpfr_abs(m, r, MPFR_RNDN);
  const long e = mpfr_get_exp(m);
  mpfr_set_exp(m, 64);
  const uint64_t significand = mpfr_get_ui(m, MPFR_RNDN);  // exact integer now
  mpfr_clear(m);
  const long unbiased = e - 1;
  if (unbiased >= -16382)
    return Make(negative, static_cast<uint16_t>(unbiased + 16383), significand);
  return Make(negative, 0, significand >> (-16382 - unbiased));  // exact after subnormalize
}

SoftExtended MpfrArithmetic(char op, SoftExtended a, SoftExtended b) {
  mpfr_t x, y, r;
  MpfrFormat::Set(x, a);
  MpfrFormat::Set(y, b);
  kMpfrExtended.Round(r, [&](mpfr_t out) {
    switch (op) {
      case '+':
        return mpfr_add(out, x, y, MPFR_RNDN);
      case '-':
        return mpfr_sub(out, x, y, MPFR_RNDN);
      case '*':
        return mpfr_mul(out, x, y, MPFR_RNDN);
      default:
        return mpfr_div(out, x, y, MPFR_RNDN);
    }
  });
  const SoftExtended result = FromMpfr(r);
  mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr));
  return result;
}

double MpfrRoundToDouble(SoftExtended a) {
  mpfr_t x, r;
  MpfrFormat::Set(x, a);
  kMpfrDouble.Round(r, [&](mpfr_t out) { return mpfr_set(out, x, MPFR_RNDN); });
  const double d = mpfr_get_d(r, MPFR_RNDN);  // exact: r is a double already
  mpfr_clears(x, r, static_cast<mpfr_ptr>(nullptr));
  return d;
}
#endif

// ---- Operand generation ----

using Rng = testing::SplitMix64;

// Significand patterns: dense random bits, and sparse or nearly-full
// patterns whose sums and products end exactly on or next to a tie.
uint64_t RandomPattern(Rng& rng) {
  switch (rng.Below(7)) {
    case 0:
      return rng.Next();
    case 1: {  // a few bits set
      uint64_t s = 0;
      for (int n = 1 + rng.Below(4); n > 0; --n) s |= uint64_t{1} << rng.Below(64);
      return s;
    }
    case 2: {  // a few bits clear
      uint64_t s = ~uint64_t{0};
      for (int n = 1 + rng.Below(4); n > 0; --n) s &= ~(uint64_t{1} << rng.Below(64));
      return s;
    }
    case 3: {  // one run of ones
      const int low = rng.Below(64);
      const int length = 1 + rng.Below(64 - low);
      const uint64_t run = length == 64 ? ~uint64_t{0} : (uint64_t{1} << length) - 1;
      return run << low;
    }
    case 4: {  // random top, low bits exactly 100..0 or 011..1 (a tie, or just off one)
      const int k = 1 + rng.Below(63);
      const uint64_t half = uint64_t{1} << (k - 1);
      const uint64_t low = rng.Coin() ? half : half - 1 + static_cast<uint64_t>(rng.Below(3));
      return (rng.Next() << k) | (low & ((uint64_t{1} << k) - 1));
    }
    case 5:  // the top bit, zeros, then a few low bits: sticky bits past a tie
      return kIntegerBit | (rng.Next() >> (58 + rng.Below(6)));
    default:  // all ones (the carry that crosses a binade)
      return ~uint64_t{0} >> rng.Below(3);
  }
}

// A finite value with biased exponent `biased` (clamped to the finite range;
// zero or below gives the subnormal with the same scale, where one exists).
SoftExtended FiniteWithExponent(bool negative, int biased, uint64_t pattern) {
  if (biased > kMaxFiniteExponent) biased = kMaxFiniteExponent;
  if (biased >= 1) return Make(negative, static_cast<uint16_t>(biased), pattern | kIntegerBit);
  const int shift = 1 - biased;
  uint64_t sig = shift >= 64 ? 0 : (pattern | kIntegerBit) >> shift;
  if (sig == 0) sig = 1 + (pattern & 0xF);
  return Make(negative, 0, sig);
}

SoftExtended SpecialValue(Rng& rng) {
  const bool negative = rng.Coin();
  switch (rng.Below(8)) {
    case 0:
      return Make(negative, 0, 0);
    case 1:
      return Make(negative, kMaxExponentField, kIntegerBit);
    case 2:  // quiet NaN, random payload
      return Make(negative, kMaxExponentField, kIntegerBit | kQuietBit | (rng.Next() >> 2));
    case 3: {  // signaling NaN (payload nonzero)
      const uint64_t payload = (rng.Next() >> 2) | 1;
      return Make(negative, kMaxExponentField, kIntegerBit | payload);
    }
    case 4:
      return Make(negative, 0, 1);  // smallest subnormal
    case 5:
      return Make(negative, 0, kIntegerBit - 1);  // largest subnormal
    case 6:
      return Make(negative, 1, kIntegerBit);  // smallest normal
    default:
      return Make(negative, kMaxFiniteExponent, ~uint64_t{0});  // largest finite
  }
}

// Biased exponents, weighted towards the edges of the range and of the
// double and uint64 ranges that the conversions care about.
int RandomBiasedExponent(Rng& rng) {
  constexpr int kBias = 16383;
  const int near = rng.Below(141) - 70;
  switch (rng.Below(7)) {
    case 0:
      return 1 + rng.Below(kMaxFiniteExponent);
    case 1:
      return kBias + near;
    case 2:
      return kMaxFiniteExponent - rng.Below(70);
    case 3:
      return 1 + rng.Below(70);
    case 4:
      return 0 - rng.Below(66);  // subnormal
    case 5:
      return kBias + (rng.Coin() ? 1023 : -1022) + near;  // double's limits
    default:
      return kBias + 64 + near;  // around 2^64
  }
}

SoftExtended RandomValue(Rng& rng) {
  if (rng.Below(32) == 0) return SpecialValue(rng);
  return FiniteWithExponent(rng.Coin(), RandomBiasedExponent(rng), RandomPattern(rng));
}

int BiasedOf(SoftExtended x) { return x.exponent() == 0 ? 1 : x.exponent(); }

// Adds `delta` units in the last place to a finite value's significand.
SoftExtended Nudge(SoftExtended x, int delta) {
  const uint64_t sig = x.significand() + static_cast<uint64_t>(static_cast<int64_t>(delta));
  if (x.exponent() == 0 || x.exponent() == kMaxExponentField) return x;
  if ((sig & kIntegerBit) == 0) return x;  // would leave the binade
  return Make(x.negative(), x.exponent(), sig);
}

struct Operands {
  SoftExtended a;
  SoftExtended b;
};

// Operands for `op`, with b often tied to a: close exponents (alignment,
// carries, ties), near-cancellation, results aimed at overflow and
// underflow, and for division exact quotients and their neighbours.
Operands RandomOperands(Rng& rng, char op) {
  const SoftExtended a = RandomValue(rng);
  const bool sign = rng.Coin();
  switch (rng.Below(5)) {
    case 0:
      return {a, RandomValue(rng)};
    case 1: {  // close exponents, or b just below a's last place
      const int distance =
          rng.Coin() ? rng.Below(141) - 70 : (rng.Coin() ? 1 : -1) * (62 + rng.Below(5));
      return {a, FiniteWithExponent(sign, BiasedOf(a) + distance, RandomPattern(rng))};
    }
    case 2: {  // a itself, a few units away, or with its low bits scrambled
      SoftExtended b = Nudge(a, rng.Below(7) - 3);
      if (rng.Coin())
        b = Make(b.negative(), b.exponent(), b.significand() ^ (rng.Next() >> (1 + rng.Below(63))));
      if (b.exponent() == kMaxExponentField) b = a;  // an infinity must not become a NaN
      return {a, Make(sign, b.exponent(), b.significand())};
    }
    case 3: {  // a result exponent chosen near the top, the bottom or the subnormals
      const int target = rng.Coin() ? kMaxFiniteExponent - rng.Below(4) + 2 : 1 - rng.Below(70);
      int biased_b = BiasedOf(a) + rng.Below(141) - 70;
      if (op == '*') biased_b = target - BiasedOf(a) + 16383 + rng.Below(3) - 1;
      if (op == '/') biased_b = BiasedOf(a) - target + 16383 + rng.Below(3) - 1;
      return {a, FiniteWithExponent(sign, biased_b, RandomPattern(rng))};
    }
    default: {  // a = b * c exactly (sparse patterns), so a / b is c or rounds c at a tie
      const SoftExtended b =
          FiniteWithExponent(sign, RandomBiasedExponent(rng), RandomPattern(rng));
      const SoftExtended c =
          FiniteWithExponent(rng.Coin(), RandomBiasedExponent(rng), RandomPattern(rng));
      const SoftExtended product = Nudge(FromX87(ToX87(b) * ToX87(c)), rng.Below(3) - 1);
      return op == '/' ? Operands{product, b} : Operands{b, c};
    }
  }
}

// ---- Running cases ----

// Runs `count` cases; `check` returns a description of a mismatch, or
// nothing. The first few mismatches are reported in full.
void RunCases(uint64_t seed, uint64_t count,
              const std::function<std::optional<std::string>(Rng&)>& check) {
  Rng rng(seed);
  int mismatches = 0;
  for (uint64_t i = 0; i < count && mismatches < kMaxReportedMismatches; ++i) {
    if (std::optional<std::string> failure = check(rng)) {
      ++mismatches;
      ADD_FAILURE() << "case " << i << " (seed " << seed << "): " << *failure;
    }
  }
}

bool ExhaustiveRequested() {
  const char* env = std::getenv("POLYROOT_EXHAUSTIVE");
  return env != nullptr && std::string(env) == "1";
}

struct BinaryOp {
  const char* name;
  char symbol;
  SoftExtended (*soft)(SoftExtended, SoftExtended);
  long double (*x87)(long double, long double);
};

const BinaryOp kBinaryOps[] = {
    {"Add", '+', [](SoftExtended a, SoftExtended b) { return a + b; },
     [](long double a, long double b) { return a + b; }},
    {"Subtract", '-', [](SoftExtended a, SoftExtended b) { return a - b; },
     [](long double a, long double b) { return a - b; }},
    {"Multiply", '*', [](SoftExtended a, SoftExtended b) { return a * b; },
     [](long double a, long double b) { return a * b; }},
    {"Divide", '/', [](SoftExtended a, SoftExtended b) { return a / b; },
     [](long double a, long double b) { return a / b; }},
};

std::optional<std::string> CheckBinary(const BinaryOp& op, SoftExtended a, SoftExtended b) {
  const SoftExtended soft = op.soft(a, b);
  const SoftExtended x87 = FromX87(op.x87(ToX87(a), ToX87(b)));
  if (SameBits(soft, x87)) return std::nullopt;
  std::string message =
      Hex(a) + " " + op.symbol + " " + Hex(b) + ": soft " + Hex(soft) + ", x87 " + Hex(x87);
#ifdef POLYROOT_TEST_MPFR
  message += ", MPFR " + Hex(MpfrArithmetic(op.symbol, a, b));
#endif
  return message;
}

void RunBinary(const BinaryOp& op, uint64_t count) {
  RunCases(0x5EED0000 + static_cast<uint64_t>(op.symbol), count, [&](Rng& rng) {
    const Operands o = RandomOperands(rng, op.symbol);
    return CheckBinary(op, o.a, o.b);
  });
}

// Comparisons: all six operators on one pair, against the x87's.
std::optional<std::string> CheckComparisons(SoftExtended a, SoftExtended b) {
  const long double x = ToX87(a);
  const long double y = ToX87(b);
  const bool soft[] = {a == b, a != b, a<b, a <= b, a> b, a >= b};
  const bool hard[] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
  static const char* const kNames[] = {"==", "!=", "<", "<=", ">", ">="};
  for (int i = 0; i < 6; ++i) {
    if (soft[i] != hard[i]) {
      return Hex(a) + " " + kNames[i] + " " + Hex(b) + ": soft " + (soft[i] ? "true" : "false");
    }
  }
  return std::nullopt;
}

void RunComparisons(uint64_t count) {
  RunCases(0xC0C0, count, [](Rng& rng) {
    const Operands o = RandomOperands(rng, '-');
    return CheckComparisons(o.a, o.b);
  });
}

// A double's bits: any pattern (NaNs and infinities included), subnormals
// with sparse fractions, or values around 1.
double RandomDouble(Rng& rng) {
  const uint64_t sign = rng.Next() & (uint64_t{1} << 63);
  switch (rng.Below(4)) {
    case 0:
      return std::bit_cast<double>(rng.Next());
    case 1:
      return std::bit_cast<double>(sign | (RandomPattern(rng) >> 12));
    case 2:
      return std::bit_cast<double>(sign | (uint64_t{0x7FF} << 52) | (RandomPattern(rng) >> 12));
    default:
      return std::bit_cast<double>(sign | (uint64_t(1023 + rng.Below(141) - 70) << 52) |
                                   (rng.Next() >> 12));
  }
}

int64_t RandomInt(Rng& rng) {
  uint64_t u = RandomPattern(rng) >> rng.Below(64);
  if (rng.Below(16) == 0) u = rng.Coin() ? uint64_t{1} << 63 : 0;
  return rng.Coin() ? static_cast<int64_t>(u) : static_cast<int64_t>(0 - u);
}

std::optional<std::string> CheckFromDouble(double d) {
  const SoftExtended soft = ExtendedFromDouble(d);
  const SoftExtended x87 = FromX87(static_cast<long double>(d));
  if (SameBits(soft, x87)) return std::nullopt;
  return "double " + Hex(std::bit_cast<uint64_t>(d)) + ": soft " + Hex(soft) + ", x87 " + Hex(x87);
}

std::optional<std::string> CheckFromInt(int64_t i) {
  const SoftExtended soft = ExtendedFromInt(i);
  const SoftExtended x87 = FromX87(static_cast<long double>(i));
  if (SameBits(soft, x87)) return std::nullopt;
  return "int " + std::to_string(i) + ": soft " + Hex(soft) + ", x87 " + Hex(x87);
}

std::optional<std::string> CheckFromUint(uint64_t u) {
  const SoftExtended soft = ExtendedFromUint(u);
  const SoftExtended x87 = FromX87(static_cast<long double>(u));
  if (SameBits(soft, x87)) return std::nullopt;
  return "uint " + std::to_string(u) + ": soft " + Hex(soft) + ", x87 " + Hex(x87);
}

std::optional<std::string> CheckRoundToDouble(SoftExtended x) {
  const uint64_t soft = std::bit_cast<uint64_t>(RoundToDouble(x));
  const uint64_t x87 = std::bit_cast<uint64_t>(static_cast<double>(ToX87(x)));
  if (soft == x87) return std::nullopt;
  std::string message = Hex(x) + ": soft " + Hex(soft) + ", x87 " + Hex(x87);
#ifdef POLYROOT_TEST_MPFR
  message += ", MPFR " + Hex(std::bit_cast<uint64_t>(MpfrRoundToDouble(x)));
#endif
  return message;
}

std::optional<std::string> CheckRoundToUint64(SoftExtended x) {
  const uint64_t soft = RoundToUint64(x);
  const uint64_t x87 = X87RoundToUint64(ToX87(x));
  if (soft == x87) return std::nullopt;
  return Hex(x) + ": soft " + std::to_string(soft) + ", x87 " + std::to_string(x87);
}

std::optional<std::string> CheckBinaryExponent(SoftExtended x) {
  const int soft = BinaryExponent(x);
  const int x87 = std::ilogb(ToX87(x));
  if (soft == x87) return std::nullopt;
  return Hex(x) + ": soft " + std::to_string(soft) + ", x87 " + std::to_string(x87);
}

// A value in [0, 2^64): small exponents (so that 0.5 and the ties below it
// come up), the whole integer range, and zero.
SoftExtended RandomUint64Domain(Rng& rng) {
  if (rng.Below(64) == 0) return Make(false, 0, 0);
  return FiniteWithExponent(false, 16383 - 3 + rng.Below(67), RandomPattern(rng));
}

// The unary operations, each with its source of operands.
struct UnaryOp {
  const char* name;
  std::function<std::optional<std::string>(Rng&)> check;
};

const std::vector<UnaryOp>& UnaryOps() {
  static const std::vector<UnaryOp> ops = {
      {"FromDouble", [](Rng& rng) { return CheckFromDouble(RandomDouble(rng)); }},
      {"FromInt", [](Rng& rng) { return CheckFromInt(RandomInt(rng)); }},
      {"FromUint", [](Rng& rng) { return CheckFromUint(static_cast<uint64_t>(RandomInt(rng))); }},
      {"RoundToDouble", [](Rng& rng) { return CheckRoundToDouble(RandomValue(rng)); }},
      {"RoundToUint64", [](Rng& rng) { return CheckRoundToUint64(RandomUint64Domain(rng)); }},
      {"BinaryExponent", [](Rng& rng) { return CheckBinaryExponent(RandomValue(rng)); }},
  };
  return ops;
}

// ---- Differential tests ----

class SoftExtendedArithmetic : public ::testing::TestWithParam<BinaryOp> {};

TEST_P(SoftExtendedArithmetic, MatchesX87OnDrawnOperands) { RunBinary(GetParam(), kNormalCases); }

TEST_P(SoftExtendedArithmetic, MatchesX87OnAllSpecialAndEdgeValuePairs) {
  // Every pair among 200 draws of the special values: each kind (zeros,
  // infinities, quiet and signaling NaNs, subnormal and normal limits) with
  // both signs and several NaN payloads, so each combination is checked.
  std::vector<SoftExtended> values;
  Rng rng(7);
  for (int i = 0; i < 200; ++i) values.push_back(SpecialValue(rng));
  values.push_back(Make(false, 16383, kIntegerBit));  // 1
  values.push_back(Make(true, 16383, kIntegerBit));   // -1
  for (const SoftExtended a : values) {
    for (const SoftExtended b : values) {
      const std::optional<std::string> failure = CheckBinary(GetParam(), a, b);
      ASSERT_FALSE(failure.has_value()) << *failure;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operators, SoftExtendedArithmetic, ::testing::ValuesIn(kBinaryOps),
                         [](const ::testing::TestParamInfo<BinaryOp>& param_info) {
                           return param_info.param.name;
                         });

TEST(SoftExtendedComparison, MatchesX87OnDrawnOperands) { RunComparisons(100'000); }

class SoftExtendedConversion : public ::testing::TestWithParam<size_t> {};

TEST_P(SoftExtendedConversion, MatchesX87OnDrawnOperands) {
  const UnaryOp& op = UnaryOps()[GetParam()];
  RunCases(0xC0DE0000 + GetParam(), 60'000, op.check);
}

INSTANTIATE_TEST_SUITE_P(Helpers, SoftExtendedConversion, ::testing::Range<size_t>(0, 6),
                         [](const ::testing::TestParamInfo<size_t>& param_info) {
                           return UnaryOps()[param_info.param].name;
                         });

// ---- Exhaustive runs (opt-in) ----

class SoftExtendedExhaustive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ExhaustiveRequested())
      GTEST_SKIP() << "set POLYROOT_EXHAUSTIVE=1 for 10^8 cases per operation";
  }
};

TEST_F(SoftExtendedExhaustive, Arithmetic) {
  for (const BinaryOp& op : kBinaryOps) {
    SCOPED_TRACE(op.name);
    RunBinary(op, kExhaustiveCases);
  }
}

TEST_F(SoftExtendedExhaustive, Comparisons) { RunComparisons(kExhaustiveCases); }

TEST_F(SoftExtendedExhaustive, Conversions) {
  for (size_t i = 0; i < UnaryOps().size(); ++i) {
    SCOPED_TRACE(UnaryOps()[i].name);
    RunCases(0xE0DE0000 + i, kExhaustiveCases, UnaryOps()[i].check);
  }
}

// ---- Hand-written expectations (checked on both types) ----

const SoftExtended kPlusZero = Make(false, 0, 0);
const SoftExtended kMinusZero = Make(true, 0, 0);
const SoftExtended kOne = Make(false, 16383, kIntegerBit);
const SoftExtended kMinusOne = Make(true, 16383, kIntegerBit);
const SoftExtended kPlusInf = Make(false, kMaxExponentField, kIntegerBit);
const SoftExtended kMinusInf = Make(true, kMaxExponentField, kIntegerBit);
const SoftExtended kMax = Make(false, kMaxFiniteExponent, ~uint64_t{0});
const SoftExtended kMinSubnormal = Make(false, 0, 1);
const SoftExtended kMinNormal = Make(false, 1, kIntegerBit);
const SoftExtended kDefaultNaN = Make(true, kMaxExponentField, kIntegerBit | kQuietBit);
const SoftExtended kQuietNaN = Make(false, kMaxExponentField, kIntegerBit | kQuietBit | 5);

struct ExactCase {
  SoftExtended a;
  char op;
  SoftExtended b;
  SoftExtended expected;
};

const BinaryOp& OpFor(char symbol) {
  for (const BinaryOp& op : kBinaryOps) {
    if (op.symbol == symbol) return op;
  }
  return kBinaryOps[0];
}

TEST(SoftExtendedSpecialResults, SignedZerosInfinitiesAndInvalidOperations) {
  const ExactCase cases[] = {
      // The sign of an exact zero result when rounding to nearest.
      {kPlusZero, '+', kMinusZero, kPlusZero},
      {kMinusZero, '+', kMinusZero, kMinusZero},
      {kMinusZero, '-', kPlusZero, kMinusZero},
      {kPlusZero, '-', kPlusZero, kPlusZero},
      {kOne, '+', kMinusOne, kPlusZero},
      {kMinusOne, '-', kMinusOne, kPlusZero},
      {kMinusZero, '*', kOne, kMinusZero},
      {kPlusZero, '/', kMinusOne, kMinusZero},
      {kMinusOne, '/', kPlusInf, kMinusZero},
      // Underflow all the way to zero keeps the sign.
      {Make(true, 0, 1), '*', Make(false, 16383 - 2, kIntegerBit), kMinusZero},
      // Half the smallest subnormal is a tie: it rounds to even, zero.
      {kMinSubnormal, '/', Make(false, 16384, kIntegerBit), kPlusZero},
      // Division by zero of a finite nonzero value.
      {kOne, '/', kPlusZero, kPlusInf},
      {kOne, '/', kMinusZero, kMinusInf},
      {kMinusOne, '/', kMinusZero, kPlusInf},
      // Overflow.
      {kMax, '+', kMax, kPlusInf},
      {-kMax, '-', kMax, kMinusInf},
      {kMax, '*', Make(false, 16384, kIntegerBit), kPlusInf},
      // Invalid operations give the default NaN.
      {kPlusZero, '*', kPlusInf, kDefaultNaN},
      {kPlusInf, '-', kPlusInf, kDefaultNaN},
      {kPlusInf, '+', kMinusInf, kDefaultNaN},
      {kPlusZero, '/', kMinusZero, kDefaultNaN},
      {kMinusInf, '/', kPlusInf, kDefaultNaN},
      // A NaN operand comes back as itself.
      {kQuietNaN, '+', kOne, kQuietNaN},
      {kOne, '-', kQuietNaN, kQuietNaN},
      // Subnormal arithmetic is exact where it can be.
      {kMinNormal, '-', kMinSubnormal, Make(false, 0, kIntegerBit - 1)},
      {Make(false, 0, kIntegerBit - 1), '+', kMinSubnormal, kMinNormal},
  };
  for (const ExactCase& c : cases) {
    const BinaryOp& op = OpFor(c.op);
    const std::string what = Hex(c.a) + " " + c.op + " " + Hex(c.b);
    EXPECT_EQ(Hex(op.soft(c.a, c.b)), Hex(c.expected)) << what << " (soft)";
    EXPECT_EQ(Hex(FromX87(op.x87(ToX87(c.a), ToX87(c.b)))), Hex(c.expected)) << what << " (x87)";
  }
}

TEST(SoftExtendedSpecialResults, ComparisonsOfZerosNaNsAndInfinities) {
  struct Case {
    SoftExtended a;
    SoftExtended b;
    bool equal, less, greater;
  };
  const Case cases[] = {
      {kPlusZero, kMinusZero, true, false, false},
      {kQuietNaN, kQuietNaN, false, false, false},
      {kQuietNaN, kOne, false, false, false},
      {kMinusInf, -kMax, false, true, false},
      {kMinSubnormal, kMinNormal, false, true, false},
      {-kMinSubnormal, kPlusZero, false, true, false},
      {kPlusInf, kPlusInf, true, false, false},
  };
  for (const Case& c : cases) {
    const std::string what = Hex(c.a) + " vs " + Hex(c.b);
    EXPECT_EQ(c.a == c.b, c.equal) << what;
    EXPECT_EQ(c.a != c.b, !c.equal) << what;
    EXPECT_EQ(c.a < c.b, c.less) << what;
    EXPECT_EQ(c.a > c.b, c.greater) << what;
    EXPECT_EQ(c.a <= c.b, c.less || c.equal) << what;
    EXPECT_EQ(c.a >= c.b, c.greater || c.equal) << what;
    EXPECT_FALSE(CheckComparisons(c.a, c.b).has_value()) << what;
  }
}

// The encodings that the x87 reads as another value or refuses: a
// pseudo-denormal (exponent 0, integer bit set) is the normal number with
// exponent 1; an unnormal (integer bit clear) and a pseudo-infinity are
// invalid operands, unordered with everything. Comparisons must not take
// them by their fields.
TEST(SoftExtendedSpecialResults, ComparisonsOfEncodingsTheX87ReadsAsOthers) {
  const SoftExtended values[] = {Make(false, 0, kIntegerBit),       // pseudo-denormal, = kMinNormal
                                 Make(true, 0, kIntegerBit | 7),    // pseudo-denormal, negative
                                 Make(false, 1, kIntegerBit),       // kMinNormal
                                 Make(false, 0, kIntegerBit - 1),   // largest subnormal
                                 Make(false, 5, kIntegerBit >> 1),  // unnormal
                                 Make(false, 16383, 0),             // unnormal zero significand
                                 Make(false, kMaxExponentField, 0),  // pseudo-infinity
                                 kPlusZero,
                                 kMinusZero,
                                 kOne,
                                 kMinusOne,
                                 kPlusInf,
                                 kMinusInf,
                                 kQuietNaN};
  for (const SoftExtended a : values) {
    for (const SoftExtended b : values) {
      const std::optional<std::string> failure = CheckComparisons(a, b);
      EXPECT_FALSE(failure.has_value()) << *failure;
    }
  }
}

// The same encodings through the arithmetic and the conversions: each
// against the x87, paired with itself, the others and ordinary, zero,
// infinite, subnormal and NaN operands.
TEST(SoftExtendedSpecialResults, EncodingsTheX87RefusesGiveWhatTheX87Gives) {
  const SoftExtended refused[] = {
      Make(false, 5, kIntegerBit >> 1),                   // unnormal
      Make(true, 16383, 0x4000000000000001),              // unnormal, negative
      Make(false, 16383, 0),                              // unnormal, zero significand
      Make(true, kMaxFiniteExponent, ~kIntegerBit),       // unnormal at the top
      Make(false, kMaxExponentField, 0),                  // pseudo-infinity
      Make(true, kMaxExponentField, 0),                   // pseudo-infinity, negative
      Make(false, kMaxExponentField, kQuietBit | 3),      // pseudo-NaN, quiet bit set
      Make(true, kMaxExponentField, 0x0000000000000042),  // pseudo-NaN, quiet bit clear
  };
  const SoftExtended partners[] = {
      kPlusZero,
      kMinusZero,
      kOne,
      Make(true, 16383, kIntegerBit | kQuietBit),  // -1.5
      kMinSubnormal,
      Make(false, 0, kIntegerBit | 9),  // pseudo-denormal
      kMax,
      kPlusInf,
      kMinusInf,
      kQuietNaN,
      Make(true, kMaxExponentField, kIntegerBit | 0x1234),  // signaling NaN
      kDefaultNaN,
  };
  std::vector<SoftExtended> values(std::begin(refused), std::end(refused));
  values.insert(values.end(), std::begin(partners), std::end(partners));
  for (const SoftExtended a : refused) {
    for (const SoftExtended b : values) {
      for (const BinaryOp& op : kBinaryOps) {
        std::optional<std::string> failure = CheckBinary(op, a, b);
        EXPECT_FALSE(failure.has_value()) << *failure;
        failure = CheckBinary(op, b, a);
        EXPECT_FALSE(failure.has_value()) << *failure;
      }
      const std::optional<std::string> failure = CheckComparisons(a, b);
      EXPECT_FALSE(failure.has_value()) << *failure;
    }
    for (const auto& check : {CheckRoundToDouble, CheckBinaryExponent}) {
      const std::optional<std::string> failure = check(a);
      EXPECT_FALSE(failure.has_value()) << *failure;
    }
    EXPECT_EQ(IsNaN(a), std::isnan(ToX87(a))) << Hex(a);
    EXPECT_EQ(IsInfinite(a), std::isinf(ToX87(a))) << Hex(a);
    // Outside RoundToUint64's range [0, 2^64), like a NaN.
    EXPECT_EQ(RoundToUint64(a), 0u) << Hex(a);
  }
  // The x87's answers, written out: an invalid operand gives the negative
  // default NaN whatever the other operand, a NaN included; stored as a
  // double it is the double's negative default NaN.
  const ExactCase cases[] = {
      {Make(false, 5, kIntegerBit >> 1), '-', Make(true, 16383, kIntegerBit | kQuietBit),
       kDefaultNaN},
      {kOne, '*', Make(false, kMaxExponentField, 0), kDefaultNaN},
      {kQuietNaN, '+', Make(false, 16383, 0), kDefaultNaN},
      {Make(true, kMaxExponentField, 0x42), '/', kOne, kDefaultNaN},
  };
  for (const ExactCase& c : cases) {
    const BinaryOp& op = OpFor(c.op);
    const std::string what = Hex(c.a) + " " + c.op + " " + Hex(c.b);
    EXPECT_EQ(Hex(op.soft(c.a, c.b)), Hex(c.expected)) << what << " (soft)";
    EXPECT_EQ(Hex(FromX87(op.x87(ToX87(c.a), ToX87(c.b)))), Hex(c.expected)) << what << " (x87)";
  }
  EXPECT_EQ(Hex(std::bit_cast<uint64_t>(RoundToDouble(Make(false, 5, kIntegerBit >> 1)))),
            "FFF8000000000000");
  EXPECT_EQ(BinaryExponent(Make(false, kMaxExponentField, 0)), FP_ILOGBNAN);
}

TEST(SoftExtendedSpecialResults, RoundToDoubleAtTheEdges) {
  struct Case {
    SoftExtended x;
    double expected;
  };
  const Case cases[] = {
      {kMinusZero, -0.0},
      {Make(false, 16383, kIntegerBit | (uint64_t{1} << 10)), 1.0},  // 1 + 2^-53: tie, to even
      {Make(false, 16383, kIntegerBit | (uint64_t{3} << 10)),
       1.0 + 0x1p-51},  // 1 + 3*2^-53: tie, up
      {Make(false, 16383 + 1023, ~uint64_t{0}),
       std::numeric_limits<double>::infinity()},  // rounds past DBL_MAX
      {Make(false, 16383 + 1023, ~uint64_t{0} << 11), 0x1.fffffffffffffp1023},
      {Make(false, 16383 - 1075, kIntegerBit), 0.0},            // half the smallest: tie
      {Make(true, 16383 - 1075, kIntegerBit | 1), -0x1p-1074},  // just above half
      {Make(false, 16383 - 1023, ~uint64_t{0}), 0x1p-1022},     // subnormal rounds up to normal
      {kMinSubnormal, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<uint64_t>(RoundToDouble(c.x)), std::bit_cast<uint64_t>(c.expected))
        << Hex(c.x);
    EXPECT_FALSE(CheckRoundToDouble(c.x).has_value()) << Hex(c.x);
  }
}

TEST(SoftExtendedSpecialResults, RoundToUint64TiesAndLimits) {
  struct Case {
    SoftExtended x;
    uint64_t expected;
  };
  const Case cases[] = {
      {Make(false, 16382, kIntegerBit), 0},                        // 0.5: tie to even
      {Make(false, 16382, kIntegerBit | 1), 1},                    // just above 0.5
      {Make(false, 16383, kIntegerBit | (uint64_t{1} << 62)), 2},  // 1.5
      {Make(false, 16384, kIntegerBit | (uint64_t{1} << 61)), 2},  // 2.5
      {Make(false, 16383 + 63, ~uint64_t{0}), ~uint64_t{0}},       // 2^64 - 1
      {Make(false, 16383 + 62, ~uint64_t{0}), uint64_t{1} << 63},  // 2^63 - 0.5: tie, up to even
      {kPlusZero, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToUint64(c.x), c.expected) << Hex(c.x);
    EXPECT_EQ(X87RoundToUint64(ToX87(c.x)), c.expected) << Hex(c.x);
  }
}

TEST(SoftExtendedSpecialResults, BitsRoundTripAndHelpers) {
  const ExtendedBits bits{true, 0x4000, 0xC000000000000001ull};
  const SoftExtended x = ExtendedFromBits(bits);
  EXPECT_EQ(BitsOf(x).negative, bits.negative);
  EXPECT_EQ(BitsOf(x).exponent, bits.exponent);
  EXPECT_EQ(BitsOf(x).significand, bits.significand);
  EXPECT_TRUE(SignBit(x));
  EXPECT_FALSE(SignBit(Abs(x)));
  EXPECT_EQ(Hex(Abs(x)), Hex(Make(false, 0x4000, 0xC000000000000001ull)));
  EXPECT_TRUE(IsNaN(kQuietNaN));
  EXPECT_FALSE(IsNaN(kPlusInf));
  EXPECT_TRUE(IsInfinite(kMinusInf));
  EXPECT_FALSE(IsInfinite(kMax));
  EXPECT_EQ(Hex(SoftExtended()), Hex(kPlusZero));
  EXPECT_EQ(BinaryExponent(kMinSubnormal), -16445);
  SoftExtended y = kOne;
  y += kOne;
  y *= y;
  y -= kOne;
  y /= kMinusOne;
  EXPECT_EQ(Hex(y), Hex(FromX87(-3.0L)));
}

// ---- Bugs found by the differential runs ----

// Two NaN operands with the same significand and opposite signs: the x87
// returns the positive one, whichever side it is on. The first version
// returned the left operand.
TEST(Regression, NaNOperandsWithEqualSignificandsGiveThePositiveOne) {
  const uint64_t kQuiet = kIntegerBit | kQuietBit | 0x123;
  const uint64_t kSignaling = kIntegerBit | 0x123;
  const struct {
    SoftExtended a, b;
  } cases[] = {
      {Make(true, kMaxExponentField, kQuiet), Make(false, kMaxExponentField, kQuiet)},
      {Make(false, kMaxExponentField, kQuiet), Make(true, kMaxExponentField, kQuiet)},
      {Make(true, kMaxExponentField, kSignaling), Make(false, kMaxExponentField, kSignaling)},
  };
  const SoftExtended expected = Make(false, kMaxExponentField, kQuiet);
  for (const BinaryOp& op : kBinaryOps) {
    for (const auto& c : cases) {
      const std::string what = Hex(c.a) + " " + op.symbol + " " + Hex(c.b);
      EXPECT_EQ(Hex(op.soft(c.a, c.b)), Hex(expected)) << what << " (soft)";
      EXPECT_EQ(Hex(FromX87(op.x87(ToX87(c.a), ToX87(c.b)))), Hex(expected)) << what << " (x87)";
    }
  }
}

// A power of two less the largest value one exponent below it: the
// difference cancels the whole high half of the 128-bit difference, and
// only this pair reaches that path of the normalizing shift (the drawn
// operands never did). The result is one unit of the smaller's last place.
TEST(Regression, ADifferenceThatCancelsTheWholeHighHalf) {
  constexpr uint64_t kAllOnes = ~uint64_t{0};
  const struct {
    SoftExtended a, b, difference;
  } cases[] = {
      // 1 - (1 - 2^-64) = 2^-64
      {Make(false, 0x3FFF, kIntegerBit), Make(false, 0x3FFE, kAllOnes),
       Make(false, 0x3FFF - 64, kIntegerBit)},
      {Make(true, 0x400F, kIntegerBit), Make(true, 0x400E, kAllOnes),
       Make(true, 0x400F - 64, kIntegerBit)},
      // Down to the smallest normal exponent.
      {Make(false, 0x0041, kIntegerBit), Make(false, 0x0040, kAllOnes),
       Make(false, 0x0001, kIntegerBit)},
  };
  for (const auto& c : cases) {
    const std::string what = Hex(c.a) + " - " + Hex(c.b);
    EXPECT_EQ(Hex(c.a - c.b), Hex(c.difference)) << what;
    EXPECT_EQ(Hex(c.a + -c.b), Hex(c.difference)) << what;
    EXPECT_EQ(Hex(c.b - c.a), Hex(-c.difference)) << what;
    EXPECT_EQ(Hex(FromX87(ToX87(c.a) - ToX87(c.b))), Hex(c.difference)) << what << " (x87)";
  }
}

#ifdef POLYROOT_TEST_MPFR
// An independent check of the rounding itself, a few thousand cases.
TEST(SoftExtendedMpfr, AgreesWithMpfrOnDrawnOperands) {
  for (const BinaryOp& op : kBinaryOps) {
    RunCases(0x3F5F0000 + static_cast<uint64_t>(op.symbol), 3000,
             [&](Rng& rng) -> std::optional<std::string> {
               const Operands o = RandomOperands(rng, op.symbol);
               const SoftExtended soft = op.soft(o.a, o.b);
               const SoftExtended mpfr = MpfrArithmetic(op.symbol, o.a, o.b);
               if (IsNaN(soft) ? IsNaN(mpfr) : SameBits(soft, mpfr)) return std::nullopt;
               return Hex(o.a) + " " + op.symbol + " " + Hex(o.b) + ": soft " + Hex(soft) +
                      ", MPFR " + Hex(mpfr);
             });
  }
  RunCases(0x3F5FD0, 3000, [](Rng& rng) -> std::optional<std::string> {
    const SoftExtended x = RandomValue(rng);
    if (IsNaN(x)) return std::nullopt;  // MPFR has no NaN payloads to compare
    const uint64_t soft = std::bit_cast<uint64_t>(RoundToDouble(x));
    const uint64_t mpfr = std::bit_cast<uint64_t>(MpfrRoundToDouble(x));
    if (soft == mpfr) return std::nullopt;
    return Hex(x) + ": soft " + Hex(soft) + ", MPFR " + Hex(mpfr);
  });
}
#endif

#else

TEST(SoftExtended, NeedsAnX87ToCompareWith) {
  GTEST_SKIP() << "long double is not the x87 extended format here";
}

#endif

}  // namespace
}  // namespace polyroot
