// The lines of --all-roots in the program's output: after each answer line
// (the root's or the no-sign-change line), lines that only --all-roots
// writes. Removing them must leave the dialogue's bytes.
#ifndef POLYROOT_TESTS_SUPPORT_ALL_ROOTS_LINES_H_
#define POLYROOT_TESTS_SUPPORT_ALL_ROOTS_LINES_H_

#include <algorithm>
#include <string>
#include <vector>

#include "support/dialogue_text.h"
#include "support/process_runner.h"

namespace polyroot::e2e {

namespace all_roots_text {
inline const std::string kHeading = "区間内のすべての実数解：\r\n";
inline const std::string kHeadingDespite =
    "異符号になる２点は見つかりませんでしたが、区間内に実数解があります：\r\n";
inline const std::string kNoRealRoot = "この区間に実数解はありません\r\n";
inline const std::string kNoRealRootDespiteAnswer =
    "上の答えは丸め誤差によるもので、この区間に実数解はありません\r\n";
inline const std::string kEveryNumber = "係数がすべて 0 なので、すべての実数が解です\r\n";
inline const std::string kNotFinite = "係数か区間の端が有限の数でないため、解を調べられません\r\n";
inline std::string Listed(const std::string& digits) { return "  ｘ＝" + digits + "\r\n"; }
}  // namespace all_roots_text

// `out` without the lines --all-roots adds after each answer line; `added`
// gets the bytes taken, one string per answer (empty where none was
// added). `utf8`: the output's encoding.
inline std::string WithoutAllRootsLines(const std::string& out, bool utf8,
                                        std::vector<std::string>* added) {
  using namespace all_roots_text;  // NOLINT: the texts read best unqualified here.
  auto bytes = [utf8](const std::string& s) { return utf8 ? s : ToCp932(s); };
  const std::vector<std::string> starts = {
      bytes(kHeading),     bytes(kHeadingDespite),
      bytes(kNoRealRoot),  bytes(kNoRealRootDespiteAnswer),
      bytes(kEveryNumber), bytes(kNotFinite),
      bytes("  ｘ＝"),     bytes("    （"),
  };
  const std::string root = bytes("ｘ＝");
  const std::string none = bytes(text::NoSignChange());
  std::string kept;
  size_t pos = 0;
  for (;;) {
    const size_t answer = std::min(out.find(root, pos), out.find(none, pos));
    const size_t line_end = answer == std::string::npos ? answer : out.find("\r\n", answer);
    if (line_end == std::string::npos) return kept + out.substr(pos);
    kept += out.substr(pos, line_end + 2 - pos);
    pos = line_end + 2;
    std::string taken;
    for (;;) {
      bool is_added = false;
      for (const std::string& s : starts) is_added = is_added || out.compare(pos, s.size(), s) == 0;
      const size_t end = out.find("\r\n", pos);
      if (!is_added || end == std::string::npos) break;
      taken += out.substr(pos, end + 2 - pos);
      pos = end + 2;
    }
    added->push_back(taken);
  }
}

}  // namespace polyroot::e2e

#endif  // POLYROOT_TESTS_SUPPORT_ALL_ROOTS_LINES_H_
