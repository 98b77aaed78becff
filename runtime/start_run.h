// A whole run of the program: start-up in its fixed order, the dialogue,
// then EndRun. Returns the exit code (0 after the last answer, 1 after an
// error report, 3 after the last answer in quiet mode when an interval had
// no root, 4 in quiet mode when the input held no interval); only main ends
// the process, so a test or a fuzzer can run the
// program again and again in one process.
#ifndef POLYROOT_RUNTIME_START_RUN_H_
#define POLYROOT_RUNTIME_START_RUN_H_

#include <cstdint>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/process.h"
#include "runtime/plot.h"
#include "solver/dialogue.h"
#include "text/text.h"

namespace polyroot {

// What the command line chose; the default is the dialogue as ever.
struct RunOptions {
  Encoding output_encoding = kCp932;
  Encoding diagnostic_encoding = kCp932;
  int32_t root_decimals = kDefaultRootDecimals;    // 0 to 18
  ExtendedBits tolerance = kDefaultToleranceBits;  // positive and finite
  bool quiet = false;                              // runtime/quiet_output.h
  bool plot = false;                               // runtime/plot.h; not with `quiet`
  bool forgiving = false;                          // solver/forgiving.h
  bool all_roots = false;                          // runtime/all_roots_lines.h
  // --plot asks it the terminal's width at each plot, so that a window
  // resized during the run gets plots of its new width; none: no terminal.
  platform::Host* host = nullptr;
  // Set: --plot sends its graph's numbers here, not its lines (platform/host.h).
  platform::GraphSink graph_sink = nullptr;
  bool steps = false;  // runtime/steps.h: a table, or in quiet mode lines on standard error
  // The name that the program's GNU-style lines give it, as usage errors
  // do: argv[0] as started (on Windows the file's name without ".exe").
  // Null: the report's file name.
  const char* command_name = nullptr;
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
