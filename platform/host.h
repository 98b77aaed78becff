// What the shared part of the program asks of the system beside its console
// and its process, before a run and for --help and --version: which encoding
// a stream's texts take, how wide the terminal is, and how a failed write is
// put into words. Each system answers in its own folder (posix/host.h,
// windows/host.h).
#ifndef POLYROOT_PLATFORM_HOST_H_
#define POLYROOT_PLATFORM_HOST_H_

#include <cstddef>
#include <cstdint>

#include "text/text.h"

namespace polyroot::platform {

enum class Stream { kOutput, kDiagnostic };

// kDialogue texts follow what the stream is (a file keeps the program's own
// bytes); kReading texts (--help, a quiet run's report) are read by a person
// wherever they go, a pager or a script's log included.
enum class TextUse { kDialogue, kReading };

// Receives the numbers of one --plot graph as text (runtime/plot.h,
// DescribeGraph), for a system that draws the graph itself.
using GraphSink = void (*)(const char* bytes, size_t size);

class Host {
 public:
  virtual ~Host() = default;

  // The encoding of the texts that go to `stream`. The system readies the
  // stream to carry them (a Windows console on another code page is then
  // written as UTF-16), so this is asked once for each stream and use.
  virtual Encoding StreamEncoding(EncodingChoice choice, Stream stream, TextUse use) = 0;

  // The columns of the terminal or console that standard output is; 0 when
  // it is none.
  virtual int32_t TerminalColumns() = 0;

  // Closes standard output, so that a failure to deliver what was written
  // shows; returns 0 or the system's error number.
  virtual int CloseOutput() = 0;

  // Just before the run, with the encoding the run writes standard output
  // in: a system that edits the lines typed at a terminal starts its editor
  // here, unless `edit_lines` is false (--no-edit).
  virtual void BeforeRun(bool edit_lines, Encoding output_encoding) = 0;
  // After the run, however it ended: the terminal gets its settings back.
  virtual void AfterRun() = 0;

  // The system's words for its error number, as its own tools print them
  // ("No space left on device"), zero-terminated in `out`.
  virtual void DescribeError(int error, char* out, size_t capacity) = 0;

  // Whether the command line follows Windows' ways beside GNU's: "/?" asks
  // for the help, whose examples are then for cmd and PowerShell.
  virtual bool WindowsCommandLine() { return false; }

  // Where --plot sends its graph's numbers instead of its lines of text:
  // a browser page draws them. Null (every terminal) keeps the lines.
  virtual GraphSink Graph() { return nullptr; }

  // Whether standard output is a terminal and the system names no locale at
  // all (POSIX: none of LC_ALL, LC_CTYPE and LANG is set, not even empty),
  // so that the automatic encoding is code page 932 for want of a name.
  virtual bool TerminalWithoutLocale() { return false; }
};

// The rule of the Linux program (and of the WebAssembly one, which keeps
// it): a forced choice holds; else UTF-8 where the locale is UTF-8 and the
// text is read wherever it goes, or goes to a terminal; else code page 932.
// The locale is asked only where the answer depends on it.
//   (kAuto, kDialogue, terminal, UTF-8 locale) -> kUtf8
//   (kAuto, kDialogue, a pipe, UTF-8 locale)   -> kCp932
//   (kAuto, kReading, a pipe, UTF-8 locale)    -> kUtf8
inline Encoding EncodingByLocale(EncodingChoice choice, TextUse use, bool is_terminal,
                                 bool (*locale_is_utf8)()) {
  switch (choice) {
    case EncodingChoice::kCp932:
      return kCp932;
    case EncodingChoice::kUtf8:
      return kUtf8;
    case EncodingChoice::kAuto:
      break;
  }
  const bool shown_in_locale = use == TextUse::kReading || is_terminal;
  return shown_in_locale && locale_is_utf8() ? kUtf8 : kCp932;
}

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_HOST_H_
