#include "runtime/error_report.h"

#include "errors/messages.h"
#include "errors/pending_io_error.h"
#include "runtime/run_state.h"
#include "streams/output.h"

namespace polyroot {
namespace {

// Kept so that a report lost at the final delivery can still be resent.
const ErrorObject* shown_error = nullptr;
uintptr_t shown_address = 0;

// A message ends with "." in the report; one is appended unless it has one.
// "。" does not count: its last byte is 0x42.
bool NeedsFullStop(const ErrorMessage& m) { return m.size != 0 && m.bytes[m.size - 1] != '.'; }

void SendToDiagnostic() {
  if (shown_error == nullptr || CurrentRun.report_on_diagnostic) return;
  CurrentRun.report_on_diagnostic = true;
  char text[kReportCapacity + 2];
  size_t n = FormReport(*shown_error, shown_address, CurrentRun.diagnostic_encoding, text);
  text[n++] = '\r';
  text[n++] = '\n';
  CurrentRun.console->WriteDiagnostic(reinterpret_cast<const uint8_t*>(text), n);
}

}  // namespace

size_t FormReport(const ErrorObject& error, uintptr_t address, Encoding encoding, char* out) {
  const ErrorMessage& message = error.message[encoding];
  const Bytes tmpl = TextIn(LoadMessage(message_id::kReportTemplate), encoding);
  const char* name = error.error_class->name;
  size_t name_size = 0;
  while (name[name_size] != '\0') ++name_size;
  const FormatArg args[] = {
      FormatArg::Bytes(name, name_size),
      FormatArg::Bytes(CurrentRun.program_name[encoding], CurrentRun.program_name_size[encoding]),
      FormatArg::Number(static_cast<int64_t>(CurrentRun.process->ImageOffset(address))),
      FormatArg::Bytes(message.bytes, message.size),
      FormatArg::Bytes(".", NeedsFullStop(message) ? 1 : 0),
  };
  return FormatMessage(tmpl.data, tmpl.size, args, 5, out, kReportCapacity);
}

void ShowErrorReport(const ErrorObject& error, uintptr_t address) {
  static char report[kReportCapacity];
  shown_error = &error;
  shown_address = address;
  CurrentRun.report_written = true;
  if (CurrentRun.quiet) {
    // Standard output carries only the answers' lines.
    SendToDiagnostic();
    return;
  }
  // A code left pending by the interrupted statement is that statement's,
  // not the report's (an index failure after a malformed coefficient).
  PendingIOError = 0;
  FormReport(error, address, CurrentRun.output_encoding, report);
  WriteTerminatedText(report);
  WriteLine();
  if (PendingIOError != 0) {
    // Standard output cannot carry the report; the person still learns why.
    PendingIOError = 0;
    SendToDiagnostic();
  }
}

void ShowReportOnDiagnostic(const ErrorObject& error, uintptr_t address) {
  shown_error = &error;
  shown_address = address;
  CurrentRun.report_written = true;
  SendToDiagnostic();
}

void ResendReportToDiagnostic() { SendToDiagnostic(); }

}  // namespace polyroot
