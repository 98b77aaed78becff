// The message table: ids 65488 to 65535, held as code page 932 bytes (and
// UTF-8 beside them). Texts are templates for FormatMessage.
#ifndef POLYROOT_ERRORS_MESSAGES_H_
#define POLYROOT_ERRORS_MESSAGES_H_

#include <cstdint>

#include "text/text.h"

namespace polyroot {

namespace message_id {
inline constexpr uint16_t kExternalException = 65490;  // "外部例外 %x"
inline constexpr uint16_t kModuleAccessViolation = 65496;
inline constexpr uint16_t kOutOfMemory = 65520;
inline constexpr uint16_t kInvalidPointer = 65504;
inline constexpr uint16_t kAccessViolation = 65506;
inline constexpr uint16_t kReportTemplate =
    65510;  // "%sがモジュール %s の %p で発生しました。\n%s%s"
inline constexpr uint16_t kReadAccess = 65517;     // "読み込み"
inline constexpr uint16_t kWriteAccess = 65518;    // "書き込み"
inline constexpr uint16_t kIoErrorNumber = 65521;  // "I/O エラー (%d)"
}  // namespace message_id

// The text with this id; an empty text for an id the table does not hold.
const Text& LoadMessage(uint16_t id);

// Every entry, for the tests.
struct MessageEntry {
  uint16_t id;
  Text text;
};
const MessageEntry* MessageEntries(int* count);

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_MESSAGES_H_
