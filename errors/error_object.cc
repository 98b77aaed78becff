/*
 * Keeps the one error object of a run in static storage and fills its message in each encoding
 * from the message table, either copied as it stands or formatted with one number.
 */
#include "errors/error_object.h"

#include <cstring>

#include "errors/messages.h"

namespace polyroot {
namespace {
ErrorObject raised_error;
}  // namespace

ErrorObject& NewErrorObject(const ErrorClass& c) {
  // Resetting to a value-initialized object clears io_code and every message first, so nothing of
  // an earlier error survives.
  raised_error = ErrorObject{};
  raised_error.error_class = &c;
  return raised_error;
}

void SetMessage(ErrorObject& e, uint16_t id) {
  const Text& t = LoadMessage(id);
  for (int enc = 0; enc < kEncodingCount; ++enc) {
    const Bytes b = TextIn(t, static_cast<Encoding>(enc));
    // Cut at kMessageCapacity - 1 bytes so the terminating zero always fits.
    const size_t n = b.size < kMessageCapacity - 1 ? b.size : kMessageCapacity - 1;
    std::memcpy(e.message[enc].bytes, b.data, n);
    e.message[enc].bytes[n] = '\0';
    e.message[enc].size = n;
  }
}

void SetMessageWithNumber(ErrorObject& e, uint16_t id, int64_t number) {
  const Text& t = LoadMessage(id);
  const FormatArg arg = FormatArg::Number(number);
  for (int enc = 0; enc < kEncodingCount; ++enc) {
    const Bytes b = TextIn(t, static_cast<Encoding>(enc));
    e.message[enc].size =
        FormatMessage(b.data, b.size, &arg, 1, e.message[enc].bytes, kMessageCapacity);
  }
}

}  // namespace polyroot
