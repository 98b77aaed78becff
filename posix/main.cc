// polyroot: finds a real root of a polynomial by bisection.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "posix/console.h"
#include "posix/fault_report.h"
#include "posix/line_editing.h"
#include "posix/process.h"
#include "posix/terminal_encoding.h"
#include "runtime/command_line.h"
#include "runtime/start_run.h"
#include "runtime/usage_texts.h"

#if POLYROOT_TEST_HOOKS
#include "posix/test_hooks.h"
#endif

namespace {

namespace posix = polyroot::posix;
using polyroot::CommandLine;
using polyroot::EncodingChoice;

constexpr int kOutputFd = 1;
constexpr int kDiagnosticFd = 2;

// The version text in the layout of GNU tools.
constexpr char kVersionText[] =
    "polyroot " POLYROOT_VERSION
    "\n"
    "Copyright (C) 2026 The polyroot authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes all of `bytes`; returns 0, or the errno of the write that failed.
int WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Writes the text of --help or --version and closes standard output, as GNU
// tools do: a write or a close that fails (a full disk, a closed descriptor,
// a reader that has gone) is "PROGRAM: write error: REASON" on standard
// error and exit code 1, never a silent success.
int WriteAndClose(const char* program, const char* bytes, size_t size) {
  int error = WriteAll(kOutputFd, bytes, size);
  if (close(kOutputFd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0) return 0;
  char line[256];
  const int n =
      std::snprintf(line, sizeof line, "%s: write error: %s\n", program, std::strerror(error));
  if (n > 0)
    WriteAll(kDiagnosticFd, line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
  return 1;
}

int ShowHelp(const char* program, EncodingChoice choice) {
  const polyroot::Bytes text =
      polyroot::TextIn(polyroot::usage_text::kHelpText, posix::LocaleEncoding(choice));
  return WriteAndClose(program, text.data, text.size);
}

int ShowVersion(const char* program) {
  return WriteAndClose(program, kVersionText, sizeof kVersionText - 1);
}

int ShowUsageError(const char* program, const CommandLine& c) {
  char line[512];
  const int n =
      std::snprintf(line, sizeof line, "%s: %s '%s'\nTry '%s --help' for more information.\n",
                    program, c.error, c.argument, program);
  if (n > 0)
    WriteAll(kDiagnosticFd, line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
  return polyroot::kUsageExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // A vanished reader is a write error that the run reports, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const char* program = argc > 0 ? argv[0] : "polyroot";
  const CommandLine command = polyroot::ParseCommandLine(argc, argv);
  switch (command.action) {
    case CommandLine::Action::kHelp:
      return ShowHelp(program, command.encoding);
    case CommandLine::Action::kVersion:
      return ShowVersion(program);
    case CommandLine::Action::kUsageError:
      return ShowUsageError(program, command);
    case CommandLine::Action::kRun:
      break;
  }
  polyroot::RunOptions options;
  options.output_encoding = posix::EncodingFor(command.encoding, kOutputFd);
  // A script that asked for quiet output collects the report in its locale.
  options.diagnostic_encoding = command.quiet ? posix::LocaleEncoding(command.encoding)
                                              : posix::EncodingFor(command.encoding, kDiagnosticFd);
  options.root_decimals = command.root_decimals;
  options.quiet = command.quiet;
  options.plot = command.plot;
  options.plot_columns = posix::TerminalColumns(kOutputFd);
  posix::InstallFaultReport(argv);
  posix::SystemConsole system_console;
  if (posix::LineEditingWanted(command.line_editing)) {
    system_console.EditLines(posix::StartLineEditing(options.output_encoding));
  }
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = posix::InstallTestHooks(system_console);
#endif
  const posix::SystemProcess process(program);
  const int exit_code = polyroot::StartRun(*console, process, options);
  // Every end of a run comes back here: the last answer, the end of input,
  // an error report.
  posix::RestoreTerminal();
  return exit_code;
}
