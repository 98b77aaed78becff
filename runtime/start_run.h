// A whole run of the program: start-up in its fixed order, the dialogue,
// then EndRun. Returns the exit code (0 after the last answer, 1 after an
// error report); only main ends the process, so a test or a fuzzer can run
// the program again and again in one process.
#ifndef POLYROOT_RUNTIME_START_RUN_H_
#define POLYROOT_RUNTIME_START_RUN_H_

#include <cstdint>

#include "errors/text.h"
#include "platform/console.h"
#include "platform/process.h"

namespace polyroot {

struct RunOptions {
  Encoding output_encoding = kCp932;
  Encoding diagnostic_encoding = kCp932;
};

// `console` carries the standard streams; `process` names the program and
// places its image for the report, and gives the fault-mask override.
int32_t StartRun(platform::Console& console, const platform::Process& process,
                 const RunOptions& options = RunOptions{});

// The same run with another piece of the program in the dialogue's place,
// for tests and fuzzers: the same start-up, the same reports, the same end.
using RunBody = void (*)(void* context);
int32_t StartRun(platform::Console& console, const platform::Process& process,
                 const RunOptions& options, RunBody body, void* context);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_START_RUN_H_
