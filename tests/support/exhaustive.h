// The heavy runs of the differential tests are opt-in: POLYROOT_EXHAUSTIVE=1.
#ifndef POLYROOT_TESTS_SUPPORT_EXHAUSTIVE_H_
#define POLYROOT_TESTS_SUPPORT_EXHAUSTIVE_H_

#include <cstdlib>
#include <cstring>

namespace polyroot::testing {

inline bool ExhaustiveRequested() {
  const char* env = std::getenv("POLYROOT_EXHAUSTIVE");
  return env != nullptr && std::strcmp(env, "1") == 0;
}

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_SUPPORT_EXHAUSTIVE_H_
