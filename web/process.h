// The process of the WebAssembly program. Its name is the base name of the
// argv[0] that the host passes ("polyroot" under Node.js and in the page).
// A WebAssembly program cannot read its own code addresses: the address in
// every report is a stand-in, 0, the same in Node.js and every browser (see
// web/host_library.js), and no setting overrides the fault masks.
#ifndef POLYROOT_WEB_PROCESS_H_
#define POLYROOT_WEB_PROCESS_H_

#include <cstdint>

#include "platform/process.h"

namespace polyroot::web {

class SystemProcess final : public platform::Process {
 public:
  // `argv0` as the host passed it; it must outlive the process object.
  explicit SystemProcess(const char* argv0) : argv0_(argv0 != nullptr ? argv0 : "") {}

  size_t ProgramFileName(char* out, size_t capacity) const override;
  // The stand-in address passes as it is: there is no load address.
  uintptr_t ImageOffset(uintptr_t address) const override { return address; }
  bool FpuMaskOverride(uint32_t*) const override { return false; }
  // The host reports Linux's error numbers: only ENOENT (2) means what the
  // I/O map says of it.
  bool SystemErrorMatchesIoMap(int32_t code) const override { return code == 2; }
  void OfferToLastChanceFilter(uintptr_t) const override {}

 private:
  const char* argv0_;
};

}  // namespace polyroot::web

#endif  // POLYROOT_WEB_PROCESS_H_
