// The floating-point environment: which conditions fault, and the precision
// and rounding of every operation.
//
// The x87 delivers an unmasked fault only at the next floating-point
// instruction, which would put the report at the wrong statement. So the unit
// runs with every condition masked, and the program checks results itself at
// the points where a fault can arise (errors/fp_checks.h). StartupControlWord
// still decides which of those checks report: a condition faults exactly when
// its mask bit is 0.
#ifndef POLYROOT_ARITH_FP_ENVIRONMENT_H_
#define POLYROOT_ARITH_FP_ENVIRONMENT_H_

#include <cstdint>

namespace polyroot {

// Invalid operation, division by zero and overflow fault (mask bits 0, 2, 3
// clear); denormal, underflow and inexact do not (bits 1, 4, 5 set); 64-bit
// precision (bits 8-9 = 3), round to nearest (bits 10-11 = 0), bit 12 set.
inline constexpr uint16_t kDefaultControlWord = 0x1332;

// The six condition masks (bits 0-5); a machine-wide override may replace them.
inline constexpr uint16_t kConditionMaskBits = 0x003F;

extern uint16_t StartupControlWord;

// Each condition is named by its mask bit.
enum class FpCondition : uint16_t {
  kNone = 0,
  kInvalidOperation = 1u << 0,
  kDenormalOperand = 1u << 1,
  kZeroDivide = 1u << 2,
  kOverflow = 1u << 3,
  kUnderflow = 1u << 4,
  kInexact = 1u << 5,
};

inline bool FaultEnabled(FpCondition c) {
  return (StartupControlWord & static_cast<uint16_t>(c)) == 0;
}

// A denormal operand, underflow and an inexact result: masked in the
// default word, so that nothing but the fault-mask override can make them
// fault.
inline constexpr uint16_t kQuietConditionBits = 0x0032;

// Whether any of those faults. Then every arithmetic result is checked for
// them too, and the double-precision shortcuts, which skip the extended
// steps and their checks, are off.
inline bool QuietConditionsFault() {
  return (StartupControlWord & kQuietConditionBits) != kQuietConditionBits;
}

// Discards pending conditions, empties the register stack and loads the
// precision and rounding of StartupControlWord (with every condition masked
// in the unit itself; see above).
void ResetFloatingPoint();

}  // namespace polyroot

#endif  // POLYROOT_ARITH_FP_ENVIRONMENT_H_
