#include "solver/dialogue.h"

#include <cmath>
#include <csetjmp>

#include "arith/fp_environment.h"
#include "errors/check_io.h"
#include "errors/fp_checks.h"
#include "errors/raise.h"
#include "numbers/shortest_text.h"
#include "solver/dialogue_texts.h"
#include "solver/forgiving.h"
#include "solver/midpoint.h"
#include "solver/poly_sign.h"
#include "solver/random_real.h"
#include "solver/solver_state.h"
#include "solver/steps_record.h"
#include "solver/tolerance.h"
#include "solver/try_point.h"
#include "streams/input.h"
#include "streams/output.h"

namespace polyroot {

SolverState Solver;
StepsRecord Steps;

namespace {

using namespace dialogue_text;

DialogueSettings settings;
// The run's tolerance with its margins, made once from the settings.
Tolerance tolerance;

// How far a forgiving run came: whether it ended at the end of input before
// the polynomial and an interval were complete, and how many intervals were
// searched.
struct ForgivingProgress {
  bool input_ended = false;
  int32_t intervals = 0;
};
ForgivingProgress progress;

// Forgiving mode: where an overflow in an interval's search comes back to
// (RunForgivingDialogue).
std::jmp_buf* overflow_target = nullptr;

constexpr int32_t kCoefficientDecimals = 2;
constexpr uint8_t kStopAnswer = 'N';

[[gnu::always_inline]] inline void CheckIndex(int32_t i) {
  if (i < 0 || i >= kCoefficientCount) RaiseRangeError();
}

// Sign products and the try counter are checked 32-bit arithmetic.
[[gnu::always_inline]] inline int32_t SignProduct() {
  int32_t p;
  if (__builtin_mul_overflow(Solver.LeftSign, Solver.RightSign, &p)) RaiseIntOverflow();
  return p;
}

uint8_t UpperCase(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 0x20) : b; }

// --- Forgiving mode's reads and notes (solver/forgiving.h), for
// RunForgivingDialogue below ---

// A note: a line of the dialogue, or the hook's.
void WriteNote(NoteKind kind, Prompt prompt, const TypedToken* token) {
  char note[kNoteCapacity];
  if (settings.note_hook != nullptr) {
    settings.note_hook(kind, note, FormNote(kind, prompt, token, settings.note_encoding, note));
  } else {
    WriteText(note, FormNote(kind, prompt, token, StandardOutput.encoding, note));
    WriteLine();
  }
  CheckIO();
}

// The end of input before the polynomial and an interval are complete: a
// note, and no answer for what was never typed.
void EndWithoutAnswer() {
  progress.input_ended = true;
  WriteNote(NoteKind::kInputEnded, Prompt::kInterval, nullptr);
}

// The outcome of one forgiving read statement.
enum class Typed { kRead, kAskAgain, kInputEnded };

// The rest of the line after a typed number that was no number, then the
// note that says so: the prompt is asked again.
Typed AskAgain(NoteKind problem, Prompt prompt, const TypedToken& token) {
  SkipLine();
  CheckIO();
  WriteNote(problem, prompt, &token);
  return Typed::kAskAgain;
}

// The end of input (or a failed read, which the statement's CheckIO reports
// as ever) before the statement's numbers.
Typed InputEnded() {
  SkipLine();
  CheckIO();
  return Typed::kInputEnded;
}

Typed ReadTypedDegree() {
  TypedToken token;
  if (!ReadTypedToken(&token)) return InputEnded();
  int32_t degree;
  NoteKind problem;
  if (!DegreeFromToken(token, &degree, &problem)) return AskAgain(problem, Prompt::kDegree, token);
  Solver.Degree = degree;
  SkipLine();
  CheckIO();
  return Typed::kRead;
}

Typed ReadTypedCoefficient(int32_t i) {
  TypedToken token;
  if (!ReadTypedToken(&token)) return InputEnded();
  double value;
  NoteKind problem;
  if (!RealFromToken(token, &value, &problem)) {
    return AskAgain(problem, Prompt::kCoefficient, token);
  }
  CheckIndex(i);
  Solver.Coefficients[i] = value;
  SkipLine();
  CheckIO();
  return Typed::kRead;
}

// Both ends, typed on one line or on two; the first that is no number
// makes the whole interval asked again.
Typed ReadTypedInterval() {
  double ends[2];
  for (double& end : ends) {
    TypedToken token;
    if (!ReadTypedToken(&token)) return InputEnded();
    NoteKind problem;
    if (!RealFromToken(token, &end, &problem)) return AskAgain(problem, Prompt::kInterval, token);
  }
  Solver.LeftEnd = ends[0];
  Solver.RightEnd = ends[1];
  SkipLine();
  CheckIO();
  return Typed::kRead;
}

// A forgiving read statement after its first prompt, asked again (`ask`)
// until it is read; false when input ended first (the note written).
[[gnu::noinline]] bool ReadForgiving(Typed (*read)(int32_t), void (*ask)(int32_t), int32_t i) {
  for (;;) {
    const Typed t = read(i);
    if (t == Typed::kRead) return true;
    if (t == Typed::kInputEnded) {
      EndWithoutAnswer();
      return false;
    }
    ask(i);
  }
}

// The statements both dialogues share, inline at each call so that each
// check keeps its own place (a report's address tells which failed).

[[gnu::always_inline]] inline void WriteTitle() {
  WriteText(kTitle);
  WriteLine();
  CheckIO();
  WriteLine();
  CheckIO();
}

[[gnu::always_inline]] inline void AskDegree(int32_t) {
  WriteText(kDegreePrompt);
  EndWrite();
  CheckIO();
}

[[gnu::always_inline]] inline void WriteCoefficientHeading() {
  WriteLine();
  CheckIO();
  WriteText(kCoefficientHeading);
  WriteLine();
  CheckIO();
}

[[gnu::always_inline]] inline void AskCoefficient(int32_t i) {
  WriteText(kCoefficientPromptBefore);
  WriteInteger(i, 0);
  WriteText(kCoefficientPromptAfter);
  EndWrite();
  CheckIO();
}

[[gnu::always_inline]] inline void AskInterval(int32_t) {
  WriteText(kIntervalPrompt);
  EndWrite();
  CheckIO();
}

// The repeat question after an interval's answer; false when the run ends:
// an answer beginning with "N" or "n", or the end of input, where no answer
// can come any more, so the run ends as if "N" had been typed instead of
// asking again for ever.
[[gnu::always_inline]] inline bool AnotherInterval() {
  WriteLine();
  CheckIO();
  WriteText(kRepeatQuestion);
  EndWrite();
  CheckIO();
  Solver.Answer = ReadChar();
  SkipLine();
  CheckIO();
  if (Solver.Answer == kEndOfInput) return false;
  return UpperCase(Solver.Answer) != kStopAnswer;
}

// The echo with each coefficient in the fewest digits that read back as
// it, so that "1e-10" is not shown as "0.00": the person sees what was read.
[[gnu::noinline]] void WriteEquationAsRead() {
  char text[kShortestTextSize];
  for (int32_t i = Solver.Degree; i >= 2; --i) {
    CheckIndex(i);
    WriteText(text, ShortestText(Solver.Coefficients[i], text));
    WriteText(kEchoPower);
    WriteInteger(i, 0);
    WriteText(kEchoPlus);
    EndWrite();
    CheckIO();
  }
  WriteText(text, ShortestText(Solver.Coefficients[1], text));
  WriteText(kEchoLinear);
  WriteText(text, ShortestText(Solver.Coefficients[0], text));
  WriteText(kEchoEquals);
  WriteLine();
  CheckIO();
}

void ReadCoefficients() {
  for (int32_t i = Solver.Degree; i >= 0; --i) {
    AskCoefficient(i);

    const Extended value = ReadReal();
    CheckIndex(i);  // after the read: degree 10 waits for its value first
    Solver.Coefficients[i] = StoreDouble(value);
    SkipLine();
    CheckIO();
  }
}

// "1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0": every term, zeros too.
void WriteEquation() {
  for (int32_t i = Solver.Degree; i >= 2; --i) {
    CheckIndex(i);
    WriteReal(LoadDouble(Solver.Coefficients[i]), 0, kCoefficientDecimals);
    WriteText(kEchoPower);
    WriteInteger(i, 0);
    WriteText(kEchoPlus);
    EndWrite();
    CheckIO();
  }
  WriteReal(LoadDouble(Solver.Coefficients[1]), 0, kCoefficientDecimals);
  WriteText(kEchoLinear);
  WriteReal(LoadDouble(Solver.Coefficients[0]), 0, kCoefficientDecimals);
  WriteText(kEchoEquals);
  WriteLine();
  CheckIO();
}

// Tries before the interval between the typed ends is examined as a whole:
// one with a change of sign inside is usually found by the first try or two.
constexpr int32_t kTriesBeforeRegion = 3;

// Once tries have kept the ends' sign, the interval between the typed ends
// may be shown to keep it throughout (solver/sign_region.h): a try inside
// then has that sign without an evaluation. [*lo, *hi] stays empty if not.
void ShowSignKept(double typed_right, double* lo, double* hi) {
  const double a = Solver.LeftEnd < typed_right ? Solver.LeftEnd : typed_right;
  const double b = Solver.LeftEnd < typed_right ? typed_right : Solver.LeftEnd;
  if (!KeepsSign(a, b, Solver.LeftSign)) return;
  *lo = a;
  *hi = b;
}

// The try statement's point for a seed: value * width + left, the product
// and the sum in extended, stored as a double (extended_width and
// extended_left are width and left, converted once by the caller).
template <bool kQuietFaults>
[[gnu::always_inline]] inline double TryPoint(uint32_t seed, double width, double left,
                                              Extended extended_width, Extended extended_left) {
  double point;
  // The double route saves the software type's arithmetic; the x87 does
  // the statement in fewer instructions than the route's tests take.
  if (kSoftwareExtended && TryPointInDouble(seed, width, left, &point, kQuietFaults)) {
    return point;
  }
  const Extended value = RandomValue(seed);
  point = kSoftwareExtended
              ? RoundToDouble(value * extended_width + extended_left)
              : RoundToDouble(value * ExtendedFromDouble(width) + ExtendedFromDouble(left));
  // A NaN or an infinity anywhere on the way ends in the point, so a
  // finite point means none of the statement's checks could fire, unless
  // the quiet conditions fault: then the checked statement always runs.
  if (kQuietFaults || !std::isfinite(point)) {
    point = StoreDouble(
        CheckedResult(SumOf(CheckedResult(ProductOf(value, LoadDouble(width))), LoadDouble(left))));
  }
  return point;
}

// Pseudo-random points between the typed ends until the sign differs from
// the left end's; LeftEnd and Width keep their typed values meanwhile.
// kQuietFaults is QuietConditionsFault(), which nothing changes during a
// search: read once, it costs the loop no test. kRecord keeps each try in
// Steps (--steps); it computes every point, the unmade ones too. kCopy as
// for SearchRoot.
template <bool kQuietFaults, bool kRecord, int kCopy>
[[gnu::always_inline]] inline void TryRandomPoints(const SignBound& bound) {
  const double typed_right = Solver.RightEnd;
  double region_lo = 1.0;
  double region_hi = 0.0;  // empty
  Solver.TryCount = 0;
  // Nothing in the loop changes them. The x87 multiplies and adds a double
  // from memory in one instruction each; the software type converts once.
  const double width = Solver.Width;
  const double left = Solver.LeftEnd;
  const Extended extended_width = ExtendedFromDouble(width);
  const Extended extended_left = ExtendedFromDouble(left);
  // A try shown to land where the sign is known (TryLandsWithin) has the
  // left end's sign, and the software type need not compute it: only the
  // last try's point is kept (as RightEnd), so it is computed if it was one.
  bool last_unmade = false;
  uint32_t last_seed = 0;
  while (SignProduct() > 0 && Solver.TryCount < kMaxTries) {
    if (__builtin_add_overflow(Solver.TryCount, 1, &Solver.TryCount)) RaiseIntOverflow();
    const uint32_t seed = NextRandomSeed();
    if constexpr (kSoftwareExtended && !kQuietFaults && !kRecord) {
      last_unmade =
          region_lo <= region_hi && TryLandsWithin(seed, width, left, region_lo, region_hi);
      if (last_unmade) {
        last_seed = seed;
        Solver.RightSign = Solver.LeftSign;
        continue;
      }
    }
    const double point = TryPoint<kQuietFaults>(seed, width, left, extended_width, extended_left);
    Solver.RightEnd = point;
    if (Solver.TryCount == kTriesBeforeRegion) ShowSignKept(typed_right, &region_lo, &region_hi);
    Solver.RightSign = point >= region_lo && point <= region_hi
                           ? Solver.LeftSign
                           : PolySignWithin(bound, Solver.RightEnd);
    if constexpr (kRecord) {
      Steps.try_point[Solver.TryCount - 1] = point;
      Steps.try_sign[Solver.TryCount - 1] = Solver.RightSign;
    }
  }
  if constexpr (kRecord) Steps.tries = Solver.TryCount;
  if (last_unmade) {
    Solver.RightEnd = TryPoint<kQuietFaults>(last_seed, width, left, extended_width, extended_left);
  }
}

// The halving about to be made, before its ends change.
void RecordHalving(int32_t sign) {
  if (Steps.halvings < kMaxRecordedHalvings) {
    Steps.halving[Steps.halvings] =
        HalvingStep{Solver.LeftEnd, Solver.RightEnd, Solver.Midpoint, sign};
  }
  ++Steps.halvings;
}

// Why a halving that did not stop at neighbouring doubles stopped.
void RecordHalvingEnd() {
  if (Steps.end == HalvingEnd::kNeighbours || Steps.halvings == 0) return;
  Steps.end = Solver.RightSign == 0 ? HalvingEnd::kRoot : HalvingEnd::kTolerance;
}

// Halves the change of sign until the ends are within the tolerance.
// LeftEnd keeps the sign of the typed left end; a midpoint that is an exact
// root becomes RightEnd with sign 0 and ends the loop. Near a large root the
// ends can become neighbouring doubles more than the tolerance apart; the
// midpoint then rounds to one of them and no step could change anything
// again, so the search stops there. kQuietFaults and kRecord as for the
// tries; sign_at(x) is PolySignWithin(bound, x).
// Out of line, each loop by itself: a run then touches only the pages of
// its degree's loop (a page fault costs more than the call).
template <bool kQuietFaults, bool kRecord, typename SignAt>
[[gnu::noinline]] void Bisect(SignAt sign_at) {
  bool double_route = false;  // once true, true for the rest of the search
  while (SignProduct() < 0 &&
         WiderThanTolerance(tolerance, Solver.LeftEnd, Solver.RightEnd, kQuietFaults)) {
    double midpoint;
    if (!double_route)
      double_route = StaysInDoubleRoute(Solver.LeftEnd, Solver.RightEnd, kQuietFaults);
    if (double_route) {
      midpoint = (Solver.LeftEnd + Solver.RightEnd) * 0.5;
    } else if (!MidpointInDouble(Solver.LeftEnd, Solver.RightEnd, &midpoint, kQuietFaults)) {
      midpoint = StoreDouble(QuotientOf(
          SumOf(LoadDouble(Solver.LeftEnd), LoadDouble(Solver.RightEnd)), ExtendedFromDouble(2.0)));
    }
    Solver.Midpoint = midpoint;
    if (Solver.Midpoint == Solver.LeftEnd || Solver.Midpoint == Solver.RightEnd) {
      if constexpr (kRecord) Steps.end = HalvingEnd::kNeighbours;
      break;
    }
    const int32_t sign = sign_at(Solver.Midpoint);
    if constexpr (kRecord) RecordHalving(sign);
    if (sign == Solver.LeftSign) {
      Solver.LeftEnd = Solver.Midpoint;
    } else {
      Solver.RightEnd = Solver.Midpoint;
      Solver.RightSign = sign;
    }
  }
}

// Every point of the search lies between the typed ends (a try can stray by
// a rounding, and is then evaluated on its own), so one error bound for the
// double evaluation serves them all.
SignBound BoundForTheEnds() {
  const double left = std::fabs(Solver.LeftEnd);
  const double right = std::fabs(Solver.RightEnd);
  return PrepareSignBound(left > right ? left : right);
}

void TellHook(double typed_left, double typed_right, bool found, double root) {
  if (settings.answer_hook == nullptr) return;
  settings.answer_hook(
      IntervalAnswer{typed_left, typed_right, found, root, settings.root_decimals});
}

// Each dialogue has a copy of its own (kCopy) of the search, so that each
// is called once and stays inline in its loop, with the tries inline in
// it: a second call of one copy would take it, and the dialogue's every
// interval, out of line.
enum SearchCopy { kDialogueCopy, kForgivingCopy };

// The halving of a search that neither records its steps nor has quiet
// conditions that fault: a loop for each degree, the evaluation inline in it.
template <int kCopy>
[[gnu::always_inline]] inline void BisectForTheDegree(const SignBound& bound) {
  if (Solver.Degree >= 0 && Solver.Degree < kCoefficientCount) {
    sign_filter::ByDegree(Solver.Degree, [&bound](auto degree) {
      constexpr int32_t kDegree = decltype(degree)::value;
      Bisect<false, false>([&bound](double x) { return PolySignWithinDegree<kDegree>(bound, x); });
    });
  } else {
    Bisect<false, false>([&bound](double x) { return PolySignWithin(bound, x); });
  }
}

// The tries and the halving where the quiet conditions fault, or where the
// run keeps the steps (--steps), recorded in Steps: one loop for every
// degree. Where the quiet conditions fault, a try's statement can fault in
// the loop itself, so those loops are the same with the option and without
// it and a fault is reported alike; elsewhere only PolySign can fault, the
// same function for every loop. Returns whether a change of sign (or a
// root) was found.
[[gnu::noinline]] bool CarefulSearch(const SignBound& bound, bool quiet_faults, double typed_left,
                                     double typed_right) {
  Steps.typed_left = typed_left;
  Steps.typed_right = typed_right;
  Steps.typed_left_sign = Solver.LeftSign;
  Steps.typed_right_sign = Solver.RightSign;
  Steps.tries = 0;
  Steps.halvings = 0;
  Steps.end = HalvingEnd::kNone;
  if (quiet_faults) {
    TryRandomPoints<true, true, kDialogueCopy>(bound);
  } else {
    TryRandomPoints<false, true, kDialogueCopy>(bound);
  }
  if (SignProduct() > 0) return false;
  const auto any_degree = [&bound](double x) { return PolySignWithin(bound, x); };
  if (quiet_faults) {
    Bisect<true, true>(any_degree);
  } else {
    Bisect<false, true>(any_degree);
  }
  RecordHalvingEnd();
  return true;
}

template <int kCopy>
void SearchRoot() {
  const double typed_left = Solver.LeftEnd;
  const double typed_right = Solver.RightEnd;
  const SignBound bound = BoundForTheEnds();
  Solver.LeftSign = PolySignWithin(bound, Solver.LeftEnd);
  Solver.RightSign = PolySignWithin(bound, Solver.RightEnd);
  Solver.Width = StoreDouble(
      CheckedResult(DifferenceOf(LoadDouble(Solver.RightEnd), LoadDouble(Solver.LeftEnd))));
  const bool quiet_faults = QuietConditionsFault();
  bool found;
  if (quiet_faults || settings.record_steps) {
    found = CarefulSearch(bound, quiet_faults, typed_left, typed_right);
  } else {
    TryRandomPoints<false, false, kCopy>(bound);
    found = SignProduct() <= 0;
    if (found) BisectForTheDegree<kCopy>(bound);
  }
  if (!found) {
    WriteText(kNoSignChange);
    WriteLine();
    TellHook(typed_left, typed_right, false, 0.0);
    CheckIO();
    return;
  }
  WriteText(kRootPrefix);
  EndWrite();
  CheckIO();
  const double root = Solver.RightSign == 0 ? Solver.RightEnd : Solver.LeftEnd;
  WriteReal(LoadDouble(root), 0, settings.root_decimals);
  WriteLine();
  TellHook(typed_left, typed_right, true, root);
  CheckIO();
}

// A forgiving run's intervals: the same statements as the dialogue's, with
// the forgiving read, and an overflow in the search coming back to
// RunForgivingDialogue, which goes on here with the note in place of the
// answer (`after_overflow`).
void ForgivingIntervals(bool after_overflow) {
  for (;;) {
    if (after_overflow) {
      after_overflow = false;
      WriteNote(NoteKind::kOverflow, Prompt::kInterval, nullptr);
    } else {
      WriteLine();
      CheckIO();
      AskInterval(0);
      if (!ReadForgiving([](int32_t) { return ReadTypedInterval(); }, AskInterval, 0)) return;
      ++progress.intervals;
      SetOverflowRecovery(overflow_target);
      SearchRoot<kForgivingCopy>();
      SetOverflowRecovery(nullptr);
    }

    if (!AnotherInterval()) return;
  }
}

// Forgiving mode's dialogue: the dialogue's statements (RunDialogue keeps
// its own, so that its code stays as it is without the option), with the
// forgiving reads and the echo as read. The frame lives as long as the
// dialogue, so its one recovery point serves every interval.
[[gnu::noinline]] void RunForgivingDialogue() {
  std::jmp_buf target;
  if (setjmp(target) != 0) {
    ResetFloatingPoint();  // the overflow may have come in the middle of a computation
    ForgivingIntervals(true);
    return;
  }
  overflow_target = &target;
  WriteTitle();
  AskDegree(0);
  if (!ReadForgiving([](int32_t) { return ReadTypedDegree(); }, AskDegree, 0)) return;

  WriteCoefficientHeading();
  for (int32_t i = Solver.Degree; i >= 0; --i) {
    AskCoefficient(i);
    if (!ReadForgiving(ReadTypedCoefficient, AskCoefficient, i)) return;
  }

  WriteLine();
  CheckIO();
  WriteEquationAsRead();
  ForgivingIntervals(false);
}

}  // namespace

void ResetSolverState(const DialogueSettings& run_settings) {
  Solver = SolverState{};
  RandomSeed = 0;
  settings = run_settings;
  tolerance = MakeTolerance(ExtendedFromBits(settings.tolerance));
  progress = ForgivingProgress{};
  overflow_target = nullptr;
  SetOverflowRecovery(nullptr);
}

bool DialogueEndedWithoutAnswer() { return progress.input_ended && progress.intervals == 0; }

void RunDialogue() {
  if (settings.forgiving) return RunForgivingDialogue();
  WriteTitle();
  AskDegree(0);
  Solver.Degree = ReadInteger();
  SkipLine();
  CheckIO();

  WriteCoefficientHeading();
  ReadCoefficients();

  WriteLine();
  CheckIO();
  WriteEquation();

  do {
    WriteLine();
    CheckIO();
    AskInterval(0);
    Solver.LeftEnd = StoreDouble(ReadReal());
    Solver.RightEnd = StoreDouble(ReadReal());
    SkipLine();
    CheckIO();

    SearchRoot<kDialogueCopy>();
  } while (AnotherInterval());
}

}  // namespace polyroot
