// The solver's costs: one evaluation at degree 9 (and at 1, 5 and 9, alone
// and with the bound of a search),
// whole runs in-process: the typical run, one interval cycle that needs all
// 100 random tries before its bisection, and 1,000 interval cycles of the
// three kinds the throughput benchmark mixes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/start_run.h"
#include "solver/poly_sign.h"
#include "solver/solver_state.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_process.h"

namespace {

// The first degree + 1 of ten fixed coefficients, in the dialogue's state.
void UseBenchPolynomial(int32_t degree) {
  polyroot::Solver = polyroot::SolverState{};
  polyroot::Solver.Degree = degree;
  const double c[] = {-3, 1.5, 2, -0.25, 7, 1, -1, 0.5, 3, 1};
  for (int i = 0; i < polyroot::kCoefficientCount; ++i) polyroot::Solver.Coefficients[i] = c[i];
}

void PolySignDegree9(benchmark::State& state) {
  UseBenchPolynomial(9);
  double x = 0.731;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polyroot::PolySign(x));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(PolySignDegree9);

// PolySign at the degree given, on a point where every step stays finite.
void PolySignByDegree(benchmark::State& state) {
  UseBenchPolynomial(static_cast<int32_t>(state.range(0)));
  double x = 0.731;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polyroot::PolySign(x));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(PolySignByDegree)->Arg(1)->Arg(5)->Arg(9);

// What the dialogue's loops pay per point: PolySignWithin with the error
// bound of the search worked out once, for every point up to |x| <= 1.
void PolySignWithinByDegree(benchmark::State& state) {
  UseBenchPolynomial(static_cast<int32_t>(state.range(0)));
  const polyroot::SignBound bound = polyroot::PrepareSignBound(1.0);
  double x = 0.731;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polyroot::PolySignWithin(bound, x));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(PolySignWithinByDegree)->Arg(1)->Arg(5)->Arg(9);

// Roots 0.73 and 0.745: positive at both ends, and only the 100th try of
// the run's sequence falls between the roots.
constexpr std::string_view kHundredTries = "2\n1\n-1.475\n0.54385\n0 1\nn\n";

void WholeRunHundredTries(benchmark::State& state) {
  for (auto _ : state) {
    polyroot::platform::MemoryConsole console(kHundredTries);
    benchmark::DoNotOptimize(
        polyroot::StartRun(console, polyroot::platform::MemoryProcess("polyroot")));
  }
}
BENCHMARK(WholeRunHundredTries);

// The typical run: degree 3, one interval with a sign change at its ends.
constexpr std::string_view kTypical = "3\n1\n-6\n11\n-6\n0 1.5\nn\n";

void WholeRunTypical(benchmark::State& state) {
  for (auto _ : state) {
    polyroot::platform::MemoryConsole console(kTypical);
    benchmark::DoNotOptimize(
        polyroot::StartRun(console, polyroot::platform::MemoryProcess("polyroot")));
  }
}
BENCHMARK(WholeRunTypical);

// Degree 5 with the roots -3, -1.5, 0.25, 1 and 2.7, and 1,000 intervals
// cycling through seven: three with one root between the ends, two with two
// roots (found by the random tries), two with none (100 tries, then the
// no-sign-change line).
std::string ThousandIntervals() {
  const double roots[] = {-3, -1.5, 0.25, 1, 2.7};
  double p[6] = {1};
  for (int k = 0; k < 5; ++k) {
    for (int i = k + 1; i > 0; --i) p[i] -= roots[k] * p[i - 1];
  }
  std::string script = "5\n";
  char line[64];
  for (double c : p) {
    std::snprintf(line, sizeof line, "%.10g\n", c);
    script += line;
  }
  const char* intervals[] = {"-3.2 -2.9", "0.1 0.4",  "1.3 0.9", "-3.3 -1.2",
                             "0.2 1.1",   "-1.2 0.1", "1.3 2.5"};
  for (int i = 0; i < 1000; ++i) {
    script += intervals[i % 7];
    script += i == 999 ? "\nn\n" : "\ny\n";
  }
  return script;
}

void ThousandIntervalCycles(benchmark::State& state) {
  static const std::string script = ThousandIntervals();
  polyroot::platform::MemoryConsole::Options options;
  options.keep_output = 0;
  for (auto _ : state) {
    polyroot::platform::MemoryConsole console(script, options);
    benchmark::DoNotOptimize(
        polyroot::StartRun(console, polyroot::platform::MemoryProcess("polyroot")));
  }
  state.SetItemsProcessed(state.iterations() * 1000);  // items: intervals
}
BENCHMARK(ThousandIntervalCycles);

}  // namespace
