// What the fuzzers in fuzz/ found, each kept as a test of its own module's
// group <Module>Regression, so that the normal and the sanitizer builds of
// the test suite catch it again.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

#include "numbers/real_text.h"
#include "support/memory_console.h"

namespace polyroot {
namespace {

using platform::IoResult;
using platform::MemoryConsole;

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

std::string Text(Extended x, int32_t width, int32_t decimals) {
  char out[kRealTextSize];
  return std::string(out, RealText(x, width, decimals, out));
}

// Found by fuzzing: the exponent form subtracted 8 from the width before
// clamping it, an int overflow (UBSan) for widths below INT32_MIN + 8. Every
// width below 10 gives the two significant digits of the narrowest form.
TEST(RealTextRegression, NarrowestWidthsGiveTwoDigits) {
  for (int32_t width : {INT32_MIN, INT32_MIN + 7, INT32_MIN + 8, -1, 0, 9, 10}) {
    EXPECT_EQ(Text(ExtendedFromDouble(123.456), width, -1), " 1.2E+0002") << "width " << width;
  }
  // Fixed form past 2^120 falls back to the exponent form with the same digits.
  EXPECT_EQ(Text(ExtendedFromDouble(-2.5e38), INT32_MIN, 2), "-2.5E+0038");
}

}  // namespace
}  // namespace polyroot
