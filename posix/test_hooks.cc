#include "posix/test_hooks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/run_state.h"

namespace polyroot::posix {
namespace {

// Addresses in the first page, which is never mapped; held where the
// compiler cannot see them.
volatile uintptr_t read_address = 0x10;
volatile uintptr_t write_address = 0x20;
volatile int recursion_limit = 0x7FFFFFFF;

// Each fault on one line of its own: a test maps the report's address back
// to it.
[[gnu::noinline]] void ReadLowAddress() {
  (void)*reinterpret_cast<volatile int*>(read_address);  // fault: read
}

[[gnu::noinline]] void WriteLowAddress() {
  *reinterpret_cast<volatile int*>(write_address) = 1;  // fault: write
}

// An undefined instruction, and one that only the kernel may run (which
// aarch64 reports as undefined, too).
// 32-bit ARM ignores the privileged instructions that a program tries, and
// neither it nor the other architectures have one that the tests need; s390x
// takes opcode 0 as undefined.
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

// Machine code of `void f()` that reads address 0x10 or writes address 0x20.
#if defined(__x86_64__)
const unsigned char kReadCode[] = {0x8B, 0x04, 0x25, 0x10, 0x00, 0x00, 0x00,   // mov eax, [0x10]
                                   0xC3};                                      // ret
const unsigned char kWriteCode[] = {0xC7, 0x04, 0x25, 0x20, 0x00, 0x00, 0x00,  // mov dword [0x20],
                                    0x01, 0x00, 0x00, 0x00,                    //   1
                                    0xC3};                                     // ret
#elif defined(__i386__)
const unsigned char kReadCode[] = {0xA1, 0x10, 0x00, 0x00, 0x00,         // mov eax, [0x10]
                                   0xC3};                                // ret
const unsigned char kWriteCode[] = {0xC7, 0x05, 0x20, 0x00, 0x00, 0x00,  // mov dword [0x20],
                                    0x01, 0x00, 0x00, 0x00,              //   1
                                    0xC3};                               // ret
#elif defined(__aarch64__)
const uint32_t kReadCode[] = {0xD2800200,    // mov x0, #0x10
                              0xB9400000,    // ldr w0, [x0]
                              0xD65F03C0};   // ret
const uint32_t kWriteCode[] = {0xD2800400,   // mov x0, #0x20
                               0x52800021,   // mov w1, #1
                               0xB9000001,   // str w1, [x0]
                               0xD65F03C0};  // ret
#endif

#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
// Runs `code` from a page of its own, which belongs to no image.
[[gnu::noinline]] void RunOutsideTheImage(const void* code, size_t size) {
  const size_t page = 4096;
  void* p = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  std::memcpy(p, code, size);
  mprotect(p, page, PROT_READ | PROT_EXEC);
  __builtin___clear_cache(static_cast<char*>(p), static_cast<char*>(p) + size);
  reinterpret_cast<void (*)()>(p)();
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Runs `code` placed at the very end of a page whose next page cannot be
// read: the handler must not read past the instruction's page.
[[gnu::noinline]] void RunAtTheEndOfAPage(const void* code, size_t size) {
  const size_t page = 4096;
  auto* p = static_cast<unsigned char*>(
      mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (p == MAP_FAILED) return;
  std::memcpy(p + page - size, code, size);
  mprotect(p, page, PROT_READ | PROT_EXEC);
  mprotect(p + page, page, PROT_NONE);
  __builtin___clear_cache(reinterpret_cast<char*>(p), reinterpret_cast<char*>(p) + page);
  reinterpret_cast<void (*)()>(p + page - size)();
}

const unsigned char kHalt[] = {0xF4};  // hlt
#endif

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

void Fault(const char* kind) {
  if (std::strcmp(kind, "read") == 0 || std::strcmp(kind, "report") == 0) ReadLowAddress();
  if (std::strcmp(kind, "write") == 0) WriteLowAddress();
    // A fault that this architecture cannot be made to give here is left
    // out: the run then goes on without it.
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
  if (std::strcmp(kind, "nomodule") == 0) RunOutsideTheImage(kReadCode, sizeof kReadCode);
  if (std::strcmp(kind, "nomodule_write") == 0) RunOutsideTheImage(kWriteCode, sizeof kWriteCode);
#endif
  if (std::strcmp(kind, "stack") == 0) Recurse(0);
#ifdef POLYROOT_ILLEGAL_INSTRUCTION
  if (std::strcmp(kind, "illegal") == 0) IllegalInstruction();
#endif
  if (std::strcmp(kind, "intdiv") == 0) DivideByZero();
#ifdef POLYROOT_PRIVILEGED_INSTRUCTION
  if (std::strcmp(kind, "priv") == 0) PrivilegedInstruction();
#endif
#if defined(__x86_64__) || defined(__i386__)
  if (std::strcmp(kind, "priv_page_end") == 0) RunAtTheEndOfAPage(kHalt, sizeof kHalt);
#endif
}

// Passes everything on, and faults at the first read (and, for "report"
// and "raised_report", once at the first write of a report; for
// "final_write", only at a write once the run's error hooks are gone).
class FaultingConsole final : public platform::Console {
 public:
  FaultingConsole(platform::Console& inner, const char* kind)
      : inner_(inner),
        kind_(kind),
        fault_in_report_(kind != nullptr && (std::strcmp(kind, "report") == 0 ||
                                             std::strcmp(kind, "raised_report") == 0)) {}
  bool OpenInput() override { return inner_.OpenInput(); }
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override {
    if (kind_ != nullptr) Fault(kind_);
    return inner_.Read(buffer, capacity);
  }
  platform::HandleKind OpenOutput() override { return inner_.OpenOutput(); }
  platform::IoResult Write(const uint8_t* bytes, size_t count) override {
    if (fault_in_report_ && Run.report_written) {
      fault_in_report_ = false;  // once: a second report, if one were made, would go out
      ReadLowAddress();
    }
    if (kind_ != nullptr && std::strcmp(kind_, "final_write") == 0 && !Run.hooks_installed) {
      ReadLowAddress();
    }
    return inner_.Write(bytes, count);
  }
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override {
    inner_.WriteDiagnostic(bytes, count);
  }

 private:
  platform::Console& inner_;
  const char* kind_;
  bool fault_in_report_;
};

}  // namespace

platform::Console* InstallTestHooks(platform::Console& system_console) {
  static FaultingConsole console(system_console, std::getenv("POLYROOT_TEST_FAULT"));
  return &console;
}

}  // namespace polyroot::posix
