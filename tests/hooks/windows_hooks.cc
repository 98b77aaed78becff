#include "tests/hooks/windows_hooks.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "tests/hooks/injected_faults.h"
#include "windows/host.h"
#include "windows/process.h"

namespace polyroot::windows {
namespace {

int keyboard[2];

int InjectedKeyboardType(int which) { return which == 0 ? keyboard[0] : keyboard[1]; }

unsigned long console_processes;

unsigned long InjectedConsoleProcessCount() { return console_processes; }

// The answer of the system's filter with a debugger attached.
LONG WINAPI ContinueSearch(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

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

// The faults of code in no module and a software exception; the shared
// ones are in tests/hooks/injected_faults.cc.
void SystemFault(const char* kind) {
  if (std::strcmp(kind, "nomodule") == 0) RunOutsideTheImage(kReadCode, sizeof kReadCode);
  if (std::strcmp(kind, "nomodule_write") == 0) RunOutsideTheImage(kWriteCode, sizeof kWriteCode);
  if (std::strcmp(kind, "raise") == 0) RaiseException(0xE0001234, 0, 0, nullptr);
}

}  // namespace

platform::Console* InstallTestHooks(platform::Console& system_console) {
  const char* k = std::getenv("POLYROOT_TEST_KEYBOARD");
  if (k != nullptr && *k != '\0') {
    char* end;
    keyboard[0] = static_cast<int>(std::strtol(k, &end, 0));
    keyboard[1] = *end == ',' ? static_cast<int>(std::strtol(end + 1, nullptr, 0)) : 0;
    SetKeyboardTypeQuery(InjectedKeyboardType);
  }
  const char* processes = std::getenv("POLYROOT_TEST_CONSOLE_PROCESSES");
  if (processes != nullptr && *processes != '\0') {
    console_processes = std::strtoul(processes, nullptr, 10);
    SetConsoleProcessCountQuery(InjectedConsoleProcessCount);
  }
  const char* filter = std::getenv("POLYROOT_TEST_FILTER");
  if (filter != nullptr && std::strcmp(filter, "continue") == 0)
    SetLastChanceFilter(ContinueSearch);
  return test_hooks::InstallFaultingConsole(system_console, std::getenv("POLYROOT_TEST_FAULT"),
                                            SystemFault);
}

}  // namespace polyroot::windows
