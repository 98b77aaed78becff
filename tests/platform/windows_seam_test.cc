// The parts of the Windows platform seam that are pure logic, run on every
// platform: the keyboard-type override of the fault masks, and the UTF-16 output to a console whose
// code page is not 932 (Wine's console cannot be tested byte for byte).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/mask_override.h"
#include "platform/wide_console.h"
#include "support/unit_support.h"

namespace polyroot::platform {
namespace {

// An injected registry: what the reader answers and how often it is asked.
struct Registry {
  bool present;
  uint32_t value;
  int size;  // bytes of the value written over the offered 4
  int reads;
};

// The value's first `size` bytes, little-endian as a REG_DWORD's, land on
// the low bytes of the word, as on every Windows machine (written out, not
// copied, so that a big-endian host sees the same).
bool ReadRegistry(uint32_t* value, void* context) {
  auto* r = static_cast<Registry*>(context);
  ++r->reads;
  if (!r->present) return false;
  const uint32_t written = r->size >= 4 ? ~uint32_t{0} : (uint32_t{1} << (8 * r->size)) - 1;
  *value = (*value & ~written) | (r->value & written);
  return true;
}

struct OverrideCase {
  int type;
  int subtype;
  bool present;
  uint32_t stored;
  int size;
  bool expect_override;
  uint32_t expect_value;  // what *value holds afterwards
};

constexpr uint32_t kWord = 0x1332;

const OverrideCase kOverrideCases[] = {
    // NEC keyboards: type 7, subtype bits 8-15 equal to 13 or 4; the low
    // byte of the subtype does not matter.
    {7, 0x0D00, true, 0x3F, 4, true, 0x3F},
    {7, 0x0D05, true, 0x3F, 4, true, 0x3F},
    {7, 0x0400, true, 0xFFFF, 4, true, 0xFFFF},
    {7, 0x04FF, true, 0x00, 4, true, 0x00},
    // Bits above 15 of the subtype are not part of the test.
    {7, 0x10D00, true, 0x3F, 4, true, 0x3F},
    // A key or value that is missing changes nothing.
    {7, 0x0D00, false, 0, 4, false, kWord},
    // A value shorter than 4 bytes replaces only its own bytes of the word.
    {7, 0x0D00, true, 0x3F, 1, true, 0x133F},
    // Any other keyboard: the registry is never read.
    {7, 0x0200, true, 0x3F, 4, false, kWord},
    {7, 0x0000, true, 0x3F, 4, false, kWord},
    {7, 0x0E00, true, 0x3F, 4, false, kWord},
    {7, 0x000D, true, 0x3F, 4, false, kWord},
    {4, 0x0D00, true, 0x3F, 4, false, kWord},
    {8, 0x0400, true, 0x3F, 4, false, kWord},
    {0, 0, true, 0x3F, 4, false, kWord},
};

TEST(MaskOverrideTest, OnlyNecKeyboardsReadTheMachineWideValue) {
  for (const OverrideCase& c : kOverrideCases) {
    Registry registry{c.present, c.stored, c.size, 0};
    uint32_t value = kWord;
    const bool got = ResolveMaskOverride(c.type, c.subtype, ReadRegistry, &registry, &value);
    const bool nec = IsNecKeyboard(c.type, c.subtype);
    EXPECT_EQ(got, c.expect_override) << c.type << "/" << std::hex << c.subtype;
    EXPECT_EQ(value, c.expect_value) << c.type << "/" << std::hex << c.subtype;
    EXPECT_EQ(registry.reads, nec ? 1 : 0) << c.type << "/" << std::hex << c.subtype;
  }
}

struct WideCase {
  bool automatic;
  bool console;
  unsigned code_page;
  bool wide;
};

const WideCase kWideCases[] = {
    {true, true, 437, true},     // a console on the OEM code page of the US
    {true, true, 65001, true},   // a console set to UTF-8
    {true, true, 1252, true},    //
    {true, true, 932, false},    // a Japanese console shows the bytes as they are
    {true, false, 437, false},   // a file, a pipe, or a character device that is no console
    {false, true, 437, false},   // an encoding that was chosen keeps its bytes
    {false, false, 932, false},  //
};

TEST(WideConsoleTest, OnlyAConsoleOnAnotherCodePageIsShownUtf16) {
  for (const WideCase& c : kWideCases) {
    EXPECT_EQ(WantsWideConsole(c.automatic, c.console, c.code_page), c.wide)
        << c.automatic << " " << c.console << " " << c.code_page;
  }
}

std::u16string Convert(Utf16Converter& converter, std::string_view utf8) {
  std::u16string out(Utf16Converter::MaxUnits(utf8.size()), u'\0');
  out.resize(
      converter.Convert(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), out.data()));
  return out;
}

std::u16string Utf16Of(std::string_view utf8) {
  // The units in this machine's byte order.
  const char* units = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
  const std::string bytes = testing::Convert(utf8, "UTF-8", units);
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

// A whole dialogue's text with characters of one, two, three and four
// bytes, cut into two pieces at every byte: the pieces give the units of
// the whole, whatever the cut.
TEST(WideConsoleTest, CharactersCutBetweenPiecesComeOutWhole) {
  const std::string text =
      "高次方程式の実数解（二分法）\r\n\r\n何次方程式ですか [1-9] ? 3\r\n"
      "1.00ｘ^3 ＋ -6.00ｘ^2 ＝ 0 é \xF0\x9F\x98\x80\r\n";
  const std::u16string whole = Utf16Of(text);
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    Utf16Converter converter;
    std::u16string got = Convert(converter, text.substr(0, cut));
    got += Convert(converter, text.substr(cut));
    EXPECT_TRUE(got == whole) << "cut at " << cut;
  }
  // In 128-byte pieces, as the stream delivers them, one byte at a time too.
  for (const size_t piece : {size_t{1}, size_t{128}}) {
    Utf16Converter converter;
    std::u16string got;
    for (size_t at = 0; at < text.size(); at += piece)
      got += Convert(converter, text.substr(at, piece));
    EXPECT_TRUE(got == whole) << "pieces of " << piece;
  }
}

TEST(WideConsoleTest, MalformedBytesBecomeReplacementCharacters) {
  const struct {
    std::string utf8;
    std::u16string units;
  } cases[] = {
      {"a\x80"
       "b",
       u"a\uFFFDb"},  // a continuation byte alone
      {"\xE3\x81"
       "a",
       u"\uFFFDa"},                           // cut short by an ASCII byte
      {"\xE3\xE3\x81\x82", u"\uFFFD\u3042"},  // cut short by a new character
      // No valid form starts so: each byte is one U+FFFD.
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // an overlong "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    Utf16Converter converter;
    EXPECT_TRUE(Convert(converter, c.utf8) == c.units) << testing::HexOf(c.utf8);
  }
}

}  // namespace
}  // namespace polyroot::platform
