#include "tests/hooks/posix_hooks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/hooks/injected_faults.h"

namespace polyroot::posix {
namespace {

// Machine code of `void f()` that reads address 0x10 or writes address 0x20.
#if defined(__x86_64__)
const unsigned char kReadCode[] = {0x8B, 0x04, 0x25, 0x10, 0x00, 0x00, 0x00,   // mov eax, [0x10]
                                   0xC3};                                      // ret
const unsigned char kWriteCode[] = {0xC7, 0x04, 0x25, 0x20, 0x00, 0x00, 0x00,  // mov dword [0x20],
                                    0x01, 0x00, 0x00, 0x00,                    //   1
                                    0xC3};                                     // ret
#elif defined(__i386__)
const unsigned char kReadCode[] = {0xA1, 0x10, 0x00, 0x00, 0x00,         // mov eax, [0x10]
                                   0xC3};                                // ret
const unsigned char kWriteCode[] = {0xC7, 0x05, 0x20, 0x00, 0x00, 0x00,  // mov dword [0x20],
                                    0x01, 0x00, 0x00, 0x00,              //   1
                                    0xC3};                               // ret
#elif defined(__aarch64__)
const uint32_t kReadCode[] = {0xD2800200,    // mov x0, #0x10
                              0xB9400000,    // ldr w0, [x0]
                              0xD65F03C0};   // ret
const uint32_t kWriteCode[] = {0xD2800400,   // mov x0, #0x20
                               0x52800021,   // mov w1, #1
                               0xB9000001,   // str w1, [x0]
                               0xD65F03C0};  // ret
#endif

#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
// Runs `code` from a page of its own, which belongs to no image.
[[gnu::noinline]] void RunOutsideTheImage(const void* code, size_t size) {
  const size_t page = 4096;
  void* p = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  std::memcpy(p, code, size);
  mprotect(p, page, PROT_READ | PROT_EXEC);
  __builtin___clear_cache(static_cast<char*>(p), static_cast<char*>(p) + size);
  reinterpret_cast<void (*)()>(p)();
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Runs `code` placed at the very end of a page whose next page cannot be
// read: the handler must not read past the instruction's page.
[[gnu::noinline]] void RunAtTheEndOfAPage(const void* code, size_t size) {
  const size_t page = 4096;
  auto* p = static_cast<unsigned char*>(
      mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (p == MAP_FAILED) return;
  std::memcpy(p + page - size, code, size);
  mprotect(p, page, PROT_READ | PROT_EXEC);
  mprotect(p + page, page, PROT_NONE);
  __builtin___clear_cache(reinterpret_cast<char*>(p), reinterpret_cast<char*>(p) + page);
  reinterpret_cast<void (*)()>(p + page - size)();
}

const unsigned char kHalt[] = {0xF4};  // hlt
#endif

// The faults of code outside the image; the shared ones are in
// tests/hooks/injected_faults.cc.
void SystemFault(const char* kind) {
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
  if (std::strcmp(kind, "nomodule") == 0) RunOutsideTheImage(kReadCode, sizeof kReadCode);
  if (std::strcmp(kind, "nomodule_write") == 0) RunOutsideTheImage(kWriteCode, sizeof kWriteCode);
#endif
#if defined(__x86_64__) || defined(__i386__)
  if (std::strcmp(kind, "priv_page_end") == 0) RunAtTheEndOfAPage(kHalt, sizeof kHalt);
#endif
  (void)kind;
}

}  // namespace

platform::Console* InstallTestHooks(platform::Console& system_console) {
  return test_hooks::InstallFaultingConsole(system_console, std::getenv("POLYROOT_TEST_FAULT"),
                                            SystemFault);
}

}  // namespace polyroot::posix
