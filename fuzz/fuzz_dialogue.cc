// The whole program, StartRun to EndRun, over any input bytes, read in
// requests of any size, to an output that is a file or a character device,
// sometimes with standard input missing, a read failing or a write failing.
// Properties of every run:
//   - it ends, with exit code 0 or 1, having read each byte at most once;
//   - it starts with the title; after exit code 1 the output ends with one
//     whole report ("...がモジュール polyroot の XXXXXXXX で発生しました。" LF,
//     message, 46 13 10) of a class the dialogue can raise; after exit code
//     0 it ends with the repeat question;
//   - when standard output fails, the run ends with 1 and the report goes to
//     standard error instead;
//   - to a file every delivery but the last carries exactly 128 bytes;
//   - no heap memory is asked for while the run goes on, so memory does not
//     grow with the input (the streams and every text live in fixed areas);
//   - the bytes written do not depend on the size of the read requests nor
//     on the kind of output.
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz/small_run.h"
#include "platform/console.h"
#include "platform/line_end_filter.h"
#include "runtime/start_run.h"
#include "tests/support/memory_process.h"

namespace polyroot::fuzz {
namespace {

using platform::HandleKind;
using platform::IoResult;

// Counts heap requests while a run is going on (AddressSanitizer's hooks),
// on this thread only: libFuzzer's own threads allocate at any time.
thread_local bool counting = false;
size_t allocations = 0;
bool trace = false;
void OnMalloc(const volatile void*, size_t) {
  if (!counting) return;
  ++allocations;
  if (trace) __sanitizer_print_stack_trace();
}
void OnFree(const volatile void*) {}

constexpr size_t kTail = 4096;

// A console that asks for no memory: the input is the fuzzer's bytes, the
// output is kept as its first and last bytes, its length and a hash.
class FuzzConsole final : public platform::Console {
 public:
  struct Options {
    bool input_available = true;
    size_t read_chunk = 128;
    bool filter_line_ends = true;
    int read_error = 0;  // every read once the bytes are used up
    HandleKind output_kind = HandleKind::kOther;
    int write_error = 0;  // every write once `write_error_after` bytes went out
    size_t write_error_after = 0;
  };

  FuzzConsole(const uint8_t* data, size_t size, const Options& options)
      : data_(data), size_(size), options_(options) {}

  bool OpenInput() override { return options_.input_available; }

  IoResult Read(uint8_t* buffer, size_t capacity) override {
    if (!options_.filter_line_ends) return RawRead(buffer, capacity);
    return filter_.Read(buffer, capacity,
                        [this](uint8_t* raw, size_t n) { return RawRead(raw, n); });
  }

  HandleKind OpenOutput() override { return options_.output_kind; }

  IoResult Write(const uint8_t* bytes, size_t count) override {
    if (options_.write_error != 0 && written_ >= options_.write_error_after) {
      write_failed_ = true;
      return IoResult{0, options_.write_error};
    }
    FUZZ_CHECK(count >= 1 && count <= 128);
    if (options_.output_kind == HandleKind::kOther) {
      FUZZ_CHECK(!short_write_seen_);  // only the last delivery may be short
      if (count != 128) short_write_seen_ = true;
    }
    for (size_t i = 0; i < count; ++i) {
      if (written_ < sizeof head_) head_[written_] = bytes[i];
      tail_[written_ % kTail] = bytes[i];
      hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
      ++written_;
    }
    return IoResult{count, 0};
  }

  void WriteDiagnostic(const uint8_t* bytes, size_t count) override {
    for (size_t i = 0; i < count && diagnostic_size_ < sizeof diagnostic_; ++i) {
      diagnostic_[diagnostic_size_++] = bytes[i];
    }
    ++diagnostic_writes_;
  }

  // The last `n` bytes written (n <= kTail, n <= written).
  void Last(size_t n, uint8_t* out) const {
    for (size_t i = 0; i < n; ++i) out[i] = tail_[(written_ - n + i) % kTail];
  }

  size_t written() const { return written_; }
  uint64_t hash() const { return hash_; }
  const uint8_t* head() const { return head_; }
  bool write_failed() const { return write_failed_; }
  size_t raw_reads() const { return raw_reads_; }
  const uint8_t* diagnostic() const { return diagnostic_; }
  size_t diagnostic_size() const { return diagnostic_size_; }
  int diagnostic_writes() const { return diagnostic_writes_; }

 private:
  IoResult RawRead(uint8_t* buffer, size_t capacity) {
    ++raw_reads_;
    const size_t left = size_ - position_;
    if (left == 0 && options_.read_error != 0) return IoResult{0, options_.read_error};
    size_t n = left < capacity ? left : capacity;
    if (n > options_.read_chunk) n = options_.read_chunk;
    if (n != 0) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return IoResult{n, 0};
  }

  const uint8_t* data_;
  size_t size_;
  Options options_;
  size_t position_ = 0;
  size_t raw_reads_ = 0;
  platform::LineEndFilter filter_;
  uint8_t head_[64] = {};
  uint8_t tail_[kTail] = {};
  size_t written_ = 0;
  uint64_t hash_ = 0xCBF29CE484222325ull;
  bool short_write_seen_ = false;
  bool write_failed_ = false;
  uint8_t diagnostic_[2048] = {};
  size_t diagnostic_size_ = 0;
  int diagnostic_writes_ = 0;
};

// Code page 932 bytes, written here from the report's definition.
constexpr std::string_view kTitleLine =
    "\x8D\x82\x8E\x9F\x95\xFB\x92\xF6\x8E\xAE\x82\xCC\x8E\xC0\x90\x94\x89\xF0\x81\x69\x93\xF1\x95"
    "\xAA"
    "\x96\x40\x81\x6A\r\n";
constexpr std::string_view kRepeatQuestion =
    "\x8B\xE6\x8A\xD4\x82\xF0\x95\xCF\x8D\x58\x82\xB5\x82\xC4\x92\xB2\x82\xD7\x82\xDC\x82\xB7\x82"
    "\xA9"
    " [y/n] ? ";
constexpr std::string_view kInModule =
    "\x82\xAA\x83\x82\x83\x57\x83\x85\x81\x5B\x83\x8B ";  // "がモジュール "
constexpr std::string_view kOf = " \x82\xCC ";            // " の "
constexpr std::string_view kOccurred =
    " \x82\xC5\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\n";  // " で発生しました。"
                                                                            // LF
constexpr std::string_view kProgram = "polyroot";
// The classes the dialogue can raise: input and output, the index check,
// the two floating-point faults its arithmetic can meet.
constexpr std::string_view kClasses[] = {"EInOutError", "ERangeError", "EOverflow", "EInvalidOp"};

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// `text` ends with exactly one whole report, directly after what came before.
void CheckEndsWithReport(std::string_view text) {
  FUZZ_CHECK(EndsWith(text, ".\r\n"));
  const size_t in_module = text.rfind(kInModule);
  FUZZ_CHECK(in_module != std::string_view::npos);
  bool known_class = false;
  for (std::string_view c : kClasses)
    known_class = known_class || EndsWith(text.substr(0, in_module), c);
  FUZZ_CHECK(known_class);
  std::string_view rest = text.substr(in_module + kInModule.size());
  FUZZ_CHECK(rest.substr(0, kProgram.size()) == kProgram);
  rest.remove_prefix(kProgram.size());
  FUZZ_CHECK(rest.substr(0, kOf.size()) == kOf);
  rest.remove_prefix(kOf.size());
  FUZZ_CHECK(rest.size() > 8);
  for (size_t i = 0; i < 8; ++i) {
    const char c = rest[i];
    FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
  }
  rest.remove_prefix(8);
  FUZZ_CHECK(rest.substr(0, kOccurred.size()) == kOccurred);
  rest.remove_prefix(kOccurred.size());
  // The message: one line, not empty.
  FUZZ_CHECK(rest.size() > 3);
  FUZZ_CHECK(rest.substr(0, rest.size() - 2).find_first_of("\r\n") == std::string_view::npos);
}

struct Outcome {
  int32_t exit_code;
  size_t written;
  uint64_t hash;
};

Outcome RunOnce(const uint8_t* input, size_t size, const FuzzConsole::Options& options) {
  FuzzConsole console(input, size, options);
  allocations = 0;
  counting = true;
  const int32_t exit_code = StartRun(console, platform::MemoryProcess("/usr/local/bin/polyroot"));
  counting = false;

  FUZZ_CHECK(exit_code == 0 || exit_code == 1);
  FUZZ_CHECK(allocations == 0);
  // Every request but the one that met the end delivered bytes.
  FUZZ_CHECK(console.raw_reads() <= size + 1 || options.read_error != 0 ||
             !options.input_available);

  uint8_t last[kTail];
  const size_t n = console.written() < kTail ? console.written() : kTail;
  console.Last(n, last);
  const std::string_view tail(reinterpret_cast<const char*>(last), n);
  const std::string_view diagnostic(reinterpret_cast<const char*>(console.diagnostic()),
                                    console.diagnostic_size());
  if (console.write_failed()) {
    FUZZ_CHECK(exit_code == 1);
    FUZZ_CHECK(console.diagnostic_writes() == 1);
    CheckEndsWithReport(diagnostic);
  } else {
    FUZZ_CHECK(console.diagnostic_writes() == 0);
    const size_t head =
        console.written() < kTitleLine.size() ? console.written() : kTitleLine.size();
    FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(console.head()), head) ==
               kTitleLine.substr(0, head));
    if (exit_code == 1) {
      CheckEndsWithReport(tail);
    } else {
      FUZZ_CHECK(EndsWith(tail, kRepeatQuestion));
    }
  }
  if (std::getenv("POLYROOT_FUZZ_TRACE") != nullptr) {
    std::fprintf(stderr, "exit %d, %zu bytes out, %zu to standard error, %zu reads\n", exit_code,
                 console.written(), console.diagnostic_size(), console.raw_reads());
  }
  return Outcome{exit_code, console.written(), console.hash()};
}

}  // namespace
}  // namespace polyroot::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(polyroot::fuzz::OnMalloc, polyroot::fuzz::OnFree);
  polyroot::fuzz::trace = std::getenv("POLYROOT_FUZZ_TRACE") != nullptr;
  return 0;
}

// Byte 0 chooses the setting, byte 1 a size for it; the rest is the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace polyroot;
  using namespace polyroot::fuzz;
  if (size < 2) return 0;
  const uint8_t setting = data[0];
  const uint8_t amount = data[1];
  data += 2;
  size -= 2;

  FuzzConsole::Options a;
  a.output_kind = (setting & 1) != 0 ? HandleKind::kCharacterDevice : HandleKind::kOther;
  a.filter_line_ends = (setting & 2) == 0;
  a.read_chunk = 1 + amount % 128;
  switch ((setting >> 2) & 7) {
    case 0:
      a.input_available = false;
      break;
    case 1:
      a.read_error = EIO;
      break;
    case 2:
      a.write_error = (setting & 0x20) != 0 ? ENOSPC : EPIPE;
      a.write_error_after = size_t{amount} * 8;
      break;
    default:
      break;
  }
  const Outcome first = RunOnce(data, size, a);

  // The same run with other read requests to the other kind of output gives
  // the same bytes (a failing write would come at another point: not then).
  if (a.write_error == 0) {
    FuzzConsole::Options b = a;
    b.read_chunk = a.read_chunk == 128 ? 1 : 128;
    b.output_kind =
        a.output_kind == HandleKind::kOther ? HandleKind::kCharacterDevice : HandleKind::kOther;
    const Outcome second = RunOnce(data, size, b);
    FUZZ_CHECK(second.exit_code == first.exit_code);
    FUZZ_CHECK(second.written == first.written);
    FUZZ_CHECK(second.hash == first.hash);
  }
  return 0;
}
