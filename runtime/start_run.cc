#include "runtime/start_run.h"

#include <csetjmp>

#include "arith/fp_environment.h"
#include "errors/error_maps.h"
#include "errors/pending_io_error.h"
#include "errors/raise.h"
#include "runtime/added_lines.h"
#include "runtime/end_run.h"
#include "runtime/quiet_output.h"
#include "runtime/run_state.h"
#include "runtime/uncaught_error.h"
#include "solver/dialogue.h"
#include "streams/input.h"
#include "streams/output.h"
#include "text/name_encoding.h"

namespace polyroot {

RunState CurrentRun;

namespace {

// Start values, the floating-point unit and the two streams, not yet open.
// In quiet mode the dialogue writes into a sink and the answer hook writes
// the lines; options that add lines (every root, the steps, a plot) add them through
// the hook.
void CoreStep(platform::Console& console, const platform::Process& process,
              const RunOptions& options) {
  CurrentRun.exit_code = 0;
  DialogueSettings settings;
  settings.root_decimals = options.root_decimals;
  settings.tolerance = options.tolerance;
  settings.record_steps = options.steps;
  settings.forgiving = options.forgiving;
  if (options.quiet) {
    settings.answer_hook = QuietAnswer;
    settings.note_hook = QuietNote;
    settings.note_encoding = options.diagnostic_encoding;
  } else if (options.plot || options.steps || options.all_roots) {
    settings.answer_hook = AddLinesAfterAnswer;
  }
  ResetSolverState(settings);
  PendingIOError = 0;
  PendingIOErrorFromSystem = false;
  StartupControlWord = kDefaultControlWord;
  uint32_t masks = StartupControlWord;
  if (process.FpuMaskOverride(&masks)) {
    // Only the six fault masks can change; precision and rounding never do.
    StartupControlWord = static_cast<uint16_t>((StartupControlWord & ~kConditionMaskBits) |
                                               (masks & kConditionMaskBits));
  }
  ResetFloatingPoint();
  PrepareInput(console);
  PrepareOutput(options.quiet ? QuietDialogueSink() : console, CurrentRun.output_encoding);
}

// The ready-made error objects; from here on every failure can be reported.
void ErrorObjectStep() {
  MakeReadyErrors();
  CurrentRun.hooks_installed = true;
}

}  // namespace

int32_t StartRun(platform::Console& console, const platform::Process& process,
                 const RunOptions& options) {
  return StartRun(
      console, process, options, [](void*) { RunDialogue(); }, nullptr);
}

int32_t StartRun(platform::Console& console, const platform::Process& process,
                 const RunOptions& options, RunBody body, void* context) {
  std::jmp_buf exit_target;
  CurrentRun = RunState{};
  CurrentRun.console = &console;
  CurrentRun.output_encoding = options.output_encoding;
  CurrentRun.diagnostic_encoding = options.diagnostic_encoding;
  CurrentRun.quiet = options.quiet;
  CurrentRun.command_name = options.command_name;
  CurrentRun.plot = options.plot;
  CurrentRun.host = options.host;
  CurrentRun.graph_sink = options.plot ? options.graph_sink : nullptr;
  CurrentRun.steps = options.steps;
  CurrentRun.all_roots = options.all_roots;
  CurrentRun.process = &process;
  char* const utf8_name = CurrentRun.program_name[kUtf8];
  CurrentRun.program_name_size[kUtf8] = process.ProgramFileName(utf8_name, kProgramNameCapacity);
  CurrentRun.program_name_size[kCp932] =
      Cp932FromUtf8(utf8_name, CurrentRun.program_name_size[kUtf8], CurrentRun.program_name[kCp932],
                    kProgramNameCapacity);
  // Every raise goes straight to HandleUncaughtError, and EndRun comes back here.
  SetUncaughtErrorHandler(HandleUncaughtError);
  SetSystemErrorMeaning(
      [](int32_t code) { return CurrentRun.process->SystemErrorMatchesIoMap(code); });
  CurrentRun.exit_target = &exit_target;
  if (setjmp(exit_target) != 0) {
    CurrentRun.exit_target = nullptr;
    SetUncaughtErrorHandler(nullptr);  // the run is over: nothing may raise into it
    SetOverflowRecovery(nullptr);      // nor come back into a dialogue that has ended
    SetSystemErrorMeaning(nullptr);
    return CurrentRun.exit_code;
  }
  CoreStep(console, process, options);
  ErrorObjectStep();
  body(context);
  EndRun(CurrentRun.quiet ? QuietExitCode() : DialogueEndedWithoutAnswer() ? kExitNoInterval : 0);
}

}  // namespace polyroot
