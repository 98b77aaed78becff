#include "runtime/uncaught_error.h"

#include "arith/fp_environment.h"
#include "runtime/end_run.h"
#include "runtime/error_report.h"
#include "runtime/run_state.h"

namespace polyroot {

void HandleUncaughtError(const ErrorObject& error, uintptr_t address) {
  // A raised error is offered to the system's last-chance filter first: a
  // debugger gets it then, and no report is written. A processor fault has
  // been through that filter before it gets here (windows/fault_report.cc);
  // a debugger on Linux stops at the fault itself.
  if (!CurrentRun.fault_offered) CurrentRun.process->OfferToLastChanceFilter(address);
  ResetFloatingPoint();
  ShowErrorReport(error, address);
  EndRun(1);
}

}  // namespace polyroot
