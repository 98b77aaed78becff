#include "runtime/quiet_output.h"

#include <cstring>

#include "arith/extended.h"
#include "errors/pending_io_error.h"
#include "numbers/real_text.h"
#include "platform/write_all.h"
#include "runtime/all_roots_lines.h"
#include "runtime/run_state.h"
#include "runtime/steps.h"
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

// The line in full: a short write is continued, so no digit is lost. A
// failure is the system's error number, which the report words as the
// system means it (EIO on Linux is "I/O エラー (5)").
void WriteQuietLine(const char* line, size_t size) {
  if (!CurrentRun.quiet_output_open) {
    if (CurrentRun.console->OpenOutput() == platform::HandleKind::kUnavailable) {
      RecordIOError(kIoOutputNotOpen);  // as a statement on an unavailable stream
      return;
    }
    CurrentRun.quiet_output_open = true;
  }
  const platform::IoResult r = platform::WriteAll(*CurrentRun.console, line, size);
  if (r.error != 0) RecordSystemError(r.error);
}

// "polyroot: " as the program's lines on standard error begin: the name it
// was started by, else the report's file name.
size_t WriteProgramPrefix(char* line) {
  size_t n = CurrentRun.program_name_size[CurrentRun.diagnostic_encoding];
  if (CurrentRun.command_name != nullptr && CurrentRun.command_name[0] != '\0') {
    n = std::strlen(CurrentRun.command_name);
    if (n > kProgramNameCapacity) n = kProgramNameCapacity;
    std::memcpy(line, CurrentRun.command_name, n);
  } else if (n != 0) {
    std::memcpy(line, CurrentRun.program_name[CurrentRun.diagnostic_encoding], n);
  } else {
    n = sizeof "polyroot" - 1;  // started with an empty name
    std::memcpy(line, "polyroot", n);
  }
  line[n++] = ':';
  line[n++] = ' ';
  return n;
}

}  // namespace

platform::Console& QuietDialogueSink() { return sink; }

void QuietAnswer(const IntervalAnswer& answer) {
  if (StandardInput.numbers_in_last_statement == 0) return;  // no interval was left to read
  ++CurrentRun.quiet_intervals;
  if (CurrentRun.all_roots) {
    static char roots_line[kAllRootsQuietCapacity];
    const IntervalRoots& roots = FindAnswerRoots(answer);
    if (HoldsNoRoot(roots)) CurrentRun.interval_without_root = true;
    WriteQuietLine(roots_line, AllRootsQuietLine(roots, answer.decimals, roots_line));
  } else {
    char line[kRealTextSize + 1];
    size_t n;
    if (answer.found) {
      n = RealText(ExtendedFromDouble(answer.root), 0, answer.decimals, line);
    } else {
      n = sizeof kQuietNoSignChange - 1;
      std::memcpy(line, kQuietNoSignChange, n);
      CurrentRun.interval_without_root = true;
    }
    line[n++] = '\n';
    WriteQuietLine(line, n);
  }
  if (CurrentRun.steps) QuietStepsAnswer(answer);
}

void QuietNote(NoteKind kind, const char* bytes, size_t size) {
  char line[kProgramNameCapacity + 2 + kNoteCapacity + 1];
  size_t n = WriteProgramPrefix(line);
  std::memcpy(line + n, bytes, size);
  n += size;
  line[n++] = '\n';
  CurrentRun.console->WriteDiagnostic(reinterpret_cast<const uint8_t*>(line), n);
  if (kind != NoteKind::kOverflow) return;
  ++CurrentRun.quiet_intervals;
  CurrentRun.interval_without_root = true;
  char quiet_line[sizeof kQuietOverflow];
  std::memcpy(quiet_line, kQuietOverflow, sizeof kQuietOverflow - 1);
  quiet_line[sizeof kQuietOverflow - 1] = '\n';
  WriteQuietLine(quiet_line, sizeof quiet_line);
}

int32_t QuietExitCode() {
  if (CurrentRun.quiet_intervals == 0) {
    char line[kProgramNameCapacity + sizeof kQuietNoInterval + 2];
    size_t n = WriteProgramPrefix(line);
    std::memcpy(line + n, kQuietNoInterval, sizeof kQuietNoInterval - 1);
    n += sizeof kQuietNoInterval - 1;
    CurrentRun.console->WriteDiagnostic(reinterpret_cast<const uint8_t*>(line), n);
    return kExitNoInterval;
  }
  return CurrentRun.interval_without_root ? kExitNoSignChange : 0;
}

}  // namespace polyroot
