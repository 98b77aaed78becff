// From error reasons, I/O codes and fault codes to error objects: the class
// tree, the two maps, MakeInOutError and the objects made for faults.
#include "errors/error_maps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "errors/error_classes.h"
#include "errors/error_object.h"
#include "errors/pending_io_error.h"
#include "support/unit_support.h"

namespace polyroot {
namespace {

using testing::Cp932FromUtf8;
using testing::HexOf;
namespace ec = error_class;

// Copies the code page 932 form of the message by its stored size rather than up to a terminator,
// so a message holding a zero byte still compares in full.
std::string MessageOf(const ErrorObject& e) {
  return std::string(e.message[kCp932].bytes, e.message[kCp932].size);
}

// --- The class tree ---

struct ClassCase {
  // The class record under test, the name it must carry, and its expected direct base; only the
  // root, TObject, has a null base.
  const ErrorClass* c;
  std::string_view name;
  const ErrorClass* base;
};

// Each class appears once, paired with its parent, so a class added to the tree is covered only
// once it has a row here.
const ClassCase kClasses[] = {
    {&ec::TObject, "TObject", nullptr},
    {&ec::Exception, "Exception", &ec::TObject},
    {&ec::EHeapException, "EHeapException", &ec::Exception},
    {&ec::EOutOfMemory, "EOutOfMemory", &ec::EHeapException},
    {&ec::EInvalidPointer, "EInvalidPointer", &ec::EHeapException},
    {&ec::EInOutError, "EInOutError", &ec::Exception},
    {&ec::EExternal, "EExternal", &ec::Exception},
    {&ec::EExternalException, "EExternalException", &ec::EExternal},
    {&ec::EIntError, "EIntError", &ec::EExternal},
    {&ec::EDivByZero, "EDivByZero", &ec::EIntError},
    {&ec::ERangeError, "ERangeError", &ec::EIntError},
    {&ec::EIntOverflow, "EIntOverflow", &ec::EIntError},
    {&ec::EMathError, "EMathError", &ec::EExternal},
    {&ec::EInvalidOp, "EInvalidOp", &ec::EMathError},
    {&ec::EZeroDivide, "EZeroDivide", &ec::EMathError},
    {&ec::EOverflow, "EOverflow", &ec::EMathError},
    {&ec::EUnderflow, "EUnderflow", &ec::EMathError},
    {&ec::EInvalidCast, "EInvalidCast", &ec::Exception},
    {&ec::EConvertError, "EConvertError", &ec::Exception},
    {&ec::EAccessViolation, "EAccessViolation", &ec::EExternal},
    {&ec::EPrivilege, "EPrivilege", &ec::EExternal},
    {&ec::EStackOverflow, "EStackOverflow", &ec::EExternal},
    {&ec::EControlC, "EControlC", &ec::EExternal},
    {&ec::EVariantError, "EVariantError", &ec::Exception},
    {&ec::EAssertionFailed, "EAssertionFailed", &ec::Exception},
    {&ec::EAbstractError, "EAbstractError", &ec::Exception},
    {&ec::EIntfCastError, "EIntfCastError", &ec::Exception},
    {&ec::ESafecallException, "ESafecallException", &ec::Exception},
};

TEST(ErrorClasses, NamesAndBasesFormTheTree) {
  for (const ClassCase& c : kClasses) {
    EXPECT_EQ(std::string_view(c.c->name), c.name);
    EXPECT_EQ(c.c->base, c.base) << c.name;
    // Following base links from any class must reach the root.
    EXPECT_TRUE(InheritsFrom(c.c, &ec::TObject)) << c.name;
    // InheritsFrom counts a class as inheriting from itself.
    EXPECT_TRUE(InheritsFrom(c.c, c.c)) << c.name;
  }
  // Ancestry two steps up: EOverflow's base is EMathError, whose base is EExternal.
  EXPECT_TRUE(InheritsFrom(&ec::EOverflow, &ec::EExternal));
  // Two siblings under Exception do not inherit from each other.
  EXPECT_FALSE(InheritsFrom(&ec::EInOutError, &ec::EExternal));
  // A base never inherits from its own descendant.
  EXPECT_FALSE(InheritsFrom(&ec::Exception, &ec::EInOutError));
}

// --- The reason map ---

struct ReasonCase {
  // The reason is used as an index after kFirstMappedReason is subtracted; the message is kept in
  // UTF-8 and converted to code page 932 only when compared.
  int32_t reason;
  const ErrorClass* c;
  uint16_t id;
  std::string_view message;  // UTF-8
};

// Rows run in reason order from 3 with no gaps, so kReasons[reason - 3] finds a reason's row; the
// fault-object test below relies on this.
const ReasonCase kReasons[] = {
    {3, &ec::EDivByZero, 65529, "ゼロによる除算"},
    {4, &ec::ERangeError, 65530, "範囲チェックエラー"},
    {5, &ec::EIntOverflow, 65531, "整数のオーバーフロー"},
    {6, &ec::EInvalidOp, 65532, "不正な浮動小数点数演算命令"},
    {7, &ec::EZeroDivide, 65533, "0 による浮動小数点数除算"},
    {8, &ec::EOverflow, 65534, "浮動小数点数のオーバーフロー"},
    {9, &ec::EUnderflow, 65535, "浮動小数点数のアンダーフロー"},
    {10, &ec::EInvalidCast, 65505, "無効なクラス型キャスト"},
    {11, &ec::EAccessViolation, 65506,
     "アドレス %0:p でアドレス %2:p に対する%1:s違反がおきました。"},
    {12, &ec::EPrivilege, 65509, "特権命令違反"},
    {13, &ec::EControlC, 65508, "CTRL-C"},
    {14, &ec::EStackOverflow, 65507, "スタック オーバーフロー"},
    {15, &ec::EVariantError, 65514, "バリアントの型変換が不正です"},
    {16, &ec::EVariantError, 65515, "バリアントに対する演算が正しくありません"},
    {17, &ec::EVariantError, 65516, "バリアントのメソッド呼び出しは使えません"},
    {18, &ec::EVariantError, 65519, "バリアント配列を作成できません"},
    {19, &ec::EVariantError, 65488, "バリアント配列ではありません"},
    {20, &ec::EVariantError, 65489, "バリアント配列の範囲を超えています"},
    {21, &ec::EAssertionFailed, 65491, "アサート失敗"},
    {22, &ec::EExternalException, 65490, "外部例外 %x"},
    {23, &ec::EIntfCastError, 65492, "Interface はサポートされていません"},
    {24, &ec::ESafecallException, 65493, "safecall メソッド内で例外が発生しました。"},
};

TEST(ReasonMap, HoldsEveryReasonFrom3To24) {
  // Reasons 3 through 24 inclusive give 24 - 3 + 1 = 22 slots.
  ASSERT_EQ(kReasonMapSize, 22);
  ASSERT_EQ(kFirstMappedReason, 3);
  for (const ReasonCase& c : kReasons) {
    // For example, reason 11 lands in slot 11 - 3 = 8.
    const TExceptRec& rec = kReasonMap[c.reason - kFirstMappedReason];
    EXPECT_EQ(rec.error_class, c.c) << "reason " << c.reason;
    EXPECT_EQ(rec.message_id, c.id) << "reason " << c.reason;
  }
}

class ReasonObjects : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonObjects, CarryTheClassAndTheTextAsItStands) {
  const ReasonCase& c = GetParam();
  // An unmapped reason becomes an I/O error that consumes this pending code (see the
  // unknown-reason test), so it is cleared first to stop a leftover value from an earlier test
  // reaching the result.
  PendingIOError = 0;
  const ErrorObject& e = MakeErrorForReason(c.reason);
  EXPECT_EQ(e.error_class, c.c) << "reason " << c.reason;
  // Hex dumps show the differing bytes on failure; rows whose text holds directives, such as
  // reasons 11 and 22, are expected unfilled.
  EXPECT_EQ(HexOf(MessageOf(e)), HexOf(Cp932FromUtf8(c.message))) << "reason " << c.reason;
}

INSTANTIATE_TEST_SUITE_P(Reasons, ReasonObjects, ::testing::ValuesIn(kReasons));

// Reasons 1 and 2 lie below kFirstMappedReason and give objects built in advance by
// MakeReadyErrors, which must run first; comparing addresses checks that the very same object
// comes back.
TEST(ReasonObjects, MemoryReasonsUseTheReadyMadeObjects) {
  MakeReadyErrors();
  const ErrorObject& out_of_memory = MakeErrorForReason(1);
  EXPECT_EQ(&out_of_memory, &OutOfMemoryError());
  EXPECT_EQ(out_of_memory.error_class, &ec::EOutOfMemory);
  EXPECT_EQ(MessageOf(out_of_memory), Cp932FromUtf8("メモリが足りません"));
  const ErrorObject& invalid_pointer = MakeErrorForReason(2);
  EXPECT_EQ(&invalid_pointer, &InvalidPointerError());
  EXPECT_EQ(invalid_pointer.error_class, &ec::EInvalidPointer);
  EXPECT_EQ(MessageOf(invalid_pointer), Cp932FromUtf8("無効なポインタ操作"));
}

TEST(ReasonObjects, ReasonZeroAndUnknownReasonsAreInOutErrors) {
  // Zero, values above the last mapped reason (25, 100) and a negative value all fall outside
  // 3..24.
  for (const int32_t r : {0, 25, 100, -1}) {
    // Set again on each round because making the object resets it to zero, as the last check in
    // the loop shows.
    PendingIOError = 106;
    const ErrorObject& e = MakeErrorForReason(r);
    EXPECT_EQ(e.error_class, &ec::EInOutError) << "reason " << r;
    EXPECT_EQ(e.io_code, 106) << "reason " << r;
    // The expected text is the I/O map's entry for 106, which shows that the object takes its
    // message from the pending code, not from the reason.
    EXPECT_EQ(MessageOf(e), Cp932FromUtf8("入力値が数値ではありません")) << "reason " << r;
    EXPECT_EQ(PendingIOError, 0) << "reason " << r;
  }
}

// --- The I/O map and MakeInOutError ---

struct IoCase {
  int32_t code;
  std::string_view message;  // UTF-8
};

// The first seven rows match the I/O map; every other code falls to the general template, which
// prints the number in decimal, including negative values and INT32_MAX.
const IoCase kIoCases[] = {
    // The map's entries.
    {2, "ファイルが見つかりません"},
    {3, "不正なファイル名です"},
    {4, "オープンしたファイルが多すぎます"},
    {5, "ファイルへのアクセスが拒否されました"},
    {100, "ファイルの末尾以降を読み込みました"},
    {101, "ディスクがいっぱいです"},
    {106, "入力値が数値ではありません"},
    // Codes without an entry.
    {104, "I/O エラー (104)"},
    {103, "I/O エラー (103)"},
    {105, "I/O エラー (105)"},
    {1, "I/O エラー (1)"},
    {28, "I/O エラー (28)"},
    {32, "I/O エラー (32)"},
    {109, "I/O エラー (109)"},
    {-5, "I/O エラー (-5)"},
    {2147483647, "I/O エラー (2147483647)"},
};

class InOutErrors : public ::testing::TestWithParam<IoCase> {};

TEST_P(InOutErrors, TakeThePendingCode) {
  const IoCase& c = GetParam();
  PendingIOError = c.code;
  const ErrorObject& e = MakeInOutError();
  // MakeInOutError consumes the pending code and leaves it at zero.
  EXPECT_EQ(PendingIOError, 0) << "code " << c.code;
  EXPECT_EQ(e.error_class, &ec::EInOutError) << "code " << c.code;
  EXPECT_EQ(e.io_code, c.code);
  EXPECT_EQ(HexOf(MessageOf(e)), HexOf(Cp932FromUtf8(c.message))) << "code " << c.code;
}

INSTANTIATE_TEST_SUITE_P(Codes, InOutErrors, ::testing::ValuesIn(kIoCases));

// Where the system's numbers are not those the map was written for (Linux
// errno), a system error number gets the general message unless it means
// what the map says; the program's own codes keep the map's messages.
bool OnlyNotFoundMeansTheSame(int32_t code) { return code == 2; }

TEST(IoMap, SystemNumbersOfAnotherMeaningShowTheNumber) {
  // The predicate stays installed until it is reset with nullptr further down, so every step in
  // between runs with it.
  SetSystemErrorMeaning(OnlyNotFoundMeansTheSame);
  const IoCase system_cases[] = {
      {2, "ファイルが見つかりません"}, {3, "I/O エラー (3)"},     {4, "I/O エラー (4)"},
      {5, "I/O エラー (5)"},           {100, "I/O エラー (100)"}, {101, "I/O エラー (101)"},
      {106, "I/O エラー (106)"},       {28, "I/O エラー (28)"},
  };
  for (const IoCase& c : system_cases) {
    // A number recorded as the system's keeps the map's text only where the predicate accepts it;
    // 3, for example, gives "I/O エラー (3)".
    RecordSystemError(c.code);
    const ErrorObject& e = MakeInOutError();
    EXPECT_EQ(e.io_code, c.code);
    EXPECT_EQ(HexOf(MessageOf(e)), HexOf(Cp932FromUtf8(c.message))) << "system " << c.code;
    EXPECT_EQ(PendingIOError, 0);
  }
  // The program's own 106 after a system failure in the same statement: the
  // last one counts, and it is the program's.
  RecordSystemError(5);
  // When both kinds are recorded before the object is made, the later record decides whose number
  // it is.
  RecordIOError(106);
  EXPECT_EQ(HexOf(MessageOf(MakeInOutError())), HexOf(Cp932FromUtf8("入力値が数値ではありません")));
  // And the other way round.
  RecordIOError(106);
  // The system's 106 comes last, so the predicate rejects it and the number is shown.
  RecordSystemError(106);
  EXPECT_EQ(HexOf(MessageOf(MakeInOutError())), HexOf(Cp932FromUtf8("I/O エラー (106)")));
  // With no predicate, every system number counts as meaning what the map says, so 5 gets the
  // map's access-denied text.
  SetSystemErrorMeaning(nullptr);
  // By default every system number means what the map says (Windows).
  RecordSystemError(5);
  EXPECT_EQ(HexOf(MessageOf(MakeInOutError())),
            HexOf(Cp932FromUtf8("ファイルへのアクセスが拒否されました")));
}

// Codes must be in ascending order, each with its own message id, because the map is compared slot
// by slot.
TEST(IoMap, HoldsSevenCodesInOrder) {
  const TErrorRec expected[] = {{2, 65522},   {3, 65523},   {4, 65524},  {5, 65525},
                                {100, 65526}, {101, 65527}, {106, 65528}};
  ASSERT_EQ(kIoMapSize, 7);
  for (int i = 0; i < kIoMapSize; ++i) {
    EXPECT_EQ(kIoMap[i].code, expected[i].code) << i;
    EXPECT_EQ(kIoMap[i].message_id, expected[i].message_id) << i;
  }
}

// --- Faults ---

struct FaultCase {
  // The fault code, the reason ReasonForFault must give for it, and the class of that reason's
  // object.
  uint32_t code;
  int32_t reason;
  const ErrorClass* c;
};

// Several codes share a reason (three give 6, two give 9); unlisted codes, including 0 and all
// ones, give 22.
const FaultCase kFaults[] = {
    {0xC0000005, 11, &ec::EAccessViolation},   {0xC000008C, 4, &ec::ERangeError},
    {0xC000008D, 9, &ec::EUnderflow},          {0xC000008E, 7, &ec::EZeroDivide},
    {0xC000008F, 6, &ec::EInvalidOp},          {0xC0000090, 6, &ec::EInvalidOp},
    {0xC0000091, 8, &ec::EOverflow},           {0xC0000092, 6, &ec::EInvalidOp},
    {0xC0000093, 9, &ec::EUnderflow},          {0xC0000094, 3, &ec::EDivByZero},
    {0xC0000095, 5, &ec::EIntOverflow},        {0xC0000096, 12, &ec::EPrivilege},
    {0xC00000FD, 14, &ec::EStackOverflow},     {0xC000013A, 13, &ec::EControlC},
    {0xC000001D, 22, &ec::EExternalException}, {0x00000000, 22, &ec::EExternalException},
    {0xC0000006, 22, &ec::EExternalException}, {0xFFFFFFFF, 22, &ec::EExternalException},
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, MapToTheirReason) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(ReasonForFault(c.code), c.reason) << std::hex << c.code;
}

INSTANTIATE_TEST_SUITE_P(Codes, Faults, ::testing::ValuesIn(kFaults));

TEST(FaultObjects, CarryTheReasonsClassAndText) {
  for (const FaultCase& c : kFaults) {
    // An access violation's message is filled from the system's record of
    // the fault, which only a platform that delivers such faults has.
    if (c.reason == reason::kAccessViolation || c.reason == reason::kExternalException) continue;
    const ErrorObject& e = MakeErrorForFault(c.code);
    EXPECT_EQ(e.error_class, c.c) << std::hex << c.code;
    // The row is found by position, and the assertion catches a kReasons table that has lost its
    // order.
    const ReasonCase& r = kReasons[c.reason - 3];
    ASSERT_EQ(r.reason, c.reason);
    EXPECT_EQ(HexOf(MessageOf(e)), HexOf(Cp932FromUtf8(r.message))) << std::hex << c.code;
  }
}

// The %x directive prints in upper case with no leading zeros, and zero prints as "0".
TEST(FaultObjects, UnknownCodeMessageShowsTheCodeInHexadecimal) {
  const struct {
    uint32_t code;
    std::string_view message;
  } cases[] = {
      {0xC000001D, "外部例外 C000001D"},
      {0x0000000A, "外部例外 A"},
      {0x00000000, "外部例外 0"},
      {0xDEADBEEF, "外部例外 DEADBEEF"},
  };
  for (const auto& c : cases) {
    const ErrorObject& e = MakeErrorForFault(c.code);
    EXPECT_EQ(e.error_class, &ec::EExternalException);
    EXPECT_EQ(HexOf(MessageOf(e)), HexOf(Cp932FromUtf8(c.message))) << std::hex << c.code;
  }
}

}  // namespace
}  // namespace polyroot
