// File names in Windows paths, which are bytes of the system's ANSI code
// page (code page 932 on a Japanese system). A byte 0x5C is a backslash only
// where it starts a character: in "表\x5C" style double-byte characters
// (in code page 932, lead byte 0x81-0x9F or 0xE0-0xFC) it is the second
// byte and separates nothing. In a single-byte code page every 0x5C is a
// backslash. With code page 932:
//
//   "C:\\tools\\polyroot.exe"        -> "polyroot.exe"
//   "C:\\\x95\x5C\\polyroot.exe"     -> "polyroot.exe"  (the folder is "表")
//   "C:\\dir\\\x95\x5C.exe"          -> "\x95\x5C.exe"
//   "\x95\x5C.exe"                   -> "\x95\x5C.exe"  ("表.exe")
#ifndef POLYROOT_PLATFORM_CP932_PATH_H_
#define POLYROOT_PLATFORM_CP932_PATH_H_

#include <cstddef>

namespace polyroot::platform {

// True for a byte that begins a double-byte character in code page 932.
inline bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Which bytes begin a double-byte character in the code page of a path
// (Windows: IsDBCSLeadByte, for the system's ANSI code page).
using LeadBytePredicate = bool (*)(unsigned char b);

// The index in `path` (of `size` bytes) where its file name starts: just
// after the last single-byte backslash, and with `colon_too` also after the
// last colon; 0 when there is neither. The lead bytes are code page 932's
// unless `is_lead_byte` says otherwise.
size_t Cp932FileNameStart(const char* path, size_t size, bool colon_too,
                          LeadBytePredicate is_lead_byte = IsCp932LeadByte);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_CP932_PATH_H_
