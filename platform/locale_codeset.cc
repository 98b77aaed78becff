/*
 * Tells from a locale name alone whether its codeset spells utf8, ignoring case and any
 * punctuation, and finds the first environment variable that names the locale of character types.
 */
#include "platform/locale_codeset.h"

namespace polyroot::platform {
namespace {

constexpr char kUtf8Letters[] = "utf8";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool LocaleNameIsUtf8(const char* name) {
  if (name == nullptr) return false;
  const char* p = name;
  while (*p != '\0' && *p != '.' && *p != '@') ++p;
  if (*p != '.') return false;
  ++p;
  // Compares the codeset's letters and digits, up to the modifier, with "utf8".
  const char* want = kUtf8Letters;
  for (; *p != '\0' && *p != '@'; ++p) {
    if (!IsAlphanumeric(*p)) continue;
    // A wrong or extra letter fails at once: in "utf16" the '1' meets the '8' of "utf8"; in
    // "UTF-8" the '-' is skipped.
    if (*want == '\0' || Lower(*p) != *want) return false;
    ++want;
  }
  return *want == '\0';
}

const char* CtypeLocaleName(EnvironmentLookup lookup) {
  for (const char* variable : kCtypeLocaleVariables) {
    const char* value = lookup(variable);
    // An empty value is passed over, so LC_ALL set to "" lets LC_CTYPE decide.
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

}  // namespace polyroot::platform
