#include "runtime/uncaught_error.h"

#include "arith/fp_environment.h"
#include "runtime/end_run.h"
#include "runtime/error_report.h"

namespace polyroot {

void HandleUncaughtError(const ErrorObject& error, uintptr_t address) {
  // A raised error is reported at once. A processor fault on Windows has
  // been through the system's last-chance filter before it gets here
  // (windows/fault_report.cc); a debugger on Linux stops at the fault itself.
  ResetFloatingPoint();
  ShowErrorReport(error, address);
  EndRun(1);
}

}  // namespace polyroot
