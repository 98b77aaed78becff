// File names for the report: UTF-8 to code page 932 with '?' for what code
// page 932 lacks, and UTF-16 to UTF-8.
#include "text/name_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace polyroot {
namespace {

std::string Cp932(const std::string& utf8, size_t capacity = 64) {
  char out[64];
  return std::string(out, Cp932FromUtf8(utf8.data(), utf8.size(), out, capacity));
}

TEST(NameEncoding, Utf8ToCodePage932) {
  const struct {
    const char* name;
    std::string utf8;
    std::string cp932;
  } cases[] = {
      {"ascii_as_is", "polyroot.exe", "polyroot.exe"},
      {"katakana", "ポリ", "\x83\x7C\x83\x8A"},
      {"kanji_with_0x5c_trail_byte", "表.exe", "\x95\x5C.exe"},
      {"half_width_katakana_one_byte_each", "ﾎﾟﾘ", "\xCE\xDF\xD8"},
      {"full_width_letter", "ｘ", "\x82\x98"},
      {"nec_row_circled_one", "①", "\x87\x40"},
      {"ibm_row_kanji", "纊", "\xFA\x5C"},
      {"latin_letter_without_a_form", "café", "caf?"},
      {"four_byte_character", "a😀b", "a?b"},
      {"stray_continuation_byte", "\x80x", "?x"},
      {"byte_that_starts_nothing", "\xFFx", "?x"},
      {"overlong_slash", "\xC0\xAFx", "??x"},
      {"character_cut_short_at_the_end", "x\xE3\x83", "x?"},
      {"encoded_surrogate", "\xED\xA0\x80", "???"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp932(c.utf8), c.cp932) << c.name;
}

// A name longer than its room ends before the first character that does not
// fit whole: never half of a double-byte character.
TEST(NameEncoding, CutAtACharacter) {
  EXPECT_EQ(Cp932("ポリ", 3), "\x83\x7C");
  EXPECT_EQ(Cp932("ポリ", 4), "\x83\x7C\x83\x8A");
  EXPECT_EQ(Cp932("aé", 1), "a");
  EXPECT_EQ(Cp932("", 0), "");
}

TEST(NameEncoding, FormsOfSingleCharacters) {
  EXPECT_EQ(Cp932FormOf(U'A'), 0x41);
  EXPECT_EQ(Cp932FormOf(U'ア'), 0x8341);
  EXPECT_EQ(Cp932FormOf(U'ｱ'), 0xB1);
  EXPECT_EQ(Cp932FormOf(U'§'), 0x8198);  // the table's first row
  EXPECT_EQ(Cp932FormOf(U'￥'), 0x818F);
  EXPECT_EQ(Cp932FormOf(U'é'), 0);
  EXPECT_EQ(Cp932FormOf(0xFFFD), 0);
  EXPECT_EQ(Cp932FormOf(0x1F600), 0);
}

std::string Utf8(const std::u16string& units, size_t capacity = 64) {
  char out[64];
  return std::string(out, Utf8FromUtf16(units.data(), units.size(), out, capacity));
}

TEST(NameEncoding, Utf16ToUtf8) {
  EXPECT_EQ(Utf8(u"polyroot.exe"), "polyroot.exe");
  EXPECT_EQ(Utf8(u"ポリ.exe"), "ポリ.exe");
  EXPECT_EQ(Utf8(u"café"), "café");
  EXPECT_EQ(Utf8(u"\U00010000"), "\xF0\x90\x80\x80");  // the first of four bytes
  EXPECT_EQ(Utf8(u"\uFFFF"), "\xEF\xBF\xBF");          // the last of three
  EXPECT_EQ(Utf8(u"a😀b"),
            "a\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(Utf8(std::u16string{u'a', char16_t{0xD800}, u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf8(std::u16string{char16_t{0xDC00}}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8(u"ポリ", 5), "ポ");  // three bytes each
  EXPECT_EQ(Utf8(u"😀", 3), "");
}

}  // namespace
}  // namespace polyroot
