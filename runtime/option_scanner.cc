#include "runtime/option_scanner.h"

#include <cstring>

namespace polyroot {

OptionScanner::OptionScanner(int argc, const char* const* argv, const OptionDefinition* definitions,
                             size_t definition_count)
    : argc_(argc), argv_(argv), definitions_(definitions), definition_count_(definition_count) {}

void OptionScanner::AppendChar(char c) {
  if (message_size_ + 1 < kOptionMessageCapacity) message_[message_size_++] = c;
  message_[message_size_] = '\0';
}

void OptionScanner::Append(const char* text) {
  for (; *text != '\0'; ++text) AppendChar(*text);
}

OptionScanner::Event OptionScanner::Error() { return Event{Kind::kError, -1, nullptr}; }

OptionScanner::Event OptionScanner::Next() {
  message_size_ = 0;
  message_[0] = '\0';
  if (cluster_ != nullptr && *cluster_ != '\0') return Short();
  cluster_ = nullptr;
  while (next_ < argc_) {
    const char* arg = argv_[next_++];
    if (options_ended_ || arg[0] != '-' || arg[1] == '\0') {
      if (first_operand_ == nullptr) first_operand_ = arg;
      continue;
    }
    if (arg[1] != '-') {
      cluster_ = arg + 1;
      return Short();
    }
    if (arg[2] == '\0') {
      options_ended_ = true;
      continue;
    }
    return Long(arg);
  }
  return Event{Kind::kEnd, -1, nullptr};
}

// The definition that the first `length` letters of `name` name: the one
// whose whole name they are, else the only one they begin.
int OptionScanner::Match(const char* name, size_t length) const {
  int found = kNoMatch;
  for (size_t i = 0; i < definition_count_; ++i) {
    if (std::strncmp(definitions_[i].name, name, length) != 0) continue;
    // The whole name: no longer one that it begins counts.
    if (definitions_[i].name[length] == '\0') return static_cast<int>(i);
    found = found == kNoMatch ? static_cast<int>(i) : kAmbiguous;
  }
  return found;
}

// The program's name and the three pieces of an error line.
OptionScanner::Event OptionScanner::Complaint(const char* before, const char* subject,
                                              const char* after) {
  Append(argv_[0]);
  Append(before);
  Append(subject);
  Append(after);
  return Error();
}

// An abbreviation that several names begin: all of them are listed.
OptionScanner::Event OptionScanner::Ambiguous(const char* arg, const char* name, size_t length) {
  Complaint(": option '", arg, "' is ambiguous; possibilities:");
  for (size_t i = 0; i < definition_count_; ++i) {
    if (std::strncmp(definitions_[i].name, name, length) != 0) continue;
    Append(" '--");
    Append(definitions_[i].name);
    Append("'");
  }
  return Error();
}

// "--name", "--name=value" or "--name value", the name possibly cut short.
OptionScanner::Event OptionScanner::Long(const char* arg) {
  const char* name = arg + 2;
  const char* equals = std::strchr(name, '=');
  const size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : std::strlen(name);
  const int found = Match(name, length);
  if (found == kAmbiguous) return Ambiguous(arg, name, length);
  if (found == kNoMatch) return Complaint(": unrecognized option '", arg, "'");
  const OptionDefinition& definition = definitions_[found];
  const char* value = nullptr;
  if (equals != nullptr) {
    if (!definition.takes_value) {
      return Complaint(": option '--", definition.name, "' doesn't allow an argument");
    }
    value = equals + 1;
  } else if (definition.takes_value) {
    if (next_ >= argc_) return Complaint(": option '--", definition.name, "' requires an argument");
    value = argv_[next_++];
  }
  return Event{Kind::kOption, found, value};
}

// The next letter of a "-abc" cluster; a letter that takes a value takes the
// rest of the cluster, or else the next argument.
OptionScanner::Event OptionScanner::Short() {
  const char letter = *cluster_++;
  for (size_t i = 0; i < definition_count_; ++i) {
    if (definitions_[i].short_name != letter) continue;
    const char* value = nullptr;
    if (definitions_[i].takes_value) {
      if (*cluster_ != '\0') {
        value = cluster_;
      } else if (next_ < argc_) {
        value = argv_[next_++];
      } else {
        cluster_ = nullptr;
        Append(argv_[0]);
        Append(": option requires an argument -- '");
        AppendChar(letter);
        Append("'");
        return Error();
      }
      cluster_ = nullptr;
    }
    return Event{Kind::kOption, static_cast<int>(i), value};
  }
  Append(argv_[0]);
  Append(": invalid option -- '");
  AppendChar(letter);
  Append("'");
  return Error();
}

}  // namespace polyroot
