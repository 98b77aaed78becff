#include "runtime/command_line.h"

#include <cstring>

namespace polyroot {
namespace {

constexpr char kEncodingOption[] = "--encoding";
constexpr char kDecimalsOption[] = "--decimals";

// "--name=value" or "--name" followed by the value as the next argument.
// Returns false when `arg` is not the option; *value is null when the value
// is missing.
bool OptionWithValue(const char* arg, const char* name, size_t name_size, int argc,
                     const char* const* argv, int* i, const char** value) {
  if (std::strncmp(arg, name, name_size) != 0) return false;
  if (arg[name_size] == '=') {
    *value = arg + name_size + 1;
  } else if (arg[name_size] == '\0') {
    *value = *i + 1 < argc ? argv[++*i] : nullptr;
  } else {
    return false;
  }
  return true;
}

// Decimal digits only, 0 to 18: "8" -> 8, "08" -> 8; "", "-1", "19", "1e1" fail.
bool ParseDecimals(const char* value, int32_t* decimals) {
  if (*value == '\0') return false;
  int32_t n = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
    if (n > kMaxRootDecimals) return false;
  }
  *decimals = n;
  return true;
}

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
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* value = nullptr;
    if (std::strcmp(arg, "--help") == 0) {
      c.action = CommandLine::Action::kHelp;
    } else if (std::strcmp(arg, "--version") == 0) {
      if (c.action != CommandLine::Action::kHelp) c.action = CommandLine::Action::kVersion;
    } else if (OptionWithValue(arg, kEncodingOption, sizeof kEncodingOption - 1, argc, argv, &i,
                               &value)) {
      if (value == nullptr) return UsageError("option requires an argument", arg);
      if (!ParseEncoding(value, &c.encoding)) return UsageError("invalid encoding", value);
    } else if (OptionWithValue(arg, kDecimalsOption, sizeof kDecimalsOption - 1, argc, argv, &i,
                               &value)) {
      if (value == nullptr) return UsageError("option requires an argument", arg);
      if (!ParseDecimals(value, &c.root_decimals)) {
        return UsageError("invalid number of decimals (0 to 18)", value);
      }
    } else if (std::strcmp(arg, "-q") == 0 || std::strcmp(arg, "--quiet") == 0) {
      if (c.plot) return UsageError("option conflicts with --plot", arg);
      c.quiet = true;
    } else if (std::strcmp(arg, "--plot") == 0) {
      if (c.quiet) return UsageError("option conflicts with --quiet", arg);
      c.plot = true;
    } else if (std::strcmp(arg, "--no-edit") == 0) {
      c.line_editing = false;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      return UsageError("unrecognized option", arg);
    } else {
      return UsageError("extra operand", arg);
    }
  }
  return c;
}

}  // namespace polyroot
