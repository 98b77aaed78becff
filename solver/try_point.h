// A random try's point, value * Width + LeftEnd with the product and the sum
// in extended and the result stored as a double, computed in double
// arithmetic where that gives the same bits. value = seed * 2^-32 is exact
// either way (a 32-bit integer scaled by a power of two, in [2^-32, 1)).
// The double route is taken where neither extended step rounds:
//   - the product: the seed's significant bits (from its highest set bit to
//     its lowest) and the width's together number at most 53, so the exact
//     product is a 53-bit integer times a power of two; with the width's
//     exponent in [-990, 1021] it is a normal double below 2^1022 (value is
//     at least 2^-32 and below 1). The extended product is then exact, and
//     so is the double product.
//   - the sum: both terms are zero, or normal and below 2^1022, and their
//     exact sum needs at most 64 bits: it is a multiple of 2^b, b the lower
//     of the terms' lowest set bits, and below 2^(M+2), M the higher of
//     their exponents, so M - b <= 62 is enough. (A zero term leaves the
//     other one, exactly, and the signs of zero follow the same rule in
//     both.) The extended sum is then exact, and below 2^1023.
// The stored point is then the exact sum rounded once to double, which is
// what the double addition gives. Everything else (widths with more bits,
// terms too far apart, subnormals, infinities, NaNs) is left to the
// extended statement, and so is everything where double arithmetic is
// carried out in wider registers (FLT_EVAL_METHOD != 0).
//
// Typed ends a few bits long, as "0 1" or "-2 2.5", give widths that take
// the route at every try; "0.1 0.4", whose width has all 53 bits, never.
#ifndef POLYROOT_SOLVER_TRY_POINT_H_
#define POLYROOT_SOLVER_TRY_POINT_H_

#include <bit>
#include <cmath>
#include <cstdint>

#include "arith/bit_cast.h"
#include "arith/fp_environment.h"
#include "solver/double_route.h"

namespace polyroot {

namespace try_point {

using namespace double_route;  // NOLINT: the fields' names read best unqualified here.

inline constexpr int32_t kSignificandBits = 53;
inline constexpr int32_t kExtendedSignificandBits = 64;
inline constexpr uint64_t kFractionMask = (uint64_t{1} << 52) - 1;
inline constexpr uint64_t kHiddenBit = uint64_t{1} << 52;
inline constexpr int32_t kExponentBias = 1023;
// value >= 2^-32: a width of exponent -990 or more keeps the product at or
// above 2^-1022.
inline constexpr uint32_t kMinWidthExponentField = kExponentBias - 990;
inline constexpr double kSeedScale = 0x1p-32;

// Significant bits of a normal double's significand, from the hidden bit
// down to the lowest set one.
inline int32_t SignificandSpan(uint64_t bits) {
  return kSignificandBits - std::countr_zero((bits & kFractionMask) | kHiddenBit);
}

// The position of a normal double's lowest set bit (the unit of its last
// significant bit is 2^that).
inline int32_t LowestBit(uint64_t bits) {
  return static_cast<int32_t>(ExponentField(bits)) - kExponentBias - (kSignificandBits - 1) +
         std::countr_zero((bits & kFractionMask) | kHiddenBit);
}

inline int32_t Exponent(uint64_t bits) {
  return static_cast<int32_t>(ExponentField(bits)) - kExponentBias;
}

}  // namespace try_point

// True and *point set when the double route gives the extended statement's
// bits for the try with this seed (the value seed * 2^-32); never where the
// quiet conditions fault: the statement must check for them (the tries read
// QuietConditionsFault() once for their whole loop).
inline bool TryPointInDouble(uint32_t seed, double width, double left, double* point,
                             bool quiet_conditions_fault = QuietConditionsFault()) {
  using namespace try_point;
  if constexpr (!kDoubleArithmetic) return false;
  if (quiet_conditions_fault) return false;
  const uint64_t bw = BitCast<uint64_t>(width);
  const uint64_t bl = BitCast<uint64_t>(left);
  const uint32_t ew = ExponentField(bw);
  const double value = static_cast<double>(seed) * kSeedScale;
  if (seed != 0 && !IsZero(bw)) {
    if (ew < kMinWidthExponentField || ew > kMaxExponentField) return false;
    const int32_t seed_span = 32 - std::countl_zero(seed) - std::countr_zero(seed);
    if (seed_span + SignificandSpan(bw) > kSignificandBits) return false;
  } else if (!(IsZero(bw) || NormalBelowLimit(ew))) {
    return false;  // an infinity or a NaN times zero, or a subnormal width
  }
  const double product = value * width;  // exact
  const uint64_t bp = BitCast<uint64_t>(product);
  if (!IsZero(bp) && !IsZero(bl)) {
    if (!NormalBelowLimit(ExponentField(bl))) return false;
    const int32_t top = Exponent(bp) > Exponent(bl) ? Exponent(bp) : Exponent(bl);
    const int32_t bottom = LowestBit(bp) < LowestBit(bl) ? LowestBit(bp) : LowestBit(bl);
    if (top - bottom > kExtendedSignificandBits - 2) return false;
  } else if (!(IsZero(bl) || NormalBelowLimit(ExponentField(bl)))) {
    return false;  // a zero product and an infinite, NaN or subnormal left end
  }
  *point = product + left;
  return true;
}

// Whether the try with this seed, computed as the statement computes it,
// lands in [lo, hi], shown without computing it: true only where it does.
// With X = value * width + left exactly, the statement's product is within
// |value * width| 2^-64 of the exact one, so X in [lo + d, hi - d] with
// d = |value * width| 2^-63 puts the extended sum in [lo, hi], and rounding
// (monotonic, lo and hi being doubles) keeps it there, to the stored point.
// The double estimate p = fl(fl(value * width) + left) is within
// 2^-52 (|P| + |left|) + 2^-1073 of X (P the double product; the last term
// for subnormal roundings); the margin m below is more than twice both
// together, which also covers the roundings of m, p - lo and hi - p. |p| and
// m no more than 2^1000 keep every value finite, so no check of the
// statement could fire either (where the quiet conditions do not fault).
inline bool TryLandsWithin(uint32_t seed, double width, double left, double lo, double hi) {
  using namespace try_point;
  if constexpr (!kDoubleArithmetic) return false;
  constexpr double kLimit = 0x1p1000;
  const double product = static_cast<double>(seed) * kSeedScale * width;
  const double p = product + left;
  const double m = 0x1p-50 * (std::fabs(product) + std::fabs(left)) + 0x1p-1020;
  if (!(std::fabs(p) <= kLimit && m <= kLimit)) return false;
  return p - lo >= m && hi - p >= m;
}

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_TRY_POINT_H_
