#include "tests/hooks/injected_faults.h"

#include <cstdint>
#include <cstring>

#include "runtime/run_state.h"

namespace polyroot::test_hooks {
namespace {

// Addresses in the first page, which is never mapped; held where the
// compiler cannot see them.
volatile uintptr_t read_address = 0x10;
volatile uintptr_t write_address = 0x20;
volatile int recursion_limit = 0x7FFFFFFF;

// An undefined instruction, and one that only the kernel may run (which
// aarch64 reports as undefined, too). 32-bit ARM ignores the privileged
// instructions that a program tries; s390x takes opcode 0 as undefined.
#if defined(__x86_64__) || defined(__i386__)
#define POLYROOT_ILLEGAL_INSTRUCTION "ud2"
#define POLYROOT_PRIVILEGED_INSTRUCTION "hlt"
#elif defined(__aarch64__)
#define POLYROOT_ILLEGAL_INSTRUCTION "udf #0"
#define POLYROOT_PRIVILEGED_INSTRUCTION "msr daifset, #2"
#elif defined(__arm__)
#define POLYROOT_ILLEGAL_INSTRUCTION "udf #0"
#elif defined(__s390x__)
#define POLYROOT_ILLEGAL_INSTRUCTION ".short 0"
#endif

// Each fault on one line of its own: a test maps the report's address back
// to it.
[[gnu::noinline]] void ReadLowAddress() {
  (void)*reinterpret_cast<volatile int*>(read_address);  // fault: read
}

[[gnu::noinline]] void WriteLowAddress() {
  *reinterpret_cast<volatile int*>(write_address) = 1;  // fault: write
}

[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == recursion_limit) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

// The division itself is the fault under test, so the sanitizers must not
// stop it first.
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void DivideByZero() {
  volatile int zero = 0;
  volatile int seven = 7;         // not 1: 1 / x would be compiled as a comparison
  volatile int x = seven / zero;  // fault: divide
  (void)x;
}

#ifdef POLYROOT_ILLEGAL_INSTRUCTION
[[gnu::noinline]] void IllegalInstruction() {
  __asm__ volatile(POLYROOT_ILLEGAL_INSTRUCTION);  // fault: illegal
}
#endif

#ifdef POLYROOT_PRIVILEGED_INSTRUCTION
[[gnu::noinline]] void PrivilegedInstruction() {
  __asm__ volatile(POLYROOT_PRIVILEGED_INSTRUCTION);  // fault: privileged
}
#endif

bool Is(const char* kind, const char* name) { return std::strcmp(kind, name) == 0; }

// A fault that this architecture cannot be made to give is left out: the
// run then goes on without it.
void Fault(const char* kind, SystemFault system_fault) {
  if (Is(kind, "read") || Is(kind, "report")) ReadLowAddress();
  if (Is(kind, "write")) WriteLowAddress();
  if (Is(kind, "stack")) Recurse(0);
#ifdef POLYROOT_ILLEGAL_INSTRUCTION
  if (Is(kind, "illegal")) IllegalInstruction();
#endif
  if (Is(kind, "intdiv")) DivideByZero();
#ifdef POLYROOT_PRIVILEGED_INSTRUCTION
  if (Is(kind, "priv")) PrivilegedInstruction();
#endif
  system_fault(kind);
}

class FaultingConsole final : public platform::Console {
 public:
  FaultingConsole(platform::Console& inner, const char* kind, SystemFault system_fault)
      : inner_(inner),
        kind_(kind),
        system_fault_(system_fault),
        fault_in_report_(kind != nullptr && (Is(kind, "report") || Is(kind, "raised_report"))),
        fault_after_the_run_(kind != nullptr && Is(kind, "final_write")) {}
  bool OpenInput() override { return inner_.OpenInput(); }
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override {
    if (kind_ != nullptr) Fault(kind_, system_fault_);
    return inner_.Read(buffer, capacity);
  }
  platform::HandleKind OpenOutput() override { return inner_.OpenOutput(); }
  platform::IoResult Write(const uint8_t* bytes, size_t count) override {
    if (fault_in_report_ && CurrentRun.report_written) {
      fault_in_report_ = false;  // once: a second report, if one were made, would go out
      ReadLowAddress();
    }
    if (fault_after_the_run_ && !CurrentRun.hooks_installed) ReadLowAddress();
    return inner_.Write(bytes, count);
  }
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override {
    inner_.WriteDiagnostic(bytes, count);
  }

 private:
  platform::Console& inner_;
  const char* kind_;
  SystemFault system_fault_;
  bool fault_in_report_;
  const bool fault_after_the_run_;
};

}  // namespace

platform::Console* InstallFaultingConsole(platform::Console& inner, const char* kind,
                                          SystemFault system_fault) {
  static FaultingConsole console(inner, kind, system_fault);
  return &console;
}

}  // namespace polyroot::test_hooks
