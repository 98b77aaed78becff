#include "windows/process.h"

#include <windows.h>

#include "platform/mask_override.h"
#include "text/name_encoding.h"

namespace polyroot::windows {
namespace {

int SystemKeyboardType(int which) { return GetKeyboardType(which); }

KeyboardTypeQuery keyboard_type_query = SystemKeyboardType;

LastChanceFilter last_chance_filter = UnhandledExceptionFilter;

// "FPUMaskValue" from our machine-wide key, 4 bytes offered; the key is
// closed whatever the read gave.
bool ReadMaskValue(uint32_t* value, void*) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  DWORD size = sizeof *value;
  const LONG r = RegQueryValueExA(key, kMaskValueName, nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

// The allocation base of the image that holds `address`, or null.
HMODULE ModuleHolding(uintptr_t address) {
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) == 0) return nullptr;
  if (info.State != MEM_COMMIT || info.Type != MEM_IMAGE) return nullptr;
  return static_cast<HMODULE>(info.AllocationBase);
}

// The file name in a module path of the wide calls (after its last
// backslash, and with `colon_too` after its last colon), as UTF-8.
size_t CopyName(const wchar_t* path, size_t size, bool colon_too, char* out, size_t capacity) {
  size_t start = 0;
  for (size_t i = 0; i < size; ++i) {
    if (path[i] == L'\\' || (colon_too && path[i] == L':')) start = i + 1;
  }
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
  return Utf8FromUtf16(reinterpret_cast<const char16_t*>(path + start), size - start, out,
                       capacity);
}

}  // namespace

void SetKeyboardTypeQuery(KeyboardTypeQuery query) { keyboard_type_query = query; }

void SetLastChanceFilter(LastChanceFilter filter) { last_chance_filter = filter; }

void SystemProcess::OfferToLastChanceFilter(uintptr_t address) const {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = kRaisedErrorCode;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = reinterpret_cast<void*>(address);
  // The registers that locate the error; RtlCaptureContext would follow
  // frame pointers that the program's code does not keep.
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  context.Eip = static_cast<DWORD>(address);
  context.Esp = static_cast<DWORD>(reinterpret_cast<uintptr_t>(&record));
  EXCEPTION_POINTERS pointers{&record, &context};
  if (last_chance_filter(&pointers) != EXCEPTION_CONTINUE_SEARCH) return;
  // The system keeps it: raised for real, it reaches a debugger; without
  // one, the process ends as with any exception that nothing handles.
  RaiseException(kRaisedErrorCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
}

// The override exists only on the two NEC keyboards; see platform/mask_override.h.
bool SystemProcess::FpuMaskOverride(uint32_t* value) const {
  return platform::ResolveMaskOverride(keyboard_type_query(0), keyboard_type_query(1),
                                       ReadMaskValue, nullptr, value);
}

size_t ProgramPath(wchar_t* out, size_t capacity) {
  const DWORD n = GetModuleFileNameW(nullptr, out, static_cast<DWORD>(capacity));
  if (n == 0 || n >= capacity) return 0;
  return n;
}

size_t SystemProcess::ProgramFileName(char* out, size_t capacity) const {
  size_t size = 0;
  while (path_[size] != L'\0') ++size;
  return CopyName(path_, size, false, out, capacity);
}

size_t ModuleFileNameAt(uintptr_t address, char* out, size_t capacity) {
  HMODULE module = ModuleHolding(address);
  if (module == nullptr) return 0;
  wchar_t path[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH + 1);
  if (n == 0 || n >= MAX_PATH + 1) return 0;
  return CopyName(path, n, true, out, capacity);
}

uintptr_t SystemProcess::ImageOffset(uintptr_t address) const {
  HMODULE module = ModuleHolding(address);
  if (module == nullptr) module = GetModuleHandleA(nullptr);
  return address - reinterpret_cast<uintptr_t>(module);
}

}  // namespace polyroot::windows
