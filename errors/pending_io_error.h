// The pending input/output error: 0 when none, else the code of the last
// failure. Console operations set it instead of failing and never clear it;
// CheckIO (errors/check_io.h) tests it once after every statement.
#ifndef POLYROOT_ERRORS_PENDING_IO_ERROR_H_
#define POLYROOT_ERRORS_PENDING_IO_ERROR_H_

#include <cstdint>

namespace polyroot {

extern int32_t PendingIOError;

// Whether PendingIOError holds the system's error number of a failed read
// or write rather than one of the program's own codes below: the same
// number can be either (106, EISCONN on Linux), and the message depends on
// which (errors/error_maps.h, SetSystemErrorMeaning).
extern bool PendingIOErrorFromSystem;

// A failure of the program's own (a code below), overwriting any before it.
inline void RecordIOError(int32_t code) {
  PendingIOError = code;
  PendingIOErrorFromSystem = false;
}

// A failed system call's error number, overwriting any failure before it.
inline void RecordSystemError(int32_t code) {
  PendingIOError = code;
  PendingIOErrorFromSystem = true;
}

// Codes of our own; every other non-zero value is the system's error number.
inline constexpr int32_t kIoOutputNotOpen = 103;   // a statement ended on an unavailable stream
inline constexpr int32_t kIoInputNotOpen = 104;    // standard input cannot be had
inline constexpr int32_t kIoOutputNoHandle = 105;  // standard output cannot be had
inline constexpr int32_t kIoBadNumber = 106;       // malformed or out-of-range number

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_PENDING_IO_ERROR_H_
