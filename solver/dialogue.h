// The whole dialogue with the person at the console: the degree, the
// coefficients from the highest power down, the equation written back, then
// any number of intervals, each searched for a change of sign (up to 100
// pseudo-random tries), bisected to within 1e-9 and answered with the root
// to eight decimals. Returns when the answer to the repeat question begins
// with "N" or "n", or when input has ended there. Every failure ends the run
// through the error report instead.
#ifndef POLYROOT_SOLVER_DIALOGUE_H_
#define POLYROOT_SOLVER_DIALOGUE_H_

namespace polyroot {

// Start values of the dialogue's state and of the pseudo-random source.
void ResetSolverState();

void RunDialogue();

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_DIALOGUE_H_
