// What the root search did in the latest interval cycle, for --steps: the
// signs at the typed ends, every random try's point and sign, and every
// halving's ends, midpoint and the sign there, each as the search itself
// computed them. The search keeps it only when the run's settings ask for
// it (DialogueSettings::record_steps); nothing here changes the search.
//
// Every halving more than halves the distance between the ends (up to a
// rounding of the midpoint), which starts below 2^1024 (Width is a finite
// double) and ends at the tolerance or, at the latest, at two neighbouring
// doubles, no closer than 2^-1074: at most 2098 halvings, and a few for the
// roundings. kMaxRecordedHalvings leaves room beyond that; were there ever
// more, `halvings` still counts them and the record holds the first ones.
#ifndef POLYROOT_SOLVER_STEPS_RECORD_H_
#define POLYROOT_SOLVER_STEPS_RECORD_H_

#include <cstdint>

#include "solver/solver_state.h"

namespace polyroot {

inline constexpr int32_t kMaxRecordedHalvings = 2200;

struct HalvingStep {
  double left;  // the ends before the halving: LeftEnd and RightEnd
  double right;
  double midpoint;
  int32_t sign;  // PolySign at the midpoint
};

// How the halving ended.
enum class HalvingEnd {
  kNone,        // no halving was needed: a typed end or the last try is a root
  kTolerance,   // the ends are within the tolerance
  kRoot,        // a midpoint is an exact root (its sign is 0)
  kNeighbours,  // the ends are neighbouring doubles: no midpoint lies between
};

struct StepsRecord {
  double typed_left = 0.0;
  double typed_right = 0.0;
  int32_t typed_left_sign = 0;
  int32_t typed_right_sign = 0;
  int32_t tries = 0;  // TryCount
  double try_point[kMaxTries] = {};
  int32_t try_sign[kMaxTries] = {};
  int32_t halvings = 0;  // every halving made
  HalvingEnd end = HalvingEnd::kNone;
  HalvingStep halving[kMaxRecordedHalvings] = {};
};

extern StepsRecord Steps;

}  // namespace polyroot

#endif  // POLYROOT_SOLVER_STEPS_RECORD_H_
