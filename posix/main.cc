// polyroot: finds a real root of a polynomial by bisection.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "posix/console.h"
#include "posix/fault_report.h"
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

void WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

int ShowHelp(EncodingChoice choice) {
  const polyroot::Bytes text =
      polyroot::TextIn(polyroot::usage_text::kHelpText, posix::EncodingFor(choice, kOutputFd));
  WriteAll(kOutputFd, text.data, text.size);
  return 0;
}

int ShowVersion() {
  static constexpr char kVersion[] = "polyroot " POLYROOT_VERSION "\n";
  WriteAll(kOutputFd, kVersion, sizeof kVersion - 1);
  return 0;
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
      return ShowHelp(command.encoding);
    case CommandLine::Action::kVersion:
      return ShowVersion();
    case CommandLine::Action::kUsageError:
      return ShowUsageError(program, command);
    case CommandLine::Action::kRun:
      break;
  }
  polyroot::RunOptions options;
  options.output_encoding = posix::EncodingFor(command.encoding, kOutputFd);
  options.diagnostic_encoding = posix::EncodingFor(command.encoding, kDiagnosticFd);
  posix::InstallFaultReport(argv);
  posix::SystemConsole system_console;
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = posix::InstallTestHooks(system_console);
#endif
  const posix::SystemProcess process(program);
  return polyroot::StartRun(*console, process, options);
}
