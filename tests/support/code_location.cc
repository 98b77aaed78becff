/*
 * Maps an error report back to a place in the source. ReportOffset takes the eight hex digits out
 * of the program's code page 932 output, ImageStart reads the ELF or PE headers of the program
 * file for the address its image starts at, and SourcePlacesAt adds the two and runs addr2line
 * through a shell pipe, parsing its function and file:line pairs. ReportPointsAt chains these and
 * compares the result with a CodePlace: by source line when the build has line information, and by
 * function name otherwise. Each call reads the program file again, and no state is kept between
 * calls.
 */
#include "support/code_location.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/process_runner.h"
#include "support/wine.h"

namespace polyroot::e2e {
namespace {

// The cross compiler's own, found on PATH (mingw-w64's binutils).
constexpr char kMingwAddr2line[] = "i686-w64-mingw32-addr2line";

// Binary mode keeps header bytes as they are. A file that cannot be opened gives an empty string,
// which ImageStart treats as neither format and AnchorLine as holding no line.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A little-endian field (both formats are, on every target here) of the
// size of T, widened to 64 bits.
template <typename T>
std::optional<uint64_t> Field(const std::string& data, size_t at) {
  if (at + sizeof(T) > data.size()) return std::nullopt;
  T v;
  std::memcpy(&v, data.data() + at, sizeof v);
  return v;
}

std::optional<uint64_t> ElfImageStart(const std::string& d) {
  constexpr uint32_t kLoad = 1;
  // Byte 4 of the ELF identification is the class, 2 for 64-bit. The program header table's
  // offset, entry size and count sit at different offsets in the 32- and 64-bit headers.
  const bool is64 = d[4] == 2;
  const auto phoff = is64 ? Field<uint64_t>(d, 0x20) : Field<uint32_t>(d, 0x1C);
  const auto phentsize = Field<uint16_t>(d, is64 ? 0x36 : 0x2A);
  const auto phnum = Field<uint16_t>(d, is64 ? 0x38 : 0x2C);
  if (!phoff || !phentsize || !phnum) return std::nullopt;
  for (uint16_t i = 0; i < *phnum; ++i) {
    const size_t ph = *phoff + size_t{i} * *phentsize;
    // A header lying past the end of the file reads as none. That is unequal to kLoad, so the
    // header is skipped like any non-loadable segment.
    if (Field<uint32_t>(d, ph) != kLoad) continue;
    const auto offset = is64 ? Field<uint64_t>(d, ph + 8) : Field<uint32_t>(d, ph + 4);
    const auto vaddr = is64 ? Field<uint64_t>(d, ph + 16) : Field<uint32_t>(d, ph + 8);
    if (!offset || !vaddr) return std::nullopt;
    // Only the first loadable segment counts. With p_vaddr 0x400000 and p_offset 0, the image
    // starts at 0x400000. A position-independent executable with both at 0 starts at 0.
    return *vaddr - *offset;
  }
  return std::nullopt;
}

std::optional<uint64_t> PeImageBase(const std::string& d) {
  constexpr uint16_t kPe32 = 0x10B;
  constexpr uint16_t kPe32Plus = 0x20B;
  const auto pe = Field<uint32_t>(d, 0x3C);
  // The word at 0x3C is the offset of the "PE\0\0" signature. The 20-byte file header follows it,
  // so the optional header begins 24 bytes after the signature.
  if (!pe || d.compare(*pe, 4, std::string("PE\0\0", 4)) != 0) return std::nullopt;
  const size_t optional = *pe + 24;
  const auto magic = Field<uint16_t>(d, optional);
  // The magic tells the layout: PE32 keeps a 4-byte image base at offset 28 of the optional
  // header, and PE32+ keeps an 8-byte one at offset 24.
  if (magic == kPe32) return Field<uint32_t>(d, optional + 28);
  if (magic == kPe32Plus) return Field<uint64_t>(d, optional + 24);
  return std::nullopt;
}

std::string Addr2line(const std::string& program) {
  // Other programs use the tool chosen at build time. When none was chosen, the empty name makes
  // SourcePlacesAt fail.
  if (program.ends_with(".exe")) {
    const char* tool = std::getenv("POLYROOT_WINDOWS_ADDR2LINE");
    return tool != nullptr ? tool : kMingwAddr2line;
  }
#ifdef POLYROOT_ADDR2LINE
  return POLYROOT_ADDR2LINE;
#else
  return "";
#endif
}

// Single-quotes a word for the shell. Each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Describe(const std::vector<SourcePlace>& places) {
  std::string s;
  for (const SourcePlace& p : places) {
    s += "\n  " + p.function + " at " + p.file + ":" + std::to_string(p.line);
  }
  return s;
}

// The number of the one line of `path` that holds `anchor`; 0 when none or
// more than one do.
int AnchorLine(const std::string& path, std::string_view anchor) {
  // Lines are counted from 1, so 0 can mean no match. A second match returns at once, which makes
  // duplicates as unusable as none.
  std::istringstream in(ReadFile(path));
  std::string line;
  int number = 0;
  int found = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find(anchor) != std::string::npos) {
      if (found != 0) return 0;
      found = number;
    }
  }
  return found;
}

}  // namespace

std::optional<uint32_t> ReportOffset(std::string_view out) {
  const std::string before = ToCp932(" の ");
  const std::string after = ToCp932(" で発生しました。");
  // Each occurrence of the text before the digits is tried in turn. An earlier " の " not followed
  // by eight uppercase hex digits and the closing text therefore does not hide the report. For
  // "... の 0040123A で発生しました。" the result is 0x40123A.
  for (size_t at = out.find(before); at != std::string_view::npos; at = out.find(before, at + 1)) {
    const size_t digits = at + before.size();
    if (out.substr(digits + 8, after.size()) != after) continue;
    const std::string hex(out.substr(digits, 8));
    if (hex.find_first_not_of("0123456789ABCDEF") != std::string::npos) continue;
    return static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
  }
  return std::nullopt;
}

std::optional<uint64_t> ImageStart(const std::string& program) {
  const std::string d = ReadFile(program);
  if (d.compare(0, 4,
                "\x7F"
                "ELF") == 0) {
    return ElfImageStart(d);
  }
  if (d.compare(0, 2, "MZ") == 0) return PeImageBase(d);
  return std::nullopt;
}

std::vector<SourcePlace> SourcePlacesAt(const std::string& program, uint64_t offset) {
  const std::string tool = Addr2line(program);
  const std::optional<uint64_t> start = ImageStart(program);
  if (tool.empty() || !start) {
    ADD_FAILURE() << "no addr2line or no image start for " << program;
    return {};
  }
  // Image start 0x400000 and offset 0x1234 give "0x401234". -f adds function names, -i adds the
  // inline chain and -C demangles; addr2line's own errors are discarded.
  char address[32];
  std::snprintf(address, sizeof address, "0x%llx",
                static_cast<unsigned long long>(*start + offset));
  const std::string command =
      Quoted(tool) + " -f -i -C -e " + Quoted(program) + " " + address + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  // Pairs of lines: the function, then "file:line" (perhaps followed by
  // " (discriminator N)").
  std::vector<SourcePlace> places;
  std::istringstream in(text);
  std::string function, where;
  while (std::getline(in, function) && std::getline(in, where)) {
    SourcePlace p;
    p.function = function;
    const size_t space = where.find(' ');
    if (space != std::string::npos) where.resize(space);
    const size_t colon = where.rfind(':');
    p.file = where.substr(0, colon);
    if (colon != std::string::npos) p.line = std::atoi(where.c_str() + colon + 1);
    places.push_back(p);
  }
  if (places.empty()) ADD_FAILURE() << command << " said nothing";
  return places;
}

::testing::AssertionResult ReportPointsAt(const std::string& program, std::string_view out,
                                          bool fault, const CodePlace& place) {
  const std::optional<uint32_t> offset = ReportOffset(out);
  if (!offset) return ::testing::AssertionFailure() << "no report in " << Readable(out);
  // For example, a raised error's offset 0x1A0 is looked up as 0x19F, a byte still inside the call
  // instruction.
  const uint64_t looked_up = fault ? *offset : *offset - 1;
  const std::vector<SourcePlace> places = SourcePlacesAt(program, looked_up);
  if (places.empty()) return ::testing::AssertionFailure() << "addr2line gave nothing";
  // The innermost place decides whether line information exists; the name matched is the outermost
  // place's. Each '|'-separated name is searched as a substring, so "Evaluate|Bisect" accepts
  // polyroot::Bisect(double, double).
  if (places.front().line == 0) {
    // No line information (a Release build): the symbol table names the
    // function that holds the address (and perhaps its file, from the
    // symbol table too, with line 0).
    std::string_view names = place.functions;
    while (!names.empty()) {
      const size_t bar = names.find('|');
      if (places.back().function.find(names.substr(0, bar)) != std::string::npos) {
        return ::testing::AssertionSuccess();
      }
      names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
    return ::testing::AssertionFailure()
           << "offset " << std::hex << *offset << " lies in " << places.back().function
           << ", not in " << place.functions;
  }
  for (const SourcePlace& p : places) {
    if (!p.file.ends_with(std::string("/") + place.file)) continue;
    // The debug information names files relative to the source folder
    // (the build maps that folder to "."), so the file is read from there.
    const std::string source = std::string(POLYROOT_SOURCE_DIR) + "/" + place.file;
    const int anchor = AnchorLine(source, place.anchor);
    if (anchor == 0) {
      return ::testing::AssertionFailure()
             << "\"" << place.anchor << "\" is not on exactly one line of " << source;
    }
    if (p.line == anchor + place.lines_after) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "offset " << std::hex << *offset << " is not at " << place.file << ": \""
         << place.anchor << "\" + " << std::dec << place.lines_after << ";" << Describe(places);
}

}  // namespace polyroot::e2e
