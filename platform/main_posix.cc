// polyroot: finds a real root of a polynomial by bisection.
#include <csignal>

#include "platform/posix_console.h"
#include "runtime/start_run.h"

int main(int argc, char** argv) {
  // A vanished reader is a write error that the run reports, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  polyroot::platform::PosixConsole console;
  return polyroot::StartRun(console, argc > 0 ? argv[0] : "polyroot");
}
