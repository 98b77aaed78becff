// Only in the test build of the program (polyroot_testhooks), never in
// polyroot: the processor faults that POLYROOT_TEST_FAULT=<kind> puts in,
// the same on both systems, for the end-to-end tests of the fault reports.
// The fault comes at the first read of standard input, that is, inside the
// dialogue after its first prompt. Kinds:
//   read            a read of address 0x10 from the program's code
//   write           a write to address 0x20 from the program's code
//   stack           a stack overflow by recursion
//   illegal         an illegal instruction (not on MIPS, POWER, RISC-V)
//   intdiv          an integer division by zero (only x86 faults there)
//   priv            a privileged instruction (x86: hlt; aarch64: a write of
//                   the interrupt mask, which it reports as an undefined
//                   instruction; none elsewhere)
//   report          the read fault, then another one, once, at the first
//                   write of the report's output
//   raised_report   no fault at the read; one, once, at the first write of
//                   a report (of a raised error)
//   final_write     no fault at the read; a read fault at a write after the
//                   run's window, in EndRun's delivery
// Every other kind goes to the system's hooks (tests/hooks/posix_hooks.h,
// tests/hooks/windows_hooks.h): code outside the image and the like.
#ifndef POLYROOT_TESTS_HOOKS_INJECTED_FAULTS_H_
#define POLYROOT_TESTS_HOOKS_INJECTED_FAULTS_H_

#include "platform/console.h"

namespace polyroot::test_hooks {

// Puts in a fault of the system's own kinds; does nothing for a kind it
// does not know.
using SystemFault = void (*)(const char* kind);

// The console the run should use: it passes everything on to `inner` and
// puts in the fault `kind` (none when null). Made once per process.
platform::Console* InstallFaultingConsole(platform::Console& inner, const char* kind,
                                          SystemFault system_fault);

}  // namespace polyroot::test_hooks

#endif  // POLYROOT_TESTS_HOOKS_INJECTED_FAULTS_H_
