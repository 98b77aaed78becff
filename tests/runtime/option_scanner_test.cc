// The option scanner read against the C library's getopt_long, which it is
// held to: for every command line of the table both give the same options
// with the same values, the same error lines (GNU's words, byte for byte)
// and the same first operand. The table of the options has names that begin
// alike, so that abbreviations can be ambiguous, and one that begins another.
#include "runtime/option_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <getopt.h>
#include <unistd.h>
#endif

namespace polyroot {
namespace {

constexpr OptionDefinition kDefinitions[] = {
    {"encoding", true, '\0'},
    {"decimals", true, 'd'},
    {"quiet", false, 'q'},
    {"plot", false, '\0'},
    {"help", false, '\0'},
    {"version", false, '\0'},
    {"verbose", false, 'v'},
    {"verbatim", true, '\0'},
    // One name that begins another.
    {"all", false, '\0'},
    {"all-roots", false, '\0'},
};
constexpr size_t kDefinitionCount = sizeof kDefinitions / sizeof kDefinitions[0];

// "option NAME" or "option NAME=VALUE". (Appended, not `"=" + std::string(value)`:
// GCC 12 at -O2 and above warns of an overlap inside that operator+, wrongly.)
std::string OptionEvent(const char* name, const char* value) {
  std::string event = "option ";
  event.append(name);
  if (value != nullptr) event.append("=").append(value);
  return event;
}

// Each event as a line: "option NAME[=VALUE]", "error MESSAGE", "end [OPERAND]".
std::vector<std::string> ScanOurs(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"polyroot"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  OptionScanner scanner(static_cast<int>(argv.size()), argv.data(), kDefinitions, kDefinitionCount);
  std::vector<std::string> events;
  for (;;) {
    const OptionScanner::Event e = scanner.Next();
    if (e.kind == OptionScanner::Kind::kEnd) {
      events.push_back("end " + std::string(scanner.FirstOperand() ? scanner.FirstOperand() : ""));
      return events;
    }
    if (e.kind == OptionScanner::Kind::kError) {
      events.push_back("error " + std::string(scanner.message()));
    } else {
      events.push_back(OptionEvent(kDefinitions[e.option].name, e.value));
    }
  }
}

struct Case {
  std::vector<std::string> args;
  std::vector<std::string> events;  // what both must give
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {{}, {"end "}},
      // Whole names, values after '=' or in the next argument (even "-x").
      {{"--quiet", "--plot"}, {"option quiet", "option plot", "end "}},
      {{"--encoding=utf-8"}, {"option encoding=utf-8", "end "}},
      {{"--encoding", "-q"}, {"option encoding=-q", "end "}},
      {{"--decimals="}, {"option decimals=", "end "}},
      // Abbreviations: unambiguous ones, an exact name inside longer ones.
      {{"--dec=3", "--qu", "--p"}, {"option decimals=3", "option quiet", "option plot", "end "}},
      {{"--verbose"}, {"option verbose", "end "}},
      {{"--verbo"}, {"option verbose", "end "}},
      {{"--verba", "x"}, {"option verbatim=x", "end "}},
      {{"--ver"},
       {"error polyroot: option '--ver' is ambiguous; possibilities: '--version' '--verbose' "
        "'--verbatim'",
        "end "}},
      {{"--verb=1"},
       {"error polyroot: option '--verb=1' is ambiguous; possibilities: '--verbose' '--verbatim'",
        "end "}},
      // Errors in GNU's words; the full name where the option was found.
      // The exact name wins over a longer one that it begins, also with a
      // value; the longer one needs a letter past the shorter.
      {{"--all", "--all=1"},
       {"option all", "error polyroot: option '--all' doesn't allow an argument", "end "}},
      {{"--all-", "--all-roots"}, {"option all-roots", "option all-roots", "end "}},
      {{"--al"},
       {"error polyroot: option '--al' is ambiguous; possibilities: '--all' '--all-roots'",
        "end "}},
      {{"--bogus=4"}, {"error polyroot: unrecognized option '--bogus=4'", "end "}},
      {{"--plot=3"}, {"error polyroot: option '--plot' doesn't allow an argument", "end "}},
      {{"--pl="}, {"error polyroot: option '--plot' doesn't allow an argument", "end "}},
      {{"--dec"}, {"error polyroot: option '--decimals' requires an argument", "end "}},
      {{"-x"}, {"error polyroot: invalid option -- 'x'", "end "}},
      {{"-qx"}, {"option quiet", "error polyroot: invalid option -- 'x'", "end "}},
      {{"-d"}, {"error polyroot: option requires an argument -- 'd'", "end "}},
      // Short clusters; a value in the rest of the cluster or the next argument.
      {{"-qv"}, {"option quiet", "option verbose", "end "}},
      {{"-qd5"}, {"option quiet", "option decimals=5", "end "}},
      {{"-d", "-q"}, {"option decimals=-q", "end "}},
      // Operands anywhere; "-" is one; "--" ends the options.
      {{"a", "--quiet", "b"}, {"option quiet", "end a"}},
      {{"-"}, {"end -"}},
      {{"--"}, {"end "}},
      {{"--", "--quiet"}, {"end --quiet"}},
      {{"-q", "--", "-q", "--"}, {"option quiet", "end -q"}},
      {{"x", "--", "y"}, {"end x"}},
      // Scanning goes on after an error, as getopt_long's does.
      {{"--bogus", "--help"},
       {"error polyroot: unrecognized option '--bogus'", "option help", "end "}},
  };
  return cases;
}

TEST(OptionScanner, ReadsCommandLinesAsGnuToolsDo) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(ScanOurs(c.args), c.events) << ::testing::PrintToString(c.args);
  }
}

#if defined(__GLIBC__)
// The same lines through glibc's getopt_long, its messages caught from
// standard error.
std::vector<std::string> ScanGlibc(const std::vector<std::string>& args) {
  std::vector<std::string> storage = {"polyroot"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<option> options;
  std::string short_options;
  for (size_t i = 0; i < kDefinitionCount; ++i) {
    options.push_back({kDefinitions[i].name,
                       kDefinitions[i].takes_value ? required_argument : no_argument, nullptr,
                       static_cast<int>(1000 + i)});
    if (kDefinitions[i].short_name != '\0') {
      short_options += kDefinitions[i].short_name;
      if (kDefinitions[i].takes_value) short_options += ':';
    }
  }
  options.push_back({nullptr, 0, nullptr, 0});

  std::FILE* caught = std::tmpfile();
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(fileno(caught), 2);
  std::vector<std::string> raw;  // option lines, or "?" where an error came
  optind = 0;                    // glibc: start afresh
  opterr = 1;
  int long_index = 0;
  for (int c; (c = getopt_long(static_cast<int>(storage.size()), argv.data(), short_options.c_str(),
                               options.data(), &long_index)) != -1;) {
    if (c == '?') {
      raw.push_back("?");
      continue;
    }
    size_t index = 0;
    if (c >= 1000) {
      index = static_cast<size_t>(c - 1000);
    } else {
      while (kDefinitions[index].short_name != c) ++index;
    }
    raw.push_back(OptionEvent(kDefinitions[index].name, optarg));
  }
  const std::string operand = optind < static_cast<int>(storage.size()) ? argv[optind] : "";
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::rewind(caught);
  std::string messages;
  for (int ch; (ch = std::fgetc(caught)) != EOF;) messages += static_cast<char>(ch);
  std::fclose(caught);

  // One message line for each error, in order.
  std::vector<std::string> events;
  size_t at = 0;
  for (const std::string& r : raw) {
    if (r != "?") {
      events.push_back(r);
      continue;
    }
    const size_t end = messages.find('\n', at);
    events.push_back("error " + messages.substr(at, end - at));
    at = end + 1;
  }
  events.push_back("end " + operand);
  return events;
}

TEST(OptionScanner, AgreesWithGetoptLong) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(ScanOurs(c.args), ScanGlibc(c.args)) << ::testing::PrintToString(c.args);
  }
}
#endif

// A program name and an argument longer than the message's room are cut,
// and the message stays a terminated string within it.
TEST(OptionScanner, LongArgumentsAreCutToTheMessage) {
  const std::string long_name(3 * kOptionMessageCapacity, 'n');
  const std::string long_option = "--" + std::string(3 * kOptionMessageCapacity, 'z');
  const char* argv[] = {long_name.c_str(), long_option.c_str()};
  OptionScanner scanner(2, argv, kDefinitions, kDefinitionCount);
  ASSERT_EQ(scanner.Next().kind, OptionScanner::Kind::kError);
  const std::string message = scanner.message();
  EXPECT_EQ(message.size(), kOptionMessageCapacity - 1);
  EXPECT_EQ(message.substr(0, 8), "nnnnnnnn");
}

}  // namespace
}  // namespace polyroot
