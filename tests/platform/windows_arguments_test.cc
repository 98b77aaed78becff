// The words of a Windows command line, cut as the Microsoft C run-time cuts
// them: quotes, backslashes before quotes and elsewhere, doubled quotes,
// the program's own name, and an output too small for them.
#include "platform/windows_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polyroot::platform {
namespace {

std::vector<std::u16string> Split(const std::u16string& line, size_t max_words = 64) {
  std::vector<char16_t> out(line.size() + 1);
  std::vector<const char16_t*> words(max_words);
  const size_t n =
      SplitWindowsArguments(line.c_str(), out.data(), out.size(), words.data(), words.size());
  return std::vector<std::u16string>(words.begin(), words.begin() + static_cast<ptrdiff_t>(n));
}

TEST(WindowsArguments, CutAsTheCRunTimeCutsThem) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> words;
  };
  const Case cases[] = {
      {u"polyroot", {u"polyroot"}},
      {u"polyroot --decimals=3 -q", {u"polyroot", u"--decimals=3", u"-q"}},
      {u"polyroot \t --plot\t ", {u"polyroot", u"--plot"}},
      {u"\"C:\\Program Files\\polyroot.exe\" \"a b\"",
       {u"C:\\Program Files\\polyroot.exe", u"a b"}},
      // The program's name keeps its backslashes and ends at its quote.
      {u"\"C:\\dir\\\"x y", {u"C:\\dir\\", u"x", u"y"}},
      {u"p a\\\"b", {u"p", u"a\"b"}},
      {u"p \"c\\\\\" d", {u"p", u"c\\", u"d"}},
      {u"p a\\\\\\\"b", {u"p", u"a\\\"b"}},
      {u"p a\\b\\\\c", {u"p", u"a\\b\\\\c"}},
      {u"p d\"\"e", {u"p", u"de"}},
      {u"p \"f\"\"g\"", {u"p", u"f\"g"}},
      {u"p \"\"", {u"p", u""}},
      {u"p \"open to the end", {u"p", u"open to the end"}},
      {u"p --encoding=\"utf-8\"", {u"p", u"--encoding=utf-8"}},
      {u"p \u30dd\u30ea \u8868\\", {u"p", u"\u30dd\u30ea", u"\u8868\\"}},
      {u"", {u""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(c.line), c.words) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(WindowsArguments, WordsPastTheRoomAreDropped) {
  EXPECT_EQ(Split(u"p a b c d", 3), (std::vector<std::u16string>{u"p", u"a", u"b"}));
  // A buffer too small for the line cuts words short but stays terminated.
  const std::u16string line = u"p abcdef ghijkl";
  char16_t out[6];
  const char16_t* words[4];
  const size_t n = SplitWindowsArguments(line.c_str(), out, 6, words, 4);
  ASSERT_GE(n, 1u);
  EXPECT_EQ(std::u16string(words[0]), u"p");
  for (size_t i = 0; i < n; ++i) EXPECT_LT(std::u16string(words[i]).size(), 6u);
}

}  // namespace
}  // namespace polyroot::platform
