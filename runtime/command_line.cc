#include "runtime/command_line.h"

#include <cstring>

#include "arith/extended.h"
#include "arith/fp_environment.h"
#include "numbers/real_token.h"
#include "runtime/option_scanner.h"

namespace polyroot {
namespace {

enum Option {
  kEncoding,
  kQuiet,
  kDecimals,
  kTolerance,
  kPlot,
  kSteps,
  kForgiving,
  kAllRoots,
  kNoEdit,
  kHelp,
  kVersion
};

constexpr OptionDefinition kOptions[] = {
    {"encoding", true, '\0'},   {"quiet", false, 'q'},      {"decimals", true, '\0'},
    {"tolerance", true, '\0'},  {"plot", false, '\0'},      {"steps", false, '\0'},
    {"forgiving", false, '\0'}, {"all-roots", false, '\0'}, {"no-edit", false, '\0'},
    {"help", false, '\0'},      {"version", false, '\0'},
};

// The usage error's text, cut to its buffer but always ended by a line end.
class Message {
 public:
  explicit Message(CommandLine* command) : command_(command) { command_->usage_message_size = 0; }

  Message& operator<<(const char* text) {
    for (; *text != '\0'; ++text) {
      // The last byte is kept for the line end that Finish writes.
      if (command_->usage_message_size + 1 >= kUsageMessageCapacity) break;
      command_->usage_message[command_->usage_message_size++] = *text;
    }
    return *this;
  }

  void Finish(const char* program) {
    *this << "\nTry '" << program << " --help' for more information.";
    command_->usage_message[command_->usage_message_size++] = '\n';
    command_->action = CommandLine::Action::kUsageError;
  }

 private:
  CommandLine* command_;
};

// A value the option does not take, with what it does take, as GNU tools
// word it: "polyroot: invalid argument 'x' for '--decimals'".
void InvalidArgument(CommandLine* command, const char* program, Option option, const char* value,
                     const char* valid) {
  Message m(command);
  m << program << ": invalid argument '" << value << "' for '--" << kOptions[option].name << "'\n"
    << valid;
  m.Finish(program);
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

// A number as the dialogue reads one, positive and finite: "1e-13",
// "0.001", "+5e-320"; "0", "-1e-9", "1e5000" (past the extended range),
// "nan", "inf" and "1e-9x" fail. It is read as the run would read it, with
// 64-bit precision, but with every fault masked, so that a value past the
// range becomes an infinity that is refused here instead of a fault.
bool ParseTolerance(const char* value, ExtendedBits* tolerance) {
  const uint16_t run_word = StartupControlWord;
  StartupControlWord = kDefaultControlWord | kConditionMaskBits;
  ResetFloatingPoint();
  Extended x;
  const bool number =
      ParseRealToken(reinterpret_cast<const uint8_t*>(value), std::strlen(value), &x);
  StartupControlWord = run_word;
  ResetFloatingPoint();
  if (!number || IsNaN(x) || IsInfinite(x) || !(x > ExtendedFromDouble(0.0))) return false;
  *tolerance = BitsOf(x);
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

}  // namespace

void ParseCommandLine(int argc, const char* const* argv, CommandLine* command, bool slash_help) {
  *command = CommandLine{};
  if (argc < 1) return;
  const char* program = argv[0];
  OptionScanner scanner(argc, argv, kOptions, sizeof kOptions / sizeof kOptions[0]);
  for (;;) {
    const OptionScanner::Event event = scanner.Next();
    if (event.kind == OptionScanner::Kind::kEnd) break;
    if (event.kind == OptionScanner::Kind::kError) {
      Message m(command);
      m << scanner.message();
      m.Finish(program);
      return;
    }
    switch (static_cast<Option>(event.option)) {
      case kHelp:
        command->action = CommandLine::Action::kHelp;
        return;
      case kVersion:
        command->action = CommandLine::Action::kVersion;
        return;
      case kQuiet:
        command->quiet = true;
        break;
      case kPlot:
        command->plot = true;
        break;
      case kSteps:
        command->steps = true;
        break;
      case kForgiving:
        command->forgiving = true;
        break;
      case kAllRoots:
        command->all_roots = true;
        break;
      case kNoEdit:
        command->line_editing = false;
        break;
      case kEncoding:
        if (!ParseEncoding(event.value, &command->encoding)) {
          return InvalidArgument(command, program, kEncoding, event.value,
                                 "Valid arguments are:\n  - 'auto'\n  - 'cp932'\n  - 'utf-8'");
        }
        break;
      case kDecimals:
        if (!ParseDecimals(event.value, &command->root_decimals)) {
          return InvalidArgument(command, program, kDecimals, event.value,
                                 "Valid arguments are 0 to 18.");
        }
        break;
      case kTolerance:
        if (!ParseTolerance(event.value, &command->tolerance)) {
          return InvalidArgument(command, program, kTolerance, event.value,
                                 "Valid arguments are positive numbers, such as 1e-12.");
        }
        break;
    }
  }
  if (slash_help && scanner.FirstOperand() != nullptr &&
      std::strcmp(scanner.FirstOperand(), "/?") == 0) {
    command->action = CommandLine::Action::kHelp;
    return;
  }
  if (scanner.FirstOperand() != nullptr) {
    Message m(command);
    m << program << ": extra operand '" << scanner.FirstOperand() << "'";
    m.Finish(program);
    return;
  }
  // Quiet output has no room for a plot.
  if (command->quiet && command->plot) {
    Message m(command);
    m << program << ": options '--quiet' and '--plot' cannot be used together";
    m.Finish(program);
  }
}

}  // namespace polyroot
