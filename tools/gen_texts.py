#!/usr/bin/env python3
"""Generates the program's texts as code page 932 bytes.

The texts are written here once, in Japanese; the generated tables hold the
code page 932 bytes the program writes and, beside them, the UTF-8 form for
terminals that cannot show code page 932. tests/solver/texts_test.cc converts every
code page 932 text back with iconv(3) and compares it with the UTF-8 form.

Run from the repository root:  python3 tools/gen_texts.py [OUT_DIR]
(OUT_DIR, "." by default, must hold the folders of the generated files.)
"""

import os
import sys

DIALOGUE = [
    ("kTitle", "高次方程式の実数解（二分法）"),
    ("kDegreePrompt", "何次方程式ですか [1-9] ? "),
    ("kCoefficientHeading", "係数を入れてください"),
    ("kCoefficientPromptBefore", "  ａ"),
    ("kCoefficientPromptAfter", " ? "),
    ("kEchoPower", "ｘ^"),
    ("kEchoPlus", " ＋ "),
    ("kEchoLinear", "ｘ ＋ "),
    ("kEchoEquals", " ＝ 0"),
    ("kIntervalPrompt", "解を探す区間 [ａ ｂ] ? "),
    ("kNoSignChange", "ｆ(ｘ)が異符号になる２点が見つかりません"),
    ("kRootPrefix", "ｘ＝"),
    ("kRepeatQuestion", "区間を変更して調べますか [y/n] ? "),
    # --forgiving: a note on what was typed is "「" + the typed text + the
    # problem + what is expected; the other notes stand alone.
    ("kNoteQuoteOpen", "「"),
    ("kNoteNotANumber", "」は数として読めません。"),
    ("kNoteOutOfRange", "」は範囲の外です。"),
    ("kNoteTooLarge", "」は大きすぎて扱えません。"),
    ("kNoteTooLong", "」は長すぎて読めません。"),
    ("kExpectDegree", "次数は 1 から 9 までの整数で入れてください"),
    ("kExpectCoefficient", "係数は 2、-1.5、1e-10 のような数で入れてください"),
    ("kExpectInterval", "区間は 0 1.5 のように 2 つの数で入れてください"),
    ("kNoteEndOfInput", "入力が終わりました。方程式と区間がそろわないので、解を求めずに終わります"),
    ("kNoteOverflow", "この区間では計算の値が大きくなりすぎ、解を求められません"),
]

# The lines that --all-roots adds after an interval's answer
# (runtime/all_roots_lines.h puts them together).
ALL_ROOTS = [
    ("kHeading", "区間内のすべての実数解："),
    ("kHeadingDespiteNoSignChange", "異符号になる２点は見つかりませんでしたが、区間内に実数解があります："),
    ("kRootBefore", "  ｘ＝"),
    ("kMultipleBefore", "（"),
    ("kMultipleAfter", "重解）"),
    ("kNoRealRoot", "この区間に実数解はありません"),
    ("kNoRealRootDespiteAnswer", "上の答えは丸め誤差によるもので、この区間に実数解はありません"),
    ("kEveryNumber", "係数がすべて 0 なので、すべての実数が解です"),
    ("kNotFinite", "係数か区間の端が有限の数でないため、解を調べられません"),
    ("kTrueDecimalsBefore", "    （確かなのは小数第"),
    ("kTrueDecimalsAfter", "位まで："),
    ("kTrueUnits", "    （確かなのは一の位まで："),
    ("kTrueEnd", "）"),
    ("kNoTrueDigit", "    （一の位も確かではありません）"),
]

# Message table: id -> text. "%s" a text, "%d" a signed decimal, "%x" an
# unsigned upper-case hexadecimal, "%p" eight hexadecimal digits; "%1:s"
# takes argument 1. "\n" in the report template is the single byte 10.
MESSAGES = [
    (65488, "バリアント配列ではありません"),
    (65489, "バリアント配列の範囲を超えています"),
    (65490, "外部例外 %x"),
    (65491, "アサート失敗"),
    (65492, "Interface はサポートされていません"),
    (65493, "safecall メソッド内で例外が発生しました。"),
    (65494, "%s (%s, %d 行)"),
    (65495, "Abstract エラー"),
    (65496, "モジュール '%1:s' のアドレス %0:p でアドレス %3:p に対する%2:s違反がおきました。"),
    (65504, "無効なポインタ操作"),
    (65505, "無効なクラス型キャスト"),
    (65506, "アドレス %0:p でアドレス %2:p に対する%1:s違反がおきました。"),
    (65507, "スタック オーバーフロー"),
    (65508, "CTRL-C"),
    (65509, "特権命令違反"),
    (65510, "%sがモジュール %s の %p で発生しました。\n%s%s"),
    (65511, "アプリケーション エラー"),
    (65512, "書式文字列 '%s' は正しくないか引数の型と一致しません"),
    (65513, "書式文字列 '%s' の引数が見つかりません"),
    (65514, "バリアントの型変換が不正です"),
    (65515, "バリアントに対する演算が正しくありません"),
    (65516, "バリアントのメソッド呼び出しは使えません"),
    (65517, "読み込み"),
    (65518, "書き込み"),
    (65519, "バリアント配列を作成できません"),
    (65520, "メモリが足りません"),
    (65521, "I/O エラー (%d)"),
    (65522, "ファイルが見つかりません"),
    (65523, "不正なファイル名です"),
    (65524, "オープンしたファイルが多すぎます"),
    (65525, "ファイルへのアクセスが拒否されました"),
    (65526, "ファイルの末尾以降を読み込みました"),
    (65527, "ディスクがいっぱいです"),
    (65528, "入力値が数値ではありません"),
    (65529, "ゼロによる除算"),
    (65530, "範囲チェックエラー"),
    (65531, "整数のオーバーフロー"),
    (65532, "不正な浮動小数点数演算命令"),
    (65533, "0 による浮動小数点数除算"),
    (65534, "浮動小数点数のオーバーフロー"),
    (65535, "浮動小数点数のアンダーフロー"),
]

# The command line's own texts (not part of the dialogue).
# Pieces that both helps share: the Linux one and the Windows one.
HELP_HEAD = (
    "使い方: polyroot [オプション]\n"
    "Usage: polyroot [OPTION]\n"
    "\n"
    "高次方程式の実数解を二分法で求めます。次数、係数、区間を標準入力から読みます。\n"
    "Finds a real root of a polynomial by bisection; reads the degree, the\n"
    "coefficients and the intervals from standard input.\n"
    "\n"
)

HELP_QUIET_TO_TOLERANCE = (
    "  -q, --quiet\n"
    "      区間ごとに解だけを 1 行 (ASCII、LF) で出力。符号変化がなければ\n"
    "      \"no sign change\"。エラー報告は標準エラーへ\n"
    "      one ASCII line per interval: the root, or \"no sign change\";\n"
    "      the error report goes to standard error\n"
    "  --decimals=N\n"
    "      解の小数点以下の桁数 (0 から 18、既定 8)\n"
    "      the root's decimals (0 to 18, default 8)\n"
    "  --tolerance=EPS\n"
    "      区間の幅が EPS 以下になったら二分法を止める (正の数、既定 1e-9)。\n"
    "      正しい桁は多くても EPS の桁まで。解を収める倍精度の有効数字 (約 16 桁)\n"
    "      を超えることはなく、重解の近くでは多項式が平らで、いくら二分しても\n"
    "      正しい桁は増えない。確かな桁は --all-roots で\n"
    "      stop halving when the ends are EPS apart (default 1e-9); the root\n"
    "      has at most as many true decimals as EPS, and fewer where the\n"
    "      double that holds it ends (about 16 significant digits) or near a\n"
    "      multiple root, too flat for any halving; --all-roots certifies its\n"
    "      digits\n"
)

HELP_STEPS_FORGIVING_ALL_ROOTS = (
    "  --steps    各区間の答えのあとに、符号の変化を探した試行と二分の各段階を\n"
    "             表で表示。-q と併用すると標準エラーへタブ区切りの行で出力\n"
    "             after each answer, the tries and every halving as a table;\n"
    "             with -q, as tab-separated lines on standard error\n"
    "  --forgiving\n"
    "      人が打つための対話。読めない数 (1l、1,5 など) は説明して同じ問いを\n"
    "      繰り返す。全角の ３ や －１．５ も読む。次数は 1 から 9。値があふれる\n"
    "      区間は説明して次へ。係数は読んだとおりに表示 (1e-10ｘ ＋ -1e-10 ＝ 0)。\n"
    "      方程式と区間がそろう前に入力が終われば、解を出さずに終了\n"
    "      for a person typing: a number that cannot be read (1l, 1,5) is\n"
    "      explained and asked again; full-width ３ and －１．５ are read; the\n"
    "      degree is 1 to 9; an interval that overflows is explained and the\n"
    "      run goes on; the echo shows the coefficients as read; input that\n"
    "      ends before the polynomial and an interval gives no answer\n"
    "  --all-roots\n"
    "      各区間の答えのあとに、閉区間内のすべての実数解を重複度とともに確実に\n"
    "      求めて表示 (--plot ではすべての解に o)。表示する小数はすべて正しい桁で、\n"
    "      倍精度で決まらない桁があればそう書き添える。-q では区間ごとに 1 行:\n"
    "      解を小さい順に空白 1 つで区切り、m 重解 (m > 1) は \"解*m\"、\n"
    "      解がなければ \"no real root\" (終了コード 3)、係数がすべて 0 なら\n"
    "      \"every number\"\n"
    "      after each answer, every real root in the closed interval, with its\n"
    "      multiplicity, found with certainty (each marked o by --plot); every\n"
    "      decimal shown is true, and a note says where a double cannot tell.\n"
    "      With -q one line per interval: the roots in increasing order\n"
    "      separated by one space, a root of multiplicity m > 1 as ROOT*m,\n"
    "      \"no real root\" when there is none (exit status 3), \"every number\"\n"
    "      for all-zero coefficients\n"
)

HELP_EXIT_STATUS = (
    "終了コード / exit status: 0 正常 / normal end, 1 エラー報告 / error report,\n"
    "2 コマンド行の誤り / command-line error,\n"
    "3 (--quiet) 符号変化のない区間があった (--all-roots: 実数解のない区間、\n"
    "  --forgiving: 値があふれた区間) / an interval had no sign change\n"
    "  (--all-roots: held no real root; --forgiving: overflowed),\n"
    "4 (--quiet, --forgiving) 入力に区間がなかった / no interval in the input\n"
)

USAGE = [
    ("kHelpText",
     HELP_HEAD +
     "  --encoding=auto|cp932|utf-8\n"
     "      表示の文字コード (既定 auto: UTF-8 の端末には UTF-8、それ以外は CP932)\n"
     "      text encoding (default auto: UTF-8 on a UTF-8 terminal, else CP932)\n"
     + HELP_QUIET_TO_TOLERANCE +
     "  --plot     各区間の答えのあとに多項式のグラフを表示\n"
     "             plot the polynomial over each interval after its answer\n"
     + HELP_STEPS_FORGIVING_ALL_ROOTS +
     "  --no-edit  端末で行編集と履歴を使わない\n"
     "             no line editing or history at a terminal\n"
     "  --help     この説明を表示して終了 / show this help and exit\n"
     "  --version  版を表示して終了 / show the version and exit\n"
     "\n"
     "例 / examples (x^3 - 6x^2 + 11x - 6 の区間 0 1.5 / over 0 1.5):\n"
     "  printf '3\\n1\\n-6\\n11\\n-6\\n0 1.5\\n' | polyroot -q               -> 1.00000000\n"
     "  printf '3\\n1\\n-6\\n11\\n-6\\n0 1.5\\n' | polyroot -q --decimals=3  -> 1.000\n"
     "  printf '2\\n1\\n0\\n-2\\n0 2\\n' | polyroot -q --tolerance=1e-13 --decimals=12\n"
     "                                                -> 1.414213562373\n"
     "  printf '3\\n1\\n-6\\n11\\n-6\\n0 1.5\\n' | polyroot --steps\n"
     "                                     -> 二分の表 / the halvings\n"
     "  polyroot --plot    端末で対話し、答えごとにグラフを表示\n"
     "                     at a terminal: a plot after each answer\n"
     "  polyroot --forgiving  端末で対話し、打ち間違えた数は聞き直す\n"
     "                        at a terminal: a mistyped number is asked again\n"
     "\n"
     "--all-roots -q の例 (次数、係数、区間) / examples (degree, coefficients,\n"
     "interval):\n"
     "  printf '2\\n1\\n0\\n-1\\n-2 2\\n' | polyroot -q --all-roots\n"
     "                              -> -1.00000000 1.00000000\n"
     "  x^3-6x^2+11x-6   (3 1 -6 11 -6, 0 4)    -> 1.00000000 2.00000000 3.00000000\n"
     "  x^4-5x^2+4       (4 1 0 -5 0 4, -3 3)\n"
     "                              -> -2.00000000 -1.00000000 1.00000000 2.00000000\n"
     "  x^2-2x+1         (2 1 -2 1, 0 2)        -> 1.00000000*2\n"
     "                   対話では符号変化なし / the dialogue finds no sign change\n"
     "  x^2-2.001x+1.001 (2 1 -2.001 1.001, 0 2) -> 1.00000000 1.00100000\n"
     "  x^3-3x^2+3x-1    (3 1 -3 3 -1, 0 3)     -> 1.00000000*3\n"
     "                   対話の答えは 0.99999976 / the dialogue answers 0.99999976\n"
     "\n"
     + HELP_EXIT_STATUS),
]


# --help on Windows: the same options, but the examples are for cmd and
# PowerShell (neither has printf), "/?" is there, and --no-edit, which
# changes nothing on Windows (the console edits lines itself), is not.
USAGE.append((
    "kHelpTextWindows",
    HELP_HEAD +
    "  --encoding=auto|cp932|utf-8\n"
    "      表示の文字コード (既定 auto: ファイル、パイプ、コード ページ 932 の\n"
    "      コンソールには CP932、ほかのコンソールには Unicode)\n"
    "      text encoding (default auto: CP932 in files, pipes and on a console\n"
    "      of code page 932, Unicode on any other console)\n"
    + HELP_QUIET_TO_TOLERANCE +
    "  --plot     各区間の答えのあとに多項式のグラフを表示 (ウィンドウの幅で)\n"
    "             plot the polynomial over each interval after its answer\n"
    + HELP_STEPS_FORGIVING_ALL_ROOTS +
    
    "  /?, --help この説明を表示して終了 / show this help and exit\n"
    "  --version  版を表示して終了 / show the version and exit\n"
    "\n"
    "例 / examples: cmd でも PowerShell でも、polyroot.exe のあるフォルダーで。\n"
    "input.txt に 3、1、-6、11、-6、0 1.5 を 1 行ずつ\n"
    "(x^3 - 6x^2 + 11x - 6 の区間 0 1.5)\n"
    "In cmd or PowerShell, in the folder of polyroot.exe, with input.txt holding\n"
    "3, 1, -6, 11, -6 and 0 1.5, a line each (x^3 - 6x^2 + 11x - 6 over 0 1.5):\n"
    "  type input.txt | .\\polyroot -q                 -> 1.00000000\n"
    "  type input.txt | .\\polyroot -q --decimals=3    -> 1.000\n"
    "  type input.txt | .\\polyroot --steps            -> 二分の表 / the halvings\n"
    "  type input.txt | .\\polyroot -q --all-roots     -> すべての解 / every root\n"
    "  .\\polyroot --plot    対話し、答えごとにグラフを表示\n"
    "                       the dialogue, with a plot after each answer\n"
    "  .\\polyroot --forgiving  対話し、打ち間違えた数は聞き直す\n"
    "                          the dialogue: a mistyped number is asked again\n"
    "エクスプローラーでダブルクリックして起動すると、最後に Enter キーを待って\n"
    "から閉じます。\n"
    "Started by a double-click in Explorer, it waits for Enter before closing.\n"
    "\n"
    + HELP_EXIT_STATUS))

# The table of --steps (runtime/steps.h), in the dialogue's encoding. Every
# character is one column in a single byte of code page 932, or two in two
# bytes, so a text's code page 932 size is its width on the screen.
USAGE += [
    ("kStepsTryHeading", "試行"),
    ("kStepsTypedLeft", "ａ"),
    ("kStepsTypedRight", "ｂ"),
    ("kStepsPoint", "ｘ"),
    ("kStepsSignAtPoint", "ｆ(ｘ)"),
    ("kStepsTriesKeptBefore", "（1～"),
    ("kStepsTriesKeptAfter", " 回目はすべて ａ と同じ符号）"),
    ("kStepsHalvingHeading", "二分"),
    ("kStepsLeftEnd", "左端"),
    ("kStepsRightEnd", "右端"),
    ("kStepsMidpoint", "中点"),
    ("kStepsSignAtMidpoint", "ｆ(中点)"),
    ("kStepsWidth", "幅"),
    ("kStepsEndTolerance", "幅が許容誤差以下になり終了"),
    ("kStepsEndRoot", "中点で ｆ＝0 となり終了"),
    ("kStepsEndNeighbours", "左端と右端が隣り合う倍精度数になり終了"),
    ("kStepsEndNone", "端で ｆ＝0 のため二分なし"),
    ("kStepsUnrecordedBefore", "（残り "),
    ("kStepsUnrecordedAfter", " 回の二分は記録していません）"),
    # Windows, started by a double-click: the last line before the window closes.
    ("kPressEnterToClose", "Enterキーで閉じます"),
]

HEADER = "// Generated by tools/gen_texts.py; edit the texts there, not here.\n"


def c_bytes(data):
    return '"' + "".join("\\x%02X" % b for b in data) + '"'


def c_utf8(text):
    out = []
    for ch in text:
        if ch == "\n":
            out.append("\\n")
        elif ch in '"\\':
            out.append("\\" + ch)
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def entry(text):
    cp = text.encode("cp932")
    return "%s, %d, %s, %d" % (c_bytes(cp), len(cp), c_utf8(text), len(text.encode("utf-8")))


def main(out_dir="."):
    with open(os.path.join(out_dir, "solver/dialogue_texts.inc"), "w", encoding="utf-8") as f:
        f.write(HEADER)
        f.write("// Each: code page 932 bytes, their count, the UTF-8 form, its count.\n")
        for name, text in DIALOGUE:
            f.write("// %s\ninline constexpr Text %s{%s};\n" % (text.replace("\n", "\\n"), name, entry(text)))
        f.write("inline constexpr const Text* kDialogueTexts[] = {\n")
        for name, _ in DIALOGUE:
            f.write("    &%s,\n" % name)
        f.write("};\n")
    with open(os.path.join(out_dir, "runtime/usage_texts.inc"), "w", encoding="utf-8") as f:
        f.write(HEADER)
        f.write("// Each: code page 932 bytes, their count, the UTF-8 form, its count.\n")
        for name, text in USAGE:
            f.write("inline constexpr Text %s{%s};\n" % (name, entry(text)))
    with open(os.path.join(out_dir, "runtime/all_roots_texts.inc"), "w", encoding="utf-8") as f:
        f.write(HEADER)
        f.write("// Each: code page 932 bytes, their count, the UTF-8 form, its count.\n")
        for name, text in ALL_ROOTS:
            f.write("// %s\ninline constexpr Text %s{%s};\n" % (text, name, entry(text)))
        f.write("inline constexpr const Text* kAllRootsTexts[] = {\n")
        for name, _ in ALL_ROOTS:
            f.write("    &%s,\n" % name)
        f.write("};\n")
    with open(os.path.join(out_dir, "errors/message_table.inc"), "w", encoding="utf-8") as f:
        f.write(HEADER)
        f.write("// Each: id, then code page 932 bytes, their count, the UTF-8 form, its count.\n")
        for ident, text in MESSAGES:
            f.write("// %s\n{%d, {%s}},\n" % (text.replace("\n", "\\n"), ident, entry(text)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
