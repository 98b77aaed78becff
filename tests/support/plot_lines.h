// The plots of --plot in the program's output: each is kPlotLines lines, ended
// by CR LF, right after an answer line (the root's or the no-sign-change
// line). Removing them must leave the dialogue's bytes.
#ifndef POLYROOT_TESTS_SUPPORT_PLOT_LINES_H_
#define POLYROOT_TESTS_SUPPORT_PLOT_LINES_H_

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/plot.h"

namespace polyroot::e2e {

// `out` without the kPlotLines lines that follow each answer line, found by
// the marks given (in `out`'s encoding). A plot of another length leaves
// lines of its own or takes the dialogue's, so the result differs.
inline std::string WithoutPlots(const std::string& out,
                                const std::vector<std::string>& answer_marks) {
  std::string kept;
  size_t pos = 0;
  for (;;) {
    size_t answer = std::string::npos;
    for (const std::string& mark : answer_marks) answer = std::min(answer, out.find(mark, pos));
    const size_t line_end = answer == std::string::npos ? answer : out.find("\r\n", answer);
    if (line_end == std::string::npos) return kept + out.substr(pos);
    kept += out.substr(pos, line_end + 2 - pos);
    pos = line_end + 2;
    for (int i = 0; i < kPlotLines && pos < out.size(); ++i) {
      const size_t end = out.find("\r\n", pos);
      pos = end == std::string::npos ? out.size() : end + 2;
    }
  }
}

// The kPlotLines lines after the first answer line found by `answer_mark`.
inline std::string PlotAfterFirstAnswer(const std::string& out, const std::string& answer_mark) {
  const size_t answer = out.find(answer_mark);
  if (answer == std::string::npos) return "(no answer)";
  const size_t start = out.find("\r\n", answer) + 2;
  size_t end = start;
  for (int i = 0; i < kPlotLines && end != std::string::npos; ++i) {
    end = out.find("\r\n", end);
    if (end != std::string::npos) end += 2;
  }
  return end == std::string::npos ? "(short)" : out.substr(start, end - start);
}

}  // namespace polyroot::e2e

#endif  // POLYROOT_TESTS_SUPPORT_PLOT_LINES_H_
