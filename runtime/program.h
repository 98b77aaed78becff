// The program as every system's main starts it: the command line, then
// --help, --version, a usage error or the run. The system hands over its
// console, its process and its host (platform/host.h); everything above
// those seams is the same on every system.
//   polyroot --help      -> the usage text on standard output, exit 0
//   polyroot --bogus     -> a usage error on standard error, exit 2
//   polyroot             -> the dialogue (runtime/start_run.h)
#ifndef POLYROOT_RUNTIME_PROGRAM_H_
#define POLYROOT_RUNTIME_PROGRAM_H_

#include <cstdint>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/process.h"

namespace polyroot {

// The exit code of a usage error, as GNU tools give it.
inline constexpr int32_t kUsageExitCode = 2;
// The exit code when --help or --version could not be delivered.
inline constexpr int32_t kWriteErrorExitCode = 1;

// argv[0] names the program in usage errors; returns the exit code.
int32_t RunProgram(int argc, const char* const* argv, platform::Console& console,
                   const platform::Process& process, platform::Host& host);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_PROGRAM_H_
