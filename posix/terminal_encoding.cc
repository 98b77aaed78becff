#include "posix/terminal_encoding.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

namespace polyroot::posix {
namespace {

// The locale is asked only for a terminal, and the program goes back to the
// "C" locale at once: nothing else of it depends on the locale.
bool LocaleIsUtf8() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset != nullptr &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

}  // namespace

Encoding EncodingFor(EncodingChoice choice, int fd) {
  switch (choice) {
    case EncodingChoice::kCp932:
      return kCp932;
    case EncodingChoice::kUtf8:
      return kUtf8;
    case EncodingChoice::kAuto:
      break;
  }
  return isatty(fd) == 1 && LocaleIsUtf8() ? kUtf8 : kCp932;
}

Encoding LocaleEncoding(EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::kCp932:
      return kCp932;
    case EncodingChoice::kUtf8:
      return kUtf8;
    case EncodingChoice::kAuto:
      break;
  }
  return LocaleIsUtf8() ? kUtf8 : kCp932;
}

int TerminalColumns(int fd) {
  struct winsize size = {};
  if (isatty(fd) != 1 || ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace polyroot::posix
