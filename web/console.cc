#include "web/console.h"

#include "platform/write_all.h"
#include "web/js_host.h"

namespace polyroot::web {

using platform::HandleKind;
using platform::IoResult;

namespace {

constexpr int32_t kInput = 0;
constexpr int32_t kOutput = 1;
constexpr int32_t kDiagnostic = 2;

IoResult FromHost(int32_t result) {
  if (result < 0) return IoResult{0, -result};
  return IoResult{static_cast<size_t>(result), 0};
}

}  // namespace

bool SystemConsole::OpenInput() { return polyroot_host_stream_kind(kInput) != 0; }

IoResult SystemConsole::Read(uint8_t* buffer, size_t capacity) {
  return filter_.Read(buffer, capacity,
                      [](uint8_t* raw, size_t n) { return FromHost(polyroot_host_read(raw, n)); });
}

HandleKind SystemConsole::OpenOutput() {
  switch (polyroot_host_stream_kind(kOutput)) {
    case 1:
      return HandleKind::kCharacterDevice;
    case 2:
      return HandleKind::kOther;
    default:
      return HandleKind::kUnavailable;
  }
}

IoResult SystemConsole::Write(const uint8_t* bytes, size_t count) {
  return FromHost(polyroot_host_write(kOutput, bytes, count));
}

// Best effort: there is nowhere left to report a failure of this one.
void SystemConsole::WriteDiagnostic(const uint8_t* bytes, size_t count) {
  platform::WriteAllWith(bytes, count, [](const uint8_t* b, size_t n) {
    return FromHost(polyroot_host_write(kDiagnostic, b, n));
  });
}

}  // namespace polyroot::web
