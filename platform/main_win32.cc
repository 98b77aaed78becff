// polyroot: finds a real root of a polynomial by bisection (Win32 console).
#include <windows.h>

#include "platform/fault_report_win32.h"
#include "platform/win32_console.h"
#include "platform/win32_process.h"
#include "runtime/start_run.h"

#if POLYROOT_TEST_HOOKS
#include "tests/win32/test_hooks_win32.h"
#endif

int main() {
  // The program's module: its file's path gives the name in error reports.
  static char path[MAX_PATH + 1];
  if (polyroot::platform::ProgramPath(path, sizeof path) == 0) lstrcpyA(path, "polyroot.exe");
  polyroot::platform::InstallFaultReport();
  polyroot::platform::Win32Console system_console;
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = polyroot::testing::InstallTestHooks(system_console);
#endif
  ExitProcess(static_cast<UINT>(polyroot::StartRun(*console, path)));
}
