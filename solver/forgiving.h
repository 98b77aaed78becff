// Forgiving mode (--forgiving), for a person typing: a number that cannot
// be read is met with a note and the same prompt again, full-width forms
// count as their ASCII counterparts, the degree must be 1 to 9, an interval
// whose computation overflows has a note instead of ending the run, and the
// end of input before the polynomial and an interval are complete ends the
// run with a note and no answer. Here: reading a typed token as the
// dialogue's number, and the notes' texts.
#ifndef POLYROOT_SOLVER_FORGIVING_H_
#define POLYROOT_SOLVER_FORGIVING_H_

#include <cstddef>
#include <cstdint>

#include "streams/input.h"
#include "text/text.h"
#include "text/typed_number.h"

namespace polyroot {

// What was wrong with a typed number, or with the run.
enum class NoteKind {
  kNotANumber,  // "1,5", "1l", "abc"
  kOutOfRange,  // a degree outside 1 to 9
  kTooLarge,    // past the double range ("1e400", "1e5000")
  kTooLong,     // more characters than the program reads as one number
  kInputEnded,  // input ended before the polynomial and an interval were complete
  kOverflow,    // the interval's computation overflowed
};

// Which prompt a number was typed at: the note says what it expects.
enum class Prompt { kDegree, kCoefficient, kInterval };

// Where a note goes when not into the dialogue (--quiet: standard error);
// `bytes` is one line without its line end.
using NoteHook = void (*)(NoteKind kind, const char* bytes, size_t size);

// The lowest and highest degree that forgiving mode takes: the prompt's.
inline constexpr int32_t kLowestDegree = 1;
inline constexpr int32_t kHighestDegree = 9;

// The degree as ReadInteger reads it, after full-width forms are made
// ASCII: true with *degree set, or false with *problem set.
bool DegreeFromToken(const TypedToken& token, int32_t* degree, NoteKind* problem);

// A coefficient or an interval end as ReadReal reads it and the store to
// double keeps it; infinities and values past the double range are too
// large. True with *value set, or false with *problem set.
bool RealFromToken(const TypedToken& token, double* value, NoteKind* problem);

// Room for the longest note: the quote and the longest texts in UTF-8.
inline constexpr size_t kNoteCapacity = 512;

// The note's line, without its line end, in `encoding`. `token` is what
// was typed (for the notes about a typed number; else unused) and `prompt`
// where.
size_t FormNote(NoteKind kind, Prompt prompt, const TypedToken* token, Encoding encoding,
                char out[kNoteCapacity]);

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_FORGIVING_H_
