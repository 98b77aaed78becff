/*
 * Connects the console to the WebAssembly host's streams: reads pass through the line-end filter,
 * taking bytes from the line editor once EditLines has set one, and each output write goes to the
 * host in one call and is also told to that editor.
 */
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

}  // namespace

IoResult FromHost(int32_t result) {
  // A negative result is an error number: -5 gives count 0 and error 5.
  if (result < 0) return IoResult{0, -result};
  return IoResult{static_cast<size_t>(result), 0};
}

IoResult ReadFromHost(uint8_t* buffer, size_t capacity) {
  return FromHost(polyroot_host_read(buffer, capacity));
}

IoResult WriteAllToHost(int32_t stream, const uint8_t* bytes, size_t count) {
  return platform::WriteAllWith(bytes, count, [stream](const uint8_t* b, size_t n) {
    return FromHost(polyroot_host_write(stream, b, n));
  });
}

bool SystemConsole::OpenInput() { return polyroot_host_stream_kind(kInput) != 0; }

IoResult SystemConsole::Read(uint8_t* buffer, size_t capacity) {
  if (reader_ != nullptr) {
    return filter_.Read(buffer, capacity,
                        [this](uint8_t* raw, size_t n) { return reader_->Read(raw, n); });
  }
  return filter_.Read(buffer, capacity, ReadFromHost);
}

HandleKind SystemConsole::OpenOutput() {
  // Kind 1 is a character device and 2 any other open stream; every other value means unavailable.
  switch (polyroot_host_stream_kind(kOutput)) {
    case 1:
      return HandleKind::kCharacterDevice;
    case 2:
      return HandleKind::kOther;
    default:
      return HandleKind::kUnavailable;
  }
}

// The line editor keeps what is written since the last line end: the
// prompt it draws again.
IoResult SystemConsole::Write(const uint8_t* bytes, size_t count) {
  const IoResult r = FromHost(polyroot_host_write(kOutput, bytes, count));
  // Only bytes the host took are noted, so the editor's prompt matches the screen; one call may
  // take fewer than count.
  if (reader_ != nullptr && r.error == 0) reader_->NoteOutput(bytes, r.count);
  return r;
}

// Best effort: there is nowhere left to report a failure of this one.
void SystemConsole::WriteDiagnostic(const uint8_t* bytes, size_t count) {
  (void)WriteAllToHost(kDiagnostic, bytes, count);
}

}  // namespace polyroot::web
