#include "runtime/quiet_output.h"

#include <cstring>

#include "arith/extended.h"
#include "errors/pending_io_error.h"
#include "numbers/real_text.h"
#include "runtime/run_state.h"
#include "streams/input.h"

namespace polyroot {
namespace {

class DiscardingOutput final : public platform::Console {
 public:
  bool OpenInput() override { return false; }
  platform::IoResult Read(uint8_t*, size_t) override { return {0, 0}; }
  // Not a character device: the buffer goes out only when full.
  platform::HandleKind OpenOutput() override { return platform::HandleKind::kOther; }
  platform::IoResult Write(const uint8_t*, size_t count) override { return {count, 0}; }
  void WriteDiagnostic(const uint8_t*, size_t) override {}
};

DiscardingOutput sink;

// The line in full: a short write is continued, so no digit is lost.
void WriteQuietLine(const char* line, size_t size) {
  if (!Run.quiet_output_open) {
    if (Run.console->OpenOutput() == platform::HandleKind::kUnavailable) {
      PendingIOError = kIoOutputNotOpen;  // as a statement on an unavailable stream
      return;
    }
    Run.quiet_output_open = true;
  }
  while (size > 0) {
    const platform::IoResult r = Run.console->Write(reinterpret_cast<const uint8_t*>(line), size);
    if (r.error != 0) {
      PendingIOError = r.error;
      return;
    }
    if (r.count == 0 || r.count > size) return;
    line += r.count;
    size -= r.count;
  }
}

}  // namespace

platform::Console& QuietDialogueSink() { return sink; }

void QuietAnswer(const IntervalAnswer& answer) {
  if (StandardInput.numbers_in_last_statement == 0) return;  // no interval was left to read
  char line[kRealTextSize + 1];
  size_t n;
  if (answer.found) {
    n = RealText(ExtendedFromDouble(answer.root), 0, answer.decimals, line);
  } else {
    n = sizeof kQuietNoSignChange - 1;
    std::memcpy(line, kQuietNoSignChange, n);
    Run.interval_without_root = true;
  }
  line[n++] = '\n';
  WriteQuietLine(line, n);
}

}  // namespace polyroot
