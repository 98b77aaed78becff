// A console in memory, for tests and fuzzers: the input is a byte string
// handed out in reads of a chosen size, and what the program writes is
// recorded together with the size of every write call. The same line-end
// filter as on a real descriptor applies, unless switched off.
#ifndef POLYROOT_TESTS_SUPPORT_MEMORY_CONSOLE_H_
#define POLYROOT_TESTS_SUPPORT_MEMORY_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/line_end_filter.h"

namespace polyroot::platform {

class MemoryConsole final : public Console {
 public:
  struct Options {
    bool input_available = true;
    HandleKind output_kind = HandleKind::kOther;
    size_t read_chunk = 128;        // at most this many bytes per raw read
    bool filter_line_ends = true;   // as the Linux console does
    int read_error = 0;             // when not 0: reads fail with it once input is used up
    int write_error = 0;            // when not 0: writes fail with it ...
    size_t write_error_after = 0;   // ... once this many bytes have been accepted
    size_t keep_output = SIZE_MAX;  // bytes of output recorded; the rest only counted
  };

  explicit MemoryConsole(std::string_view input) : MemoryConsole(input, Options{}) {}
  MemoryConsole(std::string_view input, const Options& options);

  bool OpenInput() override;
  IoResult Read(uint8_t* buffer, size_t capacity) override;
  HandleKind OpenOutput() override;
  IoResult Write(const uint8_t* bytes, size_t count) override;
  void WriteDiagnostic(const uint8_t* bytes, size_t count) override;

  const std::string& output() const { return output_; }
  size_t output_size() const { return output_size_; }
  const std::vector<size_t>& write_sizes() const { return write_sizes_; }
  const std::string& diagnostic() const { return diagnostic_; }
  size_t raw_reads() const { return raw_reads_; }

 private:
  IoResult RawRead(uint8_t* buffer, size_t capacity);

  std::string_view input_;
  Options options_;
  size_t position_ = 0;
  size_t raw_reads_ = 0;
  LineEndFilter filter_;
  std::string output_;
  size_t output_size_ = 0;
  std::vector<size_t> write_sizes_;
  std::string diagnostic_;
};

}  // namespace polyroot::platform

#endif  // POLYROOT_TESTS_SUPPORT_MEMORY_CONSOLE_H_
