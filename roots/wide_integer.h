// The fixed-width integers of the exact root finder: Boost.Multiprecision's
// cpp_int with its storage inside the object (no allocator), so that
// nothing is allocated, and unchecked, so that nothing throws. The widths
// are proven large enough in roots/integer_polynomial.h; a result that
// would not fit stops the program (TrapUnlessFits) rather than wrap.
#ifndef POLYROOT_ROOTS_WIDE_INTEGER_H_
#define POLYROOT_ROOTS_WIDE_INTEGER_H_

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>

namespace polyroot {

template <unsigned kBits>
using FixedInteger = boost::multiprecision::number<
    boost::multiprecision::cpp_int_backend<kBits, kBits, boost::multiprecision::signed_magnitude,
                                           boost::multiprecision::unchecked, void>,
    boost::multiprecision::et_off>;

// The algebra's working values: pseudo-remainders on their way.
inline constexpr unsigned kWorkBits = 131072;
// The kept polynomials: the square-free factors and their Sturm sequences.
inline constexpr unsigned kStoredBits = 40960;
// A kept polynomial's value at a double, scaled to an integer.
inline constexpr unsigned kValueBits = 65536;

using WorkInteger = FixedInteger<kWorkBits>;
using StoredInteger = FixedInteger<kStoredBits>;
using ValueInteger = FixedInteger<kValueBits>;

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
template <unsigned kBits>
inline void TrapUnlessFits(int32_t bits) {
  if (bits >= static_cast<int32_t>(kBits)) __builtin_trap();
}

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_WIDE_INTEGER_H_
