// A console whose every answer is scripted, for the tests of the two
// streams: what opening each stream answers, what each raw read delivers or
// which error it fails with, which writes fail and how short a write is. Once
// a script runs out, input opens, reads give end of input, output opens as
// `default_output_kind` and writes succeed. Every request is recorded.
#ifndef POLYROOT_TESTS_SUPPORT_SCRIPTED_CONSOLE_H_
#define POLYROOT_TESTS_SUPPORT_SCRIPTED_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace polyroot::testing {

class ScriptedConsole final : public platform::Console {
 public:
  struct ReadAnswer {
    std::string bytes;
    int error = 0;  // not 0: the read fails with it
  };

  // Input: the script, then what was asked.
  std::deque<bool> input_open_answers;
  std::deque<ReadAnswer> reads;
  int input_opens = 0;
  std::vector<size_t> read_capacities;

  // Output: the script, then what was asked and written.
  std::deque<platform::HandleKind> output_open_answers;
  platform::HandleKind default_output_kind = platform::HandleKind::kOther;
  std::deque<int> write_errors;  // 0: that write succeeds
  size_t short_write_limit = std::numeric_limits<size_t>::max();
  int output_opens = 0;
  std::vector<size_t> write_sizes;  // every call, failed ones included
  std::string written;              // the bytes of the successful calls

  bool OpenInput() override {
    ++input_opens;
    return TakeFront(input_open_answers, true);
  }
  platform::IoResult Read(uint8_t* buffer, size_t capacity) override {
    read_capacities.push_back(capacity);
    const ReadAnswer a = TakeFront(reads, ReadAnswer{});
    if (a.error != 0) return {0, a.error};
    std::memcpy(buffer, a.bytes.data(), a.bytes.size());
    return {a.bytes.size(), 0};
  }
  platform::HandleKind OpenOutput() override {
    ++output_opens;
    return TakeFront(output_open_answers, default_output_kind);
  }
  platform::IoResult Write(const uint8_t* bytes, size_t count) override {
    write_sizes.push_back(count);
    const int error = TakeFront(write_errors, 0);
    if (error != 0) return {0, error};
    const size_t n = count < short_write_limit ? count : short_write_limit;
    written.append(reinterpret_cast<const char*>(bytes), n);
    return {n, 0};
  }
  void WriteDiagnostic(const uint8_t*, size_t) override {}

 private:
  template <typename T>
  static T TakeFront(std::deque<T>& script, T when_empty) {
    if (script.empty()) return when_empty;
    T front = std::move(script.front());
    script.pop_front();
    return front;
  }
};

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_SUPPORT_SCRIPTED_CONSOLE_H_
