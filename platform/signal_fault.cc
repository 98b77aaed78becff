#include "platform/signal_fault.h"

#include <cstring>

#include "errors/error_maps.h"

namespace polyroot::platform {
namespace {

using namespace linux_signal;

uint32_t FloatingPointFaultCode(int code) {
  switch (code) {
    case kFpeIntDivide:
      return fault::kIntDivideByZero;
    case kFpeIntOverflow:
      return fault::kIntOverflow;
    case kFpeFltDivide:
      return fault::kFltDivideByZero;
    case kFpeFltOverflow:
      return fault::kFltOverflow;
    case kFpeFltUnderflow:
      return fault::kFltUnderflow;
    case kFpeFltInexact:
      return fault::kFltInexactResult;
    case kFpeFltSubscript:
      return fault::kArrayBoundsExceeded;
    case kFpeFltInvalid:
    default:
      return fault::kFltInvalidOperation;
  }
}

// The longest x86 instruction; more prefixes than this make no instruction.
constexpr size_t kMaxInstructionSize = 15;

bool IsPrefix(uint8_t b) {
  switch (b) {
    case 0x26:  // es
    case 0x2E:  // cs
    case 0x36:  // ss
    case 0x3E:  // ds
    case 0x64:  // fs
    case 0x65:  // gs
    case 0x66:  // operand size
    case 0x67:  // address size
    case 0xF0:  // lock
    case 0xF2:  // repne
    case 0xF3:  // rep
      return true;
    default:
      return b >= 0x40 && b <= 0x4F;  // REX (64-bit code only; a prefix there)
  }
}

}  // namespace

uint32_t FaultCodeForSignal(const SignalFault& f) {
  switch (f.signal) {
    case kSigSegv:
      if (f.stack_exhausted) return fault::kStackOverflow;
      if (f.code == kSiKernel && f.privileged_instruction) return fault::kPrivilegedInstruction;
      return fault::kAccessViolation;
    case kSigIll:
      if (f.code == kIllPrivilegedOpcode || f.code == kIllPrivilegedRegister) {
        return fault::kPrivilegedInstruction;
      }
      return fault::kIllegalInstruction;
    case kSigFpe:
      return FloatingPointFaultCode(f.code);
    case kSigBus:
      return f.code == kBusAlignment ? fault::kDatatypeMisalignment : fault::kInPageError;
    default:
      return fault::kAccessViolation;
  }
}

bool IsX86PrivilegedInstruction(const uint8_t* bytes, size_t size) {
  if (size > kMaxInstructionSize) size = kMaxInstructionSize;
  size_t i = 0;
  while (i < size && IsPrefix(bytes[i])) ++i;
  if (i == size) return false;
  switch (bytes[i]) {
    case 0x6C:  // insb
    case 0x6D:  // insw, insd
    case 0x6E:  // outsb
    case 0x6F:  // outsw, outsd
    case 0xE4:  // in al, imm8
    case 0xE5:  // in eax, imm8
    case 0xE6:  // out imm8, al
    case 0xE7:  // out imm8, eax
    case 0xEC:  // in al, dx
    case 0xED:  // in eax, dx
    case 0xEE:  // out dx, al
    case 0xEF:  // out dx, eax
    case 0xF4:  // hlt
    case 0xFA:  // cli
    case 0xFB:  // sti
      return true;
    case 0x0F:
      if (i + 1 == size) return false;
      switch (bytes[i + 1]) {
        case 0x06:  // clts
        case 0x08:  // invd
        case 0x09:  // wbinvd
        case 0x20:  // mov reg, crN
        case 0x21:  // mov reg, drN
        case 0x22:  // mov crN, reg
        case 0x23:  // mov drN, reg
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

namespace {

constexpr uint32_t kEsrMagic = 0x45535201;
constexpr uint64_t kDataAbortLowerLevel = 0x24;  // exception class, bits 26-31
constexpr int kExceptionClassShift = 26;
constexpr uint64_t kExceptionClassMask = 0x3F;
constexpr uint64_t kWriteNotRead = uint64_t{1} << 6;

struct FrameRecord {
  uint32_t magic;
  uint32_t size;
};

}  // namespace

bool Aarch64SyndromeSaysWrite(const uint8_t* records, size_t size) {
  size_t at = 0;
  while (size - at >= sizeof(FrameRecord)) {
    FrameRecord r;
    std::memcpy(&r, records + at, sizeof r);
    if (r.magic == 0 || r.size < sizeof r || r.size > size - at) return false;
    if (r.magic == kEsrMagic && r.size >= sizeof r + sizeof(uint64_t)) {
      uint64_t esr;
      std::memcpy(&esr, records + at + sizeof r, sizeof esr);
      return ((esr >> kExceptionClassShift) & kExceptionClassMask) == kDataAbortLowerLevel &&
             (esr & kWriteNotRead) != 0;
    }
    at += r.size;
  }
  return false;
}

bool IsStackExhaustion(uintptr_t accessed, uintptr_t stack_pointer, uintptr_t stack_top) {
  if (stack_pointer == 0 || accessed >= stack_top) return false;
  const uintptr_t distance =
      accessed < stack_pointer ? stack_pointer - accessed : accessed - stack_pointer;
  return distance <= kStackAccessReach;
}

}  // namespace polyroot::platform
