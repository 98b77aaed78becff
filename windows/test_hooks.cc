#include "windows/test_hooks.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "windows/process.h"

namespace polyroot::windows {
namespace {

int keyboard[2];

int InjectedKeyboardType(int which) { return which == 0 ? keyboard[0] : keyboard[1]; }

// Addresses in the first page, which is never mapped; held where the
// compiler cannot see them.
volatile uintptr_t read_address = 0x10;
volatile uintptr_t write_address = 0x20;
volatile int recursion_limit = 0x7FFFFFFF;

[[gnu::noinline]] void ReadLowAddress() {
  volatile int* p = reinterpret_cast<volatile int*>(read_address);
  (void)*p;
}

[[gnu::noinline]] void WriteLowAddress() {
  volatile int* p = reinterpret_cast<volatile int*>(write_address);
  *p = 1;
}

// mov eax, [0x10]; ret — in memory of its own, which belongs to no module.
[[gnu::noinline]] void ReadFromNoModule() {
  static const unsigned char code[] = {0xA1, 0x10, 0x00, 0x00, 0x00, 0xC3};
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
  std::memcpy(page, code, sizeof code);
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
  volatile int seven = 7;  // not 1: 1 / x would be compiled as a comparison
  volatile int x = seven / zero;
  (void)x;
}

void Fault(const char* kind) {
  if (std::strcmp(kind, "read") == 0) ReadLowAddress();
  if (std::strcmp(kind, "write") == 0) WriteLowAddress();
  if (std::strcmp(kind, "nomodule") == 0) ReadFromNoModule();
  if (std::strcmp(kind, "stack") == 0) Recurse(0);
  if (std::strcmp(kind, "illegal") == 0) __builtin_trap();
  if (std::strcmp(kind, "intdiv") == 0) DivideByZero();
  if (std::strcmp(kind, "priv") == 0) __asm__ volatile("hlt");
  if (std::strcmp(kind, "raise") == 0) RaiseException(0xE0001234, 0, 0, nullptr);
}

// Passes everything on, and faults at the first read.
class FaultingConsole final : public platform::Console {
 public:
  FaultingConsole(platform::Console& inner, const char* kind) : inner_(inner), kind_(kind) {}
  bool OpenInput() override { return inner_.OpenInput(); }
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override {
    if (kind_ != nullptr) Fault(kind_);
    return inner_.Read(buffer, capacity);
  }
  platform::HandleKind OpenOutput() override { return inner_.OpenOutput(); }
  platform::IoResult Write(const uint8_t* bytes, size_t count) override {
    return inner_.Write(bytes, count);
  }
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override {
    inner_.WriteDiagnostic(bytes, count);
  }

 private:
  platform::Console& inner_;
  const char* kind_;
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
  static FaultingConsole console(system_console, std::getenv("POLYROOT_TEST_FAULT"));
  return &console;
}

}  // namespace polyroot::windows
