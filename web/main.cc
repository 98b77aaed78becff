// polyroot: finds a real root of a polynomial by bisection (WebAssembly,
// under Node.js or in a browser page; the host is web/node_host.js or
// web/page/).
#include "runtime/program.h"
#include "web/console.h"
#include "web/host.h"
#include "web/process.h"

#if POLYROOT_TEST_HOOKS
#include "tests/hooks/web_hooks.h"
#endif

namespace {

namespace web = polyroot::web;

// The console and the process stay where a trap cannot reach them: the
// host puts the stack back to report a trap, over main's frame.
web::SystemConsole system_console;

}  // namespace

int main(int argc, char** argv) {
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = web::InstallTestHooks(system_console);
#endif
  static const web::SystemProcess process(argc > 0 ? argv[0] : "polyroot");
  static web::SystemHost host(system_console);
  return polyroot::RunProgram(argc, argv, *console, process, host);
}
