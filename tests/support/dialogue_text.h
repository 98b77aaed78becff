// The dialogue's output, written in UTF-8 for reading, as the end-to-end tests
// expect it. ToCp932 (process_runner.h) turns a whole expectation into the
// code page 932 bytes that the program writes.
#ifndef POLYROOT_TESTS_SUPPORT_DIALOGUE_TEXT_H_
#define POLYROOT_TESTS_SUPPORT_DIALOGUE_TEXT_H_

#include <string>
#include <string_view>

#include "support/wine.h"

namespace polyroot::e2e::text {

inline constexpr std::string_view kCrLf = "\r\n";

// Title, blank line and the degree prompt (no line end: the answer follows).
inline std::string Start() {
  return "高次方程式の実数解（二分法）\r\n\r\n何次方程式ですか [1-9] ? ";
}

// The line end after the degree, the heading, one prompt per index from
// `degree` down to 0 (none for a negative degree) and the blank line.
inline std::string Coefficients(int degree) {
  std::string s = "\r\n係数を入れてください\r\n";
  for (int i = degree; i >= 0; --i) s += "  ａ" + std::to_string(i) + " ? ";
  return s + "\r\n";
}

// The heading and the prompts up to and including index `last` (the prompt
// after which a run ends with an error report).
inline std::string CoefficientsUpTo(int degree, int last) {
  std::string s = "\r\n係数を入れてください\r\n";
  for (int i = degree; i >= last; --i) s += "  ａ" + std::to_string(i) + " ? ";
  return s;
}

// The echo of the equation with its line end, e.g. Echo("2.00ｘ ＋ -3.00").
inline std::string Echo(std::string_view terms) { return std::string(terms) + " ＝ 0\r\n"; }

inline std::string IntervalPrompt() { return "\r\n解を探す区間 [ａ ｂ] ? "; }
inline std::string Root(std::string_view digits) { return "ｘ＝" + std::string(digits) + "\r\n"; }
inline std::string NoSignChange() { return "ｆ(ｘ)が異符号になる２点が見つかりません\r\n"; }
inline std::string RepeatQuestion() { return "\r\n区間を変更して調べますか [y/n] ? "; }

// One interval cycle: blank line, prompt, the result (Root(...) or
// NoSignChange()), blank line and the repeat question.
inline std::string Cycle(std::string_view result) {
  return IntervalPrompt() + std::string(result) + RepeatQuestion();
}

// The program's file name in a report: the Windows build, run through Wine
// (tests/wine/wine_tests.cmake), has its extension.
inline std::string_view ProgramFileName() {
  return WindowsBuild() != nullptr ? "polyroot.exe" : "polyroot";
}

// The two-line error report; the eight '#' stand for the address digits.
inline std::string Report(std::string_view error_class, std::string_view message,
                          std::string_view file_name = ProgramFileName()) {
  return std::string(error_class) + "がモジュール " + std::string(file_name) +
         " の ######## で発生しました。\n" + std::string(message) + ".\r\n";
}

inline constexpr std::string_view kNotANumber = "入力値が数値ではありません";
inline constexpr std::string_view kRangeCheck = "範囲チェックエラー";
inline constexpr std::string_view kFloatOverflow = "浮動小数点数のオーバーフロー";
inline constexpr std::string_view kInvalidOp = "不正な浮動小数点数演算命令";
inline constexpr std::string_view kFloatUnderflow = "浮動小数点数のアンダーフロー";
inline std::string IoError(int code) { return "I/O エラー (" + std::to_string(code) + ")"; }

// The system's numbers for a full disk and for a pipe whose reader has gone:
// errno on Linux (ENOSPC, EPIPE); through Wine, its Win32 codes
// (ERROR_DISK_FULL, ERROR_PIPE_NOT_CONNECTED).
inline int DiskFullCode() { return WindowsBuild() == nullptr ? 28 : 112; }
inline int BrokenPipeCode() { return WindowsBuild() == nullptr ? 32 : 233; }
// A closed standard output: no handle on Linux (103); Wine turns the closed
// descriptor into a handle of its own, whose writes fail with 6.
inline int ClosedOutputCode() { return WindowsBuild() == nullptr ? 103 : 6; }

// The cubic x^3 - 6x^2 + 11x - 6 (roots 1, 2 and 3), typed with CR LF.
inline constexpr std::string_view kCubicInput = "3\r\n1\r\n-6\r\n11\r\n-6\r\n";
inline std::string CubicSetup() {
  return Start() + Coefficients(3) + Echo("1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00");
}

}  // namespace polyroot::e2e::text

#endif  // POLYROOT_TESTS_SUPPORT_DIALOGUE_TEXT_H_
