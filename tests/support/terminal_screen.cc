/*
 * Turns the bytes a terminal receives into a grid of cells. Feed splits them into escape
 * sequences, control bytes and UTF-8 characters, sending sequences to Sequence and characters to
 * Put, and all of these move the shared cursor (row_, column_). Row grows the grid on demand. A
 * sequence or character cut off at the end of one Feed waits in pending_ for the next. Text reads
 * the grid back.
 */
#include "support/terminal_screen.h"

#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace polyroot::testing {
namespace {

// glibc's own idea of the columns a character takes, in a UTF-8 locale,
// asked without changing the test program's locale.
int Width(const std::string& character) {
  // The locale is made once and switched in for this thread only, so the process's global locale
  // stays as it is.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const locale_t previous = uselocale(utf8);
  wchar_t wide = 0;
  std::mbstate_t state{};
  const size_t n = std::mbrtowc(&wide, character.data(), character.size(), &state);
  // A byte sequence that mbrtowc rejects or finds incomplete counts as one column.
  int width = n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) ? 1 : wcwidth(wide);
  uselocale(previous);
  return width < 0 ? 1 : width;
}

// An empty parameter takes the default, so ESC[A moves one row; atoi stops at the first non-digit,
// so "5;10" gives 5.
int Number(const std::string& parameters, int otherwise) {
  if (parameters.empty()) return otherwise;
  return std::atoi(parameters.c_str());
}

}  // namespace

std::vector<std::string>& TerminalScreen::Row(int row) {
  // Moving the cursor below the last row adds blank rows up to it.
  if (static_cast<int>(cells_.size()) <= row) cells_.resize(row + 1);
  std::vector<std::string>& cells = cells_[row];
  if (static_cast<int>(cells.size()) < columns_) cells.resize(columns_, " ");
  return cells;
}

void TerminalScreen::Feed(std::string_view bytes) {
  std::string data = pending_ + std::string(bytes);
  pending_.clear();
  size_t i = 0;
  while (i < data.size()) {
    const unsigned char b = static_cast<unsigned char>(data[i]);
    if (b == 0x1B) {
      // A lone ESC at the end waits in pending_ for its next byte.
      if (i + 1 >= data.size()) break;
      if (data[i + 1] != '[') {
        i += 2;
        continue;
      }
      size_t j = i + 2;
      while (j < data.size() && data[j] >= 0x20 && data[j] <= 0x3F) ++j;
      // No final byte yet: the whole sequence waits in pending_.
      if (j >= data.size()) break;
      Sequence(data[j], data.substr(i + 2, j - i - 2));
      i = j + 1;
      continue;
    }
    if (b == '\r') {
      column_ = 0;
    } else if (b == '\n') {
      ++row_;
      // LF keeps the column but pulls a cursor waiting to wrap (column_ == columns_) back into the
      // last column.
      column_ = std::min(column_, columns_ - 1);
    } else if (b == '\b') {
      // With 80 columns and column_ 80 (waiting to wrap): min(80, 79) - 1 gives 78.
      column_ = std::max(0, std::min(column_, columns_ - 1) - 1);
    }
    if (b < 0x20 || b == 0x7F) {
      ++i;
      continue;
    }
    // The lead byte gives the length: below 0xC0 is one byte (continuation bytes included), 0xE3
    // gives three.
    const size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (i + n > data.size()) break;
    const std::string character = data.substr(i, n);
    Put(character, Width(character));
    i += n;
  }
  pending_ = data.substr(i);
}

void TerminalScreen::Resize(int columns) {
  columns_ = columns;
  for (std::vector<std::string>& cells : cells_) cells.resize(columns, " ");
  column_ = std::min(column_, columns_ - 1);
}

void TerminalScreen::Put(const std::string& character, int width) {
  if (width == 0) return;
  // With 80 columns at column 79, a width-2 character makes 81 > 80 and moves to the next row
  // whole; a width-1 character makes 80, stays, and leaves the cursor waiting.
  if (column_ + width > columns_) {
    ++row_;
    column_ = 0;
  }
  std::vector<std::string>& cells = Row(row_);
  cells[column_] = character;
  if (width == 2) cells[column_ + 1] = "";
  column_ += width;
}

void TerminalScreen::Sequence(char final, const std::string& parameters) {
  const int n = Number(parameters, 1);
  // Moves start from the clamped column, so they cancel a waiting wrap.
  const int column = std::min(column_, columns_ - 1);
  switch (final) {
    case 'A':
      row_ = std::max(0, row_ - n);
      column_ = column;
      break;
    case 'B':
      row_ += n;
      column_ = column;
      break;
    case 'C':
      column_ = std::min(column + n, columns_ - 1);
      break;
    case 'D':
      column_ = std::max(column - n, 0);
      break;
    case 'H': {
      const size_t semicolon = parameters.find(';');
      // "5;10" puts the cursor at row 4, column 9; a bare ESC[H gives row 0, column 0.
      row_ = Number(parameters.substr(0, semicolon), 1) - 1;
      column_ =
          semicolon == std::string::npos ? 0 : Number(parameters.substr(semicolon + 1), 1) - 1;
      break;
    }
    case 'J':
      // ESC[2J empties every row but leaves the cursor where it is.
      if (Number(parameters, 0) == 2) {
        cells_.clear();
        break;
      }
      // ESC[J drops the rows below the cursor, then erases the cursor's row from the cursor on, as
      // ESC[K does.
      if (static_cast<int>(cells_.size()) > row_ + 1) cells_.resize(row_ + 1);
      [[fallthrough]];
    case 'K': {
      std::vector<std::string>& cells = Row(row_);
      std::fill(cells.begin() + column, cells.end(), " ");
      break;
    }
    default:
      break;
  }
}

std::string TerminalScreen::Text() const {
  std::vector<std::string> rows;
  for (const std::vector<std::string>& cells : cells_) {
    std::string row;
    for (const std::string& cell : cells) row += cell;
    // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which empties the
    // row.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (size_t r = 0; r < rows.size(); ++r) text += (r > 0 ? "\n" : "") + rows[r];
  return text;
}

}  // namespace polyroot::testing
