// Where in the source the address of an error report lies: the report's
// eight digits are an offset into the program's loaded image, which
// addr2line maps back to a function and a source line (on a build with
// debug information; the default RelWithDebInfo has it).
//
// The image starts at the ELF header (Linux: the first PT_LOAD segment's
// address less its file offset, which is 0 for a position-independent
// executable) or at the PE image base (Windows: the report's offset is
// relative to the module's load address). addr2line is the one of this
// build (POLYROOT_ADDR2LINE) or, for the Windows build, mingw-w64's
// i686-w64-mingw32-addr2line on PATH (or the one that the environment
// variable POLYROOT_WINDOWS_ADDR2LINE names).
#ifndef POLYROOT_TESTS_SUPPORT_CODE_LOCATION_H_
#define POLYROOT_TESTS_SUPPORT_CODE_LOCATION_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace polyroot::e2e {

// The offset shown by the first report in `out` (code page 932 bytes);
// none when `out` holds no report.
std::optional<uint32_t> ReportOffset(std::string_view out);

// The address at which the image of `program` (an ELF or PE file) starts
// before it is loaded; none when the file is neither.
std::optional<uint64_t> ImageStart(const std::string& program);

struct SourcePlace {
  std::string function;  // as addr2line names it ("??" when unknown)
  std::string file;      // absolute, as compiled ("??" without debug information)
  int line = 0;          // 0 without debug information
};

// addr2line's inline chain at `offset` into the image of `program`,
// innermost first; empty (with a test failure) when it cannot be had.
std::vector<SourcePlace> SourcePlacesAt(const std::string& program, uint64_t offset);

// Where a report must point: the line `lines_after` lines below the one
// line of `file` (a path relative to the source root) that holds `anchor`.
// Without debug information, only the function can be told: then the
// function that holds the address must have one of the '|'-separated names
// of `functions` in its symbol.
struct CodePlace {
  const char* file;
  const char* anchor;
  int lines_after;
  const char* functions;
};

// Checks the first report in `out`, written by `program`. A raised error's
// address is the location just after the call that found it, so the line
// is looked up one byte before it; a fault's is the faulting instruction.
::testing::AssertionResult ReportPointsAt(const std::string& program, std::string_view out,
                                          bool fault, const CodePlace& place);

}  // namespace polyroot::e2e

#endif  // POLYROOT_TESTS_SUPPORT_CODE_LOCATION_H_
