// polyroot: finds a real root of a polynomial by bisection.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/command_line.h"
#include "platform/posix_console.h"
#include "platform/terminal_encoding.h"
#include "runtime/start_run.h"

namespace {

namespace platform = polyroot::platform;

using polyroot::Text;
#include "platform/usage_texts.inc"

constexpr int kOutputFd = 1;
constexpr int kDiagnosticFd = 2;

// Writes until every byte is out, calling write again after a signal interrupts it; any other
// failure, or a write of zero bytes, drops the rest without a report.
void WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

int ShowHelp(platform::EncodingChoice choice) {
  // The help text is converted to the encoding chosen for standard output before it is written.
  const polyroot::Bytes text = polyroot::TextIn(kHelpText, platform::EncodingFor(choice, kOutputFd));
  WriteAll(kOutputFd, text.data, text.size);
  return 0;
}

int ShowVersion() {
  // POLYROOT_VERSION is joined to the literal at compile time; sizeof minus one leaves out the
  // terminating NUL.
  static constexpr char kVersion[] = "polyroot " POLYROOT_VERSION "\n";
  WriteAll(kOutputFd, kVersion, sizeof kVersion - 1);
  return 0;
}

int ShowUsageError(const char* program, const platform::CommandLine& c) {
  char line[512];
  const int n = std::snprintf(line, sizeof line,
                              "%s: %s '%s'\nTry '%s --help' for more information.\n", program,
                              c.error, c.argument, program);
  // snprintf returns the length it wanted, not what it stored, so a message cut at 512 bytes
  // writes only the 511 stored; a negative result writes nothing.
  if (n > 0) WriteAll(kDiagnosticFd, line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
  return platform::kUsageExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // A vanished reader is a write error that the run reports, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  // When argc is 0 there is no argv[0], so a fixed name stands in for the reports.
  const char* program = argc > 0 ? argv[0] : "polyroot";
  const platform::CommandLine command = platform::ParseCommandLine(argc, argv);
  switch (command.action) {
    case platform::CommandLine::Action::kHelp:
      return ShowHelp(command.encoding);
    case platform::CommandLine::Action::kVersion:
      return ShowVersion();
    case platform::CommandLine::Action::kUsageError:
      return ShowUsageError(program, command);
    case platform::CommandLine::Action::kRun:
      break;
  }
  polyroot::RunOptions options;
  // EncodingFor is asked once for each descriptor, so standard output and the diagnostic stream
  // can end up with different encodings.
  options.output_encoding = platform::EncodingFor(command.encoding, kOutputFd);
  options.diagnostic_encoding = platform::EncodingFor(command.encoding, kDiagnosticFd);
  platform::PosixConsole console;
  return polyroot::StartRun(console, program, options);
}
