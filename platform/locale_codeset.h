// Whether a locale's name says that its character set is UTF-8, for the
// case where the locale itself is not installed (many systems carry only
// C.UTF-8) and setlocale cannot tell. A name is
// "language[_territory][.codeset][@modifier]"; the codeset counts as UTF-8
// when its letters and digits, in any case, spell "utf8", as the C library
// compares codesets:
//   "ja_JP.UTF-8" -> true    "en_US.utf8" -> true    "de_DE.UTF-8@euro" -> true
//   "ja_JP" -> false         "ja_JP.eucJP" -> false  "" or nullptr -> false
#ifndef POLYROOT_PLATFORM_LOCALE_CODESET_H_
#define POLYROOT_PLATFORM_LOCALE_CODESET_H_

namespace polyroot::platform {

bool LocaleNameIsUtf8(const char* name);

// The variables that name the locale of character types, in the order in
// which they count: the first that is set and not empty decides.
inline constexpr const char* kCtypeLocaleVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};

// The value of the first of kCtypeLocaleVariables that `lookup` finds set
// and not empty (the program passes getenv); nullptr when none is.
using EnvironmentLookup = const char* (*)(const char* variable);
const char* CtypeLocaleName(EnvironmentLookup lookup);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_LOCALE_CODESET_H_
