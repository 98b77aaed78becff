// Line editing at a terminal, end to end: the program runs on a
// pseudo-terminal set up as a person has one (echo, LF shown as CR LF,
// TERM=xterm, a UTF-8 locale), and each line's keys are typed once the
// program waits for them. A dialogue typed with editing keys must leave
// the same screen, the same exit status and the same terminal settings as
// the final lines typed straight in without the editor (POLYROOT_NO_EDIT=1,
// the terminal's own canonical mode, echoing as it always did).
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/terminal_screen.h"

namespace polyroot::e2e {
namespace {

using polyroot::testing::TerminalScreen;

const std::vector<std::string> kPerson = {"TERM=xterm", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

// Bytes the program has read so far (rchar of /proc/PID/io); -1 without.
long BytesRead(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long value = -1;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return -1;
}

struct Outcome {
  std::string screen;
  ProcessResult result;
  termios settings{};  // after the end
};

class Person {
 public:
  Person(std::vector<std::string> environment, std::vector<std::string> arguments = {},
         unsigned short columns = 80, std::string binary = "")
      : process_(Options(std::move(environment), std::move(arguments), columns, binary)),
        columns_(columns) {}

  // Waits until the program reads, types `keys`, and waits until it has
  // read them all (`consumed` bytes: canonical mode reads no Ctrl-D).
  void Type(const std::string& keys, long consumed = -1) {
    WaitUntilReading();
    const long before = BytesRead(process_.pid());
    ASSERT_TRUE(process_.Write(keys));
    const long want = before + (consumed < 0 ? static_cast<long>(keys.size()) : consumed);
    process_.PumpUntil([&] { return !process_.Running() || BytesRead(process_.pid()) >= want; },
                       Millis(10000));
  }

  void WaitUntilReading() {
    ASSERT_TRUE(process_.PumpUntil([&] { return !process_.Running() || process_.BlockedInRead(); },
                                   Millis(10000)))
        << "the program never waited for input: " << process_.out();
  }

  Outcome Finish() {
    Outcome o;
    o.result = process_.Finish(Millis(10000));
    EXPECT_TRUE(process_.TerminalSettings(&o.settings));
    TerminalScreen screen(columns_ > 0 ? columns_ : 80);  // 0: the size is unknown
    screen.Feed(o.result.out);
    o.screen = screen.Text();
    return o;
  }

  Process& process() { return process_; }
  termios Settings() {
    termios t{};
    EXPECT_TRUE(process_.TerminalSettings(&t));
    return t;
  }

 private:
  static ProcessOptions Options(std::vector<std::string> environment,
                                std::vector<std::string> arguments, unsigned short columns,
                                const std::string& binary) {
    ProcessOptions o;
    o.binary = binary;
    o.input_kind = InputKind::kTerminal;
    o.output_kind = OutputKind::kTerminal;
    o.terminal_echo = true;
    o.terminal_columns = columns;
    o.environment = std::move(environment);
    o.arguments = std::move(arguments);
    return o;
  }

  Process process_;
  int columns_;
};

std::vector<std::string> With(std::vector<std::string> environment, const std::string& more) {
  environment.push_back(more);
  return environment;
}

// The settings a person's terminal had before the program ran.
::testing::AssertionResult SameSettings(const termios& expected, const termios& actual) {
  if (expected.c_lflag == actual.c_lflag && expected.c_iflag == actual.c_iflag &&
      expected.c_oflag == actual.c_oflag && expected.c_cc[VMIN] == actual.c_cc[VMIN] &&
      expected.c_cc[VTIME] == actual.c_cc[VTIME]) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream s;
  s << std::hex << "lflag " << actual.c_lflag << " (was " << expected.c_lflag << "), iflag "
    << actual.c_iflag << " (was " << expected.c_iflag << "), oflag " << actual.c_oflag << " (was "
    << expected.c_oflag << ")";
  return ::testing::AssertionFailure() << s.str();
}

bool Canonical(const termios& t) { return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0; }

// The final lines typed straight in, without the editor.
Outcome TypedStraightIn(const std::vector<std::string>& lines, unsigned short columns = 80) {
  Person p(With(kPerson, "POLYROOT_NO_EDIT=1"), {}, columns);
  for (const std::string& line : lines) {
    long consumed = 0;
    for (const char c : line) consumed += c == '\x04' ? 0 : 1;
    p.Type(line, consumed);
  }
  return p.Finish();
}

const std::vector<std::string> kTypical = {"3\r", "1\r", "-6\r", "11\r", "-6\r", "0 1.5\r", "n\r"};

TEST(LineEditing, KeysGiveTheDialogueWhatTheFinalLinesGiveWithoutTheEditor) {
  const std::string zeros(60, '0');
  struct Case {
    const char* what;
    std::vector<std::string> keys;   // each line's keys, with the editor
    std::vector<std::string> lines;  // the same lines typed straight in
    unsigned short columns;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {"typed straight in", kTypical, kTypical, 80, 0},
      {"arrows within a line, Home",
       {"3\r", "1\r", "6\x1b[H-\r", "11\r", "-6\r", "0 15\x1b[D.\r", "n\r"},
       kTypical,
       80,
       0},
      {"history: Up, Up, Enter",
       {"3\r", "1\r", "-6\r", "11\r", "\x1b[A\x1b[A\r", "0 1.5\r", "n\r"},
       kTypical,
       80,
       0},
      {"Ctrl-U",
       {"3\r", "1\r", "-6\r",
        "99\x15"
        "11\r",
        "-6\r", "0 1.5\r", "n\r"},
       kTypical,
       80,
       0},
      {"a full-width character deleted by one Backspace",
       {"3\r", "1\r", "-6\r", "11\r", "-6\r", "0 1.5ａ\x7f\r", "n\r"},
       kTypical,
       80,
       0},
      {"a long line that wraps, edited in its first row",
       {"3\r", "1\r", "-6\r", "11\r", "-6\r",
        "0." + zeros +
            " .5\x01\x06\x06\x7f"
            ".\x05\x1b[D\x1b[D"
            "1\r",
        "n\r"},
       {"3\r", "1\r", "-6\r", "11\r", "-6\r", "0." + zeros + " 1.5\r", "n\r"},
       40,
       0},
      {"Ctrl-D on an empty line is the end of input",
       {"3\r", "1\r", "-6\r", "11\r", "-6\r", "0 1.5\r", "\x04"},
       {"3\r", "1\r", "-6\r", "11\r", "-6\r", "0 1.5\r", "\x04"},
       80,
       0},
      {"a paste of all the lines at once", {"3\r1\r-6\r11\r-6\r0 1.5\rn\r"}, kTypical, 80, 0},
      {"an error report (index 10)",
       {"10\r",
        "1\x1b[D\x1b[D"
        "5\r"},
       {"10\r", "51\r"},
       80,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome plain = TypedStraightIn(c.lines, c.columns);
    ASSERT_TRUE(plain.result.exited) << plain.result.Status();
    ASSERT_EQ(plain.result.exit_code, c.exit_code);
    ASSERT_TRUE(Canonical(plain.settings));
    Person p(kPerson, {}, c.columns);
    for (const std::string& keys : c.keys) p.Type(keys);
    const Outcome edited = p.Finish();
    EXPECT_EQ(edited.screen, plain.screen);
    EXPECT_TRUE(edited.result.exited) << edited.result.Status();
    EXPECT_EQ(edited.result.exit_code, c.exit_code);
    EXPECT_EQ(edited.result.err, "");
    EXPECT_TRUE(SameSettings(plain.settings, edited.settings)) << "after the end";
  }
}

TEST(LineEditing, TheTerminalGetsItsSettingsBackOnEveryWayOut) {
  // Each case types the degree and a coefficient, then, at the next
  // coefficient, these keys (which the terminal turns into signals) or
  // this signal from another process.
  struct Case {
    const char* what;
    std::string keys;
    long consumed;  // of `keys`, by the program
    int signal;
    bool exited;
    int status;  // the exit code, or the signal that ended the program
  };
  std::vector<Case> cases = {
      {"Ctrl-C", "-\x03", 1, 0, false, SIGINT},
      {"Ctrl-\\", "-\x1c", 1, 0, false, SIGQUIT},
      {"a fault's signal sent by another process", "-", 1, SIGSEGV, false, SIGSEGV},
      // The harness's terminal belongs to the program's own session, where
      // no shell could continue it, so the system does not stop it: the
      // editor gives the settings back, takes the line up again at once
      // and draws it again.
      {"Ctrl-Z, then the rest",
       "-\x1a"
       "6\r11\r-6\r0 1.5\rn\r",
       19, 0, true, 0},
  };
  // Every signal whose default action ends a process and that a program
  // can catch, sent by another process: each dies of its own signal with
  // the settings given back. (SIGPIPE is not one: the program ignores it
  // and reports a write error instead.)
  std::vector<int> ending = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTRAP, SIGABRT, SIGUSR1,
                             SIGUSR2, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ, SIGVTALRM,
                             SIGPROF, SIGSYS,  SIGSTKFLT, SIGIO,   SIGPWR};
#ifndef POLYROOT_EMULATOR
  // An emulator keeps some of the real-time signals for itself.
  ending.push_back(SIGRTMIN);
  ending.push_back(SIGRTMAX);
#endif
  std::vector<std::string> names;
  names.reserve(ending.size());
  for (const int signal : ending) names.push_back("signal " + std::to_string(signal));
  for (size_t i = 0; i < ending.size(); ++i) {
    cases.push_back({names[i].c_str(), "-", 1, ending[i], false, ending[i]});
  }
  termios before{};
  {
    Person plain(With(kPerson, "POLYROOT_NO_EDIT=1"));
    plain.WaitUntilReading();
    before = plain.Settings();
    ASSERT_TRUE(Canonical(before));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Person p(kPerson);
    p.Type("3\r");
    p.Type("1\r");
    p.Type(c.keys, c.consumed);
    if (c.signal != 0) {
      EXPECT_FALSE(Canonical(p.Settings())) << "signalled while the editor reads";
      p.process().Signal(c.signal);
    }
    const Outcome o = p.Finish();
    ASSERT_FALSE(o.result.timed_out);
    EXPECT_EQ(o.result.exited, c.exited) << o.result.Status();
    EXPECT_EQ(c.exited ? o.result.exit_code : o.result.term_signal, c.status) << o.result.Status();
#ifdef POLYROOT_EMULATOR
    // The emulator says on its own that the program dumped core.
    const std::vector<int> dumping = {SIGQUIT, SIGTRAP, SIGABRT, SIGXCPU, SIGXFSZ, SIGSYS, SIGSEGV};
    if (std::find(dumping.begin(), dumping.end(), c.status) == dumping.end()) {
      EXPECT_EQ(o.result.err, "");
    }
#else
    EXPECT_EQ(o.result.err, "");
#endif
    EXPECT_TRUE(SameSettings(before, o.settings));
  }
}

TEST(LineEditing, AWiderWindowTakesTheWrappedLineIntoOneRow) {
  const std::string number = "0." + std::string(45, '0') + "1";  // the prompt and 47 columns
  const std::vector<std::string> lines = {"3\r",  "1\r",     number + "\r", "11\r",
                                          "-6\r", "0 1.5\r", "n\r"};
  const Outcome plain = TypedStraightIn(lines);
  Person p(kPerson, {}, 40);
  p.Type("3\r");
  p.Type("1\r");
  p.Type(number);
  // Back in its read, the program has drawn all of the number.
  p.WaitUntilReading();
  p.process().PumpFor(Millis(50));
  const std::string before = p.process().out();
  p.process().ResizeTerminal(24, 80);
  for (size_t i = 2; i < lines.size(); ++i) p.Type(i == 2 ? "\r" : lines[i]);
  const Outcome edited = p.Finish();
  TerminalScreen screen(40);
  screen.Feed(before);
  screen.Resize(80);
  screen.Feed(edited.result.out.substr(before.size()));
  EXPECT_EQ(screen.Text(), plain.screen);
  EXPECT_EQ(edited.result.exit_code, 0) << edited.result.Status();
}

TEST(LineEditing, OutputCutShortByAResizeIsWrittenInFull) {
#ifdef POLYROOT_EMULATOR
  GTEST_SKIP() << "the emulator's calls are the host's: the write cannot be told";
#endif
  // Many intervals: far more of the dialogue's own output than the
  // terminal holds while nobody reads it, so the program sleeps in a write,
  // where a resize interrupts it after part of the bytes. (The lines of
  // --steps or --plot would not do: they go beside the dialogue, through a
  // loop of their own.)
  constexpr int kIntervals = 600;
  std::vector<std::string> lines = {"3\r", "1\r", "-6\r", "11\r", "-6\r"};
  for (int i = 0; i < kIntervals; ++i) {
    lines.push_back("0 1.5\r");
    lines.push_back(i + 1 < kIntervals ? "y\r" : "n\r");
  }
  const std::vector<std::string> arguments;
  Person plain(With(kPerson, "POLYROOT_NO_EDIT=1"), arguments);
  for (const std::string& line : lines) plain.Type(line);
  const Outcome expected = plain.Finish();

  Person p(kPerson, arguments);
  for (size_t i = 0; i < 5; ++i) p.Type(lines[i]);
  std::string rest;
  for (size_t i = 5; i < lines.size(); ++i) rest += lines[i];
  // Written without reading the screen: typed ahead, the keys wait for
  // their prompts.
  ASSERT_TRUE(p.process().Write(rest));
  // A resize each time the program waits in a write, and then a little of
  // the screen read, so that it writes on and waits again.
  int resizes = 0;
  for (int wait = 0; wait < 5000 && p.process().Running() && resizes < 200; ++wait) {
    if (p.process().BlockedInWrite()) {
      p.process().Signal(SIGWINCH);
      ++resizes;
      usleep(2000);
      p.process().PumpFor(Millis(1));
    }
    usleep(500);
  }
  ASSERT_GT(resizes, 0) << "the program never waited in a write";
  const Outcome edited = p.Finish();
  EXPECT_EQ(edited.result.exit_code, 0) << edited.result.Status();
  EXPECT_EQ(edited.screen, expected.screen);
}

TEST(LineEditing, AFaultReportLeavesTheTerminalAsItWas) {
  Person p(With(kPerson, "POLYROOT_TEST_FAULT=read"), {}, 80, POLYROOT_TESTHOOKS_BINARY);
  const Outcome o = p.Finish();
  EXPECT_EQ(o.result.exit_code, 1) << o.result.Status();
  EXPECT_NE(o.screen.find("モジュール"), std::string::npos) << "the report: " << o.screen;
  EXPECT_TRUE(Canonical(o.settings));
}

TEST(LineEditing, IsOffWithTheOptionTheVariableOrADumbTerminal) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    unsigned short columns;
  };
  const std::vector<Case> cases = {
      {"--no-edit", kPerson, {"--no-edit"}, 80},
      {"POLYROOT_NO_EDIT=1", With(kPerson, "POLYROOT_NO_EDIT=1"), {}, 80},
      {"TERM=dumb", With(kPerson, "TERM=dumb"), {}, 80},
      {"no TERM", With(kPerson, "TERM="), {}, 80},
      {"a terminal that tells no width", kPerson, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Person p(c.environment, c.arguments, c.columns);
    p.WaitUntilReading();
    EXPECT_TRUE(Canonical(p.Settings())) << "the terminal reads the line itself";
    // The arrow key is the terminal's to echo, and the program reads it.
    p.Type("\x1b[D3\r", 5);
    const Outcome o = p.Finish();
    EXPECT_NE(o.screen.find("? ^[[D3"), std::string::npos) << o.screen;
    EXPECT_EQ(o.result.exit_code, 1) << "the degree is not a number: " << o.result.Status();
  }
  Person on(With(kPerson, "POLYROOT_NO_EDIT=0"));
  on.WaitUntilReading();
  const termios editing = on.Settings();
  EXPECT_EQ(editing.c_lflag & (ICANON | ECHO), 0u) << "POLYROOT_NO_EDIT=0 keeps the editor";
  EXPECT_NE(editing.c_lflag & ISIG, 0u) << "Ctrl-C still interrupts";
}

}  // namespace
}  // namespace polyroot::e2e

namespace polyroot::e2e {
namespace {

// A person's shell with job control runs the program, as in a terminal
// window: Ctrl-Z stops it with the terminal's settings given back (the
// shell's own stty sees canonical mode and echo), and fg takes the line up
// again where it was, drawn anew. The shell is dash, which leaves the
// terminal's settings as a stopped program left them (bash would put its
// own back and hide a program that did not).
class Shell {
 public:
  Shell() : process_(Options()) {}

  // Reads the screen until `text` has appeared after what was seen before.
  ::testing::AssertionResult WaitFor(const std::string& text) {
    const size_t at = process_.WaitForText(text, seen_, Millis(10000));
    if (at == std::string::npos) {
      return ::testing::AssertionFailure() << "no \"" << text << "\" in " << Rest();
    }
    between_ = process_.out().substr(seen_, at - seen_);
    seen_ = at + text.size();
    return ::testing::AssertionSuccess();
  }
  void Type(const std::string& keys) { ASSERT_TRUE(process_.Write(keys)); }
  // What came before the text that WaitFor found last.
  const std::string& between() const { return between_; }
  std::string Rest() const { return process_.out().substr(seen_); }
  ProcessResult Finish() { return process_.Finish(Millis(10000)); }

 private:
  static ProcessOptions Options() {
    ProcessOptions o;
    o.binary = "/bin/dash";
    // An interactive shell writes its prompt and job messages to standard
    // error: that, too, goes to the terminal here.
    o.arguments = {"-c", "PS1='$ ' exec /bin/dash -i 2>&1"};
    o.input_kind = InputKind::kTerminal;
    o.output_kind = OutputKind::kTerminal;
    o.terminal_echo = true;
    o.environment = kPerson;
    return o;
  }

  Process process_;
  size_t seen_ = 0;
  std::string between_;
};

TEST(LineEditing, CtrlZStopsWithTheSettingsGivenBackAndFgTakesTheLineUpAgain) {
#ifdef POLYROOT_EMULATOR
  GTEST_SKIP() << "the shell would start the program without its emulator";
#endif
  if (access("/bin/dash", X_OK) != 0) GTEST_SKIP() << "no /bin/dash";
  Shell s;
  ASSERT_TRUE(s.WaitFor("$ "));
  s.Type(std::string(POLYROOT_BINARY) + "\r");
  ASSERT_TRUE(s.WaitFor("[1-9] ? "));
  s.Type("3\r");
  ASSERT_TRUE(s.WaitFor("ａ3 ? "));
  s.Type("1\r");
  ASSERT_TRUE(s.WaitFor("ａ2 ? "));
  s.Type("-");
  ASSERT_TRUE(s.WaitFor("-"));
  s.Type("\x1a");
  ASSERT_TRUE(s.WaitFor("Stopped"));
  ASSERT_TRUE(s.WaitFor("$ "));
  s.Type("stty -a\r");
  ASSERT_TRUE(s.WaitFor("$ "));
  EXPECT_NE(s.between().find(" icanon "), std::string::npos) << s.between();
  EXPECT_NE(s.between().find(" echo "), std::string::npos) << s.between();
  s.Type("fg\r");
  ASSERT_TRUE(s.WaitFor("ａ2 ? -")) << "the line drawn again";
  s.Type("6\r");
  ASSERT_TRUE(s.WaitFor("ａ1 ? "));
  s.Type("11\r");
  ASSERT_TRUE(s.WaitFor("ａ0 ? "));
  s.Type("-6\r");
  ASSERT_TRUE(s.WaitFor("[ａ ｂ] ? "));
  EXPECT_NE(s.between().find("1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0"), std::string::npos)
      << "the minus typed before the stop is kept: " << s.between();
  s.Type("0 1.5\r");
  ASSERT_TRUE(s.WaitFor("[y/n] ? "));
  s.Type("n\r");
  ASSERT_TRUE(s.WaitFor("$ "));
  s.Type("echo status $?; stty -a\r");
  ASSERT_TRUE(s.WaitFor("$ "));
  EXPECT_NE(s.between().find("status 0"), std::string::npos) << s.between();
  EXPECT_NE(s.between().find(" icanon "), std::string::npos) << s.between();
  EXPECT_NE(s.between().find(" echo "), std::string::npos) << s.between();
  s.Type("exit\r");
  s.Finish();
}

}  // namespace
}  // namespace polyroot::e2e
