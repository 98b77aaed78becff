// A piece of the program run by StartRun in the dialogue's place: the same
// start-up, both streams bound to a console and not yet open. A raised error
// (an overflow inside ReadReal, say) writes its report and ends the run; the
// piece then counts as ended by a report.
#ifndef POLYROOT_FUZZ_SMALL_RUN_H_
#define POLYROOT_FUZZ_SMALL_RUN_H_

#include <cstdint>
#include <string>

#include "platform/console.h"

namespace polyroot::fuzz {

// Stops the fuzzer with a message when a property does not hold.
#define FUZZ_CHECK(condition)                                                 \
  do {                                                                        \
    if (!(condition)) ::polyroot::fuzz::Fail(__FILE__, __LINE__, #condition); \
  } while (0)

[[noreturn]] void Fail(const char* file, int line, const char* condition);

// Printed with a failed property: what the input was, in words.
extern std::string FailureContext;

enum class PieceEnd { kReturned, kReported };

// Runs `body(context)`; kReported when a raised error ended it.
PieceEnd RunPiece(platform::Console& console, void (*body)(void*), void* context);

}  // namespace polyroot::fuzz

#endif  // POLYROOT_FUZZ_SMALL_RUN_H_
