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
//   POLYROOT_TEST_FAULT=<kind>
//       a processor fault at the first read of standard input, that is,
//       inside the dialogue after its first prompt. Kinds:
//         read            a read of address 0x10 from the program's code
//         write           a write to address 0x20 from the program's code
//         nomodule        a read of address 0x10 from code in no module
//         nomodule_write  a write to address 0x20 from code in no module
//         stack           a stack overflow
//         illegal         an illegal instruction
//         intdiv          an integer division by zero
//         priv            a privileged instruction
//         raise           a software exception with the code 0xE0001234
//         report          the read fault, then another one, once, at the
//                         first write of the report's output
//         raised_report   no fault at the read; one, once, at the first
//                         write of a report (of a raised error)
#ifndef POLYROOT_WINDOWS_TEST_HOOKS_H_
#define POLYROOT_WINDOWS_TEST_HOOKS_H_

#include "platform/console.h"

namespace polyroot::windows {

// Installs the keyboard source and the filter, and returns the console the
// run should use.
platform::Console* InstallTestHooks(platform::Console& system_console);

}  // namespace polyroot::windows

#endif  // POLYROOT_WINDOWS_TEST_HOOKS_H_
