// The one UTF-8 decoder: every valid form's edges, and each kind of bytes
// that is no character with the replacements it gives.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/unit_support.h"

namespace polyroot {
namespace {

constexpr char32_t R = kReplacementCharacter;

// The characters of `bytes`, fed one byte at a time as a stream would.
std::vector<char32_t> Stream(const std::string& bytes) {
  std::vector<char32_t> out;
  Utf8Decoder decoder;
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    Utf8Decoder::Step step = decoder.Feed(b);
    if (step == Utf8Decoder::Step::kCutShort) {
      out.push_back(R);
      step = decoder.Feed(b);
    }
    if (step == Utf8Decoder::Step::kCharacter) out.push_back(decoder.Character());
    if (step == Utf8Decoder::Step::kNotAStart) out.push_back(R);
  }
  if (decoder.InCharacter()) out.push_back(R);
  return out;
}

// The same through DecodeUtf8, a character at a time from the front.
std::vector<char32_t> Whole(const std::string& bytes) {
  std::vector<char32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t at = 0; at < bytes.size();) {
    size_t used = 0;
    out.push_back(DecodeUtf8(s + at, bytes.size() - at, &used));
    EXPECT_GT(used, 0u);
    at += used;
  }
  return out;
}

TEST(Utf8Decoder, ValidFormsAndEachInvalidForm) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<char32_t> characters;
  };
  const std::vector<Case> cases = {
      // The edges of each length.
      {"ASCII", std::string("a\0\x7F", 3), {'a', 0, 0x7F}},
      {"two bytes", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
      {"three bytes", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}},
      {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
      {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
      {"U+FFFD itself", "\xEF\xBF\xBD", {0xFFFD}},
      // Overlong forms.
      {"overlong '/' in two", "\xC0\xAF", {R, R}},
      {"overlong U+007F in two", "\xC1\xBF", {R, R}},
      {"overlong U+07FF in three", "\xE0\x9F\xBF", {R, R, R}},
      {"overlong U+FFFF in four", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      // Surrogates.
      {"first surrogate", "\xED\xA0\x80", {R, R, R}},
      {"last surrogate", "\xED\xBF\xBF", {R, R, R}},
      // Past U+10FFFF.
      {"U+110000", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"lead F5", "\xF5\x80\x80\x80", {R, R, R, R}},
      {"lead FF", "\xFF", {R}},
      // Truncated: the start of a valid form is one U+FFFD.
      {"cut short by ASCII",
       "\xE3\x81"
       "a",
       {R, 'a'}},
      {"cut short by a new character", "\xE3\xE3\x81\x82", {R, 0x3042}},
      {"four bytes cut after three",
       "\xF0\x9F\x98"
       "x",
       {R, 'x'}},
      {"cut short by the end", "x\xE3\x83", {'x', R}},
      {"a lead alone at the end", "\xC3", {R}},
      // Stray continuation bytes.
      {"one stray",
       "a\x80"
       "b",
       {'a', R, 'b'}},
      {"two strays", "\xBF\x80", {R, R}},
      {"a continuation too many", "\xC3\xA9\xA9", {0xE9, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Stream(c.bytes), c.characters) << testing::HexOf(c.bytes);
    EXPECT_EQ(Whole(c.bytes), c.characters) << testing::HexOf(c.bytes);
  }
}

}  // namespace
}  // namespace polyroot
