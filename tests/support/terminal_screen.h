// A terminal's screen, as far as the program and its line editor use one:
// printable characters (two columns for those glibc's wcwidth counts two,
// in a UTF-8 locale), CR, LF, BS, the cursor moves ESC[nA, ESC[nB, ESC[nC,
// ESC[nD, ESC[H, and the erases ESC[J, ESC[2J, ESC[K. It wraps as xterm
// does: after a character in the last column the cursor waits there, and
// only the next character goes to the next row; a wide character that does
// not fit goes to the next row whole. The rows never scroll away.
//
// Tests compare what a person sees: the same dialogue typed with the line
// editor and in canonical mode must leave the same screen.
#ifndef POLYROOT_TESTS_SUPPORT_TERMINAL_SCREEN_H_
#define POLYROOT_TESTS_SUPPORT_TERMINAL_SCREEN_H_

#include <string>
#include <string_view>
#include <vector>

namespace polyroot::testing {

class TerminalScreen {
 public:
  explicit TerminalScreen(int columns) : columns_(columns) {}

  // Bytes in UTF-8 as the terminal receives them.
  void Feed(std::string_view bytes);
  // A new width, as xterm takes it: the rows keep what fits, nothing flows
  // into other rows.
  void Resize(int columns);

  // The rows, each without its trailing blanks, joined by "\n", without the
  // empty rows at the end.
  std::string Text() const;
  int row() const { return row_; }
  int column() const { return column_ < columns_ ? column_ : columns_ - 1; }

 private:
  void Put(const std::string& character, int width);
  void Sequence(char final, const std::string& parameters);
  std::vector<std::string>& Row(int row);

  int columns_;
  int row_ = 0;
  int column_ = 0;                               // == columns_: in the last column, waiting to wrap
  std::vector<std::vector<std::string>> cells_;  // "" behind a wide character
  std::string pending_;                          // an escape sequence or character in parts
};

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_SUPPORT_TERMINAL_SCREEN_H_
