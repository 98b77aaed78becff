// The solver's costs: one Horner evaluation at degree 9, and a whole run
// in-process with one interval cycle that needs all 100 random tries before
// its bisection.
#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/memory_console.h"
#include "runtime/start_run.h"
#include "solver/poly_sign.h"
#include "solver/solver_state.h"

namespace {

void PolySignDegree9(benchmark::State& state) {
  polyroot::Solver = polyroot::SolverState{};
  polyroot::Solver.Degree = 9;
  const double c[] = {-3, 1.5, 2, -0.25, 7, 1, -1, 0.5, 3, 1};
  for (int i = 0; i < polyroot::kCoefficientCount; ++i) polyroot::Solver.Coefficients[i] = c[i];
  double x = 0.731;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polyroot::PolySign(x));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(PolySignDegree9);

// Roots 0.73 and 0.745: positive at both ends, and only the 100th try of
// the run's sequence falls between the roots.
constexpr std::string_view kHundredTries = "2\n1\n-1.475\n0.54385\n0 1\nn\n";

void WholeRunHundredTries(benchmark::State& state) {
  for (auto _ : state) {
    polyroot::platform::MemoryConsole console(kHundredTries);
    benchmark::DoNotOptimize(polyroot::StartRun(console, "polyroot"));
  }
}
BENCHMARK(WholeRunHundredTries);

}  // namespace
