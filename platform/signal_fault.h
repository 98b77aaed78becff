// Processor faults as Linux delivers them, as signals, told apart the way
// the error report needs: which fault code of the fault map (errors/
// error_maps.h) a signal and its si_code stand for. Pure decisions, so that
// they can be tested anywhere; posix/fault_report.cc gathers the facts in
// its signal handler.
//
//   SIGSEGV, SEGV_MAPERR at 0x10             -> 0xC0000005 (EAccessViolation)
//   SIGSEGV, SEGV_MAPERR at the stack's end  -> 0xC00000FD (EStackOverflow)
//   SIGSEGV, SI_KERNEL on "hlt"              -> 0xC0000096 (EPrivilege)
//   SIGILL,  ILL_ILLOPN                      -> 0xC000001D ("外部例外 C000001D")
//   SIGFPE,  FPE_INTDIV                      -> 0xC0000094 (EDivByZero)
#ifndef POLYROOT_PLATFORM_SIGNAL_FAULT_H_
#define POLYROOT_PLATFORM_SIGNAL_FAULT_H_

#include <cstddef>
#include <cstdint>

namespace polyroot::platform {

// The Linux numbers of the four fault signals and of their si_code values
// (the same on every architecture but SIGBUS on MIPS). Spelled out here
// because this floor is also built for Windows, whose headers have none of
// them; posix/fault_report.cc checks them against <signal.h>.
namespace linux_signal {
inline constexpr int kSigIll = 4;
#if defined(__mips__)
inline constexpr int kSigBus = 10;
#else
inline constexpr int kSigBus = 7;
#endif
inline constexpr int kSigFpe = 8;
inline constexpr int kSigSegv = 11;

inline constexpr int kSiKernel = 0x80;  // sent by the kernel: on x86, a general protection fault

inline constexpr int kIllPrivilegedOpcode = 5;    // ILL_PRVOPC
inline constexpr int kIllPrivilegedRegister = 6;  // ILL_PRVREG

inline constexpr int kFpeIntDivide = 1;     // FPE_INTDIV
inline constexpr int kFpeIntOverflow = 2;   // FPE_INTOVF
inline constexpr int kFpeFltDivide = 3;     // FPE_FLTDIV
inline constexpr int kFpeFltOverflow = 4;   // FPE_FLTOVF
inline constexpr int kFpeFltUnderflow = 5;  // FPE_FLTUND
inline constexpr int kFpeFltInexact = 6;    // FPE_FLTRES
inline constexpr int kFpeFltInvalid = 7;    // FPE_FLTINV
inline constexpr int kFpeFltSubscript = 8;  // FPE_FLTSUB
inline constexpr int kSegvMapError = 1;     // SEGV_MAPERR
inline constexpr int kSegvAccessError = 2;  // SEGV_ACCERR
inline constexpr int kBusAlignment = 1;     // BUS_ADRALN
}  // namespace linux_signal

// What the handler found out about one fault beside its signal and code.
struct SignalFault {
  int signal;
  int code;                     // si_code; > 0 for a fault of the processor
  bool privileged_instruction;  // the instruction at the fault location is one for the kernel only
  bool stack_exhausted;  // the access lies where the stack would have grown (IsStackExhaustion)
};

// The fault code of the fault map that the signal stands for:
//   SIGSEGV: a stack exhausted -> stack overflow; a general protection
//            fault (SI_KERNEL) on a privileged instruction -> privileged
//            instruction; anything else -> access violation;
//   SIGILL:  ILL_PRVOPC, ILL_PRVREG -> privileged instruction; else the
//            illegal instruction (0xC000001D, outside the map);
//   SIGFPE:  each code its own: integer division by zero and overflow, the
//            floating-point faults; one the kernel cannot name -> invalid
//            operation;
//   SIGBUS:  a misaligned access -> 0x80000002; any other (a page that
//            cannot be brought in) -> 0xC0000006 (both outside the map).
// A signal other than these four gives 0xC0000005.
uint32_t FaultCodeForSignal(const SignalFault& fault);

// True when `bytes` (the instruction at a general protection fault, at most
// `size` of them) begin, after any prefixes, with an x86 instruction that
// only the kernel may run: hlt, cli, sti, in, out, ins, outs, clts, invd,
// wbinvd, or a move to or from a control or debug register.
//   {0xF4}             -> true  (hlt)
//   {0x66, 0xEF}       -> true  (out dx, ax)
//   {0x0F, 0x0B}       -> false (ud2 is illegal, not privileged)
bool IsX86PrivilegedInstruction(const uint8_t* bytes, size_t size);

// Whether the records that follow the registers in an aarch64 signal frame
// (`size` bytes from `records`: each a 32-bit magic number and a 32-bit
// size, then its data; a zero magic ends them) hold the fault's syndrome
// (ESR_EL1, magic 0x45535201) and it says a data abort by a write (its
// exception class 0x24 in bits 26-31, WnR in bit 6). False where there is
// no syndrome record (an emulator may give none) or it says otherwise.
bool Aarch64SyndromeSaysWrite(const uint8_t* records, size_t size);

// How far from the stack pointer an access that runs off the end of the
// stack can lie: a call or push just below it, or a store into a frame that
// was just made (with probes every page where the compiler adds them).
inline constexpr uintptr_t kStackAccessReach = 64 * 1024;

// Whether an access fault at `accessed` is the stack running out: the
// address lies below `stack_top` (an address in the frame of main, above
// every frame of the run) and within kStackAccessReach of `stack_pointer`,
// the stack pointer when the fault came. A stray pointer (0x10) lies far
// from both. A stack pointer of 0 is one the handler could not read (on a
// processor it does not know): then no access is taken for the stack's end.
bool IsStackExhaustion(uintptr_t accessed, uintptr_t stack_pointer, uintptr_t stack_top);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_SIGNAL_FAULT_H_
