// Only in the test build of the program (polyroot_testhooks), never in
// polyroot: POLYROOT_TEST_FAULT=<kind> puts in a processor fault at the
// first read of standard input (tests/hooks/injected_faults.h has the
// kinds of both systems). Linux's own kinds:
//   nomodule        a read of address 0x10 from code outside the image
//   nomodule_write  a write to address 0x20 from code outside the image
//                   (both on x86 and aarch64, which have the machine code)
//   priv_page_end   hlt as the last byte of a page whose next page cannot
//                   be read, outside the image (x86 only)
#ifndef POLYROOT_TESTS_HOOKS_POSIX_HOOKS_H_
#define POLYROOT_TESTS_HOOKS_POSIX_HOOKS_H_

#include "platform/console.h"

namespace polyroot::posix {

// Returns the console the run should use.
platform::Console* InstallTestHooks(platform::Console& system_console);

}  // namespace polyroot::posix

#endif  // POLYROOT_TESTS_HOOKS_POSIX_HOOKS_H_
