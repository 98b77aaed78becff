// Processor faults that nothing handles (an access violation, a stack
// overflow, an illegal instruction, ...) reach the error report of the run
// through structured exception handling.
#ifndef POLYROOT_WINDOWS_FAULT_REPORT_H_
#define POLYROOT_WINDOWS_FAULT_REPORT_H_

namespace polyroot::windows {

// Installs the report as the top-level exception filter of the process and
// reserves stack for it, so that it can run after a stack overflow. The
// system's UnhandledExceptionFilter calls it only when no debugger is
// attached; with one, the debugger gets the fault and no report is written.
void InstallFaultReport();

}  // namespace polyroot::windows

#endif  // POLYROOT_WINDOWS_FAULT_REPORT_H_
