#include "solver/tolerance.h"

#include <limits>

namespace polyroot {
namespace {

// Between these the margins' proof holds (solver/tolerance.h).
constexpr double kSmallestWithMargins = 0x1p-1000;
constexpr double kLargestWithMargins = 0x1p1000;
// Far wider than any rounding of the difference (2^-52 ~ 2.2e-16).
constexpr double kRelativeMargin = 1e-12;

}  // namespace

Tolerance MakeTolerance(Extended value) {
  const Extended lowest = ExtendedFromDouble(kSmallestWithMargins);
  const Extended highest = ExtendedFromDouble(kLargestWithMargins);
  if (!(value >= lowest && value <= highest)) {
    return Tolerance{value, std::numeric_limits<double>::infinity(), 0.0};
  }
  const double nearest = RoundToDouble(value);
  return Tolerance{value, nearest * (1 + kRelativeMargin), nearest * (1 - kRelativeMargin)};
}

}  // namespace polyroot
