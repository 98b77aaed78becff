/*
 * Builds the error objects that the dialogue's failures raise. A platform fault code goes through
 * kFaultMap to a reason, and a reason goes through kReasonMap to a class and a message id.
 * MakeErrorForReason sends any reason outside that table, other than the two ready ones, to
 * MakeInOutError, which consumes the pending I/O code. The out-of-memory and invalid-pointer
 * objects are filled in once by MakeReadyErrors and then handed out as the same objects every
 * time, so MakeReadyErrors must run before they are needed. system_error_meaning decides whether
 * an I/O code reported by the system gets kIoMap's message or the numbered one.
 */
#include "errors/error_maps.h"

#include "errors/messages.h"
#include "errors/pending_io_error.h"

namespace polyroot {

using namespace error_class;

// MakeErrorForReason indexes this as r - kFirstMappedReason, so the rows must stay in reason order
// with no gaps. The EVariantError rows differ only in their message.
const TExceptRec kReasonMap[kReasonMapSize] = {
    {&EDivByZero, 65529},    // 3  "ゼロによる除算"
    {&ERangeError, 65530},   // 4  "範囲チェックエラー"
    {&EIntOverflow, 65531},  // 5  "整数のオーバーフロー"
    {&EInvalidOp, 65532},    // 6  "不正な浮動小数点数演算命令"
    {&EZeroDivide, 65533},   // 7  "0 による浮動小数点数除算"
    {&EOverflow, 65534},     // 8  "浮動小数点数のオーバーフロー"
    {&EUnderflow, 65535},    // 9  "浮動小数点数のアンダーフロー"
    {&EInvalidCast, 65505},  // 10 "無効なクラス型キャスト"
    {&EAccessViolation,
     65506},  // 11 "アドレス %0:p でアドレス %2:p に対する%1:s違反がおきました。"
    {&EPrivilege, 65509},      // 12 "特権命令違反"
    {&EControlC, 65508},       // 13 "CTRL-C"
    {&EStackOverflow, 65507},  // 14 "スタック オーバーフロー"
    {&EVariantError, 65514},   // 15 "バリアントの型変換が不正です"
    {&EVariantError, 65515},   // 16 "バリアントに対する演算が正しくありません"
    {&EVariantError, 65516},   // 17 "バリアントのメソッド呼び出しは使えません"
    {&EVariantError, 65519},   // 18 "バリアント配列を作成できません"
    {&EVariantError, 65488},   // 19 "バリアント配列ではありません"
    {&EVariantError, 65489},   // 20 "バリアント配列の範囲を超えています"
    {&EAssertionFailed, 65491},    // 21 "アサート失敗"
    {&EExternalException, 65490},  // 22 "外部例外 %x"
    {&EIntfCastError, 65492},      // 23 "Interface はサポートされていません"
    {&ESafecallException, 65493},  // 24 "safecall メソッド内で例外が発生しました。"
};

// Searched linearly by code; a code not listed gets the numbered message instead.
const TErrorRec kIoMap[kIoMapSize] = {
    {2, 65522},    // "ファイルが見つかりません"
    {3, 65523},    // "不正なファイル名です"
    {4, 65524},    // "オープンしたファイルが多すぎます"
    {5, 65525},    // "ファイルへのアクセスが拒否されました"
    {100, 65526},  // "ファイルの末尾以降を読み込みました"
    {101, 65527},  // "ディスクがいっぱいです"
    {106, 65528},  // "入力値が数値ではありません"
};

namespace {

struct FaultRec {
  uint32_t code;
  int32_t reason;
};

// The first matching code wins. A code that is not listed becomes reason::kExternalException.
constexpr FaultRec kFaultMap[] = {
    {fault::kAccessViolation, reason::kAccessViolation},
    {fault::kArrayBoundsExceeded, reason::kRange},
    {fault::kFltDenormalOperand, reason::kUnderflow},
    {fault::kFltDivideByZero, reason::kZeroDivide},
    {fault::kFltInexactResult, reason::kInvalidOp},
    {fault::kFltInvalidOperation, reason::kInvalidOp},
    {fault::kFltOverflow, reason::kOverflow},
    {fault::kFltStackCheck, reason::kInvalidOp},
    {fault::kFltUnderflow, reason::kUnderflow},
    {fault::kIntDivideByZero, reason::kDivByZero},
    {fault::kIntOverflow, reason::kIntOverflow},
    {fault::kPrivilegedInstruction, reason::kPrivilege},
    {fault::kStackOverflow, reason::kStackOverflow},
    {fault::kControlCExit, reason::kControlC},
};

// The default accepts every number, so a code reported by the system gets kIoMap's message
// whenever one is listed.
bool EveryNumberMeansWhatTheMapSays(int32_t) { return true; }

SystemErrorMeaning system_error_meaning = EveryNumberMeansWhatTheMapSays;

ErrorObject ready_out_of_memory;
ErrorObject ready_invalid_pointer;

}  // namespace

int32_t ReasonForFault(uint32_t fault_code) {
  for (const FaultRec& f : kFaultMap) {
    if (f.code == fault_code) return f.reason;
  }
  return reason::kExternalException;
}

void SetSystemErrorMeaning(SystemErrorMeaning meaning) {
  // Passing nullptr restores the default instead of leaving a null function to be called.
  system_error_meaning = meaning != nullptr ? meaning : EveryNumberMeansWhatTheMapSays;
}

ErrorObject& MakeInOutError() {
  // The code is read and the pending state cleared before the object is built. mapped is false
  // only for a code reported by the system that the meaning function rejects; such a code gets the
  // numbered message even if kIoMap lists it.
  const int32_t code = PendingIOError;
  const bool mapped = !PendingIOErrorFromSystem || system_error_meaning(code);
  PendingIOError = 0;
  PendingIOErrorFromSystem = false;
  ErrorObject& e = NewErrorObject(EInOutError);
  e.io_code = code;
  for (const TErrorRec& r : kIoMap) {
    if (mapped && r.code == code) {
      SetMessage(e, r.message_id);
      return e;
    }
  }
  SetMessageWithNumber(e, message_id::kIoErrorNumber, code);
  return e;
}

ErrorObject& MakeErrorForReason(int32_t r) {
  // These two return the prebuilt object itself, so every call shares it, and its class and
  // message come from MakeReadyErrors.
  if (r == reason::kOutOfMemory) return ready_out_of_memory;
  if (r == reason::kInvalidPointer) return ready_invalid_pointer;
  // Any other reason outside the table, for example r = kFirstMappedReason + kReasonMapSize, is
  // treated as an I/O error for the pending code.
  if (r < kFirstMappedReason || r >= kFirstMappedReason + kReasonMapSize) return MakeInOutError();
  const TExceptRec& rec = kReasonMap[r - kFirstMappedReason];
  ErrorObject& e = NewErrorObject(*rec.error_class);
  SetMessage(e, rec.message_id);
  return e;
}

ErrorObject& MakeErrorForFault(uint32_t fault_code) {
  const int32_t r = ReasonForFault(fault_code);
  // The unmapped fault code itself becomes the number in the message.
  if (r == reason::kExternalException) {
    ErrorObject& e = NewErrorObject(EExternalException);
    SetMessageWithNumber(e, message_id::kExternalException, fault_code);
    return e;
  }
  // An access violation needs the fault's own record (which access, where);
  // only a platform that delivers such faults can fill it in.
  return MakeErrorForReason(r);
}

ErrorObject& MakeErrorForFault(const FaultRecord& f) {
  // Only an access violation takes the detailed path; every other fault goes through the code-only
  // overload.
  if (ReasonForFault(f.code) != reason::kAccessViolation) return MakeErrorForFault(f.code);
  ErrorObject& e = NewErrorObject(EAccessViolation);
  const bool in_module = f.module_name != nullptr;
  const Text& tmpl =
      LoadMessage(in_module ? message_id::kModuleAccessViolation : message_id::kAccessViolation);
  const Text& kind =
      LoadMessage(f.read_access ? message_id::kReadAccess : message_id::kWriteAccess);
  // One message is formatted per encoding, each from the template and access kind in that same
  // encoding, into that encoding's own buffer.
  for (int enc = 0; enc < kEncodingCount; ++enc) {
    const Bytes t = TextIn(tmpl, static_cast<Encoding>(enc));
    const Bytes k = TextIn(kind, static_cast<Encoding>(enc));
    const FormatArg location = FormatArg::Number(static_cast<int64_t>(f.location));
    const FormatArg accessed = FormatArg::Number(static_cast<int64_t>(f.accessed));
    const FormatArg access_kind = FormatArg::Bytes(k.data, k.size);
    ErrorMessage& m = e.message[enc];
    if (in_module) {
      // The UTF-8 module name is used only for the UTF-8 message and only when the record supplies
      // one; otherwise the plain name bytes are used.
      const bool utf8_name = enc == kUtf8 && f.module_name_utf8 != nullptr;
      const FormatArg name = utf8_name
                                 ? FormatArg::Bytes(f.module_name_utf8, f.module_name_utf8_size)
                                 : FormatArg::Bytes(f.module_name, f.module_name_size);
      // Array position is the placeholder number in the template: %0 the location, then the name,
      // the access kind and the accessed address.
      const FormatArg args[] = {location, name, access_kind, accessed};
      m.size = FormatMessage(t.data, t.size, args, 4, m.bytes, kMessageCapacity);
    } else {
      const FormatArg args[] = {location, access_kind, accessed};
      m.size = FormatMessage(t.data, t.size, args, 3, m.bytes, kMessageCapacity);
    }
  }
  return e;
}

// Both objects are reset and filled here, so that later failures can hand them out without calling
// NewErrorObject.
void MakeReadyErrors() {
  ready_out_of_memory = ErrorObject{};
  ready_out_of_memory.error_class = &EOutOfMemory;
  ready_invalid_pointer = ErrorObject{};
  ready_invalid_pointer.error_class = &EInvalidPointer;
  // SetMessage writes into its object only; NewErrorObject is not involved.
  SetMessage(ready_out_of_memory, message_id::kOutOfMemory);
  SetMessage(ready_invalid_pointer, message_id::kInvalidPointer);
}

// These return the same objects that MakeErrorForReason returns for kOutOfMemory and
// kInvalidPointer.
ErrorObject& OutOfMemoryError() { return ready_out_of_memory; }
ErrorObject& InvalidPointerError() { return ready_invalid_pointer; }

}  // namespace polyroot
