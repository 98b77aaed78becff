// Linux faults as signals: which fault code of the map each signal and
// si_code stands for, which x86 instructions are the kernel's own, and when
// an access fault is the stack running out.
#include "platform/signal_fault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "errors/error_maps.h"

namespace polyroot::platform {
namespace {

using namespace linux_signal;

struct SignalCase {
  SignalFault fault;
  uint32_t code;
};

const SignalCase kSignalCases[] = {
    // Access faults: mapped or not, stack or not; a general protection
    // fault is an access violation unless its instruction is privileged.
    {{kSigSegv, kSegvMapError, false, false}, fault::kAccessViolation},
    {{kSigSegv, kSegvAccessError, false, false}, fault::kAccessViolation},
    {{kSigSegv, kSegvMapError, false, true}, fault::kStackOverflow},
    {{kSigSegv, kSegvAccessError, false, true}, fault::kStackOverflow},
    {{kSigSegv, kSiKernel, true, false}, fault::kPrivilegedInstruction},
    {{kSigSegv, kSiKernel, false, false}, fault::kAccessViolation},
    // A privileged instruction counts only with a general protection fault.
    {{kSigSegv, kSegvMapError, true, false}, fault::kAccessViolation},
    // Illegal instructions: the kernel names the privileged ones.
    {{kSigIll, 1, false, false}, fault::kIllegalInstruction},
    {{kSigIll, 2, false, false}, fault::kIllegalInstruction},
    {{kSigIll, kIllPrivilegedOpcode, false, false}, fault::kPrivilegedInstruction},
    {{kSigIll, kIllPrivilegedRegister, false, false}, fault::kPrivilegedInstruction},
    {{kSigIll, 7, false, false}, fault::kIllegalInstruction},
    // Arithmetic: each code its own fault.
    {{kSigFpe, kFpeIntDivide, false, false}, fault::kIntDivideByZero},
    {{kSigFpe, kFpeIntOverflow, false, false}, fault::kIntOverflow},
    {{kSigFpe, kFpeFltDivide, false, false}, fault::kFltDivideByZero},
    {{kSigFpe, kFpeFltOverflow, false, false}, fault::kFltOverflow},
    {{kSigFpe, kFpeFltUnderflow, false, false}, fault::kFltUnderflow},
    {{kSigFpe, kFpeFltInexact, false, false}, fault::kFltInexactResult},
    {{kSigFpe, kFpeFltInvalid, false, false}, fault::kFltInvalidOperation},
    {{kSigFpe, kFpeFltSubscript, false, false}, fault::kArrayBoundsExceeded},
    {{kSigFpe, 14, false, false}, fault::kFltInvalidOperation},  // FPE_FLTUNK
    // Bus errors: alignment, or a page that cannot be brought in.
    {{kSigBus, kBusAlignment, false, false}, fault::kDatatypeMisalignment},
    {{kSigBus, 2, false, false}, fault::kInPageError},
    {{kSigBus, 3, false, false}, fault::kInPageError},
};

TEST(SignalFaultTest, EachSignalAndCodeHasItsFaultCode) {
  for (const SignalCase& c : kSignalCases) {
    EXPECT_EQ(FaultCodeForSignal(c.fault), c.code)
        << "signal " << c.fault.signal << " code " << c.fault.code << " privileged "
        << c.fault.privileged_instruction << " stack " << c.fault.stack_exhausted;
  }
}

TEST(SignalFaultTest, ReasonsOfTheFaultCodes) {
  // The classes the report names for them.
  EXPECT_EQ(ReasonForFault(fault::kStackOverflow), reason::kStackOverflow);
  EXPECT_EQ(ReasonForFault(fault::kPrivilegedInstruction), reason::kPrivilege);
  EXPECT_EQ(ReasonForFault(fault::kIntDivideByZero), reason::kDivByZero);
  EXPECT_EQ(ReasonForFault(fault::kIllegalInstruction), reason::kExternalException);
  EXPECT_EQ(ReasonForFault(fault::kInPageError), reason::kExternalException);
  EXPECT_EQ(ReasonForFault(fault::kDatatypeMisalignment), reason::kExternalException);
}

struct InstructionCase {
  std::vector<uint8_t> bytes;
  bool privileged;
};

const InstructionCase kInstructionCases[] = {
    {{0xF4}, true},                              // hlt
    {{0xFA}, true},                              // cli
    {{0xFB}, true},                              // sti
    {{0xE4, 0x60}, true},                        // in al, 0x60
    {{0xEC}, true},                              // in al, dx
    {{0x66, 0xEF}, true},                        // out dx, ax
    {{0xF3, 0x6C}, true},                        // rep insb
    {{0x0F, 0x06}, true},                        // clts
    {{0x0F, 0x09}, true},                        // wbinvd
    {{0x0F, 0x20, 0xC0}, true},                  // mov rax, cr0
    {{0x48, 0x0F, 0x22, 0xD8}, true},            // mov cr3, rax (with REX.W)
    {{0x4F, 0xF4}, true},                        // hlt after the last REX prefix
    {{0x40, 0xFA}, true},                        // cli after the first
    {{0x0F, 0x23, 0xC0}, true},                  // mov dr0, rax
    {{0x0F, 0x0B}, false},                       // ud2: illegal, not privileged
    {{0x0F}, false},                             // cut short
    {{0x8B, 0x04, 0x25, 0x10, 0, 0, 0}, false},  // mov eax, [0x10]
    {{0xCD, 0x80}, false},                       // int 0x80
    {{0x66, 0x66, 0x66}, false},                 // prefixes only
    {{}, false},
    // No instruction is longer than 15 bytes: a hlt after 15 prefixes is
    // beyond it.
    {{0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xF4},
     true},
    {{0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66,
      0xF4},
     false},
};

TEST(SignalFaultTest, PrivilegedX86Instructions) {
  // Only the bytes given are read: a two-byte opcode cut after its first
  // byte is no privileged instruction, whatever follows in memory.
  const uint8_t clts[] = {0x0F, 0x06};
  EXPECT_FALSE(IsX86PrivilegedInstruction(clts, 1));
  EXPECT_TRUE(IsX86PrivilegedInstruction(clts, 2));
  const uint8_t prefixed_hlt[] = {0x66, 0xF4};
  EXPECT_FALSE(IsX86PrivilegedInstruction(prefixed_hlt, 1));
  for (const InstructionCase& c : kInstructionCases) {
    std::string hex;
    for (uint8_t b : c.bytes) {
      hex += ' ';
      hex += std::to_string(b);
    }
    EXPECT_EQ(IsX86PrivilegedInstruction(c.bytes.data(), c.bytes.size()), c.privileged) << hex;
  }
}

TEST(SignalFaultTest, StackExhaustionIsAnAccessNearTheStackPointerBelowTheTop) {
  constexpr uintptr_t kTop = 0x7FFF0000;  // a 32-bit address too
  constexpr uintptr_t kSp = kTop - 0x800000;
  EXPECT_TRUE(IsStackExhaustion(kSp - 8, kSp, kTop));  // a call's push
  EXPECT_TRUE(IsStackExhaustion(kSp, kSp, kTop));
  EXPECT_TRUE(IsStackExhaustion(kSp + 4000, kSp, kTop));  // into a frame just made
  EXPECT_TRUE(IsStackExhaustion(kSp - kStackAccessReach, kSp, kTop));
  EXPECT_TRUE(IsStackExhaustion(kSp + kStackAccessReach, kSp, kTop));
  EXPECT_FALSE(IsStackExhaustion(kSp - kStackAccessReach - 1, kSp, kTop));
  EXPECT_FALSE(IsStackExhaustion(kSp + kStackAccessReach + 1, kSp, kTop));
  EXPECT_FALSE(IsStackExhaustion(0x10, kSp, kTop));  // a null pointer
  // At or above the top of the stack nothing is the stack's.
  EXPECT_FALSE(IsStackExhaustion(kTop, kTop - 16, kTop));
  EXPECT_FALSE(IsStackExhaustion(kTop + 8, kTop - 16, kTop));
}

// On a processor whose signal context the handler cannot read, the stack
// pointer stays 0: a read near address 0 is then an access violation, not
// the stack's end (which the bare distance from 0 would say).
TEST(SignalFaultTest, UnknownStackPointerIsNeverAStackExhaustion) {
  constexpr uintptr_t kTop = 0x7FFF0000;
  EXPECT_FALSE(IsStackExhaustion(0x10, 0, kTop));
  EXPECT_FALSE(IsStackExhaustion(0, 0, kTop));
  EXPECT_FALSE(IsStackExhaustion(kStackAccessReach, 0, kTop));
  const SignalFault null_read{11, 1, false, IsStackExhaustion(0x10, 0, kTop)};
  EXPECT_EQ(FaultCodeForSignal(null_read), 0xC0000005u);
}

// The records after the registers of an aarch64 signal frame, made up:
// the floating-point registers' record first, as the kernel writes it,
// then the syndrome's, then the end.
std::vector<uint8_t> Frame(bool with_syndrome, uint64_t esr, uint32_t syndrome_size = 16) {
  std::vector<uint8_t> frame(4096, 0);
  const auto put32 = [&frame](size_t at, uint32_t v) { std::memcpy(frame.data() + at, &v, 4); };
  constexpr uint32_t kFpsimdMagic = 0x46508001;
  constexpr uint32_t kFpsimdSize = 528;
  put32(0, kFpsimdMagic);
  put32(4, kFpsimdSize);
  if (with_syndrome) {
    put32(kFpsimdSize, 0x45535201);
    put32(kFpsimdSize + 4, syndrome_size);
    std::memcpy(frame.data() + kFpsimdSize + 8, &esr, 8);
  }
  return frame;
}

TEST(SignalFaultTest, Aarch64SyndromeTellsAWrite) {
  constexpr uint64_t kDataAbort = uint64_t{0x24} << 26;
  constexpr uint64_t kInstructionAbort = uint64_t{0x20} << 26;
  constexpr uint64_t kWnR = uint64_t{1} << 6;
  const struct {
    const char* what;
    std::vector<uint8_t> frame;
    bool write;
  } cases[] = {
      {"data abort, write", Frame(true, kDataAbort | kWnR | 0x7), true},
      {"data abort, read", Frame(true, kDataAbort | 0x7), false},
      {"instruction abort", Frame(true, kInstructionAbort | kWnR), false},
      {"bits above the syndrome's 32", Frame(true, (uint64_t{1} << 32) | kDataAbort | kWnR), true},
      {"no syndrome (an emulator)", Frame(false, 0), false},
      {"a record too short for its data", Frame(true, kDataAbort | kWnR, 8), false},
      {"a record past the end", Frame(true, kDataAbort | kWnR, 8000), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Aarch64SyndromeSaysWrite(c.frame.data(), c.frame.size()), c.write) << c.what;
  }
  // A record that does not fit in what is given is not read.
  const std::vector<uint8_t> frame = Frame(true, kDataAbort | kWnR);
  EXPECT_FALSE(Aarch64SyndromeSaysWrite(frame.data(), 528 + 12));
  EXPECT_TRUE(Aarch64SyndromeSaysWrite(frame.data(), 528 + 16));
  // Records that fill what is given, with no end record and no syndrome.
  const std::vector<uint8_t> only_fpsimd = Frame(false, 0);
  EXPECT_FALSE(Aarch64SyndromeSaysWrite(only_fpsimd.data(), 528));
}

}  // namespace
}  // namespace polyroot::platform
