// Processor faults that nothing handles (an access violation, a stack
// overflow, an illegal instruction, ...) reach the error report of the run
// through structured exception handling.
#ifndef POLYROOT_PLATFORM_FAULT_REPORT_WIN32_H_
#define POLYROOT_PLATFORM_FAULT_REPORT_WIN32_H_

namespace polyroot::platform {

// Installs the report as the top-level exception filter of the process and
// reserves stack for it, so that it can run after a stack overflow. The
// system's UnhandledExceptionFilter calls it only when no debugger is
// attached; with one, the debugger gets the fault and no report is written.
void InstallFaultReport();

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_FAULT_REPORT_WIN32_H_
