// The text of WriteReal for any 80-bit pattern, any width and any number of
// decimals: it stays inside its 255-byte area, has the shape of its form, and
// a value read back from it is as close to the value as the digits shown
// allow. WriteReal puts exactly the field's blanks and then that text into
// the stream, and nothing raises an error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/small_run.h"
#include "numbers/real_text.h"
#include "streams/output.h"
#include "tests/support/memory_console.h"

namespace polyroot::fuzz {
namespace {

struct Case {
  Extended x;
  int32_t width;
  int32_t decimals;
  std::string text;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const std::string& s, size_t from, size_t count) {
  if (from + count > s.size()) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (!IsDigit(s[i])) return false;
  }
  return true;
}

// A pattern the x87 takes as a number: not an unnormal (exponent not 0 with
// the integer bit clear) and not a pseudo-infinity or pseudo-NaN.
bool Canonical(const ExtendedBits& b) {
  const bool integer_bit = (b.significand >> 63) != 0;
  if (b.exponent == 0x7FFF) return integer_bit;
  return b.exponent == 0 || integer_bit;
}

int32_t ExponentFormDigits(int32_t width) {
  const int64_t p = int64_t{width > 255 ? 255 : width} - 8;
  return p < 2 ? 2 : (p > 18 ? 18 : static_cast<int32_t>(p));
}

// " 1.235E+0002": sign or blank, p significant digits, a four-digit exponent.
void CheckExponentForm(const Case& c, long double a) {
  const std::string& t = c.text;
  const size_t p = static_cast<size_t>(ExponentFormDigits(c.width));
  FUZZ_CHECK(t.size() == p + 8);
  FUZZ_CHECK(t[0] == (std::signbit(c.x) ? '-' : ' '));
  FUZZ_CHECK(IsDigit(t[1]) && t[2] == '.' && AllDigits(t, 3, p - 1));
  FUZZ_CHECK(t[p + 2] == 'E' && (t[p + 3] == '+' || t[p + 3] == '-') && AllDigits(t, p + 4, 4));
  FUZZ_CHECK(t[1] != '0' || a == 0);
  // Compared at the scale of the digits: a near the top of the range shown
  // with few digits can read back past it ("1.2E+4932").
  const long double digits = std::strtold(t.substr(1, p + 1).c_str(), nullptr);
  const int exponent = std::atoi(t.c_str() + p + 3);
  const long double scaled =
      a * std::pow(10.0L, -(exponent / 2)) * std::pow(10.0L, -(exponent - exponent / 2));
  // Half a unit of the last digit shown, and a little for the scaling.
  const long double allowed =
      scaled * (0.50001L * std::pow(10.0L, 1 - static_cast<int>(p)) + 2e-17L);
  FUZZ_CHECK(std::fabs(digits - scaled) <= allowed);
}

// "-12.50": a sign for a negative value, the integer digits, d' decimals.
void CheckFixedForm(const Case& c, long double a) {
  const std::string& t = c.text;
  const int32_t d = c.decimals > kMaxDecimals ? kMaxDecimals : c.decimals;
  size_t i = 0;
  if (std::signbit(c.x)) FUZZ_CHECK(t[i++] == '-');
  const size_t first = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  const size_t integer_digits = i - first;
  FUZZ_CHECK(integer_digits >= 1 && integer_digits <= 37);
  FUZZ_CHECK(t[first] != '0' || integer_digits == 1);
  if (d > 0) {
    FUZZ_CHECK(i < t.size() && t[i] == '.');
    FUZZ_CHECK(t.size() - i - 1 == static_cast<size_t>(d) && AllDigits(t, i + 1, d));
  } else {
    FUZZ_CHECK(i == t.size());
  }
  // Below 10 at most 17 decimals carry digits, above it 18 digits from the
  // leading one; the rest are zeros. Rounding to d decimals adds half a unit.
  const long double back = std::fabs(std::strtold(t.c_str(), nullptr));
  const int32_t shown = a < 10 ? (d < 17 ? d : 17) : d;
  long double allowed = 0.50001L * std::pow(10.0L, -static_cast<int>(shown)) + a * 2e-17L;
  if (a < 10) allowed += 0.6e-17L;
  FUZZ_CHECK(std::fabs(back - a) <= allowed);
}

void Body(void* context) {
  Case& c = *static_cast<Case*>(context);
  // Exactly the documented area, so that AddressSanitizer sees any byte past it.
  std::unique_ptr<char[]> area(new char[kRealTextSize]);
  const size_t n = RealText(c.x, c.width, c.decimals, area.get());
  FUZZ_CHECK(n >= 1 && n <= kRealTextSize);
  c.text.assign(area.get(), n);
  // The same text through the stream, after its field's blanks.
  const int32_t width = c.width < -300 ? -300 : (c.width > 600 ? 600 : c.width);
  WriteReal(c.x, width, c.decimals);
  FinishOutput();
}

}  // namespace
}  // namespace polyroot::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace polyroot;
  using namespace polyroot::fuzz;
  FuzzedDataProvider provider(data, size);
  ExtendedBits bits;
  bits.significand = provider.ConsumeIntegral<uint64_t>();
  const uint16_t top = provider.ConsumeIntegral<uint16_t>();
  bits.negative = (top & 0x8000u) != 0;
  bits.exponent = static_cast<uint16_t>(top & 0x7FFFu);
  Case c;
  c.x = ExtendedFromBits(bits);
  c.width = provider.ConsumeIntegral<int32_t>();
  c.decimals = provider.ConsumeIntegral<int32_t>();
  // Mostly the decimals a person would ask for.
  if (provider.ConsumeBool()) c.decimals %= 40;

  char context[128];
  std::snprintf(context, sizeof context, "x=%.21Lg (%04x %016llx) width=%d decimals=%d", c.x, top,
                static_cast<unsigned long long>(bits.significand), c.width, c.decimals);
  FailureContext = context;
  platform::MemoryConsole console("");
  FUZZ_CHECK(RunPiece(console, Body, &c) == PieceEnd::kReturned);
  const int32_t width = c.width < -300 ? -300 : (c.width > 600 ? 600 : c.width);
  const size_t blanks =
      width > 0 && static_cast<size_t>(width) > c.text.size() ? width - c.text.size() : 0;
  FUZZ_CHECK(console.output() == std::string(blanks, ' ') + c.text);

  FailureContext += " text=\"" + c.text + "\"";
  if (std::getenv("POLYROOT_FUZZ_TRACE") != nullptr)
    std::fprintf(stderr, "%s\n", FailureContext.c_str());
  const std::string& t = c.text;
  if (t == "Nan") {
    FUZZ_CHECK(std::isnan(c.x));
    return 0;
  }
  if (t == "+Inf" || t == "-Inf") {
    FUZZ_CHECK(std::isinf(c.x) && std::signbit(c.x) == (t[0] == '-'));
    return 0;
  }
  FUZZ_CHECK(std::isfinite(c.x));
  FUZZ_CHECK(Canonical(bits));  // a pattern that is no number gives one of the texts above
  const long double a = std::fabs(c.x);
  if (c.decimals < 0 || a >= 0x1p120L) {
    CheckExponentForm(c, a);
  } else {
    CheckFixedForm(c, a);
  }
  return 0;
}
