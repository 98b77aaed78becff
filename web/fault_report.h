// A WebAssembly trap (an access outside the memory, an unreachable
// instruction, the engine's call stack run out) unwinds the whole program
// into the host's JavaScript. The host then calls polyroot_web_trap, which
// makes the report that a processor fault gets on Linux and ends the run.
#ifndef POLYROOT_WEB_FAULT_REPORT_H_
#define POLYROOT_WEB_FAULT_REPORT_H_

#include <cstdint>

extern "C" {

// The kinds of trap, as the host names them.
enum PolyrootWebTrap : int32_t {
  kPolyrootTrapOutOfBounds = 1,  // reported as an access violation (a read)
  kPolyrootTrapUnreachable = 2,  // as an illegal instruction
  kPolyrootTrapStack = 3,        // as a stack overflow
  kPolyrootTrapIntDivide = 4,    // as an integer division by zero
  kPolyrootTrapIntOverflow = 5,  // as an integer overflow (INT_MIN / -1, a conversion)
};

// Reports the trap in the run it interrupted and returns the exit code: 1.
// Returns -1 when no run was under way (the host ends the process as
// Linux's default action would), and 1 without a report when the trap came
// while a report was being made. The host must first put the stack pointer
// back where it was before main, as the frames of the run are gone.
int32_t polyroot_web_trap(int32_t kind);
}

#endif  // POLYROOT_WEB_FAULT_REPORT_H_
