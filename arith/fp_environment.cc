#include "arith/fp_environment.h"

#include "arith/extended.h"

namespace polyroot {

// On Windows some keyboard types may override the six mask bits from a
// machine-wide setting. No such override exists on Linux: the word is fixed.
uint16_t StartupControlWord = kDefaultControlWord;

// The unit itself runs with all conditions masked: faults are found by
// explicit checks (errors/fp_checks.h).
void ResetFloatingPoint() {
#if defined(__x86_64__) || defined(__i386__)
  const uint16_t word = static_cast<uint16_t>(StartupControlWord | kConditionMaskBits);
  __asm__ volatile("fninit\n\tfldcw %0" : : "m"(word));
#endif
}

}  // namespace polyroot
