// A process for tests and fuzzers, set up by hand: the path it was started
// as (the name is what follows the last '/'), the start of its image, and
// the fault-mask override the system would give, if any.
#ifndef POLYROOT_TESTS_SUPPORT_MEMORY_PROCESS_H_
#define POLYROOT_TESTS_SUPPORT_MEMORY_PROCESS_H_

#include <cstdint>

#include "platform/process.h"

namespace polyroot::platform {

class MemoryProcess final : public Process {
 public:
  static constexpr int32_t kNotFound = 2;  // ENOENT and ERROR_FILE_NOT_FOUND

  struct Options {
    uintptr_t image_start = 0;
    bool has_mask_override = false;
    uint32_t mask_override = 0;  // the value read, when there is one
    bool errno_numbers = false;  // system error numbers are Linux's, not Win32's
  };

  explicit MemoryProcess(const char* path) : MemoryProcess(path, Options{}) {}
  MemoryProcess(const char* path, const Options& options) : path_(path), options_(options) {}

  size_t ProgramFileName(char* out, size_t capacity) const override {
    return FileNameAfterSlash(path_, out, capacity);
  }
  uintptr_t ImageOffset(uintptr_t address) const override { return address - options_.image_start; }
  bool SystemErrorMatchesIoMap(int32_t code) const override {
    return !options_.errno_numbers || code == kNotFound;
  }
  void OfferToLastChanceFilter(uintptr_t) const override {}
  bool FpuMaskOverride(uint32_t* value) const override {
    if (!options_.has_mask_override) return false;
    *value = options_.mask_override;
    return true;
  }

 private:
  const char* path_;
  Options options_;
};

}  // namespace polyroot::platform

#endif  // POLYROOT_TESTS_SUPPORT_MEMORY_PROCESS_H_
