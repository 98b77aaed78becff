// Only in the test build of the program (polyroot_testhooks), never in
// polyroot: an environment variable that puts in a processor fault, for the
// end-to-end tests of the fault reports.
//
//   POLYROOT_TEST_FAULT=<kind>
//       a processor fault at the first read of standard input, that is,
//       inside the dialogue after its first prompt. Kinds:
//         read            a read of address 0x10 from the program's code
//         write           a write to address 0x20 from the program's code
//         nomodule        a read of address 0x10 from code outside the image
//         nomodule_write  a write to address 0x20 from code outside the image
//         stack           a stack overflow by recursion
//         illegal         an illegal instruction
//         intdiv          an integer division by zero (x86-64 only: aarch64
//                         divides by zero without a fault)
//         priv            a privileged instruction (x86-64: hlt; aarch64:
//                         a write of the interrupt mask, which the processor
//                         reports as an undefined instruction)
//         priv_page_end   hlt as the last byte of a page whose next page
//                         cannot be read, outside the image (x86-64 only)
//         report          the read fault, then another one, once, at the
//                         first write of the report's output
//         raised_report   no fault at the read; one, once, at the first
//                         write of a report (of a raised error)
//         final_write     no fault at the read; a read fault at a write
//                         after the run's window, in EndRun's delivery
#ifndef POLYROOT_POSIX_TEST_HOOKS_H_
#define POLYROOT_POSIX_TEST_HOOKS_H_

#include "platform/console.h"

namespace polyroot::posix {

// Returns the console the run should use.
platform::Console* InstallTestHooks(platform::Console& system_console);

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_TEST_HOOKS_H_
