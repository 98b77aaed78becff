// ReadReal's and WriteReal's conversions next to glibc's general ones
// (strtold, snprintf "%.*Lf") on the same values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numbers/real_text.h"
#include "numbers/real_token.h"

namespace {

using polyroot::Extended;

constexpr const char* kShortToken = "-6";
constexpr const char* kLongToken = "1234567890.123456789";  // 19 significant digits

// Parses the token with its length given, so no terminator is read; DoNotOptimize on both the
// status and v keeps the call from being dropped.
void ParseReal(benchmark::State& state, const char* token) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(token);
  const size_t size = std::strlen(token);
  for (auto _ : state) {
    Extended v;
    benchmark::DoNotOptimize(polyroot::ParseRealToken(bytes, size, &v));
    benchmark::DoNotOptimize(v);
  }
}

// strtold finds the token's end itself from its terminating NUL, so that scan is part of the time.
void Strtold(benchmark::State& state, const char* token) {
  for (auto _ : state) {
    long double v = std::strtold(token, nullptr);
    benchmark::DoNotOptimize(v);
  }
}

BENCHMARK_CAPTURE(ParseReal, short, kShortToken);
BENCHMARK_CAPTURE(ParseReal, digits19, kLongToken);
BENCHMARK_CAPTURE(Strtold, short, kShortToken);
BENCHMARK_CAPTURE(Strtold, digits19, kLongToken);

// A root as the dialogue writes it, and a coefficient.
constexpr double kRoot = 1.4142135623730951;
constexpr double kCoefficient = -6.0;

// The double becomes an Extended once, before the loop, so only writing the text is timed;
// ClobberMemory keeps the stores into text from being dropped.
void RealText(benchmark::State& state, double value, int decimals) {
  char text[polyroot::kRealTextSize];
  const Extended x = polyroot::ExtendedFromDouble(value);
  for (auto _ : state) {
    benchmark::DoNotOptimize(polyroot::RealText(x, 0, decimals, text));
    benchmark::ClobberMemory();
  }
}

// Widened to long double once, outside the loop, to match the %Lf conversion.
void Snprintf(benchmark::State& state, double value, int decimals) {
  char text[64];
  const long double x = value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.*Lf", decimals, x));
    benchmark::ClobberMemory();
  }
}

// Each name gives both writers the same value and decimal count, so their rows compare directly.
BENCHMARK_CAPTURE(RealText, decimals2, kCoefficient, 2);
BENCHMARK_CAPTURE(RealText, decimals8, kRoot, 8);
BENCHMARK_CAPTURE(Snprintf, decimals2, kCoefficient, 2);
BENCHMARK_CAPTURE(Snprintf, decimals8, kRoot, 8);

}  // namespace
