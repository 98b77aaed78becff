// The cost of the software extended type against the x87 long double, on
// the two operations that dominate root finding: a Horner step (a*x + c) and
// a division. Each loop is a dependent chain, as in polynomial evaluation,
// so the figures are latencies per step.
#include <benchmark/benchmark.h>

#include "arith/soft_extended.h"

namespace polyroot {
namespace {

// Operands with full 64-bit significands, so that no shortcut applies. The
// Horner chain converges to c / (1 - x) and stays there; the division chain
// alternates between q and c / q.
constexpr double kX = 0.7390851332151607;
constexpr double kC = 0.3183098861837907;
constexpr double kStart = 1.4142135623730951;

template <class T>
struct Values;

template <>
struct Values<long double> {
  static long double From(double d) { return d; }
};

template <>
struct Values<SoftExtended> {
  static SoftExtended From(double d) { return ExtendedFromDouble(d); }
};

template <class T>
void BM_HornerStep(benchmark::State& state) {
  const T x = Values<T>::From(kX);
  const T c = Values<T>::From(kC) / Values<T>::From(3.0);
  T acc = Values<T>::From(kStart);
  for (auto _ : state) {
    acc = acc * x + c;
    benchmark::DoNotOptimize(acc);
  }
}

template <class T>
void BM_Divide(benchmark::State& state) {
  const T c = Values<T>::From(kC) / Values<T>::From(3.0);
  T q = Values<T>::From(kStart);
  for (auto _ : state) {
    q = c / q;
    benchmark::DoNotOptimize(q);
  }
}

BENCHMARK(BM_HornerStep<long double>);
BENCHMARK(BM_HornerStep<SoftExtended>);
BENCHMARK(BM_Divide<long double>);
BENCHMARK(BM_Divide<SoftExtended>);

}  // namespace
}  // namespace polyroot

BENCHMARK_MAIN();
