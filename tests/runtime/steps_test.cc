// The form of the --steps table's numbers: the fewest digits from the
// answer's decimals up that tell every halving's ends and midpoint apart,
// fixed while 20 decimals can and the values stay below 1e15, else the
// exponent form.
#include "runtime/steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace polyroot {
namespace {

constexpr double kLarge = 14142135.62373095;

// The double `n` doubles above x.
double Up(double x, int n) {
  for (int i = 0; i < n; ++i) x = std::nextafter(x, 2 * x);
  return x;
}

struct FormCase {
  const char* name;
  std::vector<HalvingStep> halvings;
  int32_t decimals;
  StepsNumberForm form;
};

TEST(StepsNumberForm, FewestDigitsThatTellTheRowsApart) {
  const FormCase cases[] = {
      {"answer's decimals suffice", {{0.0, 1.5, 0.75, -1}}, 8, {false, 8}},
      // 1, 1 + 2^-30, 1 + 2^-31: 1.000000000 twice at 9 decimals, apart at 10.
      {"one more decimal", {{1.0, 1.0 + 0x1p-30, 1.0 + 0x1p-31, 1}}, 8, {false, 10}},
      // "0", "2" and "1" at no decimal: apart.
      {"no decimals", {{0.0, 1.5, 0.75, -1}}, 0, {false, 0}},
      {"too small for 20 decimals", {{0.0, 1e-30, 5e-31, 1}}, 8, {true, 8}},
      {"too large for the fixed form", {{1e15, 3e15, 2e15, 1}}, 8, {true, 8}},
      // Doubles 2 apart near the large root 14142135.62373095 (1.86e-9 from
      // one to the next): nine decimals.
      {"near a large root", {{kLarge, Up(kLarge, 4), Up(kLarge, 2), 1}}, 2, {false, 9}},
  };
  for (const FormCase& c : cases) {
    static StepsRecord record;
    record = StepsRecord{};
    record.halvings = static_cast<int32_t>(c.halvings.size());
    for (size_t i = 0; i < c.halvings.size(); ++i) record.halving[i] = c.halvings[i];
    const StepsNumberForm form = ChooseStepsNumberForm(record, c.decimals);
    EXPECT_EQ(form.exponent, c.form.exponent) << c.name;
    EXPECT_EQ(form.digits, c.form.digits) << c.name;
  }
}

}  // namespace
}  // namespace polyroot
