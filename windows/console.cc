#include "windows/console.h"

#include <windows.h>

#include "platform/write_all.h"

namespace polyroot::windows {

using platform::HandleKind;
using platform::IoResult;

namespace {

// A failed call always yields a non-zero code, even if the system gave none.
int LastErrorCode() {
  const DWORD e = GetLastError();
  return e != 0 ? static_cast<int>(e) : static_cast<int>(ERROR_GEN_FAILURE);
}

}  // namespace

// Any handle but INVALID_HANDLE_VALUE is taken, a null one included; its file
// type is not examined. The input handle is never closed.
bool SystemConsole::OpenInput() {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (h == INVALID_HANDLE_VALUE) return false;
  input_ = h;
  return true;
}

// A broken pipe (109) is the end of input, like a read of no bytes.
IoResult SystemConsole::Read(uint8_t* buffer, size_t capacity) {
  DWORD got = 0;
  if (ReadFile(static_cast<HANDLE>(input_), buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
    return IoResult{got, 0};
  }
  const int e = LastErrorCode();
  if (e == ERROR_BROKEN_PIPE) return IoResult{0, 0};
  return IoResult{0, e};
}

// FILE_TYPE_CHAR is a console; FILE_TYPE_UNKNOWN (also the answer for a
// missing handle) makes the stream unavailable and the handle is released.
HandleKind SystemConsole::OpenOutput() {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  if (h == INVALID_HANDLE_VALUE) return HandleKind::kUnavailable;
  switch (GetFileType(h)) {
    case FILE_TYPE_UNKNOWN:
      CloseHandle(h);
      return HandleKind::kUnavailable;
    case FILE_TYPE_CHAR:
      output_ = h;
      return HandleKind::kCharacterDevice;
    default:
      output_ = h;
      return HandleKind::kOther;
  }
}

// One WriteFile call; the count written is passed on and a short one is no
// error. A console shown UTF-16 takes all of the piece or fails: the units
// of a converted piece cannot be handed back as a count of bytes.
IoResult SystemConsole::Write(const uint8_t* bytes, size_t count) {
  if (wide_) {
    constexpr size_t kPiece = 128;
    char16_t units[platform::Utf16Converter::MaxUnits(kPiece)];
    const HANDLE h = static_cast<HANDLE>(output_);
    for (size_t done = 0; done < count;) {
      const size_t piece = count - done < kPiece ? count - done : kPiece;
      const size_t n = utf16_.Convert(bytes + done, piece, units);
      const IoResult r = platform::WriteAllWith(units, n, [h](const char16_t* u, size_t k) {
        DWORD written = 0;
        if (!WriteConsoleW(h, u, static_cast<DWORD>(k), &written, nullptr)) {
          return IoResult{0, LastErrorCode()};
        }
        return IoResult{written, 0};
      });
      if (r.error != 0) return IoResult{0, r.error};
      done += piece;
    }
    return IoResult{count, 0};
  }
  DWORD written = 0;
  if (WriteFile(static_cast<HANDLE>(output_), bytes, static_cast<DWORD>(count), &written,
                nullptr)) {
    return IoResult{written, 0};
  }
  return IoResult{0, LastErrorCode()};
}

bool StandardOutputWantsWide() {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  const bool is_console = h != INVALID_HANDLE_VALUE && h != nullptr &&
                          GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode) != 0;
  return platform::WantsWideConsole(true, is_console, GetConsoleOutputCP());
}

void SystemConsole::WriteDiagnostic(const uint8_t* bytes, size_t count) {
  // Best effort: there is nowhere left to report a failure of this one.
  HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return;
  platform::WriteAllWith(bytes, count, [h](const uint8_t* b, size_t n) {
    DWORD written = 0;
    if (!WriteFile(h, b, static_cast<DWORD>(n), &written, nullptr)) {
      return IoResult{0, LastErrorCode()};
    }
    return IoResult{written, 0};
  });
}

}  // namespace polyroot::windows
