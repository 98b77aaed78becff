// The command line that runs the built program: its path (POLYROOT_BINARY),
// behind the emulator when the tests run under one (a cross build defines
// POLYROOT_EMULATOR as the emulator's absolute path and its arguments,
// separated by spaces). Tests that start the program exec these words.
#ifndef POLYROOT_TESTS_SUPPORT_PROGRAM_COMMAND_H_
#define POLYROOT_TESTS_SUPPORT_PROGRAM_COMMAND_H_

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace polyroot::test_support {

// The emulator's absolute path and arguments; none when the tests run natively.
inline std::vector<std::string> EmulatorWords() {
  std::vector<std::string> words;
#ifdef POLYROOT_EMULATOR
  const std::string_view emulator = POLYROOT_EMULATOR;
  for (size_t start = 0; start < emulator.size();) {
    const size_t end = std::min(emulator.find(' ', start), emulator.size());
    if (end > start) words.emplace_back(emulator.substr(start, end - start));
    start = end + 1;
  }
#endif
  return words;
}

// The emulator's words followed by the program's path; `arguments` follow.
inline std::vector<std::string> ProgramCommand(const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> words = EmulatorWords();
  words.emplace_back(POLYROOT_BINARY);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// argv for execv: pointers into `words`, ended by a null pointer.
inline std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace polyroot::test_support

#endif  // POLYROOT_TESTS_SUPPORT_PROGRAM_COMMAND_H_
