/*
 * Scales by 10^n by splitting |n| into small, medium and large table indexes and applying each
 * nonzero one in turn.
 */
#include "numbers/scale_by_power_of_ten.h"

#include <limits>

#include "errors/fp_checks.h"
#include "numbers/powers_of_ten.h"

namespace polyroot {

Extended ScaleByPowerOfTen(Extended a, int32_t n) {
  if (n == 0) return a;
  // These limits are tested before any indexing, so m stays below 5120 and large is at most 9,
  // inside the ten-entry table.
  if (n >= kPowerOfTenLimit) return ExtendedFromDouble(std::numeric_limits<double>::infinity());
  if (n <= -kPowerOfTenLimit) return ExtendedFromDouble(0.0);
  const PowersOfTen& p = PowersOfTenTables();
  const int32_t m = n > 0 ? n : -n;
  // For n = 241: small index 17, medium (241/32)%16 = 7, large 0, so the steps are 10^17 and then
  // 10^224.
  const int medium = (m / 32) % 16;
  const int large = m / 512;
  if (n > 0) {
    a = CheckedProduct(a, p.small[m % 32]);
    if (medium != 0) a = CheckedProduct(a, p.medium[medium]);
    if (large != 0) a = CheckedProduct(a, p.large[large]);
  } else {
    // True divisions: a multiplication by a rounded reciprocal would round twice.
    a = QuotientOf(a, p.small[m % 32]);
    if (medium != 0) a = QuotientOf(a, p.medium[medium]);
    if (large != 0) a = QuotientOf(a, p.large[large]);
  }
  return a;
}

}  // namespace polyroot
