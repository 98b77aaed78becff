// The command line, in the manner of GNU tools (runtime/option_scanner.h
// reads it as getopt_long would):
//   polyroot [--encoding=auto|cp932|utf-8] [-q|--quiet] [--decimals=N]
//            [--tolerance=EPS] [--plot] [--steps] [--forgiving] [--all-roots]
//            [--no-edit] [--help] [--version]
// Options are taken in order: the first --help or --version, or the first
// error, decides; operands and the clash of --quiet with --plot are looked
// at once every option is read. Without arguments the program runs the
// dialogue exactly as ever.
//   "--dec=3", "--decimals 3"  -> decimals 3
//   "--decimals=19"            -> "PROG: invalid argument '19' for '--decimals'"
//                                 "Valid arguments are 0 to 18."
//   "-q --plot"                -> "PROG: options '--quiet' and '--plot' cannot be used together"
//   "stray"                    -> "PROG: extra operand 'stray'"
// Every usage error ends with "Try 'PROG --help' for more information." and
// exit status 2.
#ifndef POLYROOT_RUNTIME_COMMAND_LINE_H_
#define POLYROOT_RUNTIME_COMMAND_LINE_H_

#include <cstddef>
#include <cstdint>

#include "solver/dialogue.h"
#include "text/text.h"

namespace polyroot {

// The most decimals --decimals takes (from 0; 8 when not given).
inline constexpr int32_t kMaxRootDecimals = 18;

// Room for a usage error's lines, the program's name twice included; a
// longer argument is cut.
inline constexpr size_t kUsageMessageCapacity = 1024;

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  EncodingChoice encoding = EncodingChoice::kAuto;
  bool quiet = false;                              // -q, --quiet
  bool plot = false;                               // --plot
  bool steps = false;                              // --steps
  bool forgiving = false;                          // --forgiving
  bool all_roots = false;                          // --all-roots
  bool line_editing = true;                        // off with --no-edit
  int32_t root_decimals = kDefaultRootDecimals;    // --decimals=N
  ExtendedBits tolerance = kDefaultToleranceBits;  // --tolerance=EPS
  // kUsageError: what goes to standard error, whole lines ended by LF.
  char usage_message[kUsageMessageCapacity] = {};
  size_t usage_message_size = 0;
};

// argv[0] names the program in the messages; argc may be 0. With
// `slash_help` (Windows) an operand "/?" standing first asks for the help,
// as it does of every Windows console program: "polyroot /?", "polyroot -q /?".
void ParseCommandLine(int argc, const char* const* argv, CommandLine* command,
                      bool slash_help = false);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_COMMAND_LINE_H_
