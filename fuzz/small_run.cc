#include "fuzz/small_run.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/start_run.h"
#include "tests/support/memory_process.h"

namespace polyroot::fuzz {

std::string FailureContext;

void Fail(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition,
               FailureContext.c_str());
  std::abort();
}

PieceEnd RunPiece(platform::Console& console, void (*body)(void*), void* context) {
  // A piece ends like a run: 0 when it returns, 1 after a report.
  return StartRun(console, platform::MemoryProcess("fuzz"), RunOptions{}, body, context) == 0
             ? PieceEnd::kReturned
             : PieceEnd::kReported;
}

}  // namespace polyroot::fuzz
