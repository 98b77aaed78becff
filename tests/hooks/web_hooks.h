// Only in the test build of the program (polyroot_testhooks), never in
// polyroot: the trap that POLYROOT_TEST_FAULT=<kind> puts in (tests/hooks/web_hooks.cc).
#ifndef POLYROOT_TESTS_HOOKS_WEB_HOOKS_H_
#define POLYROOT_TESTS_HOOKS_WEB_HOOKS_H_

#include "platform/console.h"

namespace polyroot::web {

// Returns the console the run should use.
platform::Console* InstallTestHooks(platform::Console& system_console);

}  // namespace polyroot::web

#endif  // POLYROOT_TESTS_HOOKS_WEB_HOOKS_H_
