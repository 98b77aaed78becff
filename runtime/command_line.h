// The command line, in the manner of GNU tools:
//   polyroot [--encoding=auto|cp932|utf-8] [--help] [--version]
// Without arguments the program runs the dialogue exactly as ever.
#ifndef POLYROOT_RUNTIME_COMMAND_LINE_H_
#define POLYROOT_RUNTIME_COMMAND_LINE_H_

#include <cstddef>

namespace polyroot {

enum class EncodingChoice {
  kAuto,   // UTF-8 on a terminal whose locale is UTF-8, else code page 932
  kCp932,  // always the program's own bytes
  kUtf8,   // always UTF-8
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  EncodingChoice encoding = EncodingChoice::kAuto;
  const char* error = nullptr;     // kUsageError: what was wrong ...
  const char* argument = nullptr;  // ... and with which argument
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The exit code of a usage error, as GNU tools give it.
inline constexpr int kUsageExitCode = 2;

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_COMMAND_LINE_H_
