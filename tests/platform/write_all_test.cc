// The one loop that writes a whole piece: what each request answers, and
// what the whole write gives back.
#include "platform/write_all.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.h"

namespace polyroot::platform {
namespace {

struct WriteAllCase {
  const char* name;
  size_t short_write_limit;  // bytes one request takes at most
  std::vector<int> errors;   // each request's error, 0 for success
  size_t written;            // what the whole write says it wrote
  int error;
  std::vector<size_t> requests;  // the size of every request made
};

TEST(WriteAll, ContinuesShortWritesAndStopsAtTheFirstFailure) {
  const std::string piece = "0123456789";  // 10 bytes
  const WriteAllCase cases[] = {
      {"in_one_request", 100, {}, 10, 0, {10}},
      {"short_writes_continue_where_they_stopped", 4, {}, 10, 0, {10, 6, 2}},
      {"one_byte_at_a_time", 1, {}, 10, 0, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"failure_at_once", 100, {28}, 0, 28, {10}},
      {"failure_after_a_short_write_keeps_the_count", 4, {0, 5}, 4, 5, {10, 6}},
      // A request that takes nothing and says nothing would repeat for ever:
      // it counts as the system's I/O error.
      {"no_progress_is_an_io_error", 0, {}, 0, 5, {10}},
  };
  for (const WriteAllCase& c : cases) {
    SCOPED_TRACE(c.name);
    polyroot::testing::ScriptedConsole console;
    console.short_write_limit = c.short_write_limit;
    console.write_errors.assign(c.errors.begin(), c.errors.end());
    const IoResult r = WriteAll(console, piece.data(), piece.size());
    EXPECT_EQ(r.count, c.written);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(console.write_sizes, c.requests);
    EXPECT_EQ(console.written, piece.substr(0, c.written));
  }
}

// A writer that claims more than it was given has taken all of it: no
// request past the end, no count past the piece.
TEST(WriteAll, ACountPastThePieceEndsIt) {
  std::vector<size_t> requests;
  const uint8_t bytes[6] = {};
  const IoResult r = WriteAllWith(bytes, sizeof bytes, [&](const uint8_t*, size_t n) {
    requests.push_back(n);
    return IoResult{requests.size() == 1 ? size_t{2} : size_t{5}, 0};  // 4 were left
  });
  EXPECT_EQ(r.count, 6u);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(requests, (std::vector<size_t>{6, 4}));
}

TEST(WriteAll, NothingToWriteMakesNoRequest) {
  polyroot::testing::ScriptedConsole console;
  const IoResult r = WriteAll(console, "", 0);
  EXPECT_EQ(r.count, 0u);
  EXPECT_EQ(r.error, 0);
  EXPECT_TRUE(console.write_sizes.empty());
}

}  // namespace
}  // namespace polyroot::platform
