#include "posix/terminal_encoding.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/locale_codeset.h"

namespace polyroot::posix {
namespace {

const char* Environment(const char* variable) { return std::getenv(variable); }

// The locale is asked only here, and the program goes back to the "C"
// locale at once: nothing else of it depends on the locale.
bool LocaleIsUtf8() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    // Named but not installed: the name's codeset is all there is to go by.
    return platform::LocaleNameIsUtf8(platform::CtypeLocaleName(&Environment));
  }
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset != nullptr &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

// The encoding the option forces, or false for kAuto.
bool Forced(EncodingChoice choice, Encoding* encoding) {
  switch (choice) {
    case EncodingChoice::kCp932:
      *encoding = kCp932;
      return true;
    case EncodingChoice::kUtf8:
      *encoding = kUtf8;
      return true;
    case EncodingChoice::kAuto:
      break;
  }
  return false;
}

}  // namespace

Encoding EncodingFor(EncodingChoice choice, int fd) {
  Encoding encoding;
  if (Forced(choice, &encoding)) return encoding;
  return isatty(fd) == 1 && LocaleIsUtf8() ? kUtf8 : kCp932;
}

Encoding HelpEncoding(EncodingChoice choice) {
  Encoding encoding;
  if (Forced(choice, &encoding)) return encoding;
  return LocaleIsUtf8() ? kUtf8 : kCp932;
}

}  // namespace polyroot::posix
