// The dialogue's texts, as code page 932 bytes (and UTF-8 beside them).
#ifndef POLYROOT_SOLVER_DIALOGUE_TEXTS_H_
#define POLYROOT_SOLVER_DIALOGUE_TEXTS_H_

#include "text/text.h"

namespace polyroot::dialogue_text {

#include "solver/dialogue_texts.inc"

}  // namespace polyroot::dialogue_text

#endif  // POLYROOT_SOLVER_DIALOGUE_TEXTS_H_
