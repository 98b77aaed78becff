// The lines that options add to the dialogue after an interval's answer,
// each piece in its own file, always in this order:
//   1. every root in the interval       --all-roots
//   2. the method, try by try, halving by halving   --steps
//   3. the graph                        --plot
// Each piece only adds lines (beside the dialogue, WriteAside): removed,
// they leave the bytes of the run without the option. Quiet mode has its
// own hook (runtime/quiet_output.h).
#ifndef POLYROOT_RUNTIME_ADDED_LINES_H_
#define POLYROOT_RUNTIME_ADDED_LINES_H_

#include "solver/dialogue.h"

namespace polyroot {

// The dialogue's answer hook when some option adds lines.
void AddLinesAfterAnswer(const IntervalAnswer& answer);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_ADDED_LINES_H_
