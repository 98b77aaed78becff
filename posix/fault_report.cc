#include "posix/fault_report.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>

#include "errors/raise.h"
#include "platform/signal_fault.h"
#include "posix/line_editing.h"
#include "posix/process.h"
#include "runtime/run_state.h"

namespace polyroot::posix {
namespace {

// platform/signal_fault.h spells out the Linux numbers; they are these.
namespace ls = platform::linux_signal;
static_assert(ls::kSigIll == SIGILL);
static_assert(ls::kSigBus == SIGBUS);
static_assert(ls::kSigFpe == SIGFPE);
static_assert(ls::kSigSegv == SIGSEGV);
static_assert(ls::kSiKernel == SI_KERNEL);
static_assert(ls::kIllPrivilegedOpcode == ILL_PRVOPC);
static_assert(ls::kIllPrivilegedRegister == ILL_PRVREG);
static_assert(ls::kFpeIntDivide == FPE_INTDIV);
static_assert(ls::kFpeIntOverflow == FPE_INTOVF);
static_assert(ls::kFpeFltDivide == FPE_FLTDIV);
static_assert(ls::kFpeFltOverflow == FPE_FLTOVF);
static_assert(ls::kFpeFltUnderflow == FPE_FLTUND);
static_assert(ls::kFpeFltInexact == FPE_FLTRES);
static_assert(ls::kFpeFltInvalid == FPE_FLTINV);
static_assert(ls::kFpeFltSubscript == FPE_FLTSUB);
static_assert(ls::kSegvMapError == SEGV_MAPERR);
static_assert(ls::kSegvAccessError == SEGV_ACCERR);
static_assert(ls::kBusAlignment == BUS_ADRALN);

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Room for the report after a stack overflow: the error object's messages,
// the report's areas and the calls that fill them take some 10 KiB.
constexpr size_t kHandlerStackSize = 64 * 1024;
alignas(16) char handler_stack[kHandlerStackSize];

volatile sig_atomic_t reporting = 0;
uintptr_t stack_top = 0;  // above every frame of the run

// What the processor's context says of the fault.
struct Context {
  uintptr_t location = 0;       // the faulting instruction
  uintptr_t stack_pointer = 0;  // when the fault came
  bool write = false;           // an access known to be a write
  bool page_fault = false;      // on x86: the fault was a page fault (its error code applies)
};

// Whether an access was a write, only x86 (its page-fault error code) and
// aarch64 (its syndrome) tell; elsewhere every access is taken as a read.
// Every processor Debian builds for is read below; one that is not leaves
// the location and the stack pointer unknown.
Context ContextOf(const siginfo_t& info, const void* raw) {
  Context c;
  c.location = reinterpret_cast<uintptr_t>(info.si_addr);
  const auto* uc = static_cast<const ucontext_t*>(raw);
  if (uc == nullptr) return c;
#if defined(__x86_64__) || defined(__i386__)
#if defined(__x86_64__)
  constexpr int kInstruction = REG_RIP, kStack = REG_RSP;
#else
  constexpr int kInstruction = REG_EIP, kStack = REG_ESP;
#endif
  // The page-fault error code: bit 1 set for a write; an instruction fetch
  // (bit 4) is not a write.
  constexpr int kPageFaultTrap = 14;
  constexpr greg_t kWriteBit = 2;
  const greg_t* g = uc->uc_mcontext.gregs;
  c.location = static_cast<uintptr_t>(g[kInstruction]);
  c.stack_pointer = static_cast<uintptr_t>(g[kStack]);
  c.page_fault = g[REG_TRAPNO] == kPageFaultTrap;
  c.write = c.page_fault && (g[REG_ERR] & kWriteBit) != 0;
#elif defined(__aarch64__)
  c.location = static_cast<uintptr_t>(uc->uc_mcontext.pc);
  c.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.sp);
  c.write = platform::Aarch64SyndromeSaysWrite(
      reinterpret_cast<const uint8_t*>(uc->uc_mcontext.__reserved),
      sizeof uc->uc_mcontext.__reserved);
#elif defined(__arm__)
  c.location = static_cast<uintptr_t>(uc->uc_mcontext.arm_pc);
  c.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.arm_sp);
#elif defined(__s390x__)
  // An access exception leaves the PSW at the instruction; an illegal
  // instruction or a division leaves it past the instruction, which si_addr
  // (above) gives.
  if (info.si_signo == SIGSEGV || info.si_signo == SIGBUS) {
    c.location = static_cast<uintptr_t>(uc->uc_mcontext.psw.addr);
  }
  c.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[15]);
#elif defined(__powerpc64__)
  constexpr int kNextInstruction = 32;  // PT_NIP
  c.location = static_cast<uintptr_t>(uc->uc_mcontext.gp_regs[kNextInstruction]);
  c.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gp_regs[1]);
#elif defined(__mips__)
  c.location = static_cast<uintptr_t>(uc->uc_mcontext.pc);
  c.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[29]);
#elif defined(__riscv)
  c.location = static_cast<uintptr_t>(uc->uc_mcontext.__gregs[REG_PC]);
  c.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.__gregs[REG_SP]);
#else
  // A processor whose context we cannot read: for an access fault si_addr
  // is the data's address, not the instruction's, so the location stays
  // unknown (0), and so does the stack pointer, which leaves out the stack
  // check (platform::IsStackExhaustion): a stray read is an access
  // violation, never a stack overflow. An illegal instruction or a
  // division gives the instruction's own address in si_addr.
  if (info.si_signo == SIGSEGV || info.si_signo == SIGBUS) c.location = 0;
#endif
  return c;
}

// The bytes of the instruction at a general protection fault, within its
// page: the processor has just fetched them, so that page can be read.
bool PrivilegedAt(uintptr_t location) {
#if defined(__x86_64__) || defined(__i386__)
  constexpr uintptr_t kPageSize = 4096;
  const size_t in_page = kPageSize - (location % kPageSize);
  const size_t n = in_page < 16 ? in_page : 16;
  return platform::IsX86PrivilegedInstruction(reinterpret_cast<const uint8_t*>(location), n);
#else
  (void)location;
  return false;  // elsewhere the kernel names a privileged instruction itself
#endif
}

FaultRecord RecordOf(int signal, const siginfo_t& info, const Context& c) {
  const uintptr_t accessed = reinterpret_cast<uintptr_t>(info.si_addr);
  platform::SignalFault facts{signal, info.si_code, false, false};
  if (signal == SIGSEGV) {
    if (info.si_code == SI_KERNEL) facts.privileged_instruction = PrivilegedAt(c.location);
    if (info.si_code == SEGV_MAPERR || info.si_code == SEGV_ACCERR) {
      facts.stack_exhausted = platform::IsStackExhaustion(accessed, c.stack_pointer, stack_top);
    }
  }
  FaultRecord f{};
  f.code = platform::FaultCodeForSignal(facts);
  f.location = c.location;
  f.read_access = !c.write;
  f.accessed = accessed;
  if (InProgramImage(c.location)) {
    f.module_name = CurrentRun.program_name[kCp932];
    f.module_name_size = CurrentRun.program_name_size[kCp932];
    f.module_name_utf8 = CurrentRun.program_name[kUtf8];
    f.module_name_utf8_size = CurrentRun.program_name_size[kUtf8];
  }
  return f;
}

// The system's own treatment: the default action. A fault comes back at
// once when the handler returns; a signal sent by a process is sent again.
void LeaveToTheSystem(int signal, const siginfo_t& info) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(signal, &dfl, nullptr);
  if (info.si_code <= 0) raise(signal);
}

void ReportFault(int signal, siginfo_t* info, void* context) {
  // Neither the report nor the shell after it should meet a terminal in
  // the line editor's mode.
  RestoreTerminal();
  if (info->si_code <= 0 || !CurrentRun.hooks_installed || CurrentRun.exit_target == nullptr) {
    LeaveToTheSystem(signal, *info);
    return;
  }
  // A fault while a report is being made never starts a second one.
  if (reporting != 0 || CurrentRun.report_written) _exit(1);
  reporting = 1;
  const FaultRecord fault = RecordOf(signal, *info, ContextOf(*info, context));
  // The routines that the fault interrupted are left for good: the report
  // and EndRun run on this stack, and EndRun comes back here to end the
  // process instead of returning into them.
  std::jmp_buf here;
  if (setjmp(here) == 0) {
    CurrentRun.exit_target = &here;
    CurrentRun.fault_offered = true;
    RaiseFault(fault);
  }
  _exit(CurrentRun.exit_code);
}

}  // namespace

void InstallFaultReport(const void* above_the_run) {
  stack_top = reinterpret_cast<uintptr_t>(above_the_run);
  stack_t stack{};
  stack.ss_sp = handler_stack;
  stack.ss_size = sizeof handler_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = ReportFault;
  // No signal is held back while the handler runs: a fault inside it comes
  // straight back to it (and ends the process), instead of killing it.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (const int signal : kFaultSignals) sigaction(signal, &action, nullptr);
  // A parent that blocks these signals passes the block on through exec;
  // blocked, a fault would kill the run with no report and lose its output.
  sigset_t faults;
  sigemptyset(&faults);
  for (const int signal : kFaultSignals) sigaddset(&faults, signal);
  sigprocmask(SIG_UNBLOCK, &faults, nullptr);
}

}  // namespace polyroot::posix
