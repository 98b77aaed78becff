#include "web/host.h"

#include <cstdio>
#include <cstring>

#include "platform/locale_codeset.h"
#include "web/js_host.h"
#include "web/line_editing.h"

namespace polyroot::web {
namespace {

// Room for one variable's value; CtypeLocaleName keeps only the last one
// it asked for. A longer name is cut, and no locale's name is that long.
char environment_value[256];

const char* Environment(const char* variable) {
  if (polyroot_host_environment(variable, environment_value, sizeof environment_value) < 0) {
    return nullptr;
  }
  return environment_value;
}

bool LocaleIsUtf8() { return platform::LocaleNameIsUtf8(platform::CtypeLocaleName(&Environment)); }

constexpr int32_t kInput = 0;
constexpr int32_t kOutput = 1;

bool LineEditingWanted(bool option) {
  if (!option || polyroot_host_is_terminal(kInput) != 1 ||
      polyroot_host_is_terminal(kOutput) != 1) {
    return false;
  }
  const char* off = Environment("POLYROOT_NO_EDIT");
  if (off != nullptr && off[0] != '\0' && std::strcmp(off, "0") != 0) return false;
  const char* term = Environment("TERM");
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

Encoding SystemHost::StreamEncoding(EncodingChoice choice, platform::Stream stream,
                                    platform::TextUse use) {
  const int32_t number = stream == platform::Stream::kOutput ? 1 : 2;
  return platform::EncodingByLocale(choice, use, polyroot_host_is_terminal(number) == 1,
                                    LocaleIsUtf8);
}

int32_t SystemHost::TerminalColumns() { return polyroot_host_columns(); }

// As the Linux program: Node.js hands on the process's own variables (the
// page names LANG, so it never gets the hint).
bool SystemHost::TerminalWithoutLocale() {
  if (polyroot_host_is_terminal(kOutput) != 1) return false;
  for (const char* variable : platform::kCtypeLocaleVariables) {
    if (Environment(variable) != nullptr) return false;
  }
  return true;
}

platform::GraphSink SystemHost::Graph() {
  if (polyroot_host_has_graph() != 1) return nullptr;
  return [](const char* bytes, size_t size) { polyroot_host_graph(bytes, size); };
}

void SystemHost::BeforeRun(bool edit_lines, Encoding output_encoding) {
  if (LineEditingWanted(edit_lines)) console_.EditLines(StartLineEditing(output_encoding));
}

// Every end of a run comes back here: the last answer, the end of input,
// an error report.
void SystemHost::AfterRun() { RestoreTerminal(); }

// The host reports Linux's error numbers, which are not this C library's
// (its 32 is ELOOP, Linux's EPIPE), so the words are Linux's own for the
// numbers a write of standard output can give, as the Linux program
// prints them.
void SystemHost::DescribeError(int error, char* out, size_t capacity) {
  struct Words {
    int error;
    const char* text;
  };
  static constexpr Words kLinuxWords[] = {
      {1, "Operation not permitted"},
      {5, "Input/output error"},
      {9, "Bad file descriptor"},
      {11, "Resource temporarily unavailable"},
      {13, "Permission denied"},
      {22, "Invalid argument"},
      {27, "File too large"},
      {28, "No space left on device"},
      {32, "Broken pipe"},
      {104, "Connection reset by peer"},
      {122, "Disk quota exceeded"},
  };
  if (capacity == 0) return;
  char unknown[32];
  const char* text = nullptr;
  for (const Words& w : kLinuxWords) {
    if (w.error == error) text = w.text;
  }
  if (text == nullptr) {
    std::snprintf(unknown, sizeof unknown, "Unknown error %d", error);
    text = unknown;
  }
  size_t n = 0;
  for (; text[n] != '\0' && n + 1 < capacity; ++n) out[n] = text[n];
  out[n] = '\0';
}

}  // namespace polyroot::web
