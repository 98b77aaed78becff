// The process on Linux: its name is the base name of argv[0], its image is
// the executable's (the ELF header lies at its start), and there is no
// machine-wide override of the fault masks.
#ifndef POLYROOT_POSIX_PROCESS_H_
#define POLYROOT_POSIX_PROCESS_H_

#include <cstdint>

#include "platform/process.h"

namespace polyroot::posix {

// Whether `address` lies in the program's own loaded image, from its ELF
// header to the end of its data (a fault there names the program's file).
// Code in memory of its own, and the C library of a dynamically linked
// build, lie outside.
bool InProgramImage(uintptr_t address);

class SystemProcess final : public platform::Process {
 public:
  // `argv0` as the program was started; it must outlive the process object.
  explicit SystemProcess(const char* argv0) : argv0_(argv0 != nullptr ? argv0 : "") {}

  size_t ProgramFileName(char* out, size_t capacity) const override;
  uintptr_t ImageOffset(uintptr_t address) const override;
  bool FpuMaskOverride(uint32_t* value) const override;
  // Only ENOENT (2) is the number the I/O map means by it.
  bool SystemErrorMatchesIoMap(int32_t code) const override;
  // Nothing to offer to: a debugger stops at a fault itself.
  void OfferToLastChanceFilter(uintptr_t) const override {}

 private:
  const char* argv0_;
};

}  // namespace polyroot::posix

#endif  // POLYROOT_POSIX_PROCESS_H_
