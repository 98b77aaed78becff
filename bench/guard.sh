#!/usr/bin/env bash
# The figures a change should not lose without saying so, in one table:
#   - user-space instructions per interval on the 18 scripts of
#     bench/throughput.sh (callgrind, summed over the scripts);
#   - the typical whole run (bench/floor/typical.in) against the static C
#     floor: instructions, and the median of interleaved timed runs
#     (bench/floor/interleave.c: the two take turns run by run);
#   - the software extended type against the x87: instructions of one
#     iteration of each benchmark of bench/compare_extended.sh, for the
#     software type with unsigned __int128 and with its portable integers.
#
#   bench/guard.sh [BINARY]      (default build/polyroot)
#
# Instruction counts repeat from run to run; the timed ratio moves with the
# machine's load (the load average is printed with it). Environment: RUNS
# (interleaved runs of the whole run, default 1000), BUILD_ROOT (the three
# benchmark builds, default build-compare; built or brought up to date
# here), OUT (default /tmp/polyroot-guard). Under a minute on 2 cores once
# the builds exist.
# Needs: valgrind, python3 (Debian packages), and libbenchmark-dev for the
# benchmark builds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="${OUT:-/tmp/polyroot-guard}"
mkdir -p "$out"
# A copy, written as an installer writes it: a file just written by the
# linker takes more page faults to start (35 against 31 for the typical run
# here), which would count against the program.
cp "$(realpath "${1:-$root/build/polyroot}")" "$out/polyroot"
polyroot="$out/polyroot"
runs="${RUNS:-1000}"
build_root="${BUILD_ROOT:-build-compare}"
python=/usr/bin/python3
mkdir -p "$out/callgrind"

echo "commit $(git -C "$root" rev-parse --short HEAD), $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"

# Instructions per interval.
"$python" "$here/throughput/gen_intervals.py" "$out/scripts" >/dev/null
total=0
for f in "$out/scripts"/poly*.in; do
  n=$(cat "$f" | valgrind --tool=callgrind --callgrind-out-file="$out/callgrind/$(basename "$f" .in)" \
        "$polyroot" 2>&1 >/dev/null | sed -n 's/.*Collected : //p')
  total=$((total + n))
done
per_interval=$(echo "$total / 100000" | bc -l)

# The typical run against the floor.
cc -O2 -static -o "$out/floor.linked" "$here/floor/floor.c"
cp "$out/floor.linked" "$out/floor"
cc -O2 -o "$out/interleave" "$here/floor/interleave.c"
input="$here/floor/typical.in"
"$out/floor" <"$input" >"$out/expected.bin"
"$polyroot" <"$input" | cmp - "$out/expected.bin"
count() {
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind/whole.$2" "$1" <"$input" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}
floor_ir=$(count "$out/floor" floor)
polyroot_ir=$(count "$polyroot" polyroot)
"$out/interleave" "$runs" $((runs / 10)) "$input" "$out/floor" "$polyroot" >"$out/interleaved.txt"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The software type against the x87.
# (compare_extended.sh builds the three benchmark builds or brings them up to date.)
(cd "$root" && CALLGRIND=1 bench/compare_extended.sh "$build_root") >"$out/extended.txt"

"$python" - "$per_interval" "$floor_ir" "$polyroot_ir" "$out/interleaved.txt" "$out/extended.txt" \
  "$load_after" <<'EOF'
import statistics, sys
per_interval, floor_ir, polyroot_ir, interleaved, extended, load_after = sys.argv[1:]
rows = [list(map(int, line.split()[1:])) for line in open(interleaved)]
floor_median, polyroot_median = statistics.median(rows[0]), statistics.median(rows[1])
print("| figure | value |")
print("| --- | ---: |")
print("| instructions per interval (throughput scripts) | %.0f |" % float(per_interval))
print("| typical run, instructions: polyroot / floor | %s / %s = %.2f |"
      % (f"{int(polyroot_ir):,}", f"{int(floor_ir):,}", int(polyroot_ir) / int(floor_ir)))
print("| typical run, median of %d interleaved runs: polyroot / floor | %.3f / %.3f ms = %.3f |"
      % (len(rows[0]), polyroot_median / 1e6, floor_median / 1e6, polyroot_median / floor_median))
for line in open(extended).read().splitlines()[1:]:
    name, x87, soft, portable, soft_ratio, portable_ratio = line.split()
    print("| %s, instructions: software / x87, portable / x87 | %s, %s |"
          % (name, soft_ratio, portable_ratio))
print("(load average after the timed runs: %s)" % load_after)
EOF
