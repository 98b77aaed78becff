// The state of one run of the program, from StartRun to EndRun.
#ifndef POLYROOT_RUNTIME_RUN_STATE_H_
#define POLYROOT_RUNTIME_RUN_STATE_H_

#include <csetjmp>
#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/process.h"
#include "text/text.h"

namespace polyroot {

inline constexpr size_t kProgramNameCapacity = 256;

struct RunState {
  platform::Console* console = nullptr;
  const platform::Process* process = nullptr;
  // The program's file name as started, without its directory, in each
  // encoding a report can be written in (text/name_encoding.h).
  char program_name[kEncodingCount][kProgramNameCapacity] = {};
  size_t program_name_size[kEncodingCount] = {};
  int32_t exit_code = 0;
  std::jmp_buf* exit_target = nullptr;  // where EndRun leaves the run
  bool hooks_installed = false;         // the error objects are ready: a failure gets its report
  bool report_written = false;          // a report has been formed: never a second one
  bool report_on_diagnostic = false;    // it has gone to standard error as well
  bool fault_offered = false;  // a processor fault: the system has offered it to its filter already
  Encoding output_encoding = kCp932;
  Encoding diagnostic_encoding = kCp932;
  bool quiet = false;                  // --quiet: a line per interval, the report on standard error
  bool quiet_output_open = false;      // the first quiet line has found standard output
  bool interval_without_root = false;  // quiet: a line said "no sign change"
  int32_t quiet_intervals = 0;         // quiet: the intervals the input held so far
  bool plot = false;                   // --plot: a plot after each answer
  platform::Host* host = nullptr;      // RunOptions::host
  platform::GraphSink graph_sink = nullptr;  // --plot: the graph's numbers go here instead
  bool steps = false;                        // --steps: the search's steps after each answer
  bool all_roots = false;                    // --all-roots: every root after each answer
  const char* command_name = nullptr;        // RunOptions::command_name
};

extern RunState CurrentRun;

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_RUN_STATE_H_
