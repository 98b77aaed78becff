#!/usr/bin/env bash
# The software extended type against the x87, on the same benchmarks: one
# interval cycle (a whole in-process run whose interval needs 100 random
# tries, then a bisection), ReadReal's parsing and WriteReal's formatting.
# Extended is chosen at compile time, so the benchmarks are built three
# times: the x87, the software type with unsigned __int128, and the software
# type with its portable 128-bit integers (as on the 32-bit targets).
# ThousandIntervalCycles is the cycle again on intervals whose ends carry all
# 53 bits, where the software type does more of the work.
#
#   bench/compare_extended.sh [build root, default build-compare] [repetitions, default 10]
#
# Prints each benchmark's median CPU time per iteration in each build and
# the software builds' ratios to the x87. With CALLGRIND=1 it prints instead
# the user-space instructions of one iteration (valgrind --tool=callgrind:
# the measured function's inclusive count over its calls), which do not move
# with the machine's load; an x87 instruction does more than most, so these
# ratios run above the time ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-build-compare}
repetitions=${2:-10}
filter='WholeRunHundredTries|ThousandIntervalCycles|PolySignDegree9|ParseReal|RealText'

for kind in x87 soft portable; do
  options=(-DPOLYROOT_SOFT_EXTENDED=OFF -DPOLYROOT_NO_INT128=OFF)
  [ "$kind" = soft ] && options=(-DPOLYROOT_SOFT_EXTENDED=ON -DPOLYROOT_NO_INT128=OFF)
  [ "$kind" = portable ] && options=(-DPOLYROOT_SOFT_EXTENDED=ON -DPOLYROOT_NO_INT128=ON)
  cmake -S . -B "$root/$kind" -DPOLYROOT_BENCH=ON -DBUILD_TESTING=OFF "${options[@]}" >/dev/null
  cmake --build "$root/$kind" -j2 --target solver_bench conversions_bench >/dev/null
done
if [ "${CALLGRIND:-0}" = 1 ]; then
  # benchmark:binary:the function one iteration calls once
  cases=(WholeRunHundredTries:solver_bench:polyroot::StartRun
         ThousandIntervalCycles:solver_bench:polyroot::StartRun
         PolySignDegree9:solver_bench:polyroot::PolySign
         ParseReal/short:conversions_bench:polyroot::ParseRealToken
         ParseReal/digits19:conversions_bench:polyroot::ParseRealToken
         RealText/decimals2:conversions_bench:polyroot::RealText
         RealText/decimals8:conversions_bench:polyroot::RealText)
  printf '%-32s %12s %12s %12s %9s %9s\n' "benchmark (instructions)" x87 soft portable soft/x87 port/x87
  for c in "${cases[@]}"; do
    IFS=: read -r name binary function <<<"$c"
    line="$name"
    for kind in x87 soft portable; do
      valgrind --tool=callgrind --callgrind-out-file="$root/$kind/callgrind.out" \
        "$root/$kind/bench/$binary" --benchmark_filter="^$name\$" --benchmark_min_time=0.01 \
        >/dev/null 2>&1
      line+=" $(python3 "$(pwd)/bench/callgrind_per_call.py" "$root/$kind/callgrind.out" "$function")"
    done
    echo "$line"
  done | awk '{printf "%-32s %12.0f %12.0f %12.0f %9.2f %9.2f\n", $1, $2, $3, $4, $3 / $2, $4 / $2}'
  exit 0
fi

# The builds take turns, benchmark by benchmark, so that a change in the
# machine's load falls on all of them alike.
for b in solver_bench conversions_bench; do
  for kind in x87 soft portable; do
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
x87, soft, portable = medians("x87"), medians("soft"), medians("portable")
print(f"{'benchmark (median CPU ns)':32} {'x87':>10} {'soft':>10} {'portable':>10} {'soft/x87':>9} {'port/x87':>9}")
for name in x87:
    if name in soft and name in portable:
        print(f"{name:32} {x87[name]:10.1f} {soft[name]:10.1f} {portable[name]:10.1f}"
              f" {soft[name] / x87[name]:9.2f} {portable[name] / x87[name]:9.2f}")
PY
