/*
 * Turns the search record that the dialogue keeps in Steps into either a table for reading or
 * tab-separated quiet lines. ChooseStepsNumberForm picks one number form for the whole table.
 * DrawTries and then DrawHalvings write cells into a Table, which aligns them and passes the bytes
 * through Pieces to the sink in chunks; Lines does the same for the quiet output. Finish must come
 * last, or the final piece is never sent. StepsAnswer and QuietStepsAnswer are the answer hooks,
 * and they read the shared Steps record and CurrentRun.
 */
#include "runtime/steps.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numbers/integer_text.h"
#include "runtime/run_state.h"
#include "runtime/usage_texts.h"

namespace polyroot {
namespace {

using namespace usage_text;

constexpr size_t kCellSize = 48;  // "%.20f" below 1e15, "%.16e", "%.17g", with the terminator
constexpr int32_t kMaxExponentDigits = 16;  // 17 significant digits tell every double apart
constexpr int32_t kWidthDigits = 2;         // the distance is there for its size only
constexpr int kShortestDigits = 15;         // where the quiet lines' search for digits starts
constexpr int kRoundTripDigits = 17;
constexpr size_t kIndent = 2;
constexpr size_t kGap = 2;

struct Cell {
  char bytes[kCellSize];
  size_t size;
};

// A failed or truncated snprintf gives size 0, so a number too long for the cell becomes an empty
// cell rather than a cut-off one.
size_t Print(char* out, const char* format, int digits, double value) {
  const int n = std::snprintf(out, kCellSize, format, digits, value);
  return n > 0 && static_cast<size_t>(n) < kCellSize ? static_cast<size_t>(n) : 0;
}

// The form's digits are the precision, so {false, 8} turns 0.75 into "0.75000000".
Cell Number(double value, StepsNumberForm form) {
  Cell c;
  c.size = Print(c.bytes, form.exponent ? "%.*e" : "%.*f", form.digits, value);
  return c;
}

Cell Integer(int32_t value) {
  static_assert(kIntegerTextSize <= kCellSize, "an integer fits a cell");
  Cell c;
  c.size = IntegerText(value, c.bytes);
  return c;
}

// Only the sign of the value counts: -3 gives "-" and 7 gives "+".
Cell SignCell(int32_t sign) {
  Cell c;
  c.bytes[0] = sign > 0 ? '+' : sign < 0 ? '-' : '0';
  c.size = 1;
  return c;
}

// The distance between a halving's ends, as far as the eye needs it.
double Distance(const HalvingStep& h) { return std::fabs(h.right - h.left); }

// Two digits in exponent form, so a width of 1.5 prints as "1.50e+00".
Cell WidthCell(const HalvingStep& h) {
  Cell c;
  c.size = Print(c.bytes, "%.*e", kWidthDigits, Distance(h));
  return c;
}

// The fewest digits that read back as the same double, for scripts.
Cell Shortest(double value) {
  Cell c;
  // Starts at 15 digits and adds one until strtod reads back the same double; 17 digits always
  // round-trip for a double, so the loop ends there. For 0.1, "%.15g" already gives "0.1".
  for (int digits = kShortestDigits;; ++digits) {
    c.size = Print(c.bytes, "%.*g", digits, value);
    if (digits == kRoundTripDigits || std::strtod(c.bytes, nullptr) == value) return c;
  }
}

// Sizes are compared first, so memcmp never reads past the shorter cell.
bool Same(const Cell& a, const Cell& b) {
  return a.size == b.size && std::memcmp(a.bytes, b.bytes, a.size) == 0;
}

// Whether a halving's ends and midpoint read differently in `form`.
bool TellsApart(const HalvingStep& h, StepsNumberForm form) {
  // Only neighbours are compared, left with midpoint and midpoint with right. The midpoint lies
  // between the ends, so the ends differ whenever both of these pairs do.
  const Cell midpoint = Number(h.midpoint, form);
  return !Same(Number(h.left, form), midpoint) && !Same(midpoint, Number(h.right, form));
}

// Halvings beyond kMaxRecordedHalvings are counted but not stored, so every loop over the array
// stops at this cap.
int32_t RecordedHalvings(const StepsRecord& r) {
  return r.halvings < kMaxRecordedHalvings ? r.halvings : kMaxRecordedHalvings;
}

// One value at or above 1e15 in magnitude, among the ends, the tries or the recorded halvings,
// rules out fixed form for the whole table.
bool FitsFixedForm(const StepsRecord& r) {
  const auto fits = [](double v) { return std::fabs(v) < kStepsMaxFixedMagnitude; };
  if (!fits(r.typed_left) || !fits(r.typed_right)) return false;
  for (int32_t i = 0; i < r.tries; ++i) {
    if (!fits(r.try_point[i])) return false;
  }
  for (int32_t i = 0; i < RecordedHalvings(r); ++i) {
    const HalvingStep& h = r.halving[i];
    if (!fits(h.left) || !fits(h.right)) return false;
  }
  return true;
}

// The least digits from `form.digits` up to `max_digits` that tell every
// halving's numbers apart; false when even `max_digits` does not.
bool EnoughDigits(const StepsRecord& r, int32_t max_digits, StepsNumberForm* form) {
  // Digits only grow: a halving that needs more digits raises them for every row. The result is
  // the most that any one halving needs. On false, form->digits is left at max_digits.
  for (int32_t i = 0; i < RecordedHalvings(r); ++i) {
    while (!TellsApart(r.halving[i], *form)) {
      if (form->digits >= max_digits) return false;
      ++form->digits;
    }
  }
  return true;
}

// Bytes gathered into pieces for the sink: a line is appended whole, and
// the piece goes to the sink when the next line might not fit.
class Pieces {
 public:
  explicit Pieces(StepsSink sink) : sink_(sink) {}
  void Append(const char* bytes, size_t size) {
    // What does not fit is dropped rather than overflowing piece_. LineDone flushes early enough
    // that a line of at most kStepsMaxLine is never cut.
    if (size > sizeof piece_ - size_) size = sizeof piece_ - size_;
    std::memcpy(piece_ + size_, bytes, size);
    size_ += size;
  }
  // After a line end: room is kept for the next line and a heading.
  void LineDone() {
    // With room for 16 lines, the piece is flushed once fewer than two line lengths remain.
    if (size_ + 2 * kStepsMaxLine > sizeof piece_) Flush();
  }
  void Flush() {
    if (size_ != 0) sink_(piece_, size_);
    size_ = 0;
  }

 private:
  StepsSink sink_;
  size_t size_ = 0;
  char piece_[16 * kStepsMaxLine];
};

// The table's lines, gathered into pieces for the sink.
class Table {
 public:
  Table(Encoding encoding, StepsSink sink) : encoding_(encoding), pieces_(sink) {}

  // A cell right-aligned in `width` columns, after the gap (or the indent).
  void Put(const Cell& cell, size_t width) { Aligned(cell.bytes, cell.size, cell.size, width); }
  void Put(const Text& text, size_t width) {
    const Bytes b = TextIn(text, encoding_);
    // Columns are counted from the code page 932 size, where a double-width Japanese character
    // takes two bytes. So the padding is the same whichever encoding the bytes are written in.
    Aligned(b.data, b.size, text.cp932_size, width);
  }
  // Text and numbers as they come, after the indent.
  void Add(const Text& text) {
    StartCell();
    const Bytes b = TextIn(text, encoding_);
    Append(b.data, b.size);
  }
  void Add(const Cell& cell) {
    StartCell();
    Append(cell.bytes, cell.size);
  }
  // Hands what is gathered to the sink: call it once the table is drawn.
  void Finish() { pieces_.Flush(); }
  void EndLine() {
    // Table lines end in CR LF; the quiet Lines end in LF alone.
    Append("\r\n", 2);
    line_started_ = false;
    pieces_.LineDone();
  }

 private:
  void StartCell() {
    if (!line_started_) {
      Blanks(kIndent);
      line_started_ = true;
    }
  }
  // The first cell of a line gets the indent, later cells the gap. The padding is width minus
  // columns, and a cell wider than its width gets none.
  void Aligned(const char* bytes, size_t size, size_t columns, size_t width) {
    if (line_started_) {
      Blanks(kGap);
    } else {
      StartCell();
    }
    Blanks(width > columns ? width - columns : 0);
    Append(bytes, size);
  }
  void Blanks(size_t n) {
    for (size_t i = 0; i < n; ++i) Append(" ", 1);
  }
  void Append(const char* bytes, size_t size) { pieces_.Append(bytes, size); }

  Encoding encoding_;
  Pieces pieces_;
  bool line_started_ = false;
};

size_t Wider(size_t a, size_t b) { return a > b ? a : b; }

// The signs at the typed ends and the tries.
void DrawTries(Table& t, const StepsRecord& r, StepsNumberForm form) {
  // With more than kStepsListedTries tries, only the last try gets a row, and a count line stands
  // for the rest. With 25 tries, the line counts 24 and row 25 is listed; with 10 or fewer, every
  // try from 1 is listed.
  const bool counted = r.tries > kStepsListedTries;
  const int32_t first_listed = counted ? r.tries : 1;
  size_t label = Wider(kStepsTryHeading.cp932_size, kStepsTypedLeft.cp932_size);
  // The label column must also hold the largest try number.
  label = Wider(label, Integer(r.tries).size);
  size_t point = Wider(Number(r.typed_left, form).size, Number(r.typed_right, form).size);
  for (int32_t i = first_listed; i <= r.tries; ++i) {
    point = Wider(point, Number(r.try_point[i - 1], form).size);
  }
  point = Wider(point, kStepsPoint.cp932_size);
  const size_t sign = kStepsSignAtPoint.cp932_size;

  t.Put(kStepsTryHeading, label);
  t.Put(kStepsPoint, point);
  t.Put(kStepsSignAtPoint, sign);
  t.EndLine();
  // Generic, so that the name can be a Text heading or an Integer cell.
  const auto row = [&](const auto& name, double x, int32_t s) {
    t.Put(name, label);
    t.Put(Number(x, form), point);
    t.Put(SignCell(s), sign);
    t.EndLine();
  };
  row(kStepsTypedLeft, r.typed_left, r.typed_left_sign);
  row(kStepsTypedRight, r.typed_right, r.typed_right_sign);
  if (counted) {
    // Every try but the last had the sign of the typed left end: that is
    // why the next one was made.
    t.Add(kStepsTriesKeptBefore);
    t.Add(Integer(r.tries - 1));
    t.Add(kStepsTriesKeptAfter);
    t.EndLine();
  }
  for (int32_t i = first_listed; i <= r.tries; ++i) {
    row(Integer(i), r.try_point[i - 1], r.try_sign[i - 1]);
  }
}

void DrawHalvings(Table& t, const StepsRecord& r, StepsNumberForm form) {
  const int32_t recorded = RecordedHalvings(r);
  if (recorded > 0) {
    // The step column is as wide as its heading or the largest step number.
    const size_t step = Wider(kStepsHalvingHeading.cp932_size, Integer(recorded).size);
    size_t number = Wider(kStepsLeftEnd.cp932_size, kStepsRightEnd.cp932_size);
    number = Wider(number, kStepsMidpoint.cp932_size);
    size_t width = kStepsWidth.cp932_size;
    for (int32_t i = 0; i < recorded; ++i) {
      const HalvingStep& h = r.halving[i];
      number = Wider(number, Number(h.left, form).size);
      number = Wider(number, Number(h.right, form).size);
      number = Wider(number, Number(h.midpoint, form).size);
      width = Wider(width, WidthCell(h).size);
    }
    const size_t sign = kStepsSignAtMidpoint.cp932_size;
    t.Put(kStepsHalvingHeading, step);
    t.Put(kStepsLeftEnd, number);
    t.Put(kStepsRightEnd, number);
    t.Put(kStepsMidpoint, number);
    t.Put(kStepsSignAtMidpoint, sign);
    t.Put(kStepsWidth, width);
    t.EndLine();
    for (int32_t i = 0; i < recorded; ++i) {
      const HalvingStep& h = r.halving[i];
      t.Put(Integer(i + 1), step);
      t.Put(Number(h.left, form), number);
      t.Put(Number(h.right, form), number);
      t.Put(Number(h.midpoint, form), number);
      t.Put(SignCell(h.sign), sign);
      t.Put(WidthCell(h), width);
      t.EndLine();
    }
  }
  // Halvings past the cap get one count line, halvings minus recorded.
  if (r.halvings > recorded) {
    t.Add(kStepsUnrecordedBefore);
    t.Add(Integer(r.halvings - recorded));
    t.Add(kStepsUnrecordedAfter);
    t.EndLine();
  }
  // The reason line is always written, kNone included, even when no halving was recorded.
  switch (r.end) {
    case HalvingEnd::kNone:
      t.Add(kStepsEndNone);
      break;
    case HalvingEnd::kTolerance:
      t.Add(kStepsEndTolerance);
      break;
    case HalvingEnd::kRoot:
      t.Add(kStepsEndRoot);
      break;
    case HalvingEnd::kNeighbours:
      t.Add(kStepsEndNeighbours);
      break;
  }
  t.EndLine();
}

// The quiet lines, gathered like the table's.
class Lines {
 public:
  explicit Lines(StepsSink sink) : pieces_(sink) {}
  Lines& operator<<(const char* text) {
    pieces_.Append(text, std::strlen(text));
    return *this;
  }
  Lines& operator<<(const Cell& cell) {
    pieces_.Append(cell.bytes, cell.size);
    return *this;
  }
  void Finish() { pieces_.Flush(); }
  // A new line's first field: the interval's number.
  void Start(int32_t interval) { *this << Integer(interval); }
  void End() {
    pieces_.Append("\n", 1);
    pieces_.LineDone();
  }

 private:
  Pieces pieces_;
};

const char* QuietStopWord(const StepsRecord& r, bool found) {
  // Without a change of sign, the record's end is ignored.
  if (!found) return "no-sign-change";
  switch (r.end) {
    case HalvingEnd::kTolerance:
      return "tolerance";
    case HalvingEnd::kRoot:
      return "root";
    case HalvingEnd::kNeighbours:
      return "neighbours";
    case HalvingEnd::kNone:
      break;
  }
  return "none";
}

void WriteBeside(const char* bytes, size_t size) { WriteAside(bytes, size); }

void WriteOnStandardError(const char* bytes, size_t size) {
  CurrentRun.console->WriteDiagnostic(reinterpret_cast<const uint8_t*>(bytes), size);
}

}  // namespace

// Fixed form is tried first, but only when every value is below 1e15 and decimals is at most 20.
// Its digits start at the answer's decimals and grow up to 20 until the neighbouring values of
// each halving read differently. Otherwise exponent form starts at decimals capped at 16 and grows
// up to 16. Its false return is ignored, so the table is drawn with 16 digits even when rows still
// look alike.
StepsNumberForm ChooseStepsNumberForm(const StepsRecord& r, int32_t decimals) {
  if (FitsFixedForm(r)) {
    StepsNumberForm fixed{false, decimals};
    if (decimals <= kStepsMaxFixedDecimals && EnoughDigits(r, kStepsMaxFixedDecimals, &fixed)) {
      return fixed;
    }
  }
  StepsNumberForm exponent{true, decimals < kMaxExponentDigits ? decimals : kMaxExponentDigits};
  EnoughDigits(r, kMaxExponentDigits, &exponent);
  return exponent;
}

void DrawSteps(const StepsRecord& r, int32_t decimals, bool found, Encoding encoding,
               StepsSink sink) {
  // The same form serves the tries and the halvings, so the columns of both sections agree.
  const StepsNumberForm form = ChooseStepsNumberForm(r, decimals);
  Table t(encoding, sink);
  DrawTries(t, r, form);
  // Without a change of sign there is no halving section, not even the reason line.
  if (found) DrawHalvings(t, r, form);
  t.Finish();
}

// Unlike the table, every try is listed, and the numbers are in shortest round-trip form rather
// than one common form. The stop line is always written.
void DrawQuietSteps(const StepsRecord& r, int32_t interval, bool found, StepsSink sink) {
  Lines l(sink);
  l.Start(interval);
  l << "\tend\ta\t" << Shortest(r.typed_left) << "\t" << Integer(r.typed_left_sign);
  l.End();
  l.Start(interval);
  l << "\tend\tb\t" << Shortest(r.typed_right) << "\t" << Integer(r.typed_right_sign);
  l.End();
  for (int32_t i = 0; i < r.tries; ++i) {
    l.Start(interval);
    l << "\ttry\t" << Integer(i + 1) << "\t" << Shortest(r.try_point[i]) << "\t"
      << Integer(r.try_sign[i]);
    l.End();
  }
  // Halving and unrecorded lines appear only when a change of sign was found, as in the table.
  if (found) {
    for (int32_t i = 0; i < RecordedHalvings(r); ++i) {
      const HalvingStep& h = r.halving[i];
      l.Start(interval);
      l << "\thalving\t" << Integer(i + 1) << "\t" << Shortest(h.left) << "\t" << Shortest(h.right)
        << "\t" << Shortest(h.midpoint) << "\t" << Integer(h.sign) << "\t" << Shortest(Distance(h));
      l.End();
    }
    if (r.halvings > RecordedHalvings(r)) {
      l.Start(interval);
      l << "\tunrecorded\t" << Integer(r.halvings - RecordedHalvings(r));
      l.End();
    }
  }
  l.Start(interval);
  l << "\tstop\t" << QuietStopWord(r, found);
  l.End();
  l.Finish();
}

void StepsAnswer(const IntervalAnswer& answer) {
  // Steps is the record that the dialogue filled for this interval just before calling the hook.
  // answer.decimals is the run's root_decimals.
  DrawSteps(Steps, answer.decimals, answer.found, CurrentRun.output_encoding, WriteBeside);
}

void QuietStepsAnswer(const IntervalAnswer& answer) {
  // The interval's number comes from CurrentRun.quiet_intervals, so it matches the quiet answer
  // line.
  DrawQuietSteps(Steps, CurrentRun.quiet_intervals, answer.found, WriteOnStandardError);
}

}  // namespace polyroot
