// Raising errors. Nothing catches an error object: every raise goes to the
// last-resort handler that start-up installs (HandleUncaughtError, which
// reports the error and ends the run) and never comes back.
#ifndef POLYROOT_ERRORS_RAISE_H_
#define POLYROOT_ERRORS_RAISE_H_

#include <csetjmp>
#include <cstdint>

#include "errors/error_maps.h"
#include "errors/error_object.h"

namespace polyroot {

// Takes a raised error object and its error address; must not return.
using UncaughtErrorHandler = void (*)(const ErrorObject& error, uintptr_t address);

// Installs the last-resort handler; null puts back the default, which
// aborts the process (no check of the program can fail outside a run).
void SetUncaughtErrorHandler(UncaughtErrorHandler handler);

// While set, an EOverflow raised anywhere goes back to `target` (longjmp
// with 1) instead of to the last-resort handler, and the point is cleared:
// the forgiving dialogue takes a number too large for a double, or an
// interval whose computation overflows, as the person's mistake, not the
// program's. Every other error still ends the run. Null clears it.
void SetOverflowRecovery(std::jmp_buf* target);

// Hands a raised object, with its error address, to the last-resort handler.
[[noreturn]] void RaiseError(const ErrorObject& error, uintptr_t address);

// Makes the object for `reason` (errors/error_maps.h) and raises it at `address`.
[[noreturn]] void RaiseByReason(int32_t reason, uintptr_t address);

// A fault delivered at `address`: its object is made from the fault code.
[[noreturn]] void RaiseFault(uint32_t fault_code, uintptr_t address);

// A fault with the system's record of it (an access violation's details).
[[noreturn]] void RaiseFault(const FaultRecord& fault);

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_RAISE_H_
