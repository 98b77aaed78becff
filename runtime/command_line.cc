#include "runtime/command_line.h"

#include <cstring>

namespace polyroot {
namespace {

constexpr char kEncodingOption[] = "--encoding";

bool ParseEncoding(const char* value, EncodingChoice* choice) {
  if (std::strcmp(value, "auto") == 0) {
    *choice = EncodingChoice::kAuto;
  } else if (std::strcmp(value, "cp932") == 0 || std::strcmp(value, "CP932") == 0) {
    *choice = EncodingChoice::kCp932;
  } else if (std::strcmp(value, "utf-8") == 0 || std::strcmp(value, "UTF-8") == 0 ||
             std::strcmp(value, "utf8") == 0) {
    *choice = EncodingChoice::kUtf8;
  } else {
    return false;
  }
  return true;
}

CommandLine UsageError(const char* error, const char* argument) {
  CommandLine c;
  c.action = CommandLine::Action::kUsageError;
  c.error = error;
  c.argument = argument;
  return c;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  const size_t option_size = sizeof kEncodingOption - 1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      c.action = CommandLine::Action::kHelp;
    } else if (std::strcmp(arg, "--version") == 0) {
      if (c.action != CommandLine::Action::kHelp) c.action = CommandLine::Action::kVersion;
    } else if (std::strncmp(arg, kEncodingOption, option_size) == 0 &&
               (arg[option_size] == '=' || arg[option_size] == '\0')) {
      const char* value = arg[option_size] == '=' ? arg + option_size + 1 : nullptr;
      if (value == nullptr) {
        if (i + 1 >= argc) return UsageError("option requires an argument", arg);
        value = argv[++i];
      }
      if (!ParseEncoding(value, &c.encoding)) return UsageError("invalid encoding", value);
    } else if (arg[0] == '-' && arg[1] != '\0') {
      return UsageError("unrecognized option", arg);
    } else {
      return UsageError("extra operand", arg);
    }
  }
  return c;
}

}  // namespace polyroot
