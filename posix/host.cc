#include "posix/host.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/locale_codeset.h"
#include "posix/line_editing.h"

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

constexpr int kOutputFd = 1;
constexpr int kDiagnosticFd = 2;

}  // namespace

Encoding SystemHost::StreamEncoding(EncodingChoice choice, platform::Stream stream,
                                    platform::TextUse use) {
  const int fd = stream == platform::Stream::kOutput ? kOutputFd : kDiagnosticFd;
  return platform::EncodingByLocale(choice, use, isatty(fd) == 1, LocaleIsUtf8);
}

int32_t SystemHost::TerminalColumns() {
  struct winsize size = {};
  if (isatty(kOutputFd) != 1 || ioctl(kOutputFd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// A close interrupted by a signal has closed the descriptor all the same.
int SystemHost::CloseOutput() { return close(kOutputFd) != 0 && errno != EINTR ? errno : 0; }

void SystemHost::DescribeError(int error, char* out, size_t capacity) {
  if (capacity == 0) return;
  const char* text = std::strerror(error);
  size_t n = 0;
  for (; text[n] != '\0' && n + 1 < capacity; ++n) out[n] = text[n];
  out[n] = '\0';
}

void SystemHost::BeforeRun(bool edit_lines, Encoding output_encoding) {
  if (LineEditingWanted(edit_lines)) console_.EditLines(StartLineEditing(output_encoding));
}

// The terminal first: a run into a file or a pipe, the usual one of a
// script, looks at no variable.
bool SystemHost::TerminalWithoutLocale() {
  if (isatty(kOutputFd) != 1) return false;
  for (const char* variable : platform::kCtypeLocaleVariables) {
    if (std::getenv(variable) != nullptr) return false;
  }
  return true;
}

// Every end of a run comes back here: the last answer, the end of input,
// an error report.
void SystemHost::AfterRun() { RestoreTerminal(); }

}  // namespace polyroot::posix
