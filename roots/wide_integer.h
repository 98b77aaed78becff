// The integers of the exact root finder: Boost.Multiprecision's cpp_int,
// unchecked so that nothing throws, with its limbs from a fixed pool
// (roots/limb_pool.h), so that nothing comes from the heap. The sizes are
// proven in roots/integer_polynomial.h; a value past its proven size
// stops the program (TrapUnlessFits) rather than go on.
#ifndef POLYROOT_ROOTS_WIDE_INTEGER_H_
#define POLYROOT_ROOTS_WIDE_INTEGER_H_

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>

#include "roots/limb_pool.h"

namespace polyroot {

// Every integer of the algebra: limbs from the pool (roots/limb_pool.h).
using WideInteger = boost::multiprecision::number<
    boost::multiprecision::cpp_int_backend<0, 0, boost::multiprecision::signed_magnitude,
                                           boost::multiprecision::unchecked,
                                           LimbPoolAllocator<boost::multiprecision::limb_type>>,
    boost::multiprecision::et_off>;

// The algebra's working values: pseudo-remainders on their way.
inline constexpr int32_t kWorkBits = 131072;
// The kept polynomials: the square-free factors and their Sturm sequences.
inline constexpr int32_t kStoredBits = 40960;
// A kept polynomial's value at a double, scaled to an integer.
inline constexpr int32_t kValueBits = 65536;

using WorkInteger = WideInteger;
using StoredInteger = WideInteger;
using ValueInteger = WideInteger;

// The number of bits of |x| (0 for 0), read off the magnitude's limbs
// (Boost's msb refuses negative values).
template <typename Integer>
int32_t BitLength(const Integer& x) {
  if (x.is_zero()) return 0;
  const auto& backend = x.backend();
  const auto top = backend.limbs()[backend.size() - 1];
  constexpr int32_t kLimbBits = 8 * sizeof top;
  int32_t top_bits = 0;
  for (auto t = top; t != 0; t >>= 1) ++top_bits;
  return static_cast<int32_t>(backend.size() - 1) * kLimbBits + top_bits;
}

// A value of `bits` bits fits a type of kBits (one bit to spare); the
// bounds make this always true, and a program whose bound failed must not
// go on with a wrapped value.
template <int32_t kBits>
inline void TrapUnlessFits(int32_t bits) {
  if (bits >= kBits) __builtin_trap();
}

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_WIDE_INTEGER_H_
