// Raising errors. Nothing catches an error object: every raise ends in
// HandleUncaughtError, which reports it and ends the run.
#ifndef POLYROOT_RUNTIME_RAISE_H_
#define POLYROOT_RUNTIME_RAISE_H_

#include <cstdint>

#include "runtime/error_maps.h"
#include "runtime/error_object.h"

namespace polyroot {

// Makes the object for `reason` (runtime/error_maps.h) and raises it at `address`.
[[noreturn]] void RaiseByReason(int32_t reason, uintptr_t address);

// A fault delivered at `address`: its object is made from the fault code.
[[noreturn]] void RaiseFault(uint32_t fault_code, uintptr_t address);

// A fault with the system's record of it (an access violation's details).
[[noreturn]] void RaiseFault(const FaultRecord& fault);

// Reports a raised object and ends the run with exit code 1.
[[noreturn]] void HandleUncaughtError(const ErrorObject& error, uintptr_t address);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_RAISE_H_
