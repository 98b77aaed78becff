// The last-resort handler of a run: every error that nothing catches (all of
// them) ends here, from StartRun's installation of it to the end of EndRun.
#ifndef POLYROOT_RUNTIME_UNCAUGHT_ERROR_H_
#define POLYROOT_RUNTIME_UNCAUGHT_ERROR_H_

#include <cstdint>

#include "errors/error_object.h"

namespace polyroot {

// Resets the floating-point unit, writes the error report and ends the run
// with exit code 1 (EndRun). Never returns.
[[noreturn]] void HandleUncaughtError(const ErrorObject& error, uintptr_t address);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_UNCAUGHT_ERROR_H_
