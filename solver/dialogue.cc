#include "solver/dialogue.h"

#include <cmath>

#include "errors/check_io.h"
#include "errors/fp_checks.h"
#include "solver/dialogue_texts.h"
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

SolverState& s = Solver;
DialogueSettings settings;
// The run's tolerance with its margins, made once from the settings.
Tolerance tolerance;

constexpr int32_t kCoefficientDecimals = 2;
constexpr uint8_t kStopAnswer = 'N';

Extended X(double d) { return ExtendedFromDouble(d); }

void CheckIndex(int32_t i) {
  if (i < 0 || i >= kCoefficientCount) RaiseRangeError();
}

// Sign products and the try counter are checked 32-bit arithmetic.
int32_t SignProduct() {
  int32_t p;
  if (__builtin_mul_overflow(s.LeftSign, s.RightSign, &p)) RaiseIntOverflow();
  return p;
}

uint8_t UpperCase(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 0x20) : b; }

void ReadCoefficients() {
  for (int32_t i = s.Degree; i >= 0; --i) {
    WriteText(kCoefficientPromptBefore);
    WriteInteger(i, 0);
    WriteText(kCoefficientPromptAfter);
    EndWrite();
    CheckIO();

    const Extended value = ReadReal();
    CheckIndex(i);  // after the read: degree 10 waits for its value first
    s.Coefficients[i] = StoreDouble(value);
    SkipLine();
    CheckIO();
  }
}

// "1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0": every term, zeros too.
void WriteEquation() {
  for (int32_t i = s.Degree; i >= 2; --i) {
    CheckIndex(i);
    WriteReal(LoadDouble(s.Coefficients[i]), 0, kCoefficientDecimals);
    WriteText(kEchoPower);
    WriteInteger(i, 0);
    WriteText(kEchoPlus);
    EndWrite();
    CheckIO();
  }
  WriteReal(LoadDouble(s.Coefficients[1]), 0, kCoefficientDecimals);
  WriteText(kEchoLinear);
  WriteReal(LoadDouble(s.Coefficients[0]), 0, kCoefficientDecimals);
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
  const double a = s.LeftEnd < typed_right ? s.LeftEnd : typed_right;
  const double b = s.LeftEnd < typed_right ? typed_right : s.LeftEnd;
  if (!KeepsSign(a, b, s.LeftSign)) return;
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
  point = kSoftwareExtended ? RoundToDouble(value * extended_width + extended_left)
                            : RoundToDouble(value * X(width) + X(left));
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
// Steps (--steps); it computes every point, the unmade ones too.
template <bool kQuietFaults, bool kRecord>
void TryRandomPoints(const SignBound& bound) {
  const double typed_right = s.RightEnd;
  double region_lo = 1.0;
  double region_hi = 0.0;  // empty
  s.TryCount = 0;
  // Nothing in the loop changes them. The x87 multiplies and adds a double
  // from memory in one instruction each; the software type converts once.
  const double width = s.Width;
  const double left = s.LeftEnd;
  const Extended extended_width = X(width);
  const Extended extended_left = X(left);
  // A try shown to land where the sign is known (TryLandsWithin) has the
  // left end's sign, and the software type need not compute it: only the
  // last try's point is kept (as RightEnd), so it is computed if it was one.
  bool last_unmade = false;
  uint32_t last_seed = 0;
  while (SignProduct() > 0 && s.TryCount < kMaxTries) {
    if (__builtin_add_overflow(s.TryCount, 1, &s.TryCount)) RaiseIntOverflow();
    const uint32_t seed = NextRandomSeed();
    if constexpr (kSoftwareExtended && !kQuietFaults && !kRecord) {
      last_unmade =
          region_lo <= region_hi && TryLandsWithin(seed, width, left, region_lo, region_hi);
      if (last_unmade) {
        last_seed = seed;
        s.RightSign = s.LeftSign;
        continue;
      }
    }
    const double point = TryPoint<kQuietFaults>(seed, width, left, extended_width, extended_left);
    s.RightEnd = point;
    if (s.TryCount == kTriesBeforeRegion) ShowSignKept(typed_right, &region_lo, &region_hi);
    s.RightSign =
        point >= region_lo && point <= region_hi ? s.LeftSign : PolySignWithin(bound, s.RightEnd);
    if constexpr (kRecord) {
      Steps.try_point[s.TryCount - 1] = point;
      Steps.try_sign[s.TryCount - 1] = s.RightSign;
    }
  }
  if constexpr (kRecord) Steps.tries = s.TryCount;
  if (last_unmade) {
    s.RightEnd = TryPoint<kQuietFaults>(last_seed, width, left, extended_width, extended_left);
  }
}

// The halving about to be made, before its ends change.
void RecordHalving(int32_t sign) {
  if (Steps.halvings < kMaxRecordedHalvings) {
    Steps.halving[Steps.halvings] = HalvingStep{s.LeftEnd, s.RightEnd, s.Midpoint, sign};
  }
  ++Steps.halvings;
}

// Why a halving that did not stop at neighbouring doubles stopped.
void RecordHalvingEnd() {
  if (Steps.end == HalvingEnd::kNeighbours || Steps.halvings == 0) return;
  Steps.end = s.RightSign == 0 ? HalvingEnd::kRoot : HalvingEnd::kTolerance;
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
  while (SignProduct() < 0 && WiderThanTolerance(tolerance, s.LeftEnd, s.RightEnd, kQuietFaults)) {
    double midpoint;
    if (!double_route) double_route = StaysInDoubleRoute(s.LeftEnd, s.RightEnd, kQuietFaults);
    if (double_route) {
      midpoint = (s.LeftEnd + s.RightEnd) * 0.5;
    } else if (!MidpointInDouble(s.LeftEnd, s.RightEnd, &midpoint, kQuietFaults)) {
      midpoint =
          StoreDouble(QuotientOf(SumOf(LoadDouble(s.LeftEnd), LoadDouble(s.RightEnd)), X(2.0)));
    }
    s.Midpoint = midpoint;
    if (s.Midpoint == s.LeftEnd || s.Midpoint == s.RightEnd) {
      if constexpr (kRecord) Steps.end = HalvingEnd::kNeighbours;
      break;
    }
    const int32_t sign = sign_at(s.Midpoint);
    if constexpr (kRecord) RecordHalving(sign);
    if (sign == s.LeftSign) {
      s.LeftEnd = s.Midpoint;
    } else {
      s.RightEnd = s.Midpoint;
      s.RightSign = sign;
    }
  }
}

// Every point of the search lies between the typed ends (a try can stray by
// a rounding, and is then evaluated on its own), so one error bound for the
// double evaluation serves them all.
SignBound BoundForTheEnds() {
  const double left = std::fabs(s.LeftEnd);
  const double right = std::fabs(s.RightEnd);
  return PrepareSignBound(left > right ? left : right);
}

void TellHook(double typed_left, double typed_right, bool found, double root) {
  if (settings.answer_hook == nullptr) return;
  settings.answer_hook(
      IntervalAnswer{typed_left, typed_right, found, root, settings.root_decimals});
}

// The halving of a search that neither records its steps nor has quiet
// conditions that fault: a loop for each degree, the evaluation inline in it.
void BisectForTheDegree(const SignBound& bound) {
  if (s.Degree >= 0 && s.Degree < kCoefficientCount) {
    sign_filter::ByDegree(s.Degree, [&bound](auto degree) {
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
  Steps.typed_left_sign = s.LeftSign;
  Steps.typed_right_sign = s.RightSign;
  Steps.tries = 0;
  Steps.halvings = 0;
  Steps.end = HalvingEnd::kNone;
  if (quiet_faults) {
    TryRandomPoints<true, true>(bound);
  } else {
    TryRandomPoints<false, true>(bound);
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

void SearchRoot() {
  const double typed_left = s.LeftEnd;
  const double typed_right = s.RightEnd;
  const SignBound bound = BoundForTheEnds();
  s.LeftSign = PolySignWithin(bound, s.LeftEnd);
  s.RightSign = PolySignWithin(bound, s.RightEnd);
  s.Width = StoreDouble(CheckedResult(DifferenceOf(LoadDouble(s.RightEnd), LoadDouble(s.LeftEnd))));
  const bool quiet_faults = QuietConditionsFault();
  bool found;
  if (quiet_faults || settings.record_steps) {
    found = CarefulSearch(bound, quiet_faults, typed_left, typed_right);
  } else {
    TryRandomPoints<false, false>(bound);
    found = SignProduct() <= 0;
    if (found) BisectForTheDegree(bound);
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
  const double root = s.RightSign == 0 ? s.RightEnd : s.LeftEnd;
  WriteReal(LoadDouble(root), 0, settings.root_decimals);
  WriteLine();
  TellHook(typed_left, typed_right, true, root);
  CheckIO();
}

}  // namespace

void ResetSolverState(const DialogueSettings& run_settings) {
  Solver = SolverState{};
  RandomSeed = 0;
  settings = run_settings;
  tolerance = MakeTolerance(ExtendedFromBits(settings.tolerance));
}

void RunDialogue() {
  WriteText(kTitle);
  WriteLine();
  CheckIO();
  WriteLine();
  CheckIO();
  WriteText(kDegreePrompt);
  EndWrite();
  CheckIO();
  s.Degree = ReadInteger();
  SkipLine();
  CheckIO();

  WriteLine();
  CheckIO();
  WriteText(kCoefficientHeading);
  WriteLine();
  CheckIO();
  ReadCoefficients();

  WriteLine();
  CheckIO();
  WriteEquation();

  for (;;) {
    WriteLine();
    CheckIO();
    WriteText(kIntervalPrompt);
    EndWrite();
    CheckIO();
    s.LeftEnd = StoreDouble(ReadReal());
    s.RightEnd = StoreDouble(ReadReal());
    SkipLine();
    CheckIO();

    SearchRoot();

    WriteLine();
    CheckIO();
    WriteText(kRepeatQuestion);
    EndWrite();
    CheckIO();
    s.Answer = ReadChar();
    SkipLine();
    CheckIO();
    // Input has ended: no answer can come any more, so the run ends as if
    // "N" had been typed, instead of asking again for ever.
    if (s.Answer == kEndOfInput) return;
    if (UpperCase(s.Answer) == kStopAnswer) return;
  }
}

}  // namespace polyroot
