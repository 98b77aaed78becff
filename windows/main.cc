// polyroot: finds a real root of a polynomial by bisection (Win32 console).
#include <windows.h>

#include "platform/windows_arguments.h"
#include "runtime/program.h"
#include "windows/console.h"
#include "windows/fault_report.h"
#include "windows/host.h"
#include "windows/process.h"

#if POLYROOT_TEST_HOOKS
#include "tests/hooks/windows_hooks.h"
#endif

namespace windows = polyroot::windows;

namespace {

// A command line holds at most 32767 UTF-16 units; each becomes at most two
// bytes of code page 932, and every word ends with a zero.
constexpr size_t kMaxCommandLine = 32768;
constexpr size_t kMaxWords = kMaxCommandLine / 2 + 1;

char16_t wide_words[kMaxCommandLine + 1];
const char16_t* wide_word_starts[kMaxWords];
char bytes[2 * kMaxCommandLine + kMaxWords];
const char* argv[kMaxWords + 1];

// The program's name in usage errors: its file's name without ".exe", in
// code page 932, so that "polyroot: unrecognized option" reads the same
// from cmd, PowerShell or a full path.
void NameFromPath(const wchar_t* path, char* out, size_t capacity) {
  const wchar_t* start = path;
  for (const wchar_t* p = path; *p != L'\0'; ++p) {
    if (*p == L'\\' || *p == L'/' || *p == L':') start = p + 1;
  }
  int size = lstrlenW(start);
  if (size > 4 && lstrcmpiW(start + size - 4, L".exe") == 0) size -= 4;
  const int n = WideCharToMultiByte(polyroot::platform::kCodePage932, WC_NO_BEST_FIT_CHARS, start,
                                    size, out, static_cast<int>(capacity) - 1, "?", nullptr);
  out[n > 0 ? n : 0] = '\0';
}

// The words of GetCommandLineW in code page 932, the program's own: a
// character that code page 932 lacks becomes '?' (never a look-alike: "ü"
// is no "u"), which no option takes.
int Arguments(const char* program_name) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");
  const auto* line = reinterpret_cast<const char16_t*>(GetCommandLineW());
  const size_t count = polyroot::platform::SplitWindowsArguments(
      line, wide_words, kMaxCommandLine + 1, wide_word_starts, kMaxWords);
  argv[0] = program_name;
  size_t used = 0;
  for (size_t i = 1; i < count; ++i) {
    const int n =
        WideCharToMultiByte(polyroot::platform::kCodePage932, WC_NO_BEST_FIT_CHARS,
                            reinterpret_cast<const wchar_t*>(wide_word_starts[i]), -1, bytes + used,
                            static_cast<int>(sizeof bytes - used), "?", nullptr);
    argv[i] = bytes + used;
    if (n <= 0) {
      bytes[used++] = '\0';  // cannot happen with the room above; an empty word then
    } else {
      used += static_cast<size_t>(n);
    }
  }
  argv[count] = nullptr;
  return static_cast<int>(count);
}

}  // namespace

int main() {
  // The program's module: its file's path gives the name in error reports.
  static wchar_t path[MAX_PATH + 1];
  if (windows::ProgramPath(path, MAX_PATH + 1) == 0) lstrcpyW(path, L"polyroot.exe");
  static char name[MAX_PATH * 2 + 1];
  NameFromPath(path, name, sizeof name);
  const int argc = Arguments(name);
  windows::InstallFaultReport();
  windows::SystemConsole system_console;
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = windows::InstallTestHooks(system_console);
#endif
  const windows::SystemProcess process(path);
  windows::SystemHost host(system_console);
  ExitProcess(static_cast<UINT>(polyroot::RunProgram(argc, argv, *console, process, host)));
}
