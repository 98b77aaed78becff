#include "runtime/program.h"

#include "platform/write_all.h"
#include "runtime/command_line.h"
#include "runtime/start_run.h"
#include "runtime/usage_texts.h"

namespace polyroot {
namespace {

// The version text in the layout of GNU tools.
constexpr char kVersionText[] =
    "polyroot " POLYROOT_VERSION
    "\n"
    "Copyright (C) 2026 The polyroot authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Room for "PROGRAM: write error: REASON\n".
constexpr size_t kWriteErrorCapacity = 512;

void WriteDiagnostic(platform::Console& console, const char* text) {
  size_t size = 0;
  while (text[size] != '\0') ++size;
  console.WriteDiagnostic(reinterpret_cast<const uint8_t*>(text), size);
}

// Writes the text of --help or --version and closes standard output, as GNU
// tools do: a write or a close that fails (a full disk, a closed stream, a
// reader that has gone) is "PROGRAM: write error: REASON" on standard error
// and exit code 1, never a silent success.
int32_t WriteAndClose(const char* program, const Bytes& text, platform::Console& console,
                      platform::Host& host) {
  console.OpenOutput();
  int error = platform::WriteAll(console, text.data, text.size).error;
  const int close_error = host.CloseOutput();
  if (error == 0) error = close_error;
  if (error == 0) return 0;
  char reason[kWriteErrorCapacity / 2];
  host.DescribeError(error, reason, sizeof reason);
  char line[kWriteErrorCapacity];
  size_t n = 0;
  const char* const parts[] = {program, ": write error: ", reason};
  for (const char* part : parts) {
    for (; *part != '\0' && n + 2 < sizeof line; ++part) line[n++] = *part;
  }
  line[n++] = '\n';
  line[n] = '\0';
  WriteDiagnostic(console, line);
  return kWriteErrorExitCode;
}

constexpr char kHintWithoutLocale[] =
    ": no locale is set (LANG, LC_ALL, LC_CTYPE): the texts are in code page 932;"
    " for a UTF-8 terminal, use --encoding=utf-8";
// Room for the program's name and the hint; a name too long for it cuts the
// line short, never past the room, and the line still ends.
constexpr size_t kHintCapacity = 512;

// A terminal whose locale nobody named gets code page 932, which a UTF-8
// terminal shows garbled: one line on standard error, beside the texts'
// own bytes, says how to have UTF-8. Only ASCII: its encoding is the
// unknown.
void HintWithoutLocale(const char* program, EncodingChoice choice, platform::Console& console,
                       platform::Host& host) {
  if (choice != EncodingChoice::kAuto || !host.TerminalWithoutLocale()) return;
  char line[kHintCapacity];
  size_t n = 0;
  const char* const parts[] = {program, kHintWithoutLocale};
  for (const char* part : parts) {
    for (; *part != '\0' && n + 2 < sizeof line; ++part) line[n++] = *part;
  }
  line[n++] = '\n';
  line[n] = '\0';
  WriteDiagnostic(console, line);
}

}  // namespace

int32_t RunProgram(int argc, const char* const* argv, platform::Console& console,
                   const platform::Process& process, platform::Host& host) {
  // Too big for the stack of a small thread, and only ever one.
  static CommandLine command;
  ParseCommandLine(argc, argv, &command, host.WindowsCommandLine());
  const char* program = argc > 0 ? argv[0] : "polyroot";
  switch (command.action) {
    case CommandLine::Action::kHelp:
      HintWithoutLocale(program, command.encoding, console, host);
      return WriteAndClose(
          program,
          TextIn(host.WindowsCommandLine() ? usage_text::kHelpTextWindows : usage_text::kHelpText,
                 host.StreamEncoding(command.encoding, platform::Stream::kOutput,
                                     platform::TextUse::kReading)),
          console, host);
    case CommandLine::Action::kVersion:
      return WriteAndClose(program, Bytes{kVersionText, sizeof kVersionText - 1}, console, host);
    case CommandLine::Action::kUsageError:
      console.WriteDiagnostic(reinterpret_cast<const uint8_t*>(command.usage_message),
                              command.usage_message_size);
      return kUsageExitCode;
    case CommandLine::Action::kRun:
      break;
  }
  HintWithoutLocale(program, command.encoding, console, host);
  RunOptions options;
  options.output_encoding = host.StreamEncoding(command.encoding, platform::Stream::kOutput,
                                                platform::TextUse::kDialogue);
  // A script that asked for quiet output collects the report in its locale.
  options.diagnostic_encoding = host.StreamEncoding(
      command.encoding, platform::Stream::kDiagnostic,
      command.quiet ? platform::TextUse::kReading : platform::TextUse::kDialogue);
  options.root_decimals = command.root_decimals;
  options.tolerance = command.tolerance;
  options.quiet = command.quiet;
  options.plot = command.plot;
  options.steps = command.steps;
  options.forgiving = command.forgiving;
  options.all_roots = command.all_roots;
  options.host = &host;
  options.graph_sink = host.Graph();
  options.command_name = program;
  host.BeforeRun(command.line_editing, options.output_encoding);
  const int32_t exit_code = StartRun(console, process, options);
  host.AfterRun();
  return exit_code;
}

}  // namespace polyroot
