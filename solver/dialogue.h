// The whole dialogue with the person at the console: the degree, the
// coefficients from the highest power down, the equation written back, then
// any number of intervals, each searched for a change of sign (up to 100
// pseudo-random tries), bisected to within the tolerance (1e-9 unless the
// settings say otherwise) and answered with the root
// to eight decimals (or as many as the run's settings ask). Returns when the
// answer to the repeat question begins with "N" or "n", or when input has
// ended there (in forgiving mode, wherever it ends). Every failure ends the
// run through the error report instead.
#ifndef POLYROOT_SOLVER_DIALOGUE_H_
#define POLYROOT_SOLVER_DIALOGUE_H_

#include <cstdint>

#include "arith/extended_bits.h"
#include "solver/forgiving.h"
#include "text/text.h"

namespace polyroot {

inline constexpr int32_t kDefaultRootDecimals = 8;

// The halving stops when the ends are no more than this apart: the extended
// value nearest to 1e-9 (9.999999999999999999805e-10), held and compared as
// extended, never rounded to double.
inline constexpr ExtendedBits kDefaultToleranceBits{false, 0x3FE1, 0x89705F4136B4A597};

// One interval's answer, as the dialogue writes it: the typed ends "1.5 0",
// the cubic with roots 1, 2, 3 and 8 decimals give {1.5, 0, true,
// 1.0000000004656613, 8}, written "ｘ＝1.00000000".
struct IntervalAnswer {
  double typed_left;  // the ends in the order typed
  double typed_right;
  bool found;        // false: no change of sign, the no-sign-change line
  double root;       // the value written when found
  int32_t decimals;  // its decimals as written
};

// Called in the statement that writes the answer, after its line end and
// before its CheckIO, so that a failure it records is reported as the
// statement's own. It must leave the dialogue's state, the random sequence
// and the floating-point checks alone.
using AnswerHook = void (*)(const IntervalAnswer& answer);

// What start-up chooses for a run.
struct DialogueSettings {
  int32_t root_decimals = kDefaultRootDecimals;    // 0 to 18 from the command line
  AnswerHook answer_hook = nullptr;                // none: the dialogue alone
  ExtendedBits tolerance = kDefaultToleranceBits;  // positive and finite
  bool record_steps = false;  // keep each search's steps in Steps (solver/steps_record.h)
  bool forgiving = false;     // solver/forgiving.h
  // Forgiving mode's notes go into the dialogue, or to this hook in the
  // encoding given (--quiet: standard error).
  NoteHook note_hook = nullptr;
  Encoding note_encoding = kCp932;
};

// Start values of the dialogue's state and of the pseudo-random source, and
// the settings of the run.
void ResetSolverState(const DialogueSettings& settings = DialogueSettings{});

void RunDialogue();

// Forgiving mode: the last RunDialogue ended at the end of input before any
// interval was complete, so no interval was answered at all.
bool DialogueEndedWithoutAnswer();

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_DIALOGUE_H_
