// Numbers as typed with an input method on: full-width forms to ASCII in
// code page 932 and in UTF-8, which encoding a token is in, and the quote
// of a typed token in a note.
#include "text/typed_number.h"

#include <gtest/gtest.h>

#include <string>

namespace polyroot {
namespace {

std::string Ascii(const std::string& typed) {
  uint8_t out[64];
  const size_t n =
      AsciiFromFullWidth(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(), out, 64);
  return std::string(reinterpret_cast<const char*>(out), n < 64 ? n : 64);
}

std::string Quote(const std::string& typed, Encoding encoding, bool cut_before = false) {
  char out[kQuoteCapacity];
  return std::string(out, QuoteTyped(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(),
                                     cut_before, encoding, out));
}

TEST(TypedNumber, FullWidthFormsAreTheirAsciiCounterparts) {
  const struct {
    const char* name;
    std::string typed;
    std::string ascii;
  } cases[] = {
      {"cp932_digits", "\x82\x4F\x82\x50\x82\x58", "019"},
      {"utf8_digits", "０１９", "019"},
      {"cp932_signs_point_exponent", "\x81\x7C\x82\x50\x81\x44\x82\x54\x82\x64\x81\x7B\x82\x52",
       "-1.5E+3"},
      {"utf8_signs_point_exponent", "－１．５ｅ＋３", "-1.5e+3"},
      {"utf8_minus_sign",
       "\xE2\x88\x92"
       "2",
       "-2"},
      {"mixed_with_ascii", "1．5", "1.5"},
      // What is no full-width form stays, so the token is still no number.
      {"comma_stays", "1,5", "1,5"},
      {"full_width_comma_stays", "１，５",
       "1\xEF\xBC\x8C"
       "5"},
      {"letter_l_stays", "1l", "1l"},
      {"cp932_full_width_x_stays", "\x82\x98", "\x82\x98"},
      {"katakana_long_mark_is_no_minus", "ー1", "ー1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ascii(c.typed), c.ascii) << c.name;
}

TEST(TypedNumber, AsciiSizeTellsWhenItDidNotFit) {
  const std::string typed = "１２３";
  uint8_t out[2];
  EXPECT_EQ(
      AsciiFromFullWidth(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(), out, 2), 3u);
  EXPECT_EQ(out[0], '1');
  EXPECT_EQ(out[1], '2');
}

TEST(TypedNumber, EncodingOfAToken) {
  auto of = [](const std::string& s) {
    return TypedEncoding(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(of("１"), kUtf8);
  EXPECT_EQ(of("\x82\x50"), kCp932);
  EXPECT_EQ(of("1.5"), kCp932);       // ASCII: the same bytes either way
  EXPECT_EQ(of("\xE3\x81"), kCp932);  // cut short: no UTF-8
}

TEST(TypedNumber, QuoteInTheNotesEncoding) {
  const struct {
    const char* name;
    std::string typed;
    Encoding encoding;
    std::string quote;
  } cases[] = {
      {"ascii_as_is", "1,5", kCp932, "1,5"},
      {"cp932_to_utf8", "\x82\x52\x8E\x9F", kUtf8, "３次"},
      {"utf8_to_cp932", "３次", kCp932, "\x82\x52\x8E\x9F"},
      {"utf8_as_is", "３次", kUtf8, "３次"},
      {"half_width_katakana_to_utf8", "\xB1", kUtf8, "ｱ"},
      {"no_cp932_form_is_a_question_mark", "é1", kCp932, "?1"},
      // Nothing typed can reach a terminal as a control: DEL, a C1 control
      // (CSI in UTF-8), a byte that starts no character.
      {"controls_are_question_marks",
       "1\x7F\xC2\x9B"
       "2",
       kUtf8, "1??2"},
      {"stray_bytes_are_question_marks", "1\x80\xFF", kUtf8, "1??"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quote(c.typed, c.encoding), c.quote) << c.name;
}

TEST(TypedNumber, LongQuoteEndsInAnEllipsis) {
  const std::string digits(kQuotedCharacters, '7');
  EXPECT_EQ(Quote(digits, kUtf8), digits);
  EXPECT_EQ(Quote(digits + "8", kUtf8), digits + "…");
  EXPECT_EQ(Quote(digits + "8", kCp932), digits + "\x81\x63");
  // Full-width characters count as one each.
  std::string wide;
  for (size_t i = 0; i < kQuotedCharacters + 5; ++i) wide += "９";
  EXPECT_EQ(Quote(wide, kCp932).size(), kQuotedCharacters * 2 + 2);
  // A token that went on past the bytes kept is cut, however short the rest.
  EXPECT_EQ(Quote("12", kUtf8, true), "12…");
}

}  // namespace
}  // namespace polyroot
