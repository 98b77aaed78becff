// polyroot: finds a real root of a polynomial by bisection (Win32 console).
#include <windows.h>

#include "runtime/start_run.h"
#include "windows/console.h"
#include "windows/fault_report.h"
#include "windows/process.h"

#if POLYROOT_TEST_HOOKS
#include "windows/test_hooks.h"
#endif

namespace windows = polyroot::windows;

int main() {
  // The program's module: its file's path gives the name in error reports.
  static wchar_t path[MAX_PATH + 1];
  if (windows::ProgramPath(path, MAX_PATH + 1) == 0) lstrcpyW(path, L"polyroot.exe");
  windows::InstallFaultReport();
  windows::SystemConsole system_console;
  // No options: the encoding is the automatic one. A console that cannot
  // show code page 932 is shown the dialogue in UTF-16, from its UTF-8 form.
  polyroot::RunOptions options;
  if (windows::StandardOutputWantsWide()) {
    system_console.WriteWide();
    options.output_encoding = polyroot::kUtf8;
  }
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = windows::InstallTestHooks(system_console);
#endif
  const windows::SystemProcess process(path);
  ExitProcess(static_cast<UINT>(polyroot::StartRun(*console, process, options)));
}
