#include "fuzz/small_run.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "console/input.h"
#include "console/output.h"
#include "console/pending_io_error.h"
#include "platform/process.h"
#include "runtime/error_maps.h"
#include "runtime/fp_environment.h"
#include "runtime/run_state.h"

namespace polyroot::fuzz {

std::string FailureContext;

void Fail(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition,
               FailureContext.c_str());
  std::abort();
}

PieceEnd RunPiece(platform::Console& console, void (*body)(void*), void* context) {
  std::jmp_buf target;
  Run = RunState{};
  Run.console = &console;
  Run.program_name_size = platform::ProgramFileName("fuzz", Run.program_name, kProgramNameCapacity);
  Run.exit_target = &target;
  if (setjmp(target) != 0) {
    Run.exit_target = nullptr;
    return PieceEnd::kReported;
  }
  PendingIOError = 0;
  StartupControlWord = kDefaultControlWord;
  ResetFloatingPoint();
  PrepareInput(console);
  PrepareOutput(console, kCp932);
  MakeReadyErrors();
  Run.hooks_installed = true;
  body(context);
  Run.hooks_installed = false;
  Run.exit_target = nullptr;
  return PieceEnd::kReturned;
}

}  // namespace polyroot::fuzz
