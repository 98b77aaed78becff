// The texts of --all-roots: a root's digits and when they are sure, checked
// against the exact decimal value of the doubles; the dialogue's added
// lines in both encodings; the quiet line; an infinite coefficient.
#include "runtime/all_roots_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "arith/fp_environment.h"
#include "runtime/start_run.h"
#include "support/memory_console.h"
#include "support/memory_process.h"
#include "support/splitmix.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using boost::multiprecision::cpp_int;

// x rounded to `decimals` decimals, half away from zero, from its exact
// binary value: the oracle that RealText's digits are checked against.
std::string ExactRounded(double x, int decimals) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(x), &exponent);
  const cpp_int mantissa(static_cast<int64_t>(std::ldexp(fraction, 53)));
  exponent -= 53;  // |x| = mantissa * 2^exponent
  cpp_int scaled = mantissa * boost::multiprecision::pow(cpp_int(10), decimals);
  cpp_int units;
  if (exponent >= 0) {
    units = scaled << exponent;
  } else {
    const cpp_int divisor = cpp_int(1) << -exponent;
    units = scaled / divisor;
    if (2 * (scaled % divisor) >= divisor) ++units;
  }
  std::string digits = units.str();
  if (digits.size() <= static_cast<size_t>(decimals)) {
    digits.insert(0, decimals + 1 - digits.size(), '0');
  }
  std::string text = digits.substr(0, digits.size() - decimals);
  if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
  return (std::signbit(x) ? "-" : "") + text;
}

// "-0.000" is the number 0.000.
std::string AsNumber(std::string text) {
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

struct Formed {
  std::string text;
  int32_t sure_decimals;
  std::string sure;
};

Formed Form(double lower, double upper, int32_t decimals) {
  static RootDigits digits;
  FormRootDigits(CertifiedRoot{lower, upper, 1}, decimals, &digits);
  return Formed{std::string(digits.text, digits.size), digits.sure_decimals,
                std::string(digits.sure, digits.sure_size)};
}

// A digit called sure is the exact rounding of every value of the bracket:
// of both ends, since rounding never goes backwards.
void ExpectSureDigitsTrue(double lower, double upper, int32_t decimals) {
  const Formed f = Form(lower, upper, decimals);
  SCOPED_TRACE(testing::HexOf(std::string(reinterpret_cast<const char*>(&lower), 8)) + " " +
               std::to_string(decimals) + " decimals: " + f.text);
  ASSERT_LE(f.sure_decimals, decimals);
  if (f.sure_decimals == decimals) {
    EXPECT_EQ(AsNumber(f.text), AsNumber(ExactRounded(lower, decimals)));
    EXPECT_EQ(AsNumber(f.text), AsNumber(ExactRounded(upper, decimals)));
  } else if (f.sure_decimals >= 0) {
    EXPECT_EQ(AsNumber(f.sure), AsNumber(ExactRounded(lower, f.sure_decimals)));
    EXPECT_EQ(AsNumber(f.sure), AsNumber(ExactRounded(upper, f.sure_decimals)));
  }
}

// Random doubles of every size a root of the dialogue's polynomial is
// likely to have, each as an exact root and as the lower end of a bracket,
// at every number of decimals.
TEST(AllRootsDigits, SureDigitsAreTheExactRounding) {
  testing::SplitMix64 random(28);
  for (int i = 0; i < 1000; ++i) {
    const int decade = static_cast<int>(random.Next() % 30) - 12;  // 1e-12 to 1e17
    const double unit = static_cast<double>(random.Next() >> 11) * 0x1p-53;
    double x = std::pow(10.0, decade) * (1.0 + 9.0 * unit);
    if (random.Next() % 2 == 0) x = -x;
    const double next = std::nextafter(x, std::numeric_limits<double>::infinity());
    for (int32_t d = 0; d <= kMaxRootDecimals; ++d) {
      ExpectSureDigitsTrue(x, x, d);
      ExpectSureDigitsTrue(x, next, d);
    }
  }
}

// Doubles that RealText writes exactly (whole numbers of its last digit)
// are sure at every number of decimals, the padding zeros included.
TEST(AllRootsDigits, RootsOnRealTextsGridAreExact) {
  std::vector<double> values;
  testing::SplitMix64 random(2028);
  for (int i = 0; i < 500; ++i) {
    // A whole number below 10^16 times 2^-s, s at most 17 - its decimal exponent.
    const int digits = 1 + random.Below(16);
    const double whole = std::floor(std::pow(10.0, digits) * (random.Next() >> 11) * 0x1p-53);
    const double x = std::ldexp(whole, -random.Below(18 - digits));
    values.push_back(random.Coin() ? x : -x);
  }
  for (const double x : {0.0, 1.0, -2.0, 3.0, 2.5, 0.25, 12.25, -1e10, 123456789012.5, 1e16,
                         std::ldexp(1.0, -17), 9.99755859375}) {
    values.push_back(x);
  }
  for (const double x : values) {
    for (int32_t d = 0; d <= kMaxRootDecimals; ++d) {
      const Formed f = Form(x, x, d);
      EXPECT_EQ(f.sure_decimals, d) << x << " at " << d;
      EXPECT_EQ(f.text, ExactRounded(x, d)) << x << " at " << d;
    }
  }
}

TEST(AllRootsDigits, HowManyDecimalsAreSure) {
  struct Case {
    double lower, upper;
    int32_t decimals;
    std::string text;
    int32_t sure_decimals;
    std::string sure;
  };
  const double sqrt2_lower = 1.4142135623730949;  // sqrt(2) = 1.41421356237309504880...
  const double sqrt2_upper = 1.4142135623730951;
  // sqrt(2e20) = 14142135623.73095048801...; doubles there are 2^-19 apart.
  const double big_lower = 14142135623.73095;
  const double big_upper = 14142135623.730951;
  const Case cases[] = {
      {sqrt2_lower, sqrt2_upper, 8, "1.41421356", 8, ""},
      {sqrt2_lower, sqrt2_upper, 15, "1.414213562373095", 15, ""},
      {sqrt2_lower, sqrt2_upper, 18, "1.414213562373095030", 15, "1.414213562373095"},
      {big_lower, big_upper, 5, "14142135623.73095", 5, ""},
      {big_lower, big_upper, 18, "14142135623.730950360000000000", 5, "14142135623.73095"},
      // The double nearest 0.1 is 0.1000000000000000055511...: its 17th
      // decimal is beyond RealText's digits, its 16 first are sure.
      {0.1, 0.1, 16, "0.1000000000000000", 16, ""},
      {0.1, 0.1, 18, "0.100000000000000010", 16, "0.1000000000000000"},
      // From 2^53 up, two doubles are 2 or more apart: not even the units.
      {0x1p54, 0x1p54 + 4, 0, "18014398509481986", -1, ""},
      // A root just below zero rounds to zero: its sign does not count.
      {-std::numeric_limits<double>::denorm_min(), 0.0, 8, "-0.00000000", 8, ""},
  };
  for (const Case& c : cases) {
    const Formed f = Form(c.lower, c.upper, c.decimals);
    EXPECT_EQ(f.text, c.text) << c.lower;
    EXPECT_EQ(f.sure_decimals, c.sure_decimals) << c.lower << " at " << c.decimals;
    EXPECT_EQ(f.sure, c.sure) << c.lower << " at " << c.decimals;
  }
}

IntervalRoots Roots(std::vector<CertifiedRoot> roots, RootsOutcome outcome = RootsOutcome::kRoots) {
  IntervalRoots r;
  r.outcome = outcome;
  r.count = static_cast<int32_t>(roots.size());
  for (size_t i = 0; i < roots.size(); ++i) r.roots[i] = roots[i];
  return r;
}

// The lines in both encodings; the expected text is UTF-8.
void ExpectLines(const IntervalRoots& roots, bool answer_found, int32_t decimals,
                 const std::string& utf8) {
  static char out[kAllRootsLinesCapacity];
  const size_t utf8_size = AllRootsLines(roots, answer_found, decimals, kUtf8, out);
  EXPECT_EQ(std::string(out, utf8_size), utf8);
  const size_t cp932_size = AllRootsLines(roots, answer_found, decimals, kCp932, out);
  EXPECT_EQ(testing::HexOf(std::string(out, cp932_size)),
            testing::HexOf(testing::Cp932FromUtf8(utf8)));
}

TEST(AllRootsLines, EveryOutcomeInBothEncodings) {
  const CertifiedRoot minus_two{-2.0, -2.0, 1};
  const CertifiedRoot double_one{1.0, 1.0, 2};
  ExpectLines(Roots({minus_two, double_one}), true, 8,
              "区間内のすべての実数解：\r\n"
              "  ｘ＝-2.00000000\r\n"
              "  ｘ＝1.00000000（2重解）\r\n");
  // The dialogue found no change of sign: the heading says that there are
  // roots all the same.
  ExpectLines(Roots({double_one}), false, 3,
              "異符号になる２点は見つかりませんでしたが、区間内に実数解があります：\r\n"
              "  ｘ＝1.000（2重解）\r\n");
  ExpectLines(Roots({}), false, 8, "この区間に実数解はありません\r\n");
  // The dialogue's rounded values changed sign where the polynomial's do not.
  ExpectLines(Roots({}), true, 8,
              "上の答えは丸め誤差によるもので、この区間に実数解はありません\r\n");
  ExpectLines(Roots({}, RootsOutcome::kEveryNumber), true, 8,
              "係数がすべて 0 なので、すべての実数が解です\r\n");
  ExpectLines(Roots({}, RootsOutcome::kNotFinite), false, 8,
              "係数か区間の端が有限の数でないため、解を調べられません\r\n");
}

TEST(AllRootsLines, DigitsBeyondADoubleGetANote) {
  ExpectLines(
      Roots({{14142135623.73095, 14142135623.730951, 1}, {0x1p54, 0x1p54 + 4, 3}, {0.0, 0.0, 1}}),
      true, 18,
      "区間内のすべての実数解：\r\n"
      "  ｘ＝14142135623.730950360000000000\r\n"
      "    （確かなのは小数第5位まで：14142135623.73095）\r\n"
      "  ｘ＝18014398509481986.000000000000000000（3重解）\r\n"
      "    （一の位も確かではありません）\r\n"
      "  ｘ＝0.000000000000000000\r\n");
  // Doubles 0.25 apart: the units are sure, the first decimal is not.
  ExpectLines(Roots({{0x1p50, 0x1p50 + 0.25, 1}}), true, 1,
              "区間内のすべての実数解：\r\n"
              "  ｘ＝1125899906842624.1\r\n"
              "    （確かなのは一の位まで：1125899906842624）\r\n");
}

// The longest root lines: 37 integer digits, 18 decimals, a multiplicity
// and a note each.
TEST(AllRootsLines, NineRootsWithNotesFitTheirRoom) {
  std::vector<CertifiedRoot> roots;
  double x = -1.3e36;
  for (int i = 0; i < kMaxRootsDegree; ++i) {
    roots.push_back({x, std::nextafter(x, 0.0), 9});
    x = std::nextafter(x, 0.0) / 1.0001;
  }
  static char out[kAllRootsLinesCapacity];
  const size_t n = AllRootsLines(Roots(roots), false, kMaxRootDecimals, kUtf8, out);
  ASSERT_GE(n, 2u);
  EXPECT_EQ(std::string(out + n - 2, 2), "\r\n");  // nothing was cut
  EXPECT_EQ(std::count(out, out + n, '\n'), 1 + 2 * kMaxRootsDegree);
}

TEST(AllRootsQuietLine, RootsMultiplicitiesAndWords) {
  struct Case {
    IntervalRoots roots;
    int32_t decimals;
    std::string line;
  };
  const Case cases[] = {
      {Roots({{-1.0, -1.0, 1}, {1.0, 1.0, 1}}), 8, "-1.00000000 1.00000000\n"},
      {Roots({{1.0, 1.0, 2}}), 8, "1.00000000*2\n"},
      {Roots({{1.4142135623730949, 1.4142135623730951, 1}, {2.0, 2.0, 3}}), 2, "1.41 2.00*3\n"},
      {Roots({}), 8, "no real root\n"},
      {Roots({}, RootsOutcome::kEveryNumber), 8, "every number\n"},
      {Roots({}, RootsOutcome::kNotFinite), 8, "not finite\n"},
  };
  for (const Case& c : cases) {
    static char out[kAllRootsQuietCapacity];
    EXPECT_EQ(std::string(out, AllRootsQuietLine(c.roots, c.decimals, out)), c.line);
  }
  EXPECT_TRUE(HoldsNoRoot(Roots({})));
  EXPECT_TRUE(HoldsNoRoot(Roots({}, RootsOutcome::kNotFinite)));
  EXPECT_FALSE(HoldsNoRoot(Roots({}, RootsOutcome::kEveryNumber)));
  EXPECT_FALSE(HoldsNoRoot(Roots({{1.0, 1.0, 2}})));
}

// Where every fault is masked (the NEC override), an overflowing
// coefficient is stored as an infinity and the dialogue goes on: the roots
// cannot be searched, and the lines say so; a quiet run counts the
// interval as one without a root.
TEST(AllRootsLines, NotFiniteUnderMaskedFaults) {
  struct Case {
    bool quiet;
    std::string tail;  // what the output ends with
    int32_t exit_code;
  };
  const std::string not_finite =
      testing::Cp932FromUtf8("係数か区間の端が有限の数でないため、解を調べられません\r\n");
  for (const Case& c : {Case{false, not_finite, 0}, Case{true, "not finite\n", 3}}) {
    platform::MemoryProcess::Options process_options;
    process_options.has_mask_override = true;
    process_options.mask_override = 0x3F;
    platform::MemoryConsole console("1\r\n1e400\r\n0\r\n0 1\r\nn\r\n");
    const platform::MemoryProcess process("/opt/bin/polyroot", process_options);
    RunOptions options;
    options.all_roots = true;
    options.quiet = c.quiet;
    const int32_t code = StartRun(console, process, options);
    StartupControlWord = kDefaultControlWord;  // as every other test expects it
    const std::string out = console.output();
    const std::string tail =
        c.quiet ? c.tail : c.tail + testing::Cp932FromUtf8("\r\n区間を変更して調べますか [y/n] ? ");
    ASSERT_GE(out.size(), tail.size()) << out;
    EXPECT_EQ(testing::HexOf(out.substr(out.size() - tail.size())), testing::HexOf(tail));
    EXPECT_EQ(code, c.exit_code);
  }
}

}  // namespace
}  // namespace polyroot
