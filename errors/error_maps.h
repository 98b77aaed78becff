// From an error reason or a fault code to an error object.
//
// Reasons: 0 a pending I/O error, 1 and 2 the memory manager, 4 the index
// check, 5 the integer-overflow check; faults map to 3-9, 11-14 and 22.
#ifndef POLYROOT_ERRORS_ERROR_MAPS_H_
#define POLYROOT_ERRORS_ERROR_MAPS_H_

#include <cstdint>

#include "errors/error_classes.h"
#include "errors/error_object.h"

namespace polyroot {

namespace reason {
inline constexpr int32_t kInOut = 0;
inline constexpr int32_t kOutOfMemory = 1;
inline constexpr int32_t kInvalidPointer = 2;
inline constexpr int32_t kDivByZero = 3;
inline constexpr int32_t kRange = 4;
inline constexpr int32_t kIntOverflow = 5;
inline constexpr int32_t kInvalidOp = 6;
inline constexpr int32_t kZeroDivide = 7;
inline constexpr int32_t kOverflow = 8;
inline constexpr int32_t kUnderflow = 9;
inline constexpr int32_t kAccessViolation = 11;
inline constexpr int32_t kPrivilege = 12;
inline constexpr int32_t kControlC = 13;
inline constexpr int32_t kStackOverflow = 14;
inline constexpr int32_t kExternalException = 22;
}  // namespace reason

// Fault codes as Windows delivers them; a fault on Linux is given the code
// of its kind (platform/signal_fault.h). Those outside the fault map make an
// EExternalException.
namespace fault {
inline constexpr uint32_t kDatatypeMisalignment = 0x80000002;  // outside the map
inline constexpr uint32_t kAccessViolation = 0xC0000005;
inline constexpr uint32_t kInPageError = 0xC0000006;         // outside the map
inline constexpr uint32_t kIllegalInstruction = 0xC000001D;  // outside the map
inline constexpr uint32_t kArrayBoundsExceeded = 0xC000008C;
inline constexpr uint32_t kFltDenormalOperand = 0xC000008D;
inline constexpr uint32_t kFltDivideByZero = 0xC000008E;
inline constexpr uint32_t kFltInexactResult = 0xC000008F;
inline constexpr uint32_t kFltInvalidOperation = 0xC0000090;
inline constexpr uint32_t kFltOverflow = 0xC0000091;
inline constexpr uint32_t kFltStackCheck = 0xC0000092;
inline constexpr uint32_t kFltUnderflow = 0xC0000093;
inline constexpr uint32_t kIntDivideByZero = 0xC0000094;
inline constexpr uint32_t kIntOverflow = 0xC0000095;
inline constexpr uint32_t kPrivilegedInstruction = 0xC0000096;
inline constexpr uint32_t kStackOverflow = 0xC00000FD;
inline constexpr uint32_t kControlCExit = 0xC000013A;
}  // namespace fault

// One entry of the reason map (reasons 3 to 24).
struct TExceptRec {
  const ErrorClass* error_class;
  uint16_t message_id;
};

// One entry of the I/O map.
struct TErrorRec {
  int32_t code;
  uint16_t message_id;
};

inline constexpr int32_t kFirstMappedReason = 3;
inline constexpr int kReasonMapSize = 22;  // reasons 3 to 24
inline constexpr int kIoMapSize = 7;
extern const TExceptRec kReasonMap[kReasonMapSize];
extern const TErrorRec kIoMap[kIoMapSize];

// The error reason of a fault code; 22 for a code outside the map.
int32_t ReasonForFault(uint32_t fault_code);

// Whether the system's error number `code` means what the I/O map says of
// it. The map's numbers are Win32's; on Linux only 2 ("not found", ENOENT)
// means the same as an errno, and 5 (EIO), say, is no denied access. Start-
// up installs the system's answer; null puts back the default, under which
// every number means what the map says.
using SystemErrorMeaning = bool (*)(int32_t code);
void SetSystemErrorMeaning(SystemErrorMeaning meaning);

// Takes PendingIOError (leaving 0) and makes an EInOutError for it: the I/O
// map's message, or "I/O エラー (code)" for a code without an entry or for a
// system error number that does not mean what the map says (5 on Linux:
// "I/O エラー (5)").
ErrorObject& MakeInOutError();

// The object for a reason, as RaiseByReason raises it.
ErrorObject& MakeErrorForReason(int32_t reason);

// The object for a fault that reached HandleUncaughtError.
ErrorObject& MakeErrorForFault(uint32_t fault_code);

// What the system records of a fault. For an access violation: whether the
// access was a read, the address accessed and the file name of the module
// that holds the fault location (none when it lies in no module), in code
// page 932 and in UTF-8 for the message of each encoding; a name without a
// UTF-8 form of its own (an ASCII one) serves both.
struct FaultRecord {
  uint32_t code;
  uintptr_t location;
  bool read_access;
  uintptr_t accessed;
  const char* module_name;
  size_t module_name_size;
  const char* module_name_utf8 = nullptr;  // none: module_name serves both
  size_t module_name_utf8_size = 0;
};

// As above; an access violation gets its message filled in from the record:
//   in a module:  "モジュール '<module>' のアドレス <location> でアドレス <accessed>
//                  に対する<読み込み|書き込み>違反がおきました。"
//   in none:      "アドレス <location> でアドレス <accessed> に対する<...>違反がおきました。"
// with the addresses absolute, as eight hexadecimal digits.
ErrorObject& MakeErrorForFault(const FaultRecord& fault);

// The two objects made at start-up, ready to raise without asking for memory.
void MakeReadyErrors();
ErrorObject& OutOfMemoryError();
ErrorObject& InvalidPointerError();

}  // namespace polyroot

#endif  // POLYROOT_ERRORS_ERROR_MAPS_H_
