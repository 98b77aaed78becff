#include "web/fault_report.h"

#include <emscripten/emscripten.h>

#include <csetjmp>

#include "errors/raise.h"
#include "runtime/run_state.h"
#include "web/line_editing.h"

namespace polyroot {
namespace {

uint32_t FaultCodeFor(int32_t kind) {
  switch (kind) {
    case kPolyrootTrapUnreachable:
      return fault::kIllegalInstruction;
    case kPolyrootTrapStack:
      return fault::kStackOverflow;
    case kPolyrootTrapIntDivide:
      return fault::kIntDivideByZero;
    case kPolyrootTrapIntOverflow:
      return fault::kIntOverflow;
    default:
      return fault::kAccessViolation;
  }
}

}  // namespace
}  // namespace polyroot

extern "C" EMSCRIPTEN_KEEPALIVE int32_t polyroot_web_trap(int32_t kind) {
  using polyroot::CurrentRun;
  if (!CurrentRun.hooks_installed || CurrentRun.exit_target == nullptr) return -1;
  // A trap while a report is being made never starts a second one.
  if (CurrentRun.report_written) return 1;
  // The report is read on the terminal as the person had it.
  polyroot::web::RestoreTerminal();
  // WebAssembly tells neither where the trap came nor which address was
  // accessed: both are the stand-in 0, and the code is the program's own.
  polyroot::FaultRecord fault{};
  fault.code = polyroot::FaultCodeFor(kind);
  fault.location = 0;
  fault.read_access = true;
  fault.accessed = 0;
  fault.module_name = CurrentRun.program_name[polyroot::kCp932];
  fault.module_name_size = CurrentRun.program_name_size[polyroot::kCp932];
  fault.module_name_utf8 = CurrentRun.program_name[polyroot::kUtf8];
  fault.module_name_utf8_size = CurrentRun.program_name_size[polyroot::kUtf8];
  // The routines that the trap interrupted are gone; EndRun comes back here.
  std::jmp_buf here;
  if (setjmp(here) == 0) {
    CurrentRun.exit_target = &here;
    CurrentRun.fault_offered = true;
    polyroot::RaiseFault(fault);
  }
  return CurrentRun.exit_code;
}
