// End-to-end: --steps, the search's tries and halvings after each answer,
// through the real binary: the table's rows for known searches, its
// columns in both encodings, enough digits that no two rows look alike,
// nothing of the dialogue changed, and the quiet lines on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/added_lines.h"
#include "support/dialogue_text.h"
#include "support/process_runner.h"
#include "support/unit_support.h"

namespace polyroot::e2e {
namespace {

using namespace text;  // NOLINT: the dialogue texts read best unqualified here.

const std::string kCubic(kCubicInput);
const std::string kSqrt2 = "2\r\n1\r\n0\r\n-2\r\n";  // x^2 - 2

struct Table {
  std::vector<std::string> lines;  // UTF-8
};

// The display columns of a UTF-8 line: every character from U+1100 up (the
// full-width ones of the table) takes two.
std::vector<size_t> CellEnds(const std::string& line, size_t* width) {
  std::vector<size_t> ends;
  size_t column = 0;
  bool in_cell = false;
  for (size_t i = 0; i < line.size();) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    unsigned long code = b < 0x80 ? b : b < 0xE0 ? b & 0x1F : b < 0xF0 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < length; ++k) code = code << 6 | (line[i + k] & 0x3F);
    const bool blank = b == ' ';
    if (in_cell && blank) ends.push_back(column);
    in_cell = !blank;
    column += code >= 0x1100 ? 2 : 1;
    i += length;
  }
  if (in_cell) ends.push_back(column);
  *width = column;
  return ends;
}

std::vector<std::string> Fields(const std::string& line, char separator = ' ') {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, separator);) {
    if (!f.empty()) fields.push_back(f);
  }
  return fields;
}

// The tables after the answers of a run with --steps, in UTF-8.
std::vector<std::vector<std::string>> Tables(const std::string& input,
                                             std::vector<std::string> arguments,
                                             std::string* without = nullptr,
                                             int* exit_code = nullptr) {
  ProcessOptions options;
  options.input = input;
  options.arguments = std::move(arguments);
  options.arguments.push_back("--steps");
  const ProcessResult r = RunProcess(options);
  EXPECT_EQ(r.err, "") << Readable(r.err);
  if (exit_code != nullptr) *exit_code = r.exit_code;
  bool utf8 = false;
  for (const std::string& a : options.arguments) utf8 = utf8 || a == "--encoding=utf-8";
  const std::string marks_utf8[] = {"ｘ＝", NoSignChange()};
  std::vector<std::string> marks;
  for (const std::string& m : marks_utf8) marks.push_back(utf8 ? m : ToCp932(m));
  auto tables = AddedLines(r.out, marks, without);
  if (!utf8) {
    for (auto& table : tables) {
      for (std::string& line : table) line = polyroot::testing::Utf8FromCp932(line);
    }
  }
  return tables;
}

// The rows of the halving section: from the line after its heading to the
// line that says why it stopped.
std::vector<std::vector<std::string>> HalvingRows(const std::vector<std::string>& table) {
  std::vector<std::vector<std::string>> rows;
  bool in = false;
  for (const std::string& line : table) {
    const std::vector<std::string> f = Fields(line);
    if (!in) {
      in = !f.empty() && f[0] == "二分";
      continue;
    }
    if (f.size() != 6) break;
    rows.push_back(f);
  }
  return rows;
}

// Every line of the halving section, its heading included, is as wide as
// the others and ends its cells at the same columns.
void ExpectHalvingColumnsAligned(const std::vector<std::string>& table) {
  size_t heading = 0;
  while (heading < table.size() && Fields(table[heading])[0] != "二分") ++heading;
  ASSERT_LT(heading, table.size());
  size_t width = 0;
  const std::vector<size_t> ends = CellEnds(table[heading], &width);
  ASSERT_EQ(ends.size(), 6u) << table[heading];
  for (size_t i = heading + 1; i < table.size() && Fields(table[i]).size() == 6; ++i) {
    size_t w = 0;
    EXPECT_EQ(CellEnds(table[i], &w), ends) << table[i] << "\n" << table[heading];
    EXPECT_EQ(w, width) << table[i];
  }
}

// Consecutive halvings hang together: each midpoint becomes the next row's
// left end where its sign is the typed left end's, `left_sign` (the search
// keeps that sign on the left), else its right end.
void ExpectRowsChain(const std::vector<std::vector<std::string>>& rows,
                     const std::string& left_sign) {
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const auto& r = rows[i];
    const auto& next = rows[i + 1];
    EXPECT_EQ(next[0], std::to_string(i + 2));
    if (r[4] == left_sign) {
      EXPECT_EQ(next[1], r[3]) << "row " << r[0];
      EXPECT_EQ(next[2], r[2]) << "row " << r[0];
    } else {
      EXPECT_EQ(next[1], r[1]) << "row " << r[0];
      EXPECT_EQ(next[2], r[3]) << "row " << r[0];
    }
    // No two rows alike, and in each the midpoint reads apart from the ends.
    EXPECT_NE(r[3], r[1]) << "row " << r[0];
    EXPECT_NE(r[3], r[2]) << "row " << r[0];
  }
}

// The cubic x^3 - 6x^2 + 11x - 6 over 0 1.5, in both encodings: the signs
// at the ends, 31 halvings whose last bracket holds the root 1, aligned.
TEST(StepsOption, CubicTableHoldsTheRootInItsLastBracket) {
  for (const char* encoding : {"--encoding=cp932", "--encoding=utf-8"}) {
    const auto tables = Tables(kCubic + "0 1.5\r\nn\r\n", {encoding});
    ASSERT_EQ(tables.size(), 1u) << encoding;
    const std::vector<std::string>& t = tables[0];
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(Fields(t[0]), (std::vector<std::string>{"試行", "ｘ", "ｆ(ｘ)"}));
    EXPECT_EQ(Fields(t[1]), (std::vector<std::string>{"ａ", "0.0000000000", "-"}));
    EXPECT_EQ(Fields(t[2]), (std::vector<std::string>{"ｂ", "1.5000000000", "+"}));
    const auto rows = HalvingRows(t);
    ASSERT_EQ(rows.size(), 31u) << encoding;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "0.0000000000", "1.5000000000",
                                                 "0.7500000000", "-", "1.50e+00"}));
    // Before the last halving: 1 - 2^-30 and 1 + 2^-31, midpoint 1 - 2^-32.
    EXPECT_EQ(rows[30], (std::vector<std::string>{"31", "0.9999999991", "1.0000000005",
                                                  "0.9999999998", "-", "1.40e-09"}));
    EXPECT_LE(std::strtod(rows[30][1].c_str(), nullptr), 1.0);
    EXPECT_GE(std::strtod(rows[30][2].c_str(), nullptr), 1.0);
    ExpectRowsChain(rows, "-");
    ExpectHalvingColumnsAligned(t);
    EXPECT_EQ(t.back(), "  幅が許容誤差以下になり終了");
  }
}

// The tries of the search: listed one by one while few (x^2 - 2 over -2 2,
// the four tries of the random sequence's start), counted up to the last
// when many (the change of sign found by the 100th try; none in 100).
TEST(StepsOption, TriesAreListedOrCounted) {
  const auto few = Tables(kSqrt2 + "-2 2\r\nn\r\n", {"--encoding=utf-8"});
  ASSERT_EQ(few.size(), 1u);
  ASSERT_GE(few[0].size(), 8u);
  const std::vector<std::vector<std::string>> tries = {
      {"ａ", "-2.000000000", "+"}, {"ｂ", "2.000000000", "+"}, {"1", "-1.999999999", "+"},
      {"2", "-1.874480242", "+"},  {"3", "1.444193869", "+"},  {"4", "-1.189676140", "-"},
  };
  for (size_t i = 0; i < tries.size(); ++i) EXPECT_EQ(Fields(few[0][i + 1]), tries[i]);
  const auto rows = HalvingRows(few[0]);
  ASSERT_EQ(rows.size(), 30u);
  // Nine decimals tell the last row's numbers apart, the first of them
  // LeftEnd -1.414213562625667, which the answer writes.
  EXPECT_EQ(rows[29][1], "-1.414213563");
  ExpectRowsChain(rows, "+");  // the typed left end's sign

  // Roots 0.73 and 0.745, positive at 0 and 1: tries 1 to 99 keep the sign.
  const auto last =
      Tables("2\r\n1\r\n-1.475\r\n0.54385\r\n0 1\r\ny\r\n4 5\r\nn\r\n", {"--encoding=utf-8"});
  ASSERT_EQ(last.size(), 2u);
  ASSERT_GE(last[0].size(), 6u);
  EXPECT_EQ(Fields(last[0][3]),
            (std::vector<std::string>{"（1～99", "回目はすべて", "ａ", "と同じ符号）"}));
  const std::vector<std::string> hundredth = Fields(last[0][4]);
  ASSERT_EQ(hundredth.size(), 3u);
  EXPECT_EQ(hundredth[0], "100");
  EXPECT_EQ(hundredth[1].substr(0, 11), "0.739689960");  // the 100th try, 0.7396899601444602
  EXPECT_EQ(hundredth[2], "-");
  EXPECT_EQ(HalvingRows(last[0]).size(), 30u);
  // No change of sign in 100 tries: the tries alone, the last with its +.
  ASSERT_EQ(last[1].size(), 5u);
  EXPECT_EQ(Fields(last[1][4])[0], "100");
  EXPECT_EQ(Fields(last[1][4])[2], "+");
}

// Searches that need more digits than the answer's, or another form: a
// fine tolerance, a large root whose ends become neighbouring doubles, and
// ends far apart with a tolerance below every double's spacing, which
// halves down to the subnormal root of x - 1e-310 (thousands of rows in the
// exponent form, on a pipe where they wait for the output buffer). The table has every row,
// no two alike, the column cells aligned, and says why it stopped.
TEST(StepsOption, EnoughDigitsForEveryRow) {
  struct Case {
    std::string input;
    std::vector<std::string> arguments;
    size_t min_rows;
    std::string end;
  };
  const Case cases[] = {
      {kSqrt2 + "0 2\r\nn\r\n", {"--tolerance=1e-15"}, 50, "  幅が許容誤差以下になり終了"},
      {"2\r\n1\r\n0\r\n-2e14\r\n0 2e7\r\nn\r\n",
       {},
       40,
       "  左端と右端が隣り合う倍精度数になり終了"},
      {"1\r\n1\r\n-1e-310\r\n-1e308 1e307\r\ny\r\n-1e-300 1e300\r\nn\r\n",
       {"--tolerance=1e-4000"},
       2000,
       "  中点で ｆ＝0 となり終了"},
  };
  for (const Case& c : cases) {
    const auto tables = Tables(c.input, c.arguments);
    ASSERT_FALSE(tables.empty());
    for (const auto& t : tables) {
      const auto rows = HalvingRows(t);
      EXPECT_GE(rows.size(), c.min_rows) << c.input;
      ExpectRowsChain(rows, Fields(t[1])[2]);  // the typed left end's sign
      ExpectHalvingColumnsAligned(t);
      EXPECT_EQ(t.back(), c.end) << c.input;
    }
  }
}

// With the table's lines removed, the dialogue's bytes and exit code as
// without the option, over cycles with tries, a root at a typed end, no
// change of sign and an error report, with and without a plot.
TEST(StepsOption, OnlyAddsLines) {
  const std::string input =
      kSqrt2 + "-2 2\r\ny\r\n5 6\r\ny\r\n2 -2\r\ny\r\n-2 -2\r\ny\r\n1 1.5\r\ny\r\n0 abc\r\n";
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--encoding=utf-8"}, {"--plot"}, {"--decimals=15"}}) {
    // A plot's lines are removed with the table's: the run without both.
    ProcessOptions plain;
    plain.input = input;
    for (const std::string& o : options) {
      if (o != "--plot") plain.arguments.push_back(o);
    }
    const ProcessResult expected = RunProcess(plain);
    std::string without;
    int exit_code = -1;
    const auto tables = Tables(input, options, &without, &exit_code);
    EXPECT_EQ(tables.size(), 5u);
    EXPECT_TRUE(SameBytes(expected.out, without)) << ::testing::PrintToString(options);
    EXPECT_EQ(exit_code, expected.exit_code);
  }
}

// With --quiet: standard output as without --steps, and on standard error
// each interval's steps as tab-separated lines, the numbers in full.
TEST(StepsOption, QuietLinesOnStandardError) {
  ProcessOptions options;
  options.input = kSqrt2 + "-2 2\r\ny\r\n5 6\r\n";
  options.arguments = {"-q"};
  const ProcessResult plain = RunProcess(options);
  options.arguments.push_back("--steps");
  const ProcessResult r = RunProcess(options);
  EXPECT_EQ(r.out, plain.out);
  EXPECT_EQ(r.exit_code, 3);
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(r.err);
  for (std::string line; std::getline(in, line);) lines.push_back(Fields(line, '\t'));
  ASSERT_EQ(lines.size(), 2u + 4 + 30 + 1 + 2u + 100 + 1) << r.err;
  using Row = std::vector<std::string>;
  EXPECT_EQ(lines[0], (Row{"1", "end", "a", "-2", "1"}));
  EXPECT_EQ(lines[1], (Row{"1", "end", "b", "2", "1"}));
  EXPECT_EQ(lines[2], (Row{"1", "try", "1", "-1.9999999990686774", "1"}));
  EXPECT_EQ(lines[5], (Row{"1", "try", "4", "-1.1896761395037174", "-1"}));
  EXPECT_EQ(lines[6], (Row{"1", "halving", "1", "-2", "-1.1896761395037174", "-1.5948380697518587",
                           "1", "0.8103238604962826"}));
  const Row& last = lines[35];
  ASSERT_EQ(last.size(), 8u);
  EXPECT_EQ(last[2], "30");
  EXPECT_EQ(last[3], "-1.414213562625667");  // the root written, -1.41421356
  EXPECT_EQ(lines[36], (Row{"1", "stop", "tolerance"}));
  EXPECT_EQ(lines[37], (Row{"2", "end", "a", "5", "1"}));
  EXPECT_EQ(lines.back(), (Row{"2", "stop", "no-sign-change"}));
}

}  // namespace
}  // namespace polyroot::e2e
