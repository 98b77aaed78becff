#!/usr/bin/env bash
# The software extended type against the x87, on the same benchmarks: one
# interval cycle (a whole in-process run whose interval needs 100 random
# tries, then a bisection), ReadReal's parsing and WriteReal's formatting.
# Extended is chosen at compile time, so the benchmarks are built twice.
#
#   bench/compare_extended.sh [build root, default build-compare] [repetitions, default 10]
#
# Prints each benchmark's median CPU time per iteration in both builds and
# their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-build-compare}
repetitions=${2:-10}
filter='WholeRunHundredTries|PolySignDegree9|ParseReal|RealText'

for kind in x87 soft; do
  soft=OFF
  [ "$kind" = soft ] && soft=ON
  cmake -S . -B "$root/$kind" -DPOLYROOT_BENCH=ON -DBUILD_TESTING=OFF -DPOLYROOT_SOFT_EXTENDED=$soft >/dev/null
  cmake --build "$root/$kind" -j2 --target solver_bench conversions_bench >/dev/null
  for b in solver_bench conversions_bench; do
    "$root/$kind/bench/$b" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
      --benchmark_report_aggregates_only=true --benchmark_format=json >"$root/$kind/$b.json"
  done
done

python3 - "$root" <<'PY'
import json, sys
root = sys.argv[1]
def medians(kind):
    out = {}
    for b in ("solver_bench", "conversions_bench"):
        for r in json.load(open(f"{root}/{kind}/{b}.json"))["benchmarks"]:
            if r.get("aggregate_name") == "median":
                out[r["run_name"]] = r["cpu_time"]
    return out
x87, soft = medians("x87"), medians("soft")
print(f"{'benchmark (median CPU ns)':32} {'x87':>10} {'soft':>10} {'soft/x87':>9}")
for name in x87:
    if name in soft:
        print(f"{name:32} {x87[name]:10.1f} {soft[name]:10.1f} {soft[name] / x87[name]:9.2f}")
PY
