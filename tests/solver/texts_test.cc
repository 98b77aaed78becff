// Every text of the program: its code page 932 bytes and its UTF-8 form say
// the same thing, the message table holds the listed texts under their ids,
// and the dialogue's texts are exactly the listed bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "errors/messages.h"
#include "solver/dialogue_texts.h"
#include "support/unit_support.h"
#include "text/text.h"

namespace polyroot {
namespace {

using testing::BytesFromHex;
using testing::Cp932FromUtf8;
using testing::HexOf;
using testing::Utf8FromCp932;

// Copies exactly cp932_size bytes from cp932 into a std::string, so embedded zero bytes are kept
// and no terminator is needed. Utf8Of does the same for the UTF-8 form.
std::string Cp932Of(const Text& t) { return std::string(t.cp932, t.cp932_size); }
std::string Utf8Of(const Text& t) { return std::string(t.utf8, t.utf8_size); }

// Checks every entry that MessageEntries reports in both directions. CP932 converted to UTF-8 must
// equal the stored UTF-8, and that UTF-8 converted back must equal the stored bytes, so a pair
// that converts correctly only one way still fails. Comparing hex strings makes any byte mismatch
// readable in the failure message.
TEST(Texts, EveryMessageConvertsToItsUtf8Form) {
  int count = 0;
  const MessageEntry* entries = MessageEntries(&count);
  // Stops the test if the table is empty; with zero entries the loop would otherwise pass without
  // checking anything.
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    const Text& t = entries[i].text;
    EXPECT_EQ(Utf8FromCp932(Cp932Of(t)), Utf8Of(t)) << "id " << entries[i].id;
    EXPECT_EQ(HexOf(Cp932FromUtf8(Utf8Of(t))), HexOf(Cp932Of(t))) << "id " << entries[i].id;
  }
}

// Applies the same two-way check to each text in kDialogueTexts. Failures are labelled with the
// UTF-8 form because these texts have no id.
TEST(Texts, EveryDialogueTextConvertsToItsUtf8Form) {
  for (const Text* t : dialogue_text::kDialogueTexts) {
    EXPECT_EQ(Utf8FromCp932(Cp932Of(*t)), Utf8Of(*t)) << Utf8Of(*t);
    EXPECT_EQ(HexOf(Cp932FromUtf8(Utf8Of(*t))), HexOf(Cp932Of(*t))) << Utf8Of(*t);
  }
}

// Pairs an id to pass to LoadMessage with the text it must return. The text is written in UTF-8,
// and the expected CP932 side is derived from it through Cp932FromUtf8.
struct MessageCase {
  uint16_t id;
  std::string_view text;  // UTF-8
};

// The listed ids run from 65488 to 65535 but skip 65497 through 65503. 65503 is checked below as
// giving an empty text.
const MessageCase kMessages[] = {
    {65488, "バリアント配列ではありません"},
    {65489, "バリアント配列の範囲を超えています"},
    {65490, "外部例外 %x"},
    {65491, "アサート失敗"},
    {65492, "Interface はサポートされていません"},
    {65493, "safecall メソッド内で例外が発生しました。"},
    {65494, "%s (%s, %d 行)"},
    {65495, "Abstract エラー"},
    {65496, "モジュール '%1:s' のアドレス %0:p でアドレス %3:p に対する%2:s違反がおきました。"},
    {65504, "無効なポインタ操作"},
    {65505, "無効なクラス型キャスト"},
    {65506, "アドレス %0:p でアドレス %2:p に対する%1:s違反がおきました。"},
    {65507, "スタック オーバーフロー"},
    {65508, "CTRL-C"},
    {65509, "特権命令違反"},
    {65510, "%sがモジュール %s の %p で発生しました。\n%s%s"},
    {65511, "アプリケーション エラー"},
    {65512, "書式文字列 '%s' は正しくないか引数の型と一致しません"},
    {65513, "書式文字列 '%s' の引数が見つかりません"},
    {65514, "バリアントの型変換が不正です"},
    {65515, "バリアントに対する演算が正しくありません"},
    {65516, "バリアントのメソッド呼び出しは使えません"},
    {65517, "読み込み"},
    {65518, "書き込み"},
    {65519, "バリアント配列を作成できません"},
    {65520, "メモリが足りません"},
    {65521, "I/O エラー (%d)"},
    {65522, "ファイルが見つかりません"},
    {65523, "不正なファイル名です"},
    {65524, "オープンしたファイルが多すぎます"},
    {65525, "ファイルへのアクセスが拒否されました"},
    {65526, "ファイルの末尾以降を読み込みました"},
    {65527, "ディスクがいっぱいです"},
    {65528, "入力値が数値ではありません"},
    {65529, "ゼロによる除算"},
    {65530, "範囲チェックエラー"},
    {65531, "整数のオーバーフロー"},
    {65532, "不正な浮動小数点数演算命令"},
    {65533, "0 による浮動小数点数除算"},
    {65534, "浮動小数点数のオーバーフロー"},
    {65535, "浮動小数点数のアンダーフロー"},
};

class MessageTable : public ::testing::TestWithParam<MessageCase> {};

// Compares the loaded CP932 bytes with the conversion of the listed text and the loaded UTF-8 with
// the text itself. It also bounds the CP932 length at 1023 bytes.
TEST_P(MessageTable, HoldsTheTextUnderItsId) {
  const MessageCase& c = GetParam();
  const Text& t = LoadMessage(c.id);
  EXPECT_EQ(HexOf(Cp932Of(t)), HexOf(Cp932FromUtf8(c.text))) << "id " << c.id;
  EXPECT_EQ(Utf8Of(t), c.text) << "id " << c.id;
  EXPECT_LE(t.cp932_size, 1023u);
}

INSTANTIATE_TEST_SUITE_P(Ids, MessageTable, ::testing::ValuesIn(kMessages));

// Requires a nonempty text first, because reading cp932[cp932_size - 1] at size zero would index
// before the buffer. Only the last CP932 byte is compared, and only against the ASCII '.'.
TEST(MessageTable, NoMessageEndsInAFullStop) {
  for (const MessageCase& c : kMessages) {
    const Text& t = LoadMessage(c.id);
    ASSERT_GT(t.cp932_size, 0u) << "id " << c.id;
    EXPECT_NE(t.cp932[t.cp932_size - 1], '.') << "id " << c.id;
  }
}

// Id 1 lies below every listed id. Both lookups must give a zero-size text instead of failing.
TEST(MessageTable, IdOutsideTheTableGivesAnEmptyText) {
  EXPECT_EQ(LoadMessage(1).cp932_size, 0u);
  EXPECT_EQ(LoadMessage(65503).cp932_size, 0u);  // a day name: this program formats no dates
}

// Holds the program's Text, its expected UTF-8, and its expected CP932 bytes as space-separated
// hex pairs that BytesFromHex turns back into bytes.
struct DialogueCase {
  const Text* text;
  std::string_view utf8;
  std::string_view hex;
};

// The bytes are written out independently of the converter, so a converter fault and a wrong
// stored text can each be detected.
const DialogueCase kDialogue[] = {
    {&dialogue_text::kTitle, "高次方程式の実数解（二分法）",
     "8D 82 8E 9F 95 FB 92 F6 8E AE 82 CC 8E C0 90 94 89 F0 81 69 93 F1 95 AA 96 40 81 6A"},
    {&dialogue_text::kDegreePrompt, "何次方程式ですか [1-9] ? ",
     "89 BD 8E 9F 95 FB 92 F6 8E AE 82 C5 82 B7 82 A9 20 5B 31 2D 39 5D 20 3F 20"},
    {&dialogue_text::kCoefficientHeading, "係数を入れてください",
     "8C 57 90 94 82 F0 93 FC 82 EA 82 C4 82 AD 82 BE 82 B3 82 A2"},
    {&dialogue_text::kCoefficientPromptBefore, "  ａ", "20 20 82 81"},
    {&dialogue_text::kCoefficientPromptAfter, " ? ", "20 3F 20"},
    {&dialogue_text::kEchoPower, "ｘ^", "82 98 5E"},
    {&dialogue_text::kEchoPlus, " ＋ ", "20 81 7B 20"},
    {&dialogue_text::kEchoLinear, "ｘ ＋ ", "82 98 20 81 7B 20"},
    {&dialogue_text::kEchoEquals, " ＝ 0", "20 81 81 20 30"},
    {&dialogue_text::kIntervalPrompt, "解を探す区間 [ａ ｂ] ? ",
     "89 F0 82 F0 92 54 82 B7 8B E6 8A D4 20 5B 82 81 20 82 82 5D 20 3F 20"},
    {&dialogue_text::kNoSignChange, "ｆ(ｘ)が異符号になる２点が見つかりません",
     "82 86 28 82 98 29 82 AA 88 D9 95 84 8D 86 82 C9 82 C8 82 E9 82 51 93 5F 82 AA 8C A9 82 C2 "
     "82 A9 82 E8 82 DC 82 B9 82 F1"},
    {&dialogue_text::kRootPrefix, "ｘ＝", "82 98 81 81"},
    {&dialogue_text::kRepeatQuestion, "区間を変更して調べますか [y/n] ? ",
     "8B E6 8A D4 82 F0 95 CF 8D 58 82 B5 82 C4 92 B2 82 D7 82 DC 82 B7 82 A9 20 5B 79 2F 6E 5D "
     "20 3F 20"},
};

class DialogueTexts : public ::testing::TestWithParam<DialogueCase> {};

// Pins each text from two sides: stored CP932 against the listed bytes, converter output for the
// UTF-8 against the same bytes, and stored UTF-8 against the listed text.
TEST_P(DialogueTexts, AreTheListedBytes) {
  const DialogueCase& c = GetParam();
  EXPECT_EQ(HexOf(Cp932Of(*c.text)), HexOf(BytesFromHex(c.hex))) << c.utf8;
  EXPECT_EQ(HexOf(Cp932FromUtf8(c.utf8)), HexOf(BytesFromHex(c.hex))) << c.utf8;
  EXPECT_EQ(Utf8Of(*c.text), c.utf8);
}

// Creates one test instance per kDialogue entry.
INSTANTIATE_TEST_SUITE_P(Texts, DialogueTexts, ::testing::ValuesIn(kDialogue));

}  // namespace
}  // namespace polyroot
