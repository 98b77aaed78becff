#include "posix/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/write_all.h"

namespace polyroot::posix {

using platform::HandleKind;
using platform::IoResult;

namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
constexpr int kDiagnosticFd = 2;

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

IoResult RawWrite(int fd, const uint8_t* bytes, size_t count) {
  for (;;) {
    const ssize_t n = write(fd, bytes, count);
    if (n >= 0) return IoResult{static_cast<size_t>(n), 0};
    if (errno != EINTR) return IoResult{0, errno};
  }
}

}  // namespace

IoResult RawRead(int fd, uint8_t* buffer, size_t capacity) {
  for (;;) {
    const ssize_t n = read(fd, buffer, capacity);
    if (n >= 0) return IoResult{static_cast<size_t>(n), 0};
    if (errno != EINTR) return IoResult{0, errno};
  }
}

platform::IoResult WriteAllTo(int fd, const void* bytes, size_t count) {
  return platform::WriteAllWith(static_cast<const uint8_t*>(bytes), count,
                                [fd](const uint8_t* b, size_t n) { return RawWrite(fd, b, n); });
}

bool SystemConsole::OpenInput() { return IsOpen(kInputFd); }

IoResult SystemConsole::Read(uint8_t* buffer, size_t capacity) {
  if (reader_ != nullptr) {
    return filter_.Read(buffer, capacity,
                        [this](uint8_t* raw, size_t n) { return reader_->Read(raw, n); });
  }
  return filter_.Read(buffer, capacity,
                      [](uint8_t* raw, size_t n) { return RawRead(kInputFd, raw, n); });
}

HandleKind SystemConsole::OpenOutput() {
  struct stat st;
  if (fstat(kOutputFd, &st) != 0) return HandleKind::kUnavailable;
  return S_ISCHR(st.st_mode) ? HandleKind::kCharacterDevice : HandleKind::kOther;
}

// Without a line editor (every run but one at a terminal) a write is the
// system's call alone; the editor's bookkeeping stays out of that path.
IoResult SystemConsole::Write(const uint8_t* bytes, size_t count) {
  if (reader_ == nullptr) return RawWrite(kOutputFd, bytes, count);
  return WriteNoted(bytes, count);
}

// The line editor keeps what is written since the last line end: the prompt
// it draws again. Its signal handlers (a resize, a continue) interrupt a
// write that waits for the terminal, which then reports only the bytes
// already taken: the rest is written after them, as without the editor,
// whose terminal writes end only when all is written.
IoResult SystemConsole::WriteNoted(const uint8_t* bytes, size_t count) {
  const IoResult r = WriteAllTo(kOutputFd, bytes, count);
  reader_->NoteOutput(bytes, r.count);
  return r;
}

// Best effort: there is nowhere left to report a failure of this one.
void SystemConsole::WriteDiagnostic(const uint8_t* bytes, size_t count) {
  WriteAllTo(kDiagnosticFd, bytes, count);
}

}  // namespace polyroot::posix
