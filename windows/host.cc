#include "windows/host.h"

#include <windows.h>

#include "runtime/usage_texts.h"

namespace polyroot::windows {
namespace {

unsigned long SystemConsoleProcessCount() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2);
}

ConsoleProcessCountQuery console_process_count = SystemConsoleProcessCount;

// Standard output is a console (not a file, a pipe or another character
// device such as NUL).
bool OutputIsConsole() {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetFileType(h) == FILE_TYPE_CHAR &&
         GetConsoleMode(h, &mode) != 0;
}

}  // namespace

// Texts read by a person and the dialogue follow the same rule here: a
// console shows what its code page can, and files get the program's bytes.
Encoding SystemHost::StreamEncoding(EncodingChoice choice, platform::Stream stream,
                                    platform::TextUse) {
  if (stream == platform::Stream::kDiagnostic) {
    return choice == EncodingChoice::kUtf8 ? kUtf8 : kCp932;
  }
  switch (choice) {
    case EncodingChoice::kCp932:
      return kCp932;
    case EncodingChoice::kUtf8:
      if (OutputIsConsole()) console_.WriteWide();
      return kUtf8;
    case EncodingChoice::kAuto:
      break;
  }
  if (StandardOutputWantsWide()) {
    console_.WriteWide();
    return kUtf8;
  }
  return kCp932;
}

int32_t SystemHost::TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!OutputIsConsole() || !GetConsoleScreenBufferInfo(h, &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

int SystemHost::CloseOutput() {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return 0;
  if (CloseHandle(h)) return 0;
  const DWORD e = GetLastError();
  return e != 0 ? static_cast<int>(e) : static_cast<int>(ERROR_GEN_FAILURE);
}

void SystemHost::DescribeError(int error, char* out, size_t capacity) {
  if (capacity == 0) return;
  DWORD n =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(error), 0, out, static_cast<DWORD>(capacity), nullptr);
  constexpr size_t kNumberRoom = 24;  // "error " and a number
  if (n == 0) {
    if (capacity >= kNumberRoom) {
      wsprintfA(out, "error %d", error);
    } else {
      out[0] = '\0';
    }
    return;
  }
  while (n > 0 && (out[n - 1] == '\r' || out[n - 1] == '\n' || out[n - 1] == ' ')) --n;
  out[n] = '\0';
}

void SetConsoleProcessCountQuery(ConsoleProcessCountQuery query) { console_process_count = query; }

void SystemHost::AfterRun() {
  if (console_process_count() != 1) return;
  // A blank line under the last answer, then the request, in the dialogue's
  // encoding; the line typed then (or the end of input) closes the window.
  const Bytes request = TextIn(usage_text::kPressEnterToClose, output_encoding_);
  if (console_.OpenOutput() != platform::HandleKind::kUnavailable) {
    console_.Write(reinterpret_cast<const uint8_t*>("\r\n"), 2);
    console_.Write(reinterpret_cast<const uint8_t*>(request.data), request.size);
  }
  if (!console_.OpenInput()) return;
  uint8_t byte = 0;
  for (;;) {
    const platform::IoResult r = console_.Read(&byte, 1);
    if (r.error != 0 || r.count == 0 || byte == '\n' || byte == '\r') return;
  }
}

}  // namespace polyroot::windows
