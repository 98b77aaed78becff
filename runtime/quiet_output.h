// Quiet mode, for scripts (--quiet): the dialogue runs exactly as ever, the
// same reads, the same tries and the same faults, but its texts go nowhere.
// Standard output gets one ASCII line per interval, ended by LF and
// written at once:
//   the root's digits as the dialogue writes them   "1.00000000", "-1.41421356"
//   kQuietNoSignChange when there is no sign change  "no sign change"
//   kQuietOverflow (--forgiving) when its computation overflowed  "overflow"
// or, with --all-roots, every root in the interval (runtime/
// all_roots_lines.h): "1.00000000*2", "-1.00000000 1.00000000",
// "no real root".
// An interval cycle whose interval read met the end of input (no number
// left in the input: an answer "y" after the last interval, or input that
// ended sooner) runs as in the dialogue but has no line. The exit code is
// 0 when every interval had a root and kExitNoSignChange when one had not
// (with --all-roots: held none);
// a run that ended before its first interval says so on standard error and
// gives kExitNoInterval, so that a script never takes empty output for
// success. With --steps each interval's steps follow its line, on standard
// error (runtime/steps.h). An error report (standard error, see runtime/error_report.h)
// gives 1.
#ifndef POLYROOT_RUNTIME_QUIET_OUTPUT_H_
#define POLYROOT_RUNTIME_QUIET_OUTPUT_H_

#include <cstdint>

#include "platform/console.h"
#include "solver/dialogue.h"

namespace polyroot {

// No strtod, bc or test(1) takes it for a number; it has no digit.
inline constexpr char kQuietNoSignChange[] = "no sign change";
inline constexpr char kQuietOverflow[] = "overflow";
inline constexpr int32_t kExitNoSignChange = 3;
inline constexpr int32_t kExitNoInterval = 4;
// After the program's file name and ": ", on standard error.
inline constexpr char kQuietNoInterval[] = "no interval in the input\n";

// Where the dialogue's own output goes in quiet mode: it takes every byte
// and never fails, like a file that is thrown away.
platform::Console& QuietDialogueSink();

// The dialogue's answer hook in quiet mode: the interval's line on the
// run's console. A failure records the system's number in PendingIOError
// (103 when standard output cannot be had), which the answer statement's
// CheckIO then reports.
void QuietAnswer(const IntervalAnswer& answer);

// Forgiving mode's notes in quiet mode: the line on standard error, after
// the program's name, in the report's encoding; an interval whose
// computation overflowed has the line kQuietOverflow on standard output
// and counts as one without a root.
void QuietNote(NoteKind kind, const char* bytes, size_t size);

// The exit code of a quiet run that reached its normal end; when it had no
// interval, the line on standard error that says so is written first.
int32_t QuietExitCode();

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_QUIET_OUTPUT_H_
