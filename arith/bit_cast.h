// The bits of a value as another type of the same size, as std::bit_cast
// gives them. The C++ library of the WebAssembly build (libc++ 13) has no
// std::bit_cast yet; the compilers' built-in, which std::bit_cast itself is
// made of, exists in GCC and clang alike.
#ifndef POLYROOT_ARITH_BIT_CAST_H_
#define POLYROOT_ARITH_BIT_CAST_H_

namespace polyroot {

template <typename To, typename From>
constexpr To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

}  // namespace polyroot

#endif  // POLYROOT_ARITH_BIT_CAST_H_
