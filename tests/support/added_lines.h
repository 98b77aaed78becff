// Lines that options add after an answer line (the root's or the
// no-sign-change line): the steps' table, a plot. None of them is empty, and
// the dialogue's blank line follows them, so they are the non-empty lines
// between an answer line and the next empty one.
#ifndef POLYROOT_TESTS_SUPPORT_ADDED_LINES_H_
#define POLYROOT_TESTS_SUPPORT_ADDED_LINES_H_

#include <algorithm>
#include <string>
#include <vector>

namespace polyroot::e2e {

// The lines added after each answer line, found by the marks given (in
// `out`'s encoding), each without its CR LF.
inline std::vector<std::vector<std::string>> AddedLines(const std::string& out,
                                                        const std::vector<std::string>& marks,
                                                        std::string* without = nullptr) {
  std::vector<std::vector<std::string>> added;
  std::string kept;
  size_t pos = 0;
  for (;;) {
    size_t answer = std::string::npos;
    for (const std::string& mark : marks) answer = std::min(answer, out.find(mark, pos));
    const size_t line_end = answer == std::string::npos ? answer : out.find("\r\n", answer);
    if (line_end == std::string::npos) break;
    kept += out.substr(pos, line_end + 2 - pos);
    pos = line_end + 2;
    added.emplace_back();
    for (;;) {
      const size_t end = out.find("\r\n", pos);
      if (end == std::string::npos || end == pos) break;
      added.back().push_back(out.substr(pos, end - pos));
      pos = end + 2;
    }
  }
  if (without != nullptr) *without = kept + out.substr(pos);
  return added;
}

// `out` without the lines added after its answers.
inline std::string WithoutAddedLines(const std::string& out,
                                     const std::vector<std::string>& marks) {
  std::string kept;
  AddedLines(out, marks, &kept);
  return kept;
}

}  // namespace polyroot::e2e

#endif  // POLYROOT_TESTS_SUPPORT_ADDED_LINES_H_
