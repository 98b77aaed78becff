#include "windows/test_hooks.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "runtime/run_state.h"
#include "windows/process.h"

namespace polyroot::windows {
namespace {

int keyboard[2];

int InjectedKeyboardType(int which) { return which == 0 ? keyboard[0] : keyboard[1]; }

// The answer of the system's filter with a debugger attached.
LONG WINAPI ContinueSearch(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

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

// `void f()` that reads address 0x10 or writes address 0x20.
const unsigned char kReadCode[] = {0xA1, 0x10, 0x00, 0x00, 0x00,   // mov eax, [0x10]
                                   0xC3};                          // ret
const unsigned char kWriteCode[] = {0xA3, 0x20, 0x00, 0x00, 0x00,  // mov [0x20], eax
                                    0xC3};                         // ret

// Runs `code` from memory of its own, which belongs to no module.
[[gnu::noinline]] void RunOutsideTheImage(const void* code, size_t size) {
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
  std::memcpy(page, code, size);
  reinterpret_cast<void (*)()>(page)();
}

[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == recursion_limit) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

[[gnu::noinline]] void DivideByZero() {
  volatile int zero = 0;
  volatile int seven = 7;         // not 1: 1 / x would be compiled as a comparison
  volatile int x = seven / zero;  // fault: divide
  (void)x;
}

[[gnu::noinline]] void IllegalInstruction() {
  __asm__ volatile("ud2");  // fault: illegal
}

[[gnu::noinline]] void PrivilegedInstruction() {
  __asm__ volatile("hlt");  // fault: privileged
}

void Fault(const char* kind) {
  if (std::strcmp(kind, "read") == 0 || std::strcmp(kind, "report") == 0) ReadLowAddress();
  if (std::strcmp(kind, "write") == 0) WriteLowAddress();
  if (std::strcmp(kind, "nomodule") == 0) RunOutsideTheImage(kReadCode, sizeof kReadCode);
  if (std::strcmp(kind, "nomodule_write") == 0) RunOutsideTheImage(kWriteCode, sizeof kWriteCode);
  if (std::strcmp(kind, "stack") == 0) Recurse(0);
  if (std::strcmp(kind, "illegal") == 0) IllegalInstruction();
  if (std::strcmp(kind, "intdiv") == 0) DivideByZero();
  if (std::strcmp(kind, "priv") == 0) PrivilegedInstruction();
  if (std::strcmp(kind, "raise") == 0) RaiseException(0xE0001234, 0, 0, nullptr);
}

// Passes everything on, and faults at the first read (and, for "report"
// and "raised_report", once at the first write of a report).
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
  const char* k = std::getenv("POLYROOT_TEST_KEYBOARD");
  if (k != nullptr && *k != '\0') {
    char* end;
    keyboard[0] = static_cast<int>(std::strtol(k, &end, 0));
    keyboard[1] = *end == ',' ? static_cast<int>(std::strtol(end + 1, nullptr, 0)) : 0;
    SetKeyboardTypeQuery(InjectedKeyboardType);
  }
  const char* filter = std::getenv("POLYROOT_TEST_FILTER");
  if (filter != nullptr && std::strcmp(filter, "continue") == 0)
    SetLastChanceFilter(ContinueSearch);
  static FaultingConsole console(system_console, std::getenv("POLYROOT_TEST_FAULT"));
  return &console;
}

}  // namespace polyroot::windows
