#include "runtime/end_run.h"

#include <csetjmp>

#include "errors/error_maps.h"
#include "errors/pending_io_error.h"
#include "runtime/error_report.h"
#include "runtime/run_state.h"
#include "streams/output.h"

namespace polyroot {
namespace {

// Output that was lost at the final delivery never passes for success. After
// a report, the report goes to standard error instead; after the normal end,
// the write error itself is reported there and the exit code becomes 1.
[[gnu::noinline]] void ReportLostOutput() {
  if (CurrentRun.report_written) {
    ResendReportToDiagnostic();
    return;
  }
  ShowReportOnDiagnostic(MakeInOutError(),
                         reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
  CurrentRun.exit_code = 1;
}

}  // namespace

void EndRun(int32_t exit_code) {
  CurrentRun.exit_code = exit_code;
  // Start-up is undone in reverse. The error hooks go first, so that a
  // failure from here on cannot start a report in the middle of the end;
  // then the output still in the buffer is delivered. Standard input needs
  // no closing.
  CurrentRun.hooks_installed = false;
  PendingIOError = 0;
  FinishOutput();
  if (PendingIOError != 0) ReportLostOutput();
  PendingIOError = 0;
  std::longjmp(*CurrentRun.exit_target, 1);
}

}  // namespace polyroot
