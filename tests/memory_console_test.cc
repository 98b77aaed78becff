// The in-memory console that the in-process tests and the fuzzers run on.
#include "platform/memory_console.h"

#include <gtest/gtest.h>

#include <string_view>

namespace polyroot::platform {
namespace {

// Found by fuzzing: an empty input whose view has no data at all (what an
// empty byte vector gives) passed a null pointer to memcpy (UBSan).
TEST(MemoryConsoleRegression, EmptyInputWithoutDataIsEndOfInput) {
  for (bool filter : {true, false}) {
    MemoryConsole::Options options;
    options.filter_line_ends = filter;
    MemoryConsole console(std::string_view{}, options);
    uint8_t buffer[128];
    ASSERT_TRUE(console.OpenInput());
    const IoResult r = console.Read(buffer, sizeof buffer);
    EXPECT_EQ(r.count, 0u) << "filter " << filter;
    EXPECT_EQ(r.error, 0) << "filter " << filter;
  }
}

}  // namespace
}  // namespace polyroot::platform
