// The name that begins the lines of --quiet on standard error: the command
// name as started, else the report's file name, else "polyroot".
#include "runtime/quiet_output.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/start_run.h"
#include "support/memory_console.h"
#include "support/memory_process.h"

namespace polyroot {
namespace {

TEST(QuietOutput, TheLineWithoutAnIntervalNamesTheProgram) {
  struct Case {
    const char* what;
    const char* command_name;
    const char* path;
    std::string err;
  };
  const Case cases[] = {
      {"the name as started", "./bin/pr", "/opt/bin/polyroot", "./bin/pr: "},
      {"an empty argv[0]: the file's name", "", "/opt/bin/polyroot", "polyroot: "},
      {"no argv[0] at all", nullptr, "/opt/bin/solver", "solver: "},
      {"neither", "", "", "polyroot: "},
  };
  for (const Case& c : cases) {
    platform::MemoryConsole console("1\n1\n-2\n");  // the input ends before an interval
    const platform::MemoryProcess process(c.path);
    RunOptions options;
    options.quiet = true;
    options.command_name = c.command_name;
    EXPECT_EQ(StartRun(console, process, options), 4) << c.what;
    EXPECT_EQ(console.diagnostic(), c.err + "no interval in the input\n") << c.what;
    EXPECT_EQ(console.output(), "") << c.what;
  }
}

}  // namespace
}  // namespace polyroot
