// The run-time checks of the dialogue. Each failure raises an error object
// whose error address is the location right after the call that found it.
#ifndef POLYROOT_ERRORS_CHECK_IO_H_
#define POLYROOT_ERRORS_CHECK_IO_H_

#include "errors/pending_io_error.h"

namespace polyroot {

// Raises EInOutError for the pending code (and clears it).
[[noreturn]] void RaiseInOutError();
// Raises ERangeError: an index outside its array.
[[noreturn]] void RaiseRangeError();
// Raises EIntOverflow: an integer result outside 32 bits.
[[noreturn]] void RaiseIntOverflow();

// The test after every statement that reads or writes; forced inline, so
// that the report points into the statement that failed.
[[gnu::always_inline]] inline void CheckIO() {
  if (PendingIOError != 0) [[unlikely]] {
    RaiseInOutError();
  }
}

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_CHECK_IO_H_
