/*
 * Serves a fixed input string in chunks of at most read_chunk bytes, through the line-end filter
 * unless it is switched off. It records what is written and the size of each write, and can inject
 * read and write errors.
 */
#include "tests/support/memory_console.h"

#include <cstring>

namespace polyroot::platform {

MemoryConsole::MemoryConsole(std::string_view input, const Options& options)
    : input_(input), options_(options) {}

bool MemoryConsole::OpenInput() { return options_.input_available; }

IoResult MemoryConsole::RawRead(uint8_t* buffer, size_t capacity) {
  ++raw_reads_;
  const size_t left = input_.size() - position_;
  // The read error comes only after all input is handed out; without one, exhausted input reads as
  // zero bytes with no error.
  if (left == 0 && options_.read_error != 0) return IoResult{0, options_.read_error};
  size_t n = left < capacity ? left : capacity;
  if (n > options_.read_chunk) n = options_.read_chunk;
  if (n != 0) std::memcpy(buffer, input_.data() + position_, n);  // empty input may have no data
  position_ += n;
  return IoResult{n, 0};
}

IoResult MemoryConsole::Read(uint8_t* buffer, size_t capacity) {
  if (!options_.filter_line_ends) return RawRead(buffer, capacity);
  return filter_.Read(buffer, capacity, [this](uint8_t* raw, size_t n) { return RawRead(raw, n); });
}

HandleKind MemoryConsole::OpenOutput() { return options_.output_kind; }

IoResult MemoryConsole::Write(const uint8_t* bytes, size_t count) {
  // Bytes not kept still count toward write_error_after. With a limit of 10, writes of 8 and 8
  // succeed and the third fails; failed writes are not recorded in write_sizes.
  if (options_.write_error != 0 && output_size_ >= options_.write_error_after) {
    return IoResult{0, options_.write_error};
  }
  write_sizes_.push_back(count);
  if (output_.size() < options_.keep_output) {
    const size_t room = options_.keep_output - output_.size();
    output_.append(reinterpret_cast<const char*>(bytes), count < room ? count : room);
  }
  output_size_ += count;
  return IoResult{count, 0};
}

void MemoryConsole::WriteDiagnostic(const uint8_t* bytes, size_t count) {
  diagnostic_.append(reinterpret_cast<const char*>(bytes), count);
}

}  // namespace polyroot::platform
