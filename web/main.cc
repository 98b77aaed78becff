// polyroot: finds a real root of a polynomial by bisection (WebAssembly,
// under Node.js or in a browser page; the host is web/node_host.js or
// web/page/).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/command_line.h"
#include "runtime/start_run.h"
#include "runtime/usage_texts.h"
#include "web/console.h"
#include "web/host.h"
#include "web/process.h"
#include "web/terminal_encoding.h"

#if POLYROOT_TEST_HOOKS
#include "web/test_hooks.h"
#endif

namespace {

namespace web = polyroot::web;
using polyroot::CommandLine;

constexpr int kOutput = 1;
constexpr int kDiagnostic = 2;

constexpr char kVersionText[] =
    "polyroot " POLYROOT_VERSION
    "\n"
    "Copyright (C) 2026 The polyroot authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes all of `bytes`; returns 0, or the error number of the write that failed.
int WriteAll(int stream, const char* bytes, size_t size) {
  while (size > 0) {
    const int32_t n = polyroot_host_write(stream, reinterpret_cast<const uint8_t*>(bytes), size);
    if (n < 0) return -n;
    if (n == 0) return EIO;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Standard error's text of --help, --version or a usage error, cut to 511 bytes.
void WriteDiagnostic(const char* line, int n) {
  constexpr int kMost = 511;
  if (n > 0) WriteAll(kDiagnostic, line, static_cast<size_t>(n < kMost ? n : kMost));
}

// --help and --version as on Linux: a failed write is "PROGRAM: write
// error: REASON" and exit code 1.
int WriteText(const char* program, const char* bytes, size_t size) {
  const int error = WriteAll(kOutput, bytes, size);
  if (error == 0) return 0;
  char line[512];
  WriteDiagnostic(line, std::snprintf(line, sizeof line, "%s: write error: %s\n", program,
                                      std::strerror(error)));
  return 1;
}

// The console and the process stay where a trap cannot reach them: the
// host puts the stack back to report a trap, over main's frame.
web::SystemConsole system_console;

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "polyroot";
  const CommandLine command = polyroot::ParseCommandLine(argc, argv);
  switch (command.action) {
    case CommandLine::Action::kHelp: {
      const polyroot::Bytes text =
          polyroot::TextIn(polyroot::usage_text::kHelpText, web::LocaleEncoding(command.encoding));
      return WriteText(program, text.data, text.size);
    }
    case CommandLine::Action::kVersion:
      return WriteText(program, kVersionText, sizeof kVersionText - 1);
    case CommandLine::Action::kUsageError: {
      char line[512];
      WriteDiagnostic(line, std::snprintf(line, sizeof line,
                                          "%s: %s '%s'\nTry '%s --help' for more information.\n",
                                          program, command.error, command.argument, program));
      return polyroot::kUsageExitCode;
    }
    case CommandLine::Action::kRun:
      break;
  }
  polyroot::RunOptions options;
  options.output_encoding = web::EncodingFor(command.encoding, kOutput);
  // A script that asked for quiet output collects the report in its locale.
  options.diagnostic_encoding = command.quiet ? web::LocaleEncoding(command.encoding)
                                              : web::EncodingFor(command.encoding, kDiagnostic);
  options.root_decimals = command.root_decimals;
  options.quiet = command.quiet;
  options.plot = command.plot;
  options.plot_columns = polyroot_host_columns();
  polyroot::platform::Console* console = &system_console;
#if POLYROOT_TEST_HOOKS
  console = web::InstallTestHooks(system_console);
#endif
  static const web::SystemProcess process(program);
  return polyroot::StartRun(*console, process, options);
}
