// polyroot: finds a real root of a polynomial by bisection.
#include <csignal>

#include "posix/console.h"
#include "posix/fault_report.h"
#include "posix/host.h"
#include "posix/process.h"
#include "runtime/program.h"

#if POLYROOT_TEST_HOOKS
#include "tests/hooks/posix_hooks.h"
#endif

namespace posix = polyroot::posix;

int main(int argc, char** argv) {
  // A vanished reader is a write error that the run reports, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  posix::InstallFaultReport(argv);
  posix::SystemConsole system_console;
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = posix::InstallTestHooks(system_console);
#endif
  const posix::SystemProcess process(argc > 0 ? argv[0] : "polyroot");
  posix::SystemHost host(system_console);
  return polyroot::RunProgram(argc, argv, *console, process, host);
}
