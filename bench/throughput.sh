#!/usr/bin/env bash
# Throughput: 100,000 intervals on 18 polynomials of degrees 1 to 9
# (bench/throughput/gen_intervals.py), each polynomial's dialogue script fed
# through a pipe to one run, output to a file. Side by side on the same
# scripts:
#   floor   bench/throughput/floor.c: the same dialogue and arithmetic, with
#           glibc's strtold and printf("%.8f") through 128-byte stdio buffers;
#   gsl     bench/throughput/gsl_bisection.c: gsl_root_fsolver_bisection;
#   scipy   bench/throughput/scipy_bisect.py: scipy.optimize.bisect, one
#           python3 per script like the others ("scipy") and one for all
#           ("scipy-1proc").
#
#   bench/throughput.sh [POLYROOT_BINARY]      (default build/polyroot)
#
# Checks first that the floor writes exactly polyroot's bytes (cmp), and
# counts how many roots GSL and scipy give with the same eight decimals.
# Then: user-space instructions per interval (valgrind --tool=callgrind,
# summed over the 18 runs), the CPU time of each compiled program alone
# (bench/throughput/cpu_time.c: mean user and system time over CPU_RUNS runs
# per script, default 50, summed over the scripts) and wall time of the
# whole loop (hyperfine, RUNS runs, default 10). TIMING=0 skips the timings.
# Needs: valgrind, hyperfine, libgsl-dev, python3-scipy (Debian packages).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
polyroot="$(realpath "${1:-$root/build/polyroot}")"
out="${OUT:-/tmp/polyroot-throughput}"
runs="${RUNS:-10}"
python=/usr/bin/python3
mkdir -p "$out/callgrind"
scripts="$out/scripts"

"$python" "$here/throughput/gen_intervals.py" "$scripts"
cc -O2 -ffp-contract=off -o "$out/floor" "$here/throughput/floor.c" -lm
cc -O2 -o "$out/gsl" "$here/throughput/gsl_bisection.c" -lgsl -lgslcblas -lm
cc -O2 -o "$out/cpu_time" "$here/throughput/cpu_time.c"

# Same bytes from the floor as from polyroot; what the intervals did.
: >"$out/floor.stats"
for f in "$scripts"/poly*.in; do
  name=$(basename "$f" .in)
  cat "$f" | "$polyroot" >"$out/$name.polyroot"
  cat "$f" | "$out/floor" >"$out/$name.floor" 2>>"$out/floor.stats"
  cmp "$out/$name.polyroot" "$out/$name.floor"
  cat "$f" | "$out/gsl" >"$out/$name.gsl"
done
"$python" "$here/throughput/scipy_bisect.py" "$scripts"/poly*.in >"$out/all.scipy" 2>/dev/null
echo "floor output: identical to polyroot's for all $(ls "$scripts"/poly*.in | wc -l) scripts"
"$python" - "$out" "$scripts" <<'EOF'
import glob, os, re, sys
out, scripts = sys.argv[1], sys.argv[2]
totals = [0] * 7
for line in open(os.path.join(out, "floor.stats")):
    for i, n in enumerate(map(int, re.findall(r"\d+", line))):
        totals[i] += n
print("intervals %d: sign change at the ends %d, found by tries %d, no sign change %d;"
      " tries %d, halvings %d, evaluations %d" % tuple(totals))
ours = []
for name in sorted(glob.glob(os.path.join(scripts, "poly*.in"))):
    data = open(os.path.join(out, os.path.basename(name)[:-3] + ".polyroot"), "rb").read()
    for line in data.split(b"\r\n"):
        if b"\x82\x98\x81\x81" in line:
            ours.append("x=" + line.split(b"\x82\x98\x81\x81")[1].decode())
        elif b"\x82\x86(\x82\x98)" in line:
            ours.append("no sign change")
gsl = [l.rstrip("\n") for name in sorted(glob.glob(os.path.join(out, "poly*.gsl"))) for l in open(name)]
scipy = [l.rstrip("\n") for l in open(os.path.join(out, "all.scipy"))]
for label, theirs in (("gsl", gsl), ("scipy", scipy)):
    same = sum(a == b for a, b in zip(ours, theirs))
    print("%s: %d results, %d the same as polyroot's to eight decimals" % (label, len(theirs), same))
EOF

echo "instructions (callgrind, all 18 runs):"
for tool in polyroot floor gsl; do
  case $tool in
    polyroot) binary="$polyroot" ;;
    *) binary="$out/$tool" ;;
  esac
  total=0
  for f in "$scripts"/poly*.in; do
    n=$(cat "$f" | valgrind --tool=callgrind --callgrind-out-file="$out/callgrind/$tool.$(basename "$f" .in)" \
          "$binary" 2>&1 >/dev/null | sed -n 's/.*Collected : //p')
    total=$((total + n))
  done
  printf '  %-10s %14d  %8.0f per interval\n' "$tool" "$total" "$(echo "$total / 100000" | bc -l)"
done

if [ "${TIMING:-1}" = 0 ]; then exit 0; fi
cpu_runs="${CPU_RUNS:-50}"
echo "CPU time of each program alone, $cpu_runs runs per script (ms for all 18 scripts):"
for tool in polyroot floor gsl; do
  case $tool in
    polyroot) binary="$polyroot" ;;
    *) binary="$out/$tool" ;;
  esac
  for f in "$scripts"/poly*.in; do
    "$out/cpu_time" "$cpu_runs" "$f" "$out/cpu.out" "$binary" 2>/dev/null
  done | awk -v t="$tool" '{u += $1; s += $2} END {printf "  %-10s user %8.1f  sys %7.1f  user+sys %8.1f  %9.0f intervals/s\n", t, u, s, u + s, 100000 / ((u + s) / 1000)}'
done
loop() { echo "for f in $scripts/poly*.in; do cat \"\$f\" | $1; done > $out/timed.$2"; }
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')   load before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -r "$runs" -w 1 --export-json "$out/hyperfine.json" \
  -n polyroot "$(loop "$polyroot" polyroot)" \
  -n floor "$(loop "$out/floor 2>/dev/null" floor)" \
  -n gsl "$(loop "$out/gsl" gsl)" \
  -n scipy "$(loop "$python $here/throughput/scipy_bisect.py 2>/dev/null" scipy)" \
  -n scipy-1proc "$python $here/throughput/scipy_bisect.py $scripts/poly*.in > $out/timed.scipy1 2>/dev/null" \
  >"$out/hyperfine.txt" 2>&1
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
"$python" - "$out/hyperfine.json" <<'EOF'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
print("%-12s %17s %9s %7s %11s %13s %13s" % ("command", "mean ± sd s", "median s", "min s",
      "user+sys s", "intervals/s", "(by median)"))
for r in results:
    med = statistics.median(r["times"])
    print("%-12s %8.3f ± %6.3f %9.3f %7.3f %11.3f %13.0f %13.0f" % (
        r["command"], r["mean"], r["stddev"], med, r["min"], r["user"] + r["system"],
        100000 / r["mean"], 100000 / med))
EOF
