// The codeset in a locale's name, which decides the encoding when the named
// locale is not installed, and which variable names the locale.
#include "platform/locale_codeset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace polyroot::platform {
namespace {

TEST(LocaleNameIsUtf8, ReadsTheCodesetBetweenTheDotAndTheModifier) {
  struct Case {
    const char* name;
    bool utf8;
  };
  const Case cases[] = {
      {"ja_JP.UTF-8", true},
      {"ja_JP.utf8", true},
      {"en_US.Utf-8", true},
      {"C.UTF-8", true},
      {"de_DE.UTF-8@euro", true},
      {"ja_JP.UTF8", true},
      {"ja_JP", false},
      {"ja_JP.eucJP", false},
      {"ja_JP.SJIS", false},
      {"ja_JP.UTF-16", false},
      {"ja_JP.utf", false},
      {"ja_JP.utf88", false},
      {"ja_JP@UTF-8", false},
      {"UTF-8", false},
      {"C", false},
      {"POSIX", false},
      {"", false},
      {"ja_JP.", false},
      {"sr_RS@latin.UTF-8", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleNameIsUtf8(c.name), c.utf8) << c.name;
  EXPECT_FALSE(LocaleNameIsUtf8(nullptr));
}

// A stand-in environment for CtypeLocaleName.
std::map<std::string, std::string>* g_environment = nullptr;
const char* Lookup(const char* variable) {
  const auto it = g_environment->find(variable);
  return it == g_environment->end() ? nullptr : it->second.c_str();
}

TEST(CtypeLocaleName, TheFirstSetOfLcAllLcCtypeAndLangDecides) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* expected;
  };
  const Case cases[] = {
      {{}, nullptr},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_CTYPE", "C"}}, "C"},
      {{{"LANG", "C"}, {"LC_CTYPE", "C"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      // An empty variable counts as not set.
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_CTYPE", ""}, {"LC_ALL", ""}}, "ja_JP.UTF-8"},
      // Other categories do not name the character types.
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}}, nullptr},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> environment = c.environment;
    g_environment = &environment;
    const char* name = CtypeLocaleName(&Lookup);
    if (c.expected == nullptr) {
      EXPECT_EQ(name, nullptr) << name;
    } else {
      ASSERT_NE(name, nullptr) << c.expected;
      EXPECT_STREQ(name, c.expected);
    }
  }
  g_environment = nullptr;
}

}  // namespace
}  // namespace polyroot::platform
