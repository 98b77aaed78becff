// --all-roots: every real root of the polynomial in the interval as typed
// (roots/all_roots.h finds them with certainty), each with its
// multiplicity, written after the interval's answer.
//
// In the dialogue, lines beside it (WriteAside), in the dialogue's
// encoding; x^3 - 3x + 2 = (x - 1)^2 (x + 2) over "-3 3" adds
//   区間内のすべての実数解：
//     ｘ＝-2.00000000
//     ｘ＝1.00000000（2重解）
// When the dialogue found no change of sign but the interval holds roots,
// the heading says so instead ("異符号になる２点は見つかりませんでしたが、
// 区間内に実数解があります："); an interval without a root gets the one
// line "この区間に実数解はありません", which after a root of the dialogue
// says that the dialogue's answer came from rounding
// ("上の答えは丸め誤差によるもので、この区間に実数解はありません").
//
// In quiet mode, the interval's one line instead of the dialogue's root:
// the roots in increasing order, one blank between them, a multiple root
// followed by "*" and its multiplicity:
//   "-2.00000000 1.00000000*2"     "no real root"
// and, for the zero polynomial, kQuietEveryNumber.
//
// True digits. A root's digits are RealText's, as the dialogue writes
// numbers, of the root when it is a double, else of the middle of its
// bracket of two adjacent doubles. They are the root rounded to the
// decimals asked for when every value of the bracket rounds to the same
// text (RootDigits below says how that is made sure of). When they are
// not, the dialogue adds a line under the root that gives the most
// decimals that are sure, and the root rounded to them: x^2 - 1e20 near
// 1e10 with 18 decimals (a double there is 2^-19 wide):
//     ｘ＝10000000000.000000000000000000
//       （確かなのは小数第5位まで：10000000000.00000）
// Quiet lines keep their format and have no such note.
#ifndef POLYROOT_RUNTIME_ALL_ROOTS_LINES_H_
#define POLYROOT_RUNTIME_ALL_ROOTS_LINES_H_

#include <cstddef>
#include <cstdint>

#include "numbers/real_text.h"
#include "roots/all_roots.h"
#include "runtime/command_line.h"
#include "solver/dialogue.h"
#include "text/text.h"

namespace polyroot {

// No strtod takes them for a number; they have no digit.
inline constexpr char kQuietNoRealRoot[] = "no real root";
inline constexpr char kQuietEveryNumber[] = "every number";
// Only where a fault mask lets an infinity be stored.
inline constexpr char kQuietNotFinite[] = "not finite";
inline constexpr char kQuietMultiplicity = '*';

// RealText with at most kMaxRootDecimals decimals: a sign, 37 integer
// digits (or the shorter exponent form), the point and the decimals.
inline constexpr size_t kRootTextCapacity = 1 + 37 + 1 + kMaxRootDecimals;

// One root's digits at `decimals` decimals.
struct RootDigits {
  char text[kRealTextSize];
  size_t size;
  // `decimals` when the text is the root rounded; otherwise the most
  // decimals that are (0: the units), and `sure` is the root rounded to
  // them; -1 when not even the units are sure.
  int32_t sure_decimals;
  char sure[kRealTextSize];
  size_t sure_size;
};

// The digits of `root` at `decimals` (0 to kMaxRootDecimals) decimals.
// They are sure when the texts of the bracket's ends, each moved outwards
// by the width of RealText's last digit, are the same number: RealText is
// the value rounded to its last digit (17 decimals below 10, 18 digits from
// the leading one above) and then rounded to the decimals asked for, and
// rounding never goes backwards, so every value between the two rounds to
// that text. A root that is a double on RealText's grid (1, 2.5, 12.25) has
// every digit exact, up to 18 decimals.
void FormRootDigits(const CertifiedRoot& root, int32_t decimals, RootDigits* digits);

// Room for the dialogue's lines of one interval: a heading, and for each
// root its line and a note.
inline constexpr size_t kAllRootsLinesCapacity = 128 + kMaxRootsDegree * (96 + 128);

// The lines added after an interval's answer, each ended by CR LF, in
// `encoding`; `answer_found` is false after the no-sign-change line.
// Returns their size (at most kAllRootsLinesCapacity).
size_t AllRootsLines(const IntervalRoots& roots, bool answer_found, int32_t decimals,
                     Encoding encoding, char* out);

// Room for a quiet line with its LF.
inline constexpr size_t kAllRootsQuietCapacity = kMaxRootsDegree * (kRootTextCapacity + 4);

// The quiet line of an interval, ended by LF; returns its size.
size_t AllRootsQuietLine(const IntervalRoots& roots, int32_t decimals, char* out);

// Whether a quiet run counts the interval as one without a root (exit
// status 3): none in it, or it could not be searched.
bool HoldsNoRoot(const IntervalRoots& roots);

// Every root of the dialogue's polynomial between the answer's typed ends,
// kept until the next answer (the plot marks them).
const IntervalRoots& FindAnswerRoots(const IntervalAnswer& answer);
const IntervalRoots& AnswerRoots();

// The piece of the answer hook for --all-roots in the dialogue: finds the
// roots and writes their lines beside the dialogue.
void AllRootsAnswer(const IntervalAnswer& answer);

}  // namespace polyroot

#endif  // POLYROOT_RUNTIME_ALL_ROOTS_LINES_H_
