// The command line, in the manner of GNU tools:
//   polyroot [--encoding=auto|cp932|utf-8] [-q|--quiet] [--decimals=N]
//            [--plot] [--no-edit] [--help] [--version]
// Without arguments the program runs the dialogue exactly as ever.
//   "--decimals=3" / "--decimals 3" -> decimals 3; "--decimals=19" -> usage error;
//   "-q --plot" -> usage error (quiet output has no room for a plot).
#ifndef POLYROOT_RUNTIME_COMMAND_LINE_H_
#define POLYROOT_RUNTIME_COMMAND_LINE_H_

#include <cstddef>
#include <cstdint>

#include "solver/dialogue.h"

namespace polyroot {

// The most decimals --decimals takes (from 0; 8 when not given).
inline constexpr int32_t kMaxRootDecimals = 18;

enum class EncodingChoice {
  kAuto,   // UTF-8 on a terminal whose locale is UTF-8, else code page 932
  kCp932,  // always the program's own bytes
  kUtf8,   // always UTF-8
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  EncodingChoice encoding = EncodingChoice::kAuto;
  bool quiet = false;                            // -q, --quiet
  bool plot = false;                             // --plot
  bool line_editing = true;                      // off with --no-edit
  int32_t root_decimals = kDefaultRootDecimals;  // --decimals=N
  const char* error = nullptr;                   // kUsageError: what was wrong ...
  const char* argument = nullptr;                // ... and with which argument
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The exit code of a usage error, as GNU tools give it.
inline constexpr int kUsageExitCode = 2;

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_COMMAND_LINE_H_
