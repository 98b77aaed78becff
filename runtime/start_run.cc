#include "runtime/start_run.h"

#include <csetjmp>

#include "console/input.h"
#include "console/output.h"
#include "console/pending_io_error.h"
#include "platform/process.h"
#include "runtime/end_run.h"
#include "runtime/error_maps.h"
#include "runtime/fp_environment.h"
#include "runtime/run_state.h"
#include "solver/dialogue.h"

namespace polyroot {

RunState Run;

namespace {

// Start values, the floating-point unit and the two streams, not yet open.
void CoreStep(platform::Console& console) {
  Run.exit_code = 0;
  ResetSolverState();
  PendingIOError = 0;
  StartupControlWord = kDefaultControlWord;
  uint32_t masks = StartupControlWord;
  if (platform::FpuMaskOverride(&masks)) {
    // Only the six fault masks can change; precision and rounding never do.
    StartupControlWord = static_cast<uint16_t>((StartupControlWord & ~kConditionMaskBits) |
                                               (masks & kConditionMaskBits));
  }
  ResetFloatingPoint();
  PrepareInput(console);
  PrepareOutput(console, Run.output_encoding);
}

// The ready-made error objects; from here on every failure can be reported.
void ErrorObjectStep() {
  MakeReadyErrors();
  Run.hooks_installed = true;
}

}  // namespace

int32_t StartRun(platform::Console& console, const char* program_path, const RunOptions& options) {
  return StartRun(console, program_path, options, [](void*) { RunDialogue(); }, nullptr);
}

int32_t StartRun(platform::Console& console, const char* program_path, const RunOptions& options,
                 RunBody body, void* context) {
  std::jmp_buf exit_target;
  Run = RunState{};
  Run.console = &console;
  Run.output_encoding = options.output_encoding;
  Run.diagnostic_encoding = options.diagnostic_encoding;
  Run.program_name_size = platform::ProgramFileName(program_path != nullptr ? program_path : "",
                                                    Run.program_name, kProgramNameCapacity);
  // Every raise goes straight to HandleUncaughtError, and EndRun comes back here.
  Run.exit_target = &exit_target;
  if (setjmp(exit_target) != 0) {
    Run.exit_target = nullptr;
    return Run.exit_code;
  }
  CoreStep(console);
  ErrorObjectStep();
  body(context);
  EndRun(0);
}

}  // namespace polyroot
