// Only in polyroot_testhooks: POLYROOT_TEST_FAULT=<kind> puts in a trap at
// the first read of standard input (tests/hooks/injected_faults.h).
// WebAssembly's own kinds:
//   oob          a read beyond the end of the memory
//   unreachable  an unreachable instruction
//   stack        (the common kind) recursion until the engine's stack runs out
//   oob_fourth_read  the read beyond the memory at the fourth read instead,
//                the line after the degree and two coefficients: at a
//                terminal, while the line editor has the terminal
#include "tests/hooks/web_hooks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/hooks/injected_faults.h"
#include "web/js_host.h"

namespace polyroot::web {
namespace {

volatile uintptr_t beyond_the_memory = 0xFFFFFFF0u;

constexpr int kLaterRead = 4;
int reads = 0;

void SystemFault(const char* kind) {
  if (std::strcmp(kind, "oob") == 0) (void)*reinterpret_cast<volatile int*>(beyond_the_memory);
  if (std::strcmp(kind, "oob_fourth_read") == 0 && ++reads == kLaterRead) {
    (void)*reinterpret_cast<volatile int*>(beyond_the_memory);
  }
  if (std::strcmp(kind, "unreachable") == 0) __builtin_trap();
}

char fault_kind[64];

}  // namespace

platform::Console* InstallTestHooks(platform::Console& system_console) {
  const char* kind = nullptr;
  if (polyroot_host_environment("POLYROOT_TEST_FAULT", fault_kind, sizeof fault_kind) >= 0) {
    kind = fault_kind;
  }
  return test_hooks::InstallFaultingConsole(system_console, kind, SystemFault);
}

}  // namespace polyroot::web
