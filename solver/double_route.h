// What the double-precision routes of the halving (solver/midpoint.h) and of
// the random tries (solver/try_point.h) read of a double's fields, and
// where such a route may be taken at all.
//   ExponentField(bits of 1.0)   = 1023
//   NormalBelowLimit(1)          = true  (2^-1022, the smallest normal)
//   NormalBelowLimit(2045)       = false (2^1022 and up: a sum may overflow)
#ifndef POLYROOT_SOLVER_DOUBLE_ROUTE_H_
#define POLYROOT_SOLVER_DOUBLE_ROUTE_H_

#include <cfloat>
#include <cstdint>

#include "arith/bit_cast.h"

namespace polyroot::double_route {

// Below 2^1022, the sum of two such values is finite.
inline constexpr uint32_t kMaxExponentField = 2044;

inline uint64_t BitsOf(double d) { return BitCast<uint64_t>(d); }

inline uint32_t ExponentField(uint64_t bits) { return static_cast<uint32_t>(bits >> 52) & 0x7FF; }

inline bool IsZero(uint64_t bits) { return (bits << 1) == 0; }

// Normal and below 2^1022 (exponent field 1 to kMaxExponentField), as one
// unsigned compare.
inline bool NormalBelowLimit(uint32_t field) { return field - 1u <= kMaxExponentField - 1u; }

// Where double arithmetic is carried out in wider registers (the 32-bit x87
// build), an unrounded result could stand in for the stored one: no double
// route there.
inline constexpr bool kDoubleArithmetic = FLT_EVAL_METHOD == 0;

}  // namespace polyroot::double_route

#endif  // POLYROOT_SOLVER_DOUBLE_ROUTE_H_
