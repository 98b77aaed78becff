// A Windows program gets its command line as one string (GetCommandLineW);
// the words are cut from it by the rules of the Microsoft C run-time, which
// every Windows shell's quoting is written for:
//   - the program's name (the first word) ends at the next blank, or, when
//     it starts with a quote, at the next quote; backslashes are plain there;
//   - elsewhere blanks (space, tab) separate words outside quotes;
//   - 2n backslashes and a quote: n backslashes, and the quote opens or
//     closes a quoted part; 2n+1 backslashes and a quote: n backslashes and
//     a literal quote; backslashes before anything else are plain;
//   - inside a quoted part, two quotes give one literal quote.
//   polyroot --decimals=3            -> "polyroot", "--decimals=3"
//   "C:\Program Files\p.exe" "a b"   -> "C:\Program Files\p.exe", "a b"
//   p a\"b "c\\" d""e "f""g"         -> "p", "a\"b", "c\\", "de", "f\"g"
// The cutting is pure, so that it is tested anywhere; windows/main.cc makes
// the call.
#ifndef POLYROOT_PLATFORM_WINDOWS_ARGUMENTS_H_
#define POLYROOT_PLATFORM_WINDOWS_ARGUMENTS_H_

#include <cstddef>

namespace polyroot::platform {

// Cuts `line` (zero-terminated) into words, each written zero-terminated
// into `out` (room for `out_capacity` units: the line's length plus one
// always suffices) with its start in `words` (room for `max_words`).
// Returns the number of words; words past `max_words` are dropped.
size_t SplitWindowsArguments(const char16_t* line, char16_t* out, size_t out_capacity,
                             const char16_t** words, size_t max_words);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_WINDOWS_ARGUMENTS_H_
