// An error object: its class, its message and, for EInOutError, the I/O code.
// The message is held in every encoding the program can write, so a report
// can be shown in either. Objects live in fixed storage: a run raises at most
// one error, and nothing is asked of the heap to make it.
#ifndef POLYROOT_ERRORS_ERROR_OBJECT_H_
#define POLYROOT_ERRORS_ERROR_OBJECT_H_

#include <cstddef>
#include <cstdint>

#include "errors/error_classes.h"
#include "errors/format_message.h"
#include "text/text.h"

namespace polyroot {

// A loaded text is at most 1023 bytes; one more for the terminating zero.
inline constexpr size_t kMessageCapacity = 1024;

struct ErrorMessage {
  char bytes[kMessageCapacity];
  size_t size;
};

struct ErrorObject {
  const ErrorClass* error_class;
  int32_t io_code;  // EInOutError only
  ErrorMessage message[kEncodingCount];
};

// The storage of the one error a run can raise, made afresh.
ErrorObject& NewErrorObject(const ErrorClass& c);

// Message: the table text `id` as it stands (placeholders are not filled).
void SetMessage(ErrorObject& e, uint16_t id);

// Message: the template `id` filled with one number ("I/O エラー (%d)").
void SetMessageWithNumber(ErrorObject& e, uint16_t id, int64_t number);

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_ERROR_OBJECT_H_
