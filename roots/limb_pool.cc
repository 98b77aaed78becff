#include "roots/limb_pool.h"

#include <cstdint>

namespace polyroot {
namespace {

// Blocks of 2^kSmallestClass to 2^(kSmallestClass + kClasses - 1) bytes.
constexpr int kSmallestClass = 5;  // 32 bytes
constexpr int kClasses = 19;       // up to 8 MiB

alignas(16) unsigned char pool[kLimbPoolBytes];
size_t used = 0;  // bytes handed out from the top of the pool so far
void* returned[kClasses] = {};

int ClassOf(size_t bytes) {
  int k = 0;
  while ((size_t{1} << (k + kSmallestClass)) < bytes) ++k;
  return k;
}

}  // namespace

void* TakeFromLimbPool(size_t bytes) {
  const int k = ClassOf(bytes);
  if (k >= kClasses) __builtin_trap();
  if (returned[k] != nullptr) {
    void* block = returned[k];
    returned[k] = *static_cast<void**>(block);  // the next returned block
    return block;
  }
  const size_t size = size_t{1} << (k + kSmallestClass);
  if (size > kLimbPoolBytes - used) __builtin_trap();
  void* block = pool + used;
  used += size;
  return block;
}

void ReturnToLimbPool(void* block, size_t bytes) {
  if (block == nullptr) return;
  const int k = ClassOf(bytes);
  *static_cast<void**>(block) = returned[k];
  returned[k] = block;
}

size_t LimbPoolPeak() { return used; }

}  // namespace polyroot
