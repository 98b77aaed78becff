/*
 * Hands an interval's answer to the all-roots, steps and plot pieces in turn, each only when
 * CurrentRun sets its option.
 */
#include "runtime/added_lines.h"

#include "runtime/all_roots_lines.h"
#include "runtime/plot.h"
#include "runtime/run_state.h"
#include "runtime/steps.h"

namespace polyroot {

void AddLinesAfterAnswer(const IntervalAnswer& answer) {
  if (CurrentRun.all_roots) AllRootsAnswer(answer);
  if (CurrentRun.steps) StepsAnswer(answer);
  if (CurrentRun.plot) PlotAnswer(answer);
}

}  // namespace polyroot
