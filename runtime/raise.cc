/*
 * Every raise turns a reason or a fault code into an error object (runtime/error_maps.h) and
 * passes it, with an address, to HandleUncaughtError, which resets the floating-point state, shows
 * the report and ends the run with exit code 1. The small Raise functions take their own return
 * address as the place of the error.
 */
#include "runtime/raise.h"

#include "runtime/check_io.h"
#include "runtime/end_run.h"
#include "runtime/error_maps.h"
#include "runtime/error_report.h"
#include "runtime/fp_checks.h"
#include "runtime/fp_environment.h"

namespace polyroot {
namespace {

uintptr_t CallerLocation(void* return_address) { return reinterpret_cast<uintptr_t>(return_address); }

// kOverflow, and any value not named in the switch, gives fault::kFltOverflow.
uint32_t FaultCodeFor(FpCondition c) {
  switch (c) {
    case FpCondition::kInvalidOperation:
      return fault::kFltInvalidOperation;
    case FpCondition::kZeroDivide:
      return fault::kFltDivideByZero;
    case FpCondition::kOverflow:
      break;
  }
  return fault::kFltOverflow;
}

}  // namespace

void RaiseByReason(int32_t reason, uintptr_t address) {
  HandleUncaughtError(MakeErrorForReason(reason), address);
}

void RaiseFault(uint32_t fault_code, uintptr_t address) {
  HandleUncaughtError(MakeErrorForFault(fault_code), address);
}

void RaiseFault(const FaultRecord& fault) {
  HandleUncaughtError(MakeErrorForFault(fault), fault.location);
}

void HandleUncaughtError(const ErrorObject& error, uintptr_t address) {
  // No last-chance filter is consulted here: a debugger on this platform
  // stops at the fault itself if it wants to.
  ResetFloatingPoint();
  ShowErrorReport(error, address);
  EndRun(1);
}

// noinline keeps __builtin_return_address(0) pointing into the function that called
// RaiseInOutError; inlined, it would name that function's caller instead.
[[gnu::noinline]] void RaiseInOutError() {
  RaiseByReason(reason::kInOut, CallerLocation(__builtin_return_address(0)));
}

[[gnu::noinline]] void RaiseRangeError() {
  RaiseByReason(reason::kRange, CallerLocation(__builtin_return_address(0)));
}

[[gnu::noinline]] void RaiseIntOverflow() {
  RaiseByReason(reason::kIntOverflow, CallerLocation(__builtin_return_address(0)));
}

[[gnu::noinline]] void SignalCondition(FpCondition c) {
  // A condition whose fault is not enabled returns, and the computation goes on.
  if (!FaultEnabled(c)) return;
  RaiseFault(FaultCodeFor(c), CallerLocation(__builtin_return_address(0)));
}

}  // namespace polyroot
