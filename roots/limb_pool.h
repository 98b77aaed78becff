// Fixed memory for the exact arithmetic's integers: a pool of 8 MiB of
// static storage, handed out in blocks of a power of two bytes, each size
// with its list of returned blocks. Nothing comes from the heap, so the
// dialogue allocates nothing. The proven sizes (integer_polynomial.h) bound
// what is live at once: the kept Sturm sequences (12 polynomials of 10
// coefficients below 40,960 bits: 600 KB) and the working polynomials (14
// of 10 below 131,072 bits: 2.3 MB), at most twice that in blocks of powers
// of two (the pending halves of Descartes' rule have storage of their own:
// roots/descartes.h); the widest inputs measured use 720 KB. Running out
// stops the program (a fault of the program, reported as one) rather than
// corrupt a result.
//
// Why a pool rather than Boost's fixed-width integers, which keep their
// limbs inside the object: in the Boost of Debian 12 (1.74) the division
// of those fixed-width types fails for values of a few thousand bits
// (an assertion on a borrow in subtract_unsigned; wrong quotients without
// assertions), which the greatest common divisors of the square-free
// decomposition need; the growing cpp_int divides correctly and takes an
// allocator, this one.
#ifndef POLYROOT_ROOTS_LIMB_POOL_H_
#define POLYROOT_ROOTS_LIMB_POOL_H_

#include <cstddef>

namespace polyroot {

inline constexpr size_t kLimbPoolBytes = size_t{8} << 20;

void* TakeFromLimbPool(size_t bytes);
void ReturnToLimbPool(void* block, size_t bytes);

// The pool's high-water mark in bytes since start, for tests and benchmarks.
size_t LimbPoolPeak();

template <typename T>
struct LimbPoolAllocator {
  using value_type = T;
  LimbPoolAllocator() = default;
  template <typename U>
  LimbPoolAllocator(const LimbPoolAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(TakeFromLimbPool(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { ReturnToLimbPool(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LimbPoolAllocator<U>&) const {
    return true;
  }
  template <typename U>
  bool operator!=(const LimbPoolAllocator<U>&) const {
    return false;
  }
};

}  // namespace polyroot

#endif  // POLYROOT_ROOTS_LIMB_POOL_H_
