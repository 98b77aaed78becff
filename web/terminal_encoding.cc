#include "web/terminal_encoding.h"

#include "platform/locale_codeset.h"
#include "web/host.h"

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

}  // namespace

Encoding EncodingFor(EncodingChoice choice, int stream) {
  switch (choice) {
    case EncodingChoice::kCp932:
      return kCp932;
    case EncodingChoice::kUtf8:
      return kUtf8;
    case EncodingChoice::kAuto:
      break;
  }
  return polyroot_host_is_terminal(stream) == 1 && LocaleIsUtf8() ? kUtf8 : kCp932;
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

}  // namespace polyroot::web
