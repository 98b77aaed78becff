// Processor faults that nothing handles (an access violation, a stack
// overflow, an illegal instruction, ...) reach the error report of the run
// through a signal handler for SIGSEGV, SIGBUS, SIGILL and SIGFPE.
#ifndef POLYROOT_POSIX_FAULT_REPORT_H_
#define POLYROOT_POSIX_FAULT_REPORT_H_

namespace polyroot::posix {

// Installs the handler, on a stack of its own so that it can run after a
// stack overflow. Call it from main, before the run starts, with an address
// above every frame of the run: main's argv, which the system puts at the
// top of the stack. An access fault close to the stack pointer and below
// that address is the stack running out.
//
// Only a fault of the processor inside a run (si_code > 0, from the moment
// start-up has made the error objects ready until EndRun) is reported: the
// report follows the output already buffered and the process ends with exit
// code 1. The same signal sent by another process (kill -SEGV), or a fault
// outside a run, gets the system's default action. A fault while a report is
// being made ends the process with exit code 1 and no second report. A
// debugger sees the fault before the handler does. The four signals are
// unblocked here, since a parent may have blocked them and exec keeps that.
void InstallFaultReport(const void* above_the_run);

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_FAULT_REPORT_H_
