// Only in the test build of the Windows program (polyroot_testhooks.exe),
// never in polyroot.exe: environment variables that put in what Wine cannot
// give, for the end-to-end tests run through Wine.
//
//   POLYROOT_TEST_KEYBOARD="7,0x0D01"
//       the keyboard type and subtype that the fault-mask override sees
//       (no Wine keyboard reports an NEC subtype).
//   POLYROOT_TEST_FILTER=continue
//       the last-chance filter that a raised error is offered to answers
//       "continue search", as the system's does with a debugger attached.
//   POLYROOT_TEST_CONSOLE_PROCESSES=1
//       the count of processes on the console (GetConsoleProcessList):
//       1 is a console of the program's own, as after a double-click in
//       Explorer.
//   POLYROOT_TEST_FAULT=<kind>
//       a processor fault at the first read of standard input
//       (tests/hooks/injected_faults.h has the kinds of both
//       systems). Windows's own kinds:
//         nomodule        a read of address 0x10 from code in no module
//         nomodule_write  a write to address 0x20 from code in no module
//         raise           a software exception with the code 0xE0001234
#ifndef POLYROOT_TESTS_HOOKS_WINDOWS_HOOKS_H_
#define POLYROOT_TESTS_HOOKS_WINDOWS_HOOKS_H_

#include "platform/console.h"

namespace polyroot::windows {

// Installs the keyboard source and the filter, and returns the console the
// run should use.
platform::Console* InstallTestHooks(platform::Console& system_console);

}  // namespace polyroot::windows

#endif  // POLYROOT_TESTS_HOOKS_WINDOWS_HOOKS_H_
