// The error report: two lines on standard output,
//   <class>がモジュール <file> の <8 hex digits> で発生しました。 LF
//   <message>. CR LF
// formed in a fixed 1024-byte area. The address is an offset into the loaded
// image that holds it (platform::Process::ImageOffset: the program's own on
// Linux, the module's on Windows), so it is the same in every run.
#ifndef POLYROOT_RUNTIME_ERROR_REPORT_H_
#define POLYROOT_RUNTIME_ERROR_REPORT_H_

#include <cstddef>
#include <cstdint>

#include "errors/error_object.h"
#include "text/text.h"

namespace polyroot {

inline constexpr size_t kReportCapacity = 1024;

// Forms the report text in `encoding` into `out` (kReportCapacity bytes);
// returns its length.
size_t FormReport(const ErrorObject& error, uintptr_t address, Encoding encoding, char* out);

// Writes the report to standard output. When standard output cannot carry
// it, and always in quiet mode, the same report goes to standard error instead.
void ShowErrorReport(const ErrorObject& error, uintptr_t address);

// Writes the report to standard error only: for a failure found when
// standard output can no longer be written.
void ShowReportOnDiagnostic(const ErrorObject& error, uintptr_t address);

// Writes the report last shown to standard error, once; for a report that
// was lost when the output buffer was delivered at the end.
void ResendReportToDiagnostic();

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_ERROR_REPORT_H_
