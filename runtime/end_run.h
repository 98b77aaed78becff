// The one way a run ends: what start-up set up is undone in reverse order
// (the error hooks go, then the output buffer is delivered), and the exit
// code is handed back to StartRun. Never returns.
#ifndef POLYROOT_RUNTIME_END_RUN_H_
#define POLYROOT_RUNTIME_END_RUN_H_

#include <cstdint>

namespace polyroot {

[[noreturn]] void EndRun(int32_t exit_code);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_END_RUN_H_
