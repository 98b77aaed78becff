// The dialogue's state: it exists once, for the whole run.
#ifndef POLYROOT_SOLVER_SOLVER_STATE_H_
#define POLYROOT_SOLVER_SOLVER_STATE_H_

#include <cstdint>

#include "arith/extended.h"

namespace polyroot {

inline constexpr int32_t kCoefficientCount = 10;  // indexes 0 to 9
inline constexpr int32_t kMaxTries = 100;

struct SolverState {
  int32_t Degree = 0;
  double Coefficients[kCoefficientCount] = {};  // element i multiplies x^i
  double LeftEnd = 0.0;
  double RightEnd = 0.0;
  double Width = 0.0;
  double Midpoint = 0.0;
  int32_t LeftSign = 0;
  int32_t RightSign = 0;
  int32_t TryCount = 0;
  uint8_t Answer = 0;
};

extern SolverState Solver;

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_SOLVER_STATE_H_
