// Whole runs in-process under a fault-mask override (as the NEC keyboards
// give it on Windows): with a denormal operand, underflow or an inexact
// result unmasked, the run ends at the statement where the condition
// arises; a run in which none arises gives the bytes of the default run,
// although every shortcut in double is off then.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arith/fp_environment.h"
#include "runtime/start_run.h"
#include "support/memory_console.h"
#include "support/memory_process.h"
#include "support/splitmix.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using testing::CoefficientHeading;
using testing::CoefficientPrompt;
using testing::Cp932FromUtf8;
using testing::HexOf;
using testing::MaskReportAddress;
using testing::ReportBytes;
using testing::RunOpening;

struct Outcome {
  int32_t exit_code;
  std::string output;
};

Outcome RunWithMasks(const std::string& input, const uint32_t* masks) {
  platform::MemoryProcess::Options options;
  if (masks != nullptr) {
    options.has_mask_override = true;
    options.mask_override = *masks;
  }
  platform::MemoryConsole console(input);
  const platform::MemoryProcess process("/opt/bin/polyroot", options);
  const int32_t code = StartRun(console, process);
  StartupControlWord = kDefaultControlWord;  // as every test but these expects it
  return {code, console.output()};
}

// The end of the coefficient prompts: the blank line before the echo.
const std::string kBlankLine = "\r\n";

struct MaskCase {
  const char* name;
  uint32_t masks;
  std::string input;
  std::string expected;  // code page 932, the address masked
  int32_t exit_code;
};

const MaskCase kMaskCases[] = {
    // Precision unmasked: 0.1 has no binary form, so its conversion is
    // inexact, which the fault table makes an EInvalidOp.
    {"inexact_0x12", 0x12, "1\r\n0.1\r\n1\r\n0 1\r\nn\r\n",
     RunOpening() + CoefficientHeading() + CoefficientPrompt(1) +
         ReportBytes("EInvalidOp", "polyroot", "不正な浮動小数点数演算命令"),
     1},
    // Underflow unmasked: 1e-310 is stored as a subnormal double.
    {"underflow_0x22", 0x22, "1\r\n1e-310\r\n1\r\n0 1\r\nn\r\n",
     RunOpening() + CoefficientHeading() + CoefficientPrompt(1) +
         ReportBytes("EUnderflow", "polyroot", "浮動小数点数のアンダーフロー"),
     1},
    // Denormal operand unmasked: 4.9e-324 is stored (underflow is masked)
    // as the smallest subnormal, and the echo takes it up as an operand.
    {"denormal_0x30", 0x30, "1\r\n4.9e-324\r\n1\r\n0 1\r\nn\r\n",
     RunOpening() + CoefficientHeading() + CoefficientPrompt(1) + CoefficientPrompt(0) +
         kBlankLine + ReportBytes("EUnderflow", "polyroot", "浮動小数点数のアンダーフロー"),
     1},
    // Precision unmasked, and only a product rounds: the first 19 digits
    // are exact, 3689348814741912781 * 10 needs 65 bits and rounds to
    // 2^65 + 3 * 2^13 (a double), to which the digit 0 adds nothing, and the
    // store is exact. Without the product's own check the run would go on.
    {"inexact_product_0x12", 0x12, "1\r\n36893488147419127810\r\n1\r\n0 1\r\nn\r\n",
     RunOpening() + CoefficientHeading() + CoefficientPrompt(1) +
         ReportBytes("EInvalidOp", "polyroot", "不正な浮動小数点数演算命令"),
     1},
    // Every mask clear: x - 2 on [0, 4] is exact throughout (the first
    // midpoint is the root), so nothing faults.
    {"exact_run_0x00", 0x00, "1\r\n1\r\n-2\r\n0 4\r\nn\r\n", "", 0},
    // A result below the double range in a Horner step: 1e-200 * 1e-200,
    // when the sign at the left end is sought.
    {"underflow_in_horner_0x22", 0x22, "1\r\n1e-200\r\n0\r\n1e-200 1\r\nn\r\n",
     RunOpening() + CoefficientHeading() + CoefficientPrompt(1) + CoefficientPrompt(0) +
         kBlankLine + Cp932FromUtf8("0.00ｘ ＋ 0.00 ＝ 0\r\n\r\n解を探す区間 [ａ ｂ] ? ") +
         ReportBytes("EUnderflow", "polyroot", "浮動小数点数のアンダーフロー"),
     1},
};

std::ostream& operator<<(std::ostream& os, const MaskCase& c) { return os << c.name; }

class FaultMasksTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FaultMasksTest, UnmaskedConditionsEndTheRunWhereTheyArise) {
  const MaskCase& c = GetParam();
  const Outcome got = RunWithMasks(c.input, &c.masks);
  EXPECT_EQ(got.exit_code, c.exit_code);
  // Without a report, the bytes of the default run.
  const std::string expected =
      c.expected.empty() ? RunWithMasks(c.input, nullptr).output : c.expected;
  EXPECT_EQ(HexOf(MaskReportAddress(got.output)), HexOf(expected));
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultMasksTest, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& p) {
                           return std::string(p.param.name);
                         });

// A dialogue of ordinary numbers: degree 1 to 9, coefficients of a few
// digits, intervals within [-10, 10], some with no change of sign (random
// tries), some narrowed to the tolerance.
std::string RandomDialogue(testing::SplitMix64& rng) {
  const auto number = [&rng] {
    std::string s = rng.Coin() ? "-" : "";
    s += std::to_string(rng.Below(10));
    if (rng.Coin()) {
      s += '.';
      s += std::to_string(rng.Below(100));
    }
    return s;
  };
  const int degree = 1 + rng.Below(9);
  std::string input = std::to_string(degree) + "\r\n";
  for (int i = degree; i >= 0; --i) input += number() + "\r\n";
  const int intervals = 1 + rng.Below(3);
  for (int k = 0; k < intervals; ++k) {
    input += number() + " " + number() + "\r\n";
    input += k + 1 < intervals ? "y\r\n" : "n\r\n";
  }
  return input;
}

// Underflow alone or a denormal operand alone unmasked: in these dialogues
// neither arises, and inexact results are masked, so the run must give the
// default run's bytes, now through the extended steps alone (no sign
// filter, no sign regions, no midpoint or tolerance test in double, every
// random try and Horner step checked).
TEST(FaultMasks, WithoutTheirConditionsRunsGiveTheDefaultBytes) {
  testing::SplitMix64 rng(20261213);
  for (int run = 0; run < 300; ++run) {
    const std::string input = RandomDialogue(rng);
    const Outcome plain = RunWithMasks(input, nullptr);
    for (const uint32_t masks : {0x22u, 0x30u}) {
      const Outcome got = RunWithMasks(input, &masks);
      ASSERT_EQ(got.exit_code, plain.exit_code) << input << " masks " << masks;
      ASSERT_EQ(HexOf(got.output), HexOf(plain.output)) << input << " masks " << masks;
    }
  }
}

}  // namespace
}  // namespace polyroot
