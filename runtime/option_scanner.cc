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

// "--name", "--name=value" or "--name value", the name possibly cut short.
OptionScanner::Event OptionScanner::Long(const char* arg) {
  const char* name = arg + 2;
  const char* equals = std::strchr(name, '=');
  const size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : std::strlen(name);
  int found = -1;
  bool ambiguous = false;
  for (size_t i = 0; i < definition_count_; ++i) {
    if (std::strncmp(definitions_[i].name, name, length) != 0) continue;
    if (definitions_[i].name[length] == '\0') {  // the whole name: no other counts
      found = static_cast<int>(i);
      ambiguous = false;
      break;
    }
    if (found < 0) {
      found = static_cast<int>(i);
    } else {
      ambiguous = true;
    }
  }
  Append(argv_[0]);
  if (ambiguous) {
    Append(": option '");
    Append(arg);
    Append("' is ambiguous; possibilities:");
    for (size_t i = 0; i < definition_count_; ++i) {
      if (std::strncmp(definitions_[i].name, name, length) != 0) continue;
      Append(" '--");
      Append(definitions_[i].name);
      Append("'");
    }
    return Error();
  }
  if (found < 0) {
    Append(": unrecognized option '");
    Append(arg);
    Append("'");
    return Error();
  }
  const OptionDefinition& definition = definitions_[found];
  const char* value = nullptr;
  if (equals != nullptr) {
    if (!definition.takes_value) {
      Append(": option '--");
      Append(definition.name);
      Append("' doesn't allow an argument");
      return Error();
    }
    value = equals + 1;
  } else if (definition.takes_value) {
    if (next_ >= argc_) {
      Append(": option '--");
      Append(definition.name);
      Append("' requires an argument");
      return Error();
    }
    value = argv_[next_++];
  }
  message_size_ = 0;
  message_[0] = '\0';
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
