// The message formatter: %s %d %x %p, argument indexes, and the cut at the
// end of the area.
#include "errors/format_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "errors/messages.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using testing::Cp932FromUtf8;
using testing::HexOf;

// Str passes bytes with an explicit length, so embedded zero bytes survive; Num passes a signed
// 64-bit value.
FormatArg Str(std::string_view s) { return FormatArg::Bytes(s.data(), s.size()); }
FormatArg Num(int64_t v) { return FormatArg::Number(v); }

// The buffer is one byte larger than capacity and prefilled with 0x7f, so a missing terminator or
// a write past the area shows up; only capacity is passed to FormatMessage.
std::string Format(std::string_view tmpl, const std::vector<FormatArg>& args,
                   size_t capacity = 1024) {
  std::vector<char> out(capacity + 1, '\x7f');
  const size_t n = FormatMessage(tmpl.data(), tmpl.size(), args.data(),
                                 static_cast<int>(args.size()), out.data(), capacity);
  // The text plus its zero byte must fit within the area, so n stays below capacity.
  EXPECT_LT(n, capacity);
  EXPECT_EQ(out[n], '\0') << "the text ends with a zero byte";
  return std::string(out.data(), n);
}

struct FormatCase {
  const char* name;
  std::string_view tmpl;
  std::vector<FormatArg> args;
  std::string expected;
};

// A function-local static is built on first use, so the suite registration below can read its
// size.
const std::vector<FormatCase>& Cases() {
  static const std::vector<FormatCase> cases = {
      {"plain text", "no directives", {}, "no directives"},
      {"text", "<%s>", {Str("abc")}, "<abc>"},
      {"empty text", "<%s>", {Str("")}, "<>"},
      {"text with a zero byte",
       "<%s>",
       {Str(std::string_view("a\0b", 3))},
       std::string("<a\0b>", 5)},
      {"decimal", "%d", {Num(104)}, "104"},
      {"zero", "%d", {Num(0)}, "0"},
      {"negative decimal", "%d", {Num(-5)}, "-5"},
      {"most negative", "%d", {Num(INT32_MIN)}, "-2147483648"},
      {"largest", "%d", {Num(INT32_MAX)}, "2147483647"},
      {"hexadecimal", "%x", {Num(0xC000001D)}, "C000001D"},
      {"hexadecimal upper case, no leading zeros", "%x", {Num(0xff)}, "FF"},
      {"hexadecimal zero", "%x", {Num(0)}, "0"},
      {"address", "%p", {Num(0x1234)}, "00001234"},
      {"address zero", "%p", {Num(0)}, "00000000"},
      {"address full", "%p", {Num(0xABCDEF01)}, "ABCDEF01"},
      {"in order", "%s-%d-%x-%p", {Str("a"), Num(-1), Num(255), Num(16)}, "a--1-FF-00000010"},
      {"indexes", "%1:s %0:s", {Str("first"), Str("second")}, "second first"},
      {"index with other kinds",
       "%2:p %0:d %1:x",
       {Num(12), Num(0xBEEF), Num(0x400)},
       "00000400 12 BEEF"},
      {"one argument twice", "%0:s%0:s", {Str("ab")}, "abab"},
      {"indexed address, then index 2",
       "at %0:p to %2:p, %1:s",
       {Num(0x00401000), Str("read"), Num(0x10)},
       "at 00401000 to 00000010, read"},
  };
  return cases;
}

class FormatTable : public ::testing::TestWithParam<size_t> {};

TEST_P(FormatTable, Fills) {
  const FormatCase& c = Cases()[GetParam()];
  EXPECT_EQ(Format(c.tmpl, c.args), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Templates, FormatTable, ::testing::Range<size_t>(0, Cases().size()));

// With the default capacity of 1024, at most 1023 bytes of text are written before the zero byte:
// "<" plus 1022 of the 1500 a's, so the closing ">" is lost.
TEST(FormatMessage, CutAt1023Bytes) {
  const std::string long_text(1500, 'a');
  const std::string out = Format("<%s>", {Str(long_text)});
  EXPECT_EQ(out, "<" + std::string(1022, 'a'));

  std::string tmpl(2000, 'b');
  EXPECT_EQ(Format(tmpl, {}), std::string(1023, 'b'));

  // Here 1021 + 2 = 1023 bytes exactly fill the area.
  const std::string exact(1021, 'c');
  EXPECT_EQ(Format("<%s>", {Str(exact)}), "<" + exact + ">");  // 1023 bytes: nothing cut
}

TEST(FormatMessage, CutAtASmallerArea) {
  // Capacity 5 leaves room for 4 bytes, so the eight digits of %p are cut to "1234"; capacity 1
  // holds only the zero byte.
  EXPECT_EQ(Format("%p", {Num(0x12345678)}, 5), "1234");
  EXPECT_EQ(Format("abc", {}, 1), "");
}

// The program's own templates, in code page 932.
std::string Template(uint16_t id) {
  // Loads a message by id and keeps only its code page 932 bytes, by size.
  const Text& t = LoadMessage(id);
  return std::string(t.cp932, t.cp932_size);
}

TEST(FormatMessage, IoErrorTemplate) {
  EXPECT_EQ(HexOf(Format(Template(message_id::kIoErrorNumber), {Num(104)})),
            HexOf(Cp932FromUtf8("I/O エラー (104)")));
}

TEST(FormatMessage, ExternalExceptionTemplate) {
  EXPECT_EQ(HexOf(Format(Template(message_id::kExternalException), {Num(0xC000001D)})),
            HexOf(Cp932FromUtf8("外部例外 C000001D")));
}

TEST(FormatMessage, AccessViolationTemplates) {
  const std::string read = Template(message_id::kReadAccess);
  const std::string write = Template(message_id::kWriteAccess);
  EXPECT_EQ(read, Cp932FromUtf8("読み込み"));
  EXPECT_EQ(write, Cp932FromUtf8("書き込み"));
  // Arguments follow the template's indexes: %0:p is the fault address, %1:s the access word, %2:p
  // the target address.
  EXPECT_EQ(HexOf(Format(Template(message_id::kAccessViolation),
                         {Num(0x00401000), Str(read), Num(0x00000010)})),
            HexOf(Cp932FromUtf8(
                "アドレス 00401000 でアドレス 00000010 に対する読み込み違反がおきました。")));
  // The module template takes four arguments: the address, the module name, the access word and
  // the target address.
  EXPECT_EQ(HexOf(Format(Template(message_id::kModuleAccessViolation),
                         {Num(0x00401000), Str("polyroot.exe"), Str(write), Num(0x0000ABCD)})),
            HexOf(Cp932FromUtf8("モジュール 'polyroot.exe' のアドレス 00401000 でアドレス 0000ABCD "
                                "に対する書き込み違反がおきました。")));
}

TEST(FormatMessage, ReportTemplate) {
  const std::string tmpl = Template(message_id::kReportTemplate);
  // The template's length is fixed, so any change to its text is caught here.
  EXPECT_EQ(tmpl.size(), 45u);
  const std::string message = Cp932FromUtf8("範囲チェックエラー");
  // Five arguments: class name, module, address, message and final punctuation; the template
  // itself supplies the line break between them.
  EXPECT_EQ(HexOf(Format(
                tmpl, {Str("ERangeError"), Str("polyroot"), Num(0x2A3F), Str(message), Str(".")})),
            HexOf(Cp932FromUtf8("ERangeErrorがモジュール polyroot の 00002A3F で発生しました。\n"
                                "範囲チェックエラー.")));
}

}  // namespace
}  // namespace polyroot
