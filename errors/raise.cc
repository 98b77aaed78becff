/*
 * Sends every raised error to one place: RaiseError either jumps back to a pending overflow
 * recovery point or calls the last-resort handler, and aborts if that handler returns. The helpers
 * build the error object from a reason or fault code first. The noinline raisers use their
 * caller's return address as the error location, so each check site reports its own address.
 */
#include "errors/raise.h"

#include <cstdlib>

#include "arith/fp_environment.h"
#include "errors/check_io.h"
#include "errors/error_maps.h"
#include "errors/fp_checks.h"

namespace polyroot {
namespace {

// The address of the instruction after the call. In 32-bit ARM's Thumb
// code a return address carries the instruction set in bit 0, which is no
// part of the address.
uintptr_t CallerLocation(void* return_address) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(return_address);
#if defined(__thumb__)
  return address & ~uintptr_t{1};
#else
  return address;
#endif
}

uint32_t FaultCodeFor(FpCondition c) {
  switch (c) {
    case FpCondition::kInvalidOperation:
      return fault::kFltInvalidOperation;
    case FpCondition::kDenormalOperand:
      return fault::kFltDenormalOperand;
    case FpCondition::kZeroDivide:
      return fault::kFltDivideByZero;
    case FpCondition::kUnderflow:
      return fault::kFltUnderflow;
    case FpCondition::kInexact:
      return fault::kFltInexactResult;
    case FpCondition::kNone:
    case FpCondition::kOverflow:
      break;
  }
  return fault::kFltOverflow;
}

[[noreturn]] void AbortOutsideARun(const ErrorObject&, uintptr_t) { std::abort(); }

UncaughtErrorHandler uncaught_error_handler = AbortOutsideARun;
std::jmp_buf* overflow_recovery = nullptr;

}  // namespace

void SetUncaughtErrorHandler(UncaughtErrorHandler handler) {
  // Null puts back the aborting default, so RaiseError never calls through a null handler.
  uncaught_error_handler = handler != nullptr ? handler : AbortOutsideARun;
}

void SetOverflowRecovery(std::jmp_buf* target) { overflow_recovery = target; }

void RaiseError(const ErrorObject& error, uintptr_t address) {
  if (overflow_recovery != nullptr && error.error_class == &error_class::EOverflow) {
    std::jmp_buf* const target = overflow_recovery;
    // Cleared before the jump, so a later EOverflow goes to the handler unless the caller sets a
    // recovery point again.
    overflow_recovery = nullptr;
    std::longjmp(*target, 1);
  }
  uncaught_error_handler(error, address);
  std::abort();  // a handler that returned: there is nothing to go back to
}

void RaiseByReason(int32_t reason, uintptr_t address) {
  RaiseError(MakeErrorForReason(reason), address);
}

void RaiseFault(uint32_t fault_code, uintptr_t address) {
  RaiseError(MakeErrorForFault(fault_code), address);
}

void RaiseFault(const FaultRecord& fault) { RaiseError(MakeErrorForFault(fault), fault.location); }

// noinline keeps a frame of its own, so __builtin_return_address(0) is the address right after the
// caller's call.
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
  // Returns quietly when the condition is masked, so the checks can signal whatever they found
  // without testing the mask first.
  if (!FaultEnabled(c)) return;
  RaiseFault(FaultCodeFor(c), CallerLocation(__builtin_return_address(0)));
}

}  // namespace polyroot
