// The one way a run ends: the finalisations of the start-up steps in reverse
// order (the error hooks go; the output buffer is delivered), then the exit
// code is handed back. Never returns.
#ifndef POLYROOT_RUNTIME_END_RUN_H_
#define POLYROOT_RUNTIME_END_RUN_H_

#include <cstdint>

namespace polyroot {

[[noreturn]] void EndRun(int32_t exit_code);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_END_RUN_H_
