// splitmix64: a fast generator whose fixed seed gives the same sequence on
// every target and every run, for the tests that draw their operands.
#ifndef POLYROOT_TESTS_SUPPORT_SPLITMIX_H_
#define POLYROOT_TESTS_SUPPORT_SPLITMIX_H_

#include <cstdint>

namespace polyroot::testing {

class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // In [0, n).
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Coin() { return (Next() & 1) != 0; }

 private:
  uint64_t state_;
};

}  // namespace polyroot::testing

#endif  // POLYROOT_TESTS_SUPPORT_SPLITMIX_H_
