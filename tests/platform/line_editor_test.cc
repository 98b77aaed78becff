// The line editor in memory: keys go in as a terminal sends them, and what
// comes out is checked twice: the bytes handed to the program (the typed
// line and an LF, as canonical mode hands them over) and the screen that
// the editor's drawing leaves (through a terminal model whose character
// widths are glibc's), which must look as if the final line had been
// typed straight in.
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_screen.h"

namespace polyroot::platform {
namespace {

using polyroot::testing::TerminalScreen;

constexpr char kIntervalPrompt[] = "解を探す区間 [ａ ｂ] ? ";

class Session {
 public:
  explicit Session(Encoding encoding, int columns = 80)
      : editor_(encoding, &Session::Drawn, this), columns_(columns) {}

  // The program writes `output` to the terminal.
  void Program(std::string_view output) {
    editor_.NoteOutput(reinterpret_cast<const uint8_t*>(output.data()), output.size());
    screen_bytes_ += output;
  }

  // A line typed with `keys`: the bytes handed over, "<end>" for the end of
  // input, "<editing>" when the keys did not finish the line.
  std::string Type(std::string_view keys) {
    editor_.Begin(columns_);
    return More(keys);
  }
  std::string More(std::string_view keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      const LineEditor::Outcome outcome = editor_.Feed(static_cast<uint8_t>(keys[i]));
      if (outcome == LineEditor::Outcome::kEditing) continue;
      EXPECT_EQ(i + 1, keys.size()) << "keys left after the line ended";
      if (outcome == LineEditor::Outcome::kEndOfInput) return "<end>";
      uint8_t line[LineEditor::kLineCapacity + 1];
      const size_t size = editor_.HandOverLine(line, sizeof line);
      EXPECT_FALSE(editor_.LinePending()) << "all of the line in one read";
      return std::string(reinterpret_cast<const char*>(line), size);
    }
    return "<editing>";
  }

  LineEditor& editor() { return editor_; }
  std::string Screen() const { return ScreenOf().Text(); }
  TerminalScreen ScreenOf() const {
    TerminalScreen screen(columns_);
    screen.Feed(screen_bytes_);
    return screen;
  }
  const std::string& drawn() const { return screen_bytes_; }
  // Another program (the shell) writes to the same terminal.
  void Shell(std::string_view output) { screen_bytes_ += output; }

 private:
  static void Drawn(void* context, const uint8_t* bytes, size_t count) {
    static_cast<Session*>(context)->screen_bytes_.append(reinterpret_cast<const char*>(bytes),
                                                         count);
  }

  LineEditor editor_;
  int columns_;
  std::string screen_bytes_;
};

TEST(LineEditor, KeysChangeTheLineAndOnlyTheFinalLineIsHandedOver) {
  struct Case {
    const char* what;
    std::string keys;
    std::string handed_over;
    std::string shown;  // after the prompt
  };
  const std::vector<Case> cases = {
      {"typed straight in", "0 1.5\r", "0 1.5\n", "0 1.5"},
      {"LF as Enter", "0 1.5\n", "0 1.5\n", "0 1.5"},
      {"Left, then a character goes in before the cursor", "0 15\x1b[D.\r", "0 1.5\n", "0 1.5"},
      {"Left, Right", "0 15\x1b[D\x1b[D\x1b[C.\r", "0 1.5\n", "0 1.5"},
      {"Ctrl-B, Ctrl-F", "0 15\x02\x02\x06.\r", "0 1.5\n", "0 1.5"},
      {"Home, End", "1.5\x1b[H0 \x1b[F0\r", "0 1.50\n", "0 1.50"},
      {"Home, End from the keypad", "1.5\x1bOH0 \x1bOF0\r", "0 1.50\n", "0 1.50"},
      {"Home, End as ESC [1~ and ESC [4~", "1.5\x1b[1~0 \x1b[4~0\r", "0 1.50\n", "0 1.50"},
      {"Home, End as ESC [7~ and ESC [8~", "1.5\x1b[7~0 \x1b[8~0\r", "0 1.50\n", "0 1.50"},
      {"Ctrl-A, Ctrl-E",
       "1.5\x01"
       "0 \x05"
       "0\r",
       "0 1.50\n", "0 1.50"},
      {"Backspace",
       "0 1.6\x7f"
       "5\r",
       "0 1.5\n", "0 1.5"},
      {"Ctrl-H",
       "0 1.6\x08"
       "5\r",
       "0 1.5\n", "0 1.5"},
      {"Backspace at the start",
       "\x7f\x7f"
       "0 1.5\r",
       "0 1.5\n", "0 1.5"},
      {"Backspace in the middle", "0 1.75\x1b[D\x7f\r", "0 1.5\n", "0 1.5"},
      {"Delete", "0 1.65\x1b[D\x1b[D\x1b[3~\r", "0 1.5\n", "0 1.5"},
      {"Delete at the end", "0 1.5\x1b[3~\r", "0 1.5\n", "0 1.5"},
      {"Ctrl-D in a line is Delete", "0 1.65\x1b[D\x1b[D\x04\r", "0 1.5\n", "0 1.5"},
      {"Ctrl-U, the whole line before the cursor",
       "7 8\x15"
       "0 1.5\r",
       "0 1.5\n", "0 1.5"},
      {"Ctrl-U in the middle", "9 0 1.5\x01\x06\x06\x15\r", "0 1.5\n", "0 1.5"},
      {"Ctrl-K", "0 1.5 9\x02\x02\x0b\r", "0 1.5\n", "0 1.5"},
      {"Ctrl-W, the word before the cursor",
       "0 9.9\x17"
       "1.5\r",
       "0 1.5\n", "0 1.5"},
      {"Ctrl-W stops at a tab",
       "0\t9.9\x17"
       "1.5\r",
       "0\t1.5\n", "0^I1.5"},
      {"Ctrl-W over the blanks first",
       "0 9.9  \x17"
       "1.5\r",
       "0 1.5\n", "0 1.5"},
      {"a full-width character goes with one Backspace", "0 1.5ａ\x7f\r", "0 1.5\n", "0 1.5"},
      {"and is passed in one Right", "0 ａ1.5\x01\x06\x06\x06\x7f\r", "0 1.5\n", "0 1.5"},
      {"and kept whole", "0 ａ\r", "0 ａ\n", "0 ａ"},
      {"a character of four bytes", "0 1.5\xf0\xa0\x80\x8b\x7f\r", "0 1.5\n", "0 1.5"},
      {"other keys' sequences are dropped", "0 1.5\x1b[15~\x1b[1;5C\x1bOP\r", "0 1.5\n", "0 1.5"},
      {"bracketed paste's marks are dropped", "\x1b[200~0 1.5\x1b[201~\r", "0 1.5\n", "0 1.5"},
      {"Alt and a key is dropped", "0 1.5\x1bx\r", "0 1.5\n", "0 1.5"},
      {"a sequence with more parameters than are kept", "0 1.5\x1b[1;2;3;4;5;6;7;8;9;10~\r",
       "0 1.5\n", "0 1.5"},
      {"other control bytes are kept and shown as ^X", "0\t1.5\r", "0\t1.5\n", "0^I1.5"},
      {"a stray byte is kept and shown as ?", "0 1.5\xff\r", "0 1.5\xff\n", "0 1.5?"},
      {"a character cut short keeps its bytes",
       "\xe3\x81"
       "1\r",
       "\xe3\x81"
       "1\n",
       "??1"},
      // No character: one Backspace takes only the last byte.
      {"an overlong form is bytes on their own", "0 1.5\xe0\x80\xaf\x7f\r", "0 1.5\xe0\x80\n",
       "0 1.5??"},
      {"so is a surrogate", "0 1.5\xed\xa0\x80\x7f\r", "0 1.5\xed\xa0\n", "0 1.5??"},
      {"and a form past U+10FFFF", "0 1.5\xf4\x90\x80\x80\x7f\r", "0 1.5\xf4\x90\x80\n",
       "0 1.5???"},
  };
  for (const Case& c : cases) {
    Session s(kUtf8);
    s.Program(kIntervalPrompt);
    EXPECT_EQ(s.Type(c.keys), c.handed_over) << c.what;
    EXPECT_EQ(s.Screen(), std::string(kIntervalPrompt) + c.shown) << c.what;
    EXPECT_EQ(s.ScreenOf().row(), 1) << c.what << ": Enter goes to the next row";
    EXPECT_EQ(s.ScreenOf().column(), 0) << c.what;
  }
}

// A read smaller than the line gets it in pieces, as from a terminal's
// canonical mode; the line stays pending until its LF is out, and a new
// line starts from its own first byte.
TEST(LineEditor, ALineIsHandedOverInPiecesToSmallReads) {
  Session s(kUtf8);
  s.Program(kIntervalPrompt);
  EXPECT_EQ(s.Type("0 1.5"), "<editing>");
  ASSERT_EQ(s.editor().Feed('\r'), LineEditor::Outcome::kLine);
  std::string got;
  uint8_t piece[4];
  while (s.editor().LinePending()) {
    const size_t n = s.editor().HandOverLine(piece, sizeof piece);
    ASSERT_GT(n, 0u);
    ASSERT_LE(n, sizeof piece);
    got.append(reinterpret_cast<const char*>(piece), n);
  }
  EXPECT_EQ(got, "0 1.5\n");
  s.Program(kIntervalPrompt);
  EXPECT_EQ(s.Type("y\r"), "y\n");
}

// Where the editor puts the cursor must be where the terminal put the
// characters: glibc's widths decide in the screen model, the editor's own
// table in its moves. At the ends of the wide ranges and beside them.
TEST(LineEditor, CharacterWidthsAreTheTerminals) {
  const char32_t characters[] = {
      0x10FF, 0x1100, 0x115F, 0x1160, 0x11FF, 0x1200, 0x2E7F, 0x2E80, 0x3000, 0x303E, 0x303F,
      0x3041, 0x30FF, 0x33FF, 0x3400, 0x4DBF, 0x4E00, 0x9FFF, 0xA000, 0xA4C6, 0xA4D0, 0xABFF,
      0xAC00, 0xD7A3, 0xD7B0, 0xD7FB, 0xF900, 0xFAD9, 0xFB00, 0xFE30, 0xFE4F, 0xFE50, 0xFE6B,
      0xFE70, 0xFF01, 0xFF60, 0xFF61, 0xFF9F, 0xFFE0, 0xFFE6, 0xFFE8, 0x1F300, 0x1F64F, 0x1F650,
      0x20000, 0x2A6DF, 0x30000, 0x00E9, 0x0301, 0x3099,
      // Wide emoji and symbols outside the old ranges.
      0x1F680, 0x2614, 0x1FA70,
      // No column: a zero-width space, an enclosing mark, a variation
      // selector, and a combining mark inside the wide CJK punctuation.
      0x200B, 0x20DD, 0xFE0F, 0x302A};
  for (const char32_t c : characters) {
    std::string utf8;
    if (c < 0x800) {
      utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    Session s(kUtf8, 8);
    s.Program("? ");
    // Home then End draws the whole line and moves the cursor by the
    // editor's count of columns; the characters went where glibc says.
    EXPECT_EQ(s.Type("ab" + utf8 + "cdefg\x01\x05"), "<editing>");
    TerminalScreen typed(8);
    typed.Feed("? ab" + utf8 + "cdefg");
    EXPECT_EQ(s.ScreenOf().row(), typed.row()) << std::hex << static_cast<uint32_t>(c);
    EXPECT_EQ(s.ScreenOf().column(), typed.column()) << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(LineEditor, CodePage932CharactersAreEditedWhole) {
  struct Case {
    const char* what;
    std::string keys;
    std::string handed_over;
  };
  const std::vector<Case> cases = {
      {"a double-byte character, one Backspace", "0 1.5\x82\x81\x7f\r", "0 1.5\n"},
      {"one whose trail byte is a backslash",
       "0 \x83\x5c"
       "1.5\x01\x06\x06\x06\x7f\r",
       "0 1.5\n"},
      {"a half-width katakana, one byte", "0 1.5\xb1\x7f\r", "0 1.5\n"},
      {"kept whole", "0 \x82\x81\xb1\r", "0 \x82\x81\xb1\n"},
  };
  for (const Case& c : cases) {
    Session s(kCp932);
    s.Program("\r\n\x89\xf0 ? ");
    EXPECT_EQ(s.Type(c.keys), c.handed_over) << c.what;
  }
}

TEST(LineEditor, UpAndDownBringBackTheLinesEnteredBefore) {
  Session s(kUtf8);
  s.Program("? ");
  ASSERT_EQ(s.Type("3\r"), "3\n");
  s.Program("  ａ3 ? ");
  ASSERT_EQ(s.Type("1\r"), "1\n");
  s.Program("  ａ2 ? ");
  ASSERT_EQ(s.Type("-6\r"), "-6\n");
  s.Program("  ａ1 ? ");
  ASSERT_EQ(s.Type("\r"), "\n") << "an empty line is not kept";
  s.Program("  ａ0 ? ");
  ASSERT_EQ(s.Type("-6\r"), "-6\n") << "the same line again is kept once";
  s.Program("? ");
  EXPECT_EQ(s.Type("\x1b[A\x1b[A\r"), "1\n") << "Up, Up";
  s.Program("? ");
  EXPECT_EQ(s.Type(std::string(9, '\x10') + "\r"), "3\n") << "Up beyond the oldest stays there";
  s.Program("? ");
  EXPECT_EQ(s.Type("7\x1b[A\x1b[B\r"), "7\n") << "Down back to the line being typed";
  s.Program("? ");
  EXPECT_EQ(s.Type("\x10\x10\x10\x0e\r"), "3\n") << "Ctrl-P three times, Ctrl-N";
  s.Program("? ");
  EXPECT_EQ(s.Type("\x1b[A\x1b[A"
                   "5\x1b[A\x1b[B\r"),
            "7\n")
      << "a line brought back and changed is not kept unless entered";
  s.Program("? ");
  EXPECT_EQ(s.Type("\x1b[B\x1bOA\r"), "7\n") << "Down on the newest line does nothing";
  EXPECT_EQ(s.Screen(),
            "? 3\n  ａ3 ? 1\n  ａ2 ? -6\n  ａ1 ?\n  ａ0 ? -6\n? 1\n? 3\n? 7\n? 3\n? 7\n? 7");
}

TEST(LineEditor, HistoryDropsTheOldestLinesWhenFull) {
  Session s(kUtf8);
  const std::string long_line(LineEditor::kLineCapacity - 1, '1');
  ASSERT_EQ(s.Type("first\r"), "first\n");
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(s.Type(long_line + static_cast<char>('a' + i) + "\r"),
              long_line + static_cast<char>('a' + i) + "\n");
  }
  // Four lines of 4095 bytes and their ends fill the history: "first" had
  // to go, and each line entered again pushes out the oldest left.
  EXPECT_EQ(s.Type(std::string(5, '\x10') + "\r"), long_line + "a\n");
  EXPECT_EQ(s.Type(std::string(2, '\x10') + "\r"), long_line + "d\n");
  EXPECT_EQ(s.Type(std::string(9, '\x10') + "\r"), long_line + "c\n");
}

TEST(LineEditor, CtrlDOnAnEmptyLineIsTheEndOfInput) {
  Session s(kUtf8);
  s.Program(kIntervalPrompt);
  EXPECT_EQ(s.Type("\x04"), "<end>");
  EXPECT_EQ(s.Screen(), "解を探す区間 [ａ ｂ] ?") << "nothing drawn";
  EXPECT_EQ(s.ScreenOf().column(), 23);
  Session t(kUtf8);
  t.Program(kIntervalPrompt);
  EXPECT_EQ(t.Type("9\x7f\x04"), "<end>") << "a line emptied again";
}

TEST(LineEditor, ALongLineWrapsAndStillEdits) {
  // 10 columns; the prompt takes 5. A full-width character that does not
  // fit in the last column goes to the next row whole, as on a terminal.
  Session s(kUtf8, 10);
  s.Program("ａ ? ");
  EXPECT_EQ(s.Type("1234ｘ5"), "<editing>");
  EXPECT_EQ(s.Screen(), "ａ ? 1234\nｘ5");
  EXPECT_EQ(s.More("\x01"
                   "0"),
            "<editing>");
  EXPECT_EQ(s.Screen(), "ａ ? 01234\nｘ5");
  EXPECT_EQ(s.ScreenOf().row(), 0);
  EXPECT_EQ(s.ScreenOf().column(), 6);
  EXPECT_EQ(s.More("\x05\x7f\x7f"
                   "6789abcdefg\x1b[D\x1b[D\x1b[D"),
            "<editing>");
  EXPECT_EQ(s.Screen(), "ａ ? 01234\n6789abcdef\ng");
  EXPECT_EQ(s.ScreenOf().row(), 1);
  EXPECT_EQ(s.ScreenOf().column(), 8);
  EXPECT_EQ(s.More("\x0b"), "<editing>") << "Ctrl-K: the rows below are cleared";
  EXPECT_EQ(s.Screen(), "ａ ? 01234\n6789abcd");
  EXPECT_EQ(s.More("\x01\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x7f\r"), "01234789abcd\n");
  EXPECT_EQ(s.Screen(), "ａ ? 01234\n789abcd");
  EXPECT_EQ(s.ScreenOf().row(), 2);
  EXPECT_EQ(s.ScreenOf().column(), 0);
}

TEST(LineEditor, ALineThatFillsItsLastRowEndsWithoutABlankRow) {
  Session s(kUtf8, 10);
  s.Program("ａ ? ");
  EXPECT_EQ(s.Type("12345\r"), "12345\n");
  s.Program("next");
  EXPECT_EQ(s.Screen(), "ａ ? 12345\nnext");
  Session t(kUtf8, 10);
  t.Program("ａ ? ");
  EXPECT_EQ(t.Type("1234\x01"
                   "0\r"),
            "01234\n")
      << "the same after a whole redraw";
  t.Program("next");
  EXPECT_EQ(t.Screen(), "ａ ? 01234\nnext");
}

TEST(LineEditor, ALineTakesWhatCanonicalModeTakesAndRingsAtTheRest) {
  Session s(kUtf8);
  const std::string typed(LineEditor::kLineCapacity + 5, '7');
  EXPECT_EQ(s.Type(typed + "\r"), std::string(4095, '7') + "\n");
  EXPECT_NE(s.drawn().find('\a'), std::string::npos);
}

TEST(LineEditor, CtrlLClearsTheScreenAndDrawsThePromptAndLineAtTheTop) {
  Session s(kUtf8);
  s.Program("高次方程式の実数解（二分法）\r\n\r\n何次方程式ですか [1-9] ? ");
  EXPECT_EQ(s.Type("3\x0c"), "<editing>");
  EXPECT_EQ(s.Screen(), "何次方程式ですか [1-9] ? 3");
  EXPECT_EQ(s.ScreenOf().row(), 0);
  EXPECT_EQ(s.ScreenOf().column(), 26);
}

TEST(LineEditor, ALoneEscapeIsDroppedWhenNothingFollowsIt) {
  Session s(kUtf8);
  EXPECT_EQ(s.Type("0 1.5\x1b"), "<editing>");
  EXPECT_TRUE(s.editor().InEscape());
  s.editor().EscapeTimedOut();
  EXPECT_FALSE(s.editor().InEscape());
  EXPECT_EQ(s.More("[A\r"), "0 1.5[A\n") << "what follows is typed text again";
}

TEST(LineEditor, AfterAStopThePromptAndLineAreDrawnInTheCursorsRow) {
  Session s(kUtf8);
  s.Program(kIntervalPrompt);
  EXPECT_EQ(s.Type("0 1.5\x1b[D"), "<editing>");
  s.Shell("\r\n[1]+  Stopped\r\n$ fg\r\n");
  s.editor().Continued(80);
  EXPECT_EQ(s.Screen(), std::string(kIntervalPrompt) + "0 1.5\n[1]+  Stopped\n$ fg\n" +
                            kIntervalPrompt + "0 1.5");
  EXPECT_EQ(s.ScreenOf().column(), 27) << "the cursor stays before the 5";
  EXPECT_EQ(s.More("2\r"), "0 1.25\n");
}

}  // namespace
}  // namespace polyroot::platform
