// The halving's midpoint, (l + r) / 2 with the sum in extended and the
// result stored as a double, computed in double arithmetic where that gives
// the same bits. It does whenever the exact sum fits in 64 bits (the
// extended sum is then exact, so the stored midpoint is the exact half
// rounded once) and halving commutes with that rounding:
//   - l or r is zero: the sum is the other one, exactly;
//   - both are normal with exponents at most 10 apart: the exact sum is an
//     integer below 2^53 * 2^10 + 2^53 < 2^64 times the smaller one's unit
//     in the last place, at least 2^-1074. Where it needs more than 53 bits
//     it is at least 2^53 times that unit, so its half is at least 2^-1022,
//     a normal double, and rounding the sum to double and halving is
//     rounding the half. (Where it fits in 53 bits nothing is rounded but
//     the half, once, either way.)
// Magnitudes below 2^1022 keep the double sum finite. Everything else
// (subnormals, infinities, NaNs) is left to the extended statement, and so
// is everything where double arithmetic is carried out in wider registers
// (FLT_EVAL_METHOD != 0) or where the fault-mask override lets a denormal
// operand, underflow or a rounded result fault (the statement checks for
// them; the double route could not).
#ifndef POLYROOT_SOLVER_MIDPOINT_H_
#define POLYROOT_SOLVER_MIDPOINT_H_

#include <cstdint>

#include "arith/fp_environment.h"
#include "solver/double_route.h"

namespace polyroot {

namespace midpoint {

using namespace double_route;  // NOLINT: the fields' names read best unqualified here.

inline constexpr uint32_t kMaxExponentGap = 10;  // 53 + 10 + 1 bits <= 64

// Both normal, below 2^1022, at most kMaxExponentGap exponents apart.
inline bool NormalAndClose(uint64_t bl, uint64_t br) {
  const uint32_t el = ExponentField(bl);
  const uint32_t er = ExponentField(br);
  return NormalBelowLimit(el) && NormalBelowLimit(er) &&
         el - er + kMaxExponentGap <= 2 * kMaxExponentGap;
}

}  // namespace midpoint

// True and *m set when the double route gives the extended statement's bits
// (never where the quiet conditions fault: the statement must check for them).
// quiet_conditions_fault: QuietConditionsFault(), which the halving reads once
// for its whole loop (here and below).
inline bool MidpointInDouble(double l, double r, double* m,
                             bool quiet_conditions_fault = QuietConditionsFault()) {
  using namespace midpoint;
  if constexpr (!kDoubleArithmetic) return false;
  if (quiet_conditions_fault) return false;
  const uint64_t bl = BitsOf(l);
  const uint64_t br = BitsOf(r);
  if (!NormalAndClose(bl, br)) {
    // A zero end: the sum is the other end, exactly.
    const bool l_fits = IsZero(bl) || NormalBelowLimit(ExponentField(bl));
    const bool r_fits = IsZero(br) || NormalBelowLimit(ExponentField(br));
    if (!(l_fits && r_fits && (IsZero(bl) || IsZero(br)))) return false;
  }
  *m = (l + r) * 0.5;
  return true;
}

// Whether l and r are both normal, below 2^1022, of one sign and at most 10
// exponents apart. Then so is every later pair of ends of the halving: the
// midpoint of such a pair lies between its ends, so it has their sign and
// an exponent between theirs. From then on the double route needs no test:
// the midpoint is (l + r) * 0.5.
inline bool StaysInDoubleRoute(double l, double r,
                               bool quiet_conditions_fault = QuietConditionsFault()) {
  using namespace midpoint;
  if constexpr (!kDoubleArithmetic) return false;
  if (quiet_conditions_fault) return false;
  const uint64_t bl = BitsOf(l);
  const uint64_t br = BitsOf(r);
  return NormalAndClose(bl, br) && (bl >> 63) == (br >> 63);
}

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_MIDPOINT_H_
