/*
 * Storage of the pending I/O error code and its source flag.
 */
#include "errors/pending_io_error.h"

namespace polyroot {

int32_t PendingIOError = 0;
bool PendingIOErrorFromSystem = false;

}  // namespace polyroot
