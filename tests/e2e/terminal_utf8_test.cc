// A person at a UTF-8 terminal: the program runs in a pseudo-terminal under
// a UTF-8 locale, and each answer is typed only once its prompt is on the
// screen. The screen must show the Japanese texts readably.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/plot.h"
#include "support/process_runner.h"

namespace {

using polyroot::e2e::InputKind;
using polyroot::e2e::Millis;
using polyroot::e2e::OutputKind;
using polyroot::e2e::Process;
using polyroot::e2e::ProcessOptions;

constexpr Millis kPromptTimeout(10000);

const std::vector<std::string> kUtf8Locale = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
const std::vector<std::string> kCLocale = {"LANG=C", "LC_ALL=C"};

// The program in a pseudo-terminal with these locale variables and arguments.
class Terminal {
 public:
  explicit Terminal(const std::vector<std::string>& environment,
                    const std::vector<std::string>& arguments = {})
      : process_(Options(environment, arguments)) {}

  // Reads the screen until `text` has appeared after what was seen before;
  // false on timeout.
  bool WaitFor(const std::string& text) {
    const size_t at = process_.WaitForText(text, seen_, kPromptTimeout);
    if (at == std::string::npos) return false;
    seen_ = at + text.size();
    return true;
  }

  void Type(const std::string& line) { ASSERT_TRUE(process_.Write(line + "\r")); }  // Enter

  int Wait() { return process_.Finish().exit_code; }

  const std::string& screen() const { return process_.out(); }

 private:
  static ProcessOptions Options(const std::vector<std::string>& environment,
                                const std::vector<std::string>& arguments) {
    ProcessOptions o;
    o.input_kind = InputKind::kTerminal;
    o.output_kind = OutputKind::kTerminal;
    o.environment = environment;
    o.arguments = arguments;
    return o;
  }

  Process process_;
  size_t seen_ = 0;
};

TEST(TerminalUtf8, APersonReadsTheDialogueAndTheRoot) {
  Terminal t(kUtf8Locale);
  ASSERT_TRUE(t.WaitFor("高次方程式の実数解（二分法）")) << t.screen();
  ASSERT_TRUE(t.WaitFor("何次方程式ですか [1-9] ? ")) << t.screen();
  t.Type("3");
  ASSERT_TRUE(t.WaitFor("係数を入れてください")) << t.screen();
  const std::pair<const char*, const char*> coefficients[] = {
      {"3", "1"}, {"2", "-6"}, {"1", "11"}, {"0", "-6"}};
  for (const auto& [index, value] : coefficients) {
    ASSERT_TRUE(t.WaitFor(std::string("ａ") + index + " ? ")) << t.screen();
    t.Type(value);
  }
  ASSERT_TRUE(t.WaitFor("1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0")) << t.screen();
  ASSERT_TRUE(t.WaitFor("解を探す区間 [ａ ｂ] ? ")) << t.screen();
  t.Type("0 1.5");
  ASSERT_TRUE(t.WaitFor("ｘ＝1.00000000")) << t.screen();
  ASSERT_TRUE(t.WaitFor("区間を変更して調べますか [y/n] ? ")) << t.screen();
  t.Type("n");
  EXPECT_EQ(t.Wait(), 0);
}

// With --plot the person sees, after the root, the curve in braille and the
// root marked on the axis, in the terminal's 80 columns; the blank line and
// the question follow the plot.
TEST(TerminalUtf8, APersonSeesThePlotInBraille) {
  Terminal t(kUtf8Locale, {"--plot"});
  ASSERT_TRUE(t.WaitFor("何次方程式ですか [1-9] ? ")) << t.screen();
  t.Type("2");
  for (const char* value : {"1", "0", "-2"}) {
    ASSERT_TRUE(t.WaitFor(" ? ")) << t.screen();
    t.Type(value);
  }
  ASSERT_TRUE(t.WaitFor("解を探す区間 [ａ ｂ] ? ")) << t.screen();
  t.Type("-2 2");
  ASSERT_TRUE(t.WaitFor("ｘ＝-1.41421356\r\n")) << t.screen();
  ASSERT_TRUE(t.WaitFor("区間を変更して調べますか [y/n] ? ")) << t.screen();
  const std::string& screen = t.screen();
  const size_t plot =
      screen.find("ｘ＝-1.41421356\r\n") + std::string("ｘ＝-1.41421356\r\n").size();
  const std::string lines = screen.substr(plot, screen.find("\r\n区間を変更", plot) - plot);
  EXPECT_NE(lines.find("\xE2\xA0"), std::string::npos) << "braille: " << lines;
  EXPECT_NE(lines.find(" 0 +"), std::string::npos) << lines;
  EXPECT_NE(lines.find("o"), std::string::npos) << lines;
  EXPECT_NE(lines.find("-2   -1.41421356"), std::string::npos) << "the ends and the root" << lines;
  size_t count = 0;
  for (size_t start = 0, end; (end = lines.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    ++count;
    size_t cells = 0;  // braille takes 3 bytes and 1 column
    for (size_t i = start; i < end; ++i) cells += (lines[i] & 0xC0) != 0x80;
    EXPECT_LE(cells, 80u) << lines.substr(start, end - start);
  }
  EXPECT_EQ(count, static_cast<size_t>(polyroot::kPlotLines));
  t.Type("n");
  EXPECT_EQ(t.Wait(), 0);
}

TEST(TerminalUtf8, TheErrorReportIsReadableToo) {
  Terminal t(kUtf8Locale);
  ASSERT_TRUE(t.WaitFor("何次方程式ですか [1-9] ? ")) << t.screen();
  t.Type("abc");
  ASSERT_TRUE(t.WaitFor("EInOutErrorがモジュール polyroot の ")) << t.screen();
  ASSERT_TRUE(t.WaitFor(" で発生しました。")) << t.screen();
  ASSERT_TRUE(t.WaitFor("入力値が数値ではありません.")) << t.screen();
  EXPECT_EQ(t.Wait(), 1);
}

// Which encoding the dialogue gets at a terminal: the locale's, unless the
// option says otherwise. A locale that is named but not installed (setlocale
// fails; many systems carry only C.UTF-8) counts by the codeset in its name;
// "ja_XX" is a territory that no system has.
TEST(TerminalUtf8, TheLocaleOrTheOptionChoosesTheEncoding) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    bool utf8;
  };
  const std::string cp932_prompt = "\x89\xBD\x8E\x9F\x95\xFB\x92\xF6\x8E\xAE";  // 何次方程式
  const std::string utf8_prompt = "何次方程式";
  const Case cases[] = {
      {"c_locale", kCLocale, {}, false},
      {"utf8_locale_option_cp932", kUtf8Locale, {"--encoding=cp932"}, false},
      {"uninstalled_utf8_locale", {"LC_ALL=", "LC_CTYPE=", "LANG=ja_XX.UTF-8"}, {}, true},
      {"uninstalled_utf8_locale_lower_case", {"LC_ALL=ja_XX.utf8"}, {}, true},
      {"uninstalled_euc_locale", {"LC_ALL=", "LC_CTYPE=", "LANG=ja_XX.eucJP"}, {}, false},
      // The first that is set decides: here LC_CTYPE, an installed non-UTF-8 one.
      {"lc_ctype_before_lang", {"LC_ALL=", "LC_CTYPE=C", "LANG=ja_XX.UTF-8"}, {}, false},
  };
  for (const Case& c : cases) {
    Terminal t(c.environment, c.arguments);
    EXPECT_TRUE(t.WaitFor(c.utf8 ? utf8_prompt : cp932_prompt)) << c.name << ": " << t.screen();
  }
}

// Where no variable names a locale at all, the texts go out in code page
// 932 as in the C locale, and one line on standard error (never among the
// dialogue's bytes) names the option that gives UTF-8.
TEST(TerminalUtf8, WithoutAnyLocaleVariableOneLineNamesTheOption) {
  const std::vector<std::string> no_locale = {"LANG", "LC_ALL", "LC_CTYPE"};
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    OutputKind output;
    bool hint;
  };
  const Case cases[] = {
      {"no locale variable", no_locale, {}, OutputKind::kTerminal, true},
      {"the help", no_locale, {"--help"}, OutputKind::kTerminal, true},
      {"with --plot", no_locale, {"--plot"}, OutputKind::kTerminal, true},
      {"an empty LANG is set", {"LANG=", "LC_ALL", "LC_CTYPE"}, {}, OutputKind::kTerminal, false},
      {"only LC_CTYPE", {"LANG", "LC_ALL", "LC_CTYPE=C"}, {}, OutputKind::kTerminal, false},
      {"the C locale", kCLocale, {}, OutputKind::kTerminal, false},
      {"code page 932 chosen", no_locale, {"--encoding=cp932"}, OutputKind::kTerminal, false},
      {"UTF-8 chosen", no_locale, {"--encoding=utf-8"}, OutputKind::kTerminal, false},
      {"output to a pipe", no_locale, {}, OutputKind::kPipe, false},
  };
  const std::string input = "3\n1\n-6\n11\n-6\n0 1.5\nn\n";
  const auto run = [&](const std::vector<std::string>& environment,
                       const std::vector<std::string>& arguments, OutputKind output) {
    ProcessOptions o;
    o.output_kind = output;
    o.environment = environment;
    o.arguments = arguments;
    if (output == OutputKind::kPipe) {
      o.input = input;
      return Process(o).Finish();
    }
    o.input_kind = InputKind::kTerminal;  // as a person's terminal is both
    Process p(o);
    if (arguments.empty() || arguments[0] != "--help") p.Write(input);
    return p.Finish();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = run(c.environment, c.arguments, c.output);
    const auto in_c_locale = run(kCLocale, c.arguments, c.output);
    EXPECT_EQ(got.exit_code, 0);
    EXPECT_TRUE(got.out == in_c_locale.out) << "the same bytes as in the C locale";
    if (!c.hint) {
      EXPECT_EQ(got.err, "");
      continue;
    }
    ASSERT_FALSE(got.err.empty());
    EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << got.err << ": one line";
    EXPECT_NE(got.err.find(": no locale is set (LANG, LC_ALL, LC_CTYPE)"), std::string::npos)
        << got.err;
    EXPECT_NE(got.err.find("use --encoding=utf-8"), std::string::npos) << got.err;
  }
}

}  // namespace
