// Reads a command line by the conventions of GNU tools, as getopt_long does
// them, without changing argv and without allocating:
//   - "--name" and any unambiguous abbreviation of it ("--dec" for
//     "--decimals"); an exact name wins over longer names it begins;
//   - "--name=value" and "--name value" (the next argument is the value even
//     when it begins with '-'); "-q" and clusters "-qq";
//   - "--" ends the options; "-" and every argument that does not begin with
//     '-' are operands, wherever they stand (the options are read first).
// Errors are written in GNU's words, with argv[0] as the program's name:
//   "polyroot: unrecognized option '--bogus=4'"
//   "polyroot: option '--ver' is ambiguous; possibilities: '--version' '--verbose'"
//   "polyroot: option '--plot' doesn't allow an argument"     (for "--pl=3")
//   "polyroot: option '--decimals' requires an argument"      (for "--dec")
//   "polyroot: invalid option -- 'x'"
//   "polyroot: option requires an argument -- 'd'"
// POSIXLY_CORRECT, optional values and "-W" are not taken: no option needs them.
#ifndef POLYROOT_RUNTIME_OPTION_SCANNER_H_
#define POLYROOT_RUNTIME_OPTION_SCANNER_H_

#include <cstddef>

namespace polyroot {

struct OptionDefinition {
  const char* name;  // the long name, without "--"
  bool takes_value;
  char short_name;  // '\0' for a long option only
};

// Room for an error line: the program's name and the argument at fault are
// cut to fit, never past it.
inline constexpr size_t kOptionMessageCapacity = 512;

class OptionScanner {
 public:
  enum class Kind {
    kOption,  // `option` is the index in the table, `value` its value or null
    kError,   // message() says what was wrong
    kEnd,     // no more options; FirstOperand() tells whether operands stood
  };
  struct Event {
    Kind kind;
    int option;
    const char* value;
  };

  OptionScanner(int argc, const char* const* argv, const OptionDefinition* definitions,
                size_t definition_count);

  Event Next();

  // The error line of the last kError, without a line end.
  const char* message() const { return message_; }

  // The first operand of the whole line, or null; meaningful after kEnd.
  const char* FirstOperand() const { return first_operand_; }

 private:
  static constexpr int kNoMatch = -1;
  static constexpr int kAmbiguous = -2;

  int Match(const char* name, size_t length) const;
  Event Long(const char* arg);
  Event Ambiguous(const char* arg, const char* name, size_t length);
  Event Short();
  Event Complaint(const char* before, const char* subject, const char* after);
  Event Error();
  void Append(const char* text);
  void AppendChar(char c);

  int argc_;
  const char* const* argv_;
  const OptionDefinition* definitions_;
  size_t definition_count_;
  int next_ = 1;                   // the next argument to look at
  const char* cluster_ = nullptr;  // the rest of a "-abc" cluster
  bool options_ended_ = false;     // after "--"
  const char* first_operand_ = nullptr;
  char message_[kOptionMessageCapacity] = {};
  size_t message_size_ = 0;
};

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_OPTION_SCANNER_H_
