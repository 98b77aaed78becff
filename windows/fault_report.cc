#include "windows/fault_report.h"

#include <windows.h>

#include <csetjmp>

#include "errors/raise.h"
#include "runtime/run_state.h"
#include "text/name_encoding.h"
#include "windows/process.h"

namespace polyroot::windows {
namespace {

// Stack kept free for the report after a stack overflow.
constexpr ULONG kStackGuarantee = 64 * 1024;

volatile LONG reporting = 0;
// The name of the module that holds a fault, in UTF-8 and in code page 932.
char module_name[3 * MAX_PATH + 1];
char module_name_cp932[2 * MAX_PATH + 1];

FaultRecord RecordOf(const EXCEPTION_RECORD& r) {
  FaultRecord f{};
  f.code = r.ExceptionCode;
  f.location = reinterpret_cast<uintptr_t>(r.ExceptionAddress);
  if (r.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r.NumberParameters >= 2) {
    // Element 0 is 0 for a read, 1 for a write, 8 for an execution.
    f.read_access = r.ExceptionInformation[0] == 0;
    f.accessed = r.ExceptionInformation[1];
  }
  const size_t n = ModuleFileNameAt(f.location, module_name, sizeof module_name);
  if (n != 0) {
    f.module_name = module_name_cp932;
    f.module_name_size = Cp932FromUtf8(module_name, n, module_name_cp932, sizeof module_name_cp932);
    f.module_name_utf8 = module_name;
    f.module_name_utf8_size = n;
  }
  return f;
}

// Any exception at all while a fault is being reported: a nested one never
// reaches the top-level filter again, so it is caught before any handler.
LONG WINAPI EndOnSecondFault(EXCEPTION_POINTERS*) { ExitProcess(1); }

LONG WINAPI ReportFault(EXCEPTION_POINTERS* pointers) {
  // An error the program raised, offered to the last-chance filter
  // (SystemProcess::OfferToLastChanceFilter): the report follows once the
  // filter answers; raised for real and left to the system, it ends the
  // process without one.
  if (pointers->ExceptionRecord->ExceptionCode == kRaisedErrorCode) {
    return EXCEPTION_EXECUTE_HANDLER;
  }
  // Outside the window of the error hooks the system's own treatment applies.
  if (!CurrentRun.hooks_installed || CurrentRun.exit_target == nullptr)
    return EXCEPTION_CONTINUE_SEARCH;
  // A fault while a report is being made never starts a second one.
  if (InterlockedExchange(&reporting, 1) != 0 || CurrentRun.report_written) ExitProcess(1);
  AddVectoredExceptionHandler(1, EndOnSecondFault);
  const FaultRecord fault = RecordOf(*pointers->ExceptionRecord);
  // The routines that the fault interrupted are left for good: the report
  // and EndRun run on this stack, and EndRun comes back here to end the
  // process instead of returning into them.
  std::jmp_buf here;
  if (setjmp(here) == 0) {
    CurrentRun.exit_target = &here;
    CurrentRun.fault_offered = true;
    RaiseFault(fault);
  }
  ExitProcess(static_cast<UINT>(CurrentRun.exit_code));
}

}  // namespace

void InstallFaultReport() {
  // Looked up, not linked: systems before Vista do not have it.
  using Guarantee = BOOL(WINAPI*)(PULONG);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  FARPROC p = kernel != nullptr ? GetProcAddress(kernel, "SetThreadStackGuarantee") : nullptr;
  if (p != nullptr) {
    ULONG size = kStackGuarantee;
    reinterpret_cast<Guarantee>(reinterpret_cast<void*>(p))(&size);
  }
  SetUnhandledExceptionFilter(ReportFault);
}

}  // namespace polyroot::windows
