// The integers of the exact root finder: Boost.Multiprecision's cpp_int,
// unchecked so that nothing throws, with its limbs from a fixed pool
// (roots/limb_pool.h), so that nothing comes from the heap. The sizes are
// proven in roots/integer_polynomial.h; a value past its proven size
// stops the program (TrapUnlessWithin) rather than go on.
#ifndef POLYROOT_ROOTS_WIDE_INTEGER_H_
#define POLYROOT_ROOTS_WIDE_INTEGER_H_

#include <cstdint>
#include <istream>
#include <ostream>

// cpp_int.hpp includes <iostream> for its stream operators, and with
// libstdc++ (GCC 12, mingw-w64) every file that includes <iostream> gets a
// static ios_base::Init, which sets up the standard C++ streams at every
// start of the program: some 44,000 instructions and the relocations of
// the streams' machinery, for streams the program never uses. The
// operators' declarations come from <istream> and <ostream> above; the
// guard of <iostream> keeps its initializer out. (libc++, in the
// WebAssembly build, has no such initializer in headers.)
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
#define POLYROOT_GUARDED_IOSTREAM 1
#endif
// Boost's checks (a division by zero, a negative value where none may be)
// build a std exception for BOOST_THROW_EXCEPTION; with exceptions off the
// exception is only handed to boost::throw_exception, but building it
// links the standard library's exception classes, and with them the C++
// exception machinery and its relocations at every start. None of the
// checks can fail here (the divisors are proven nonzero, the values
// given to msb and lsb positive), so the macro traps without building
// anything: were one reached, it is a fault of the program, reported as one.
#include <boost/throw_exception.hpp>
#undef BOOST_THROW_EXCEPTION
#define BOOST_THROW_EXCEPTION(x) __builtin_trap()
#include <boost/multiprecision/cpp_int.hpp>
#if defined(POLYROOT_GUARDED_IOSTREAM)
#undef _GLIBCXX_IOSTREAM
#undef POLYROOT_GUARDED_IOSTREAM
#endif

#include "roots/limb_pool.h"

namespace polyroot {

// Every integer of the algebra: limbs from the pool (roots/limb_pool.h).
using WideInteger = boost::multiprecision::number<
    boost::multiprecision::cpp_int_backend<0, 0, boost::multiprecision::signed_magnitude,
                                           boost::multiprecision::unchecked,
                                           LimbPoolAllocator<boost::multiprecision::limb_type>>,
    boost::multiprecision::et_off>;

// The proven widths (roots/integer_polynomial.h), which size the pool:
// the algebra's working values (pseudo-remainders on their way), and the
// kept polynomials (the square-free factors and their Sturm sequences).
inline constexpr int32_t kWorkBits = 131072;
inline constexpr int32_t kStoredBits = 40960;

// The number of bits of |x| (0 for 0), read off the magnitude's limbs
// (Boost's msb refuses negative values).
inline int32_t BitLength(const WideInteger& x) {
  if (x.is_zero()) return 0;
  const auto& backend = x.backend();
  const auto top = backend.limbs()[backend.size() - 1];
  constexpr int32_t kLimbBits = 8 * sizeof top;
  int32_t top_bits = 0;
  for (auto t = top; t != 0; t >>= 1) ++top_bits;
  return static_cast<int32_t>(backend.size() - 1) * kLimbBits + top_bits;
}

// A value of `bits` bits stays within its proven width; the proof makes
// this always true, and a program whose bound failed (and whose pool may
// then run short) stops here as a fault of its own.
inline void TrapUnlessWithin(int32_t bits, int32_t width) {
  if (bits >= width) __builtin_trap();
}

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_WIDE_INTEGER_H_
