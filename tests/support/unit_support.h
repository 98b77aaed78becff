// Small helpers shared by the in-process unit tests: byte strings from hex,
// code page 932 conversions through iconv(3), the bits of a stored double.
#ifndef POLYROOT_TESTS_UNIT_SUPPORT_H_
#define POLYROOT_TESTS_UNIT_SUPPORT_H_

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace polyroot::testing {

// "8D 82 8E" -> the three bytes.
inline std::string BytesFromHex(std::string_view hex) {
  std::string out;
  int high = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9') {
      v = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      v = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      v = c - 'a' + 10;
    } else {
      continue;
    }
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

// The bytes as "8D 82 8E", for readable failure messages.
inline std::string HexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

// Converts with iconv(3); throws when the conversion is not possible.
inline std::string Convert(std::string_view text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string in(text);
  std::string out(in.size() * 4 + 16, '\0');
  char* in_ptr = in.data();
  size_t in_left = in.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  const size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  const int saved = errno;
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) {
    throw std::runtime_error(std::string("iconv failed: ") + std::strerror(saved));
  }
  out.resize(out.size() - out_left);
  return out;
}

inline std::string Cp932FromUtf8(std::string_view utf8) { return Convert(utf8, "UTF-8", "CP932"); }
inline std::string Utf8FromCp932(std::string_view cp932) {
  return Convert(cp932, "CP932", "UTF-8");
}

inline uint64_t DoubleBits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

inline double DoubleFromBits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// The opening of every run's output, as the dialogue writes it: the title
// line, a blank line and the degree prompt.
inline std::string RunOpening() {
  return BytesFromHex(
             "8D 82 8E 9F 95 FB 92 F6 8E AE 82 CC 8E C0 90 94 89 F0 81 69 93 F1 95 AA 96 40 81 "
             "6A") +
         "\r\n\r\n" +
         BytesFromHex("89 BD 8E 9F 95 FB 92 F6 8E AE 82 C5 82 B7 82 A9 20 5B 31 2D 39 5D 20 3F 20");
}

// After the degree: a blank line and the heading before the coefficient prompts.
inline std::string CoefficientHeading() {
  return "\r\n" + BytesFromHex("8C 57 90 94 82 F0 93 FC 82 EA 82 C4 82 AD 82 BE 82 B3 82 A2") +
         "\r\n";
}

// "  ａ<index> ? "
inline std::string CoefficientPrompt(int index) {
  return BytesFromHex("20 20 82 81") + std::to_string(index) + " ? ";
}

// The two lines of an error report in code page 932, with "########" where
// the address goes.
inline std::string ReportBytes(std::string_view class_name, std::string_view file_name,
                               std::string_view message_utf8) {
  std::string message = Cp932FromUtf8(message_utf8);
  if (message.empty() || message.back() != '.') message += '.';
  return std::string(class_name) + Cp932FromUtf8("がモジュール ") + std::string(file_name) +
         Cp932FromUtf8(" の ") + "########" + Cp932FromUtf8(" で発生しました。") + "\n" + message +
         "\r\n";
}

// Replaces the eight address digits of every report in `text` by "########",
// after checking that they are eight upper-case hexadecimal digits.
inline std::string MaskReportAddress(std::string text) {
  const std::string before = Cp932FromUtf8(" の ");
  const std::string after = Cp932FromUtf8(" で発生しました。");
  size_t at = 0;
  while ((at = text.find(before, at)) != std::string::npos) {
    const size_t digits = at + before.size();
    if (text.compare(digits + 8, after.size(), after) == 0) {
      bool hex = true;
      for (size_t i = digits; i < digits + 8; ++i) {
        const char c = text[i];
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
      }
      if (hex) text.replace(digits, 8, "########");
    }
    at = digits;
  }
  return text;
}

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_UNIT_SUPPORT_H_
