#!/usr/bin/env bash
# Whole-run cost of the typical run (degree 3; 1, -6, 11, -6; "0 1.5"; "n";
# 239 bytes out) against the floor: a static C program that reads the same
# input and writes the same bytes the same way, and nothing else.
#
#   bench/whole_run.sh [LABEL=BINARY ...]
#
# Without arguments it measures build/polyroot. Each binary is checked to
# write the 239 bytes, then measured three ways:
#   - user-space instructions (valgrind --tool=callgrind; repeatable),
#   - page faults (perf stat; repeatable to within one or two),
#   - wall time (hyperfine), output to a pipe, input from bench/floor/typical.in;
#   - wall time again, interleaved (bench/floor/interleave.c): the binaries
#     take turns run by run, so that the load falls on all of them alike;
#     the median of these runs against the floor's is the figure to quote.
# hyperfine 1.15 cannot redirect standard input without a shell, so every
# command runs under bench/floor/run_with_input, a static program that opens
# the input file and executes the binary in place; its own cost (measured
# alone, as "wrapper") is subtracted for the "net" figure. On a loaded
# machine the mean follows the load; the median and the fastest run are the
# steadier figures.
#
# Environment: RUNS (default 2000), WARMUP (default 200), OUT (default
# /tmp/polyroot-whole-run), HYPERFINE=0 to take the interleaved runs only.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="${OUT:-/tmp/polyroot-whole-run}"
runs="${RUNS:-2000}"
warmup="${WARMUP:-200}"
mkdir -p "$out"

cc -O2 -static -o "$out/floor.linked" "$here/floor/floor.c"
cp "$out/floor.linked" "$out/floor"
cc -O2 -static -o "$out/run_with_input" "$here/floor/run_with_input.c"
cc -O2 -o "$out/interleave" "$here/floor/interleave.c"
input="$here/floor/typical.in"

labels=(floor)
binaries=("$out/floor")
if [ $# -eq 0 ]; then set -- "polyroot=$root/build/polyroot"; fi
# Each binary is measured as a copy in $out, written as an installer writes
# it: a file just written by the linker takes more page faults to start (35
# against 31 for polyroot's typical run on 2026-12-13), which is no cost of
# the program.
for arg in "$@"; do
  labels+=("${arg%%=*}")
  cp "${arg#*=}" "$out/bin.${arg%%=*}"
  binaries+=("$out/bin.${arg%%=*}")
done

"$out/floor" <"$input" >"$out/expected.bin"
test "$(wc -c <"$out/expected.bin")" -eq 239

echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')   load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-24s %12s %12s %10s\n' binary instructions page-faults bytes
wrapper_faults=$(perf stat -r 50 -x, -e page-faults "$out/run_with_input" -c '' 2>&1 | cut -d, -f1)
for i in "${!binaries[@]}"; do
  b="${binaries[$i]}"
  "$b" <"$input" | cmp - "$out/expected.bin"
  ir=$(valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.${labels[$i]}" "$b" <"$input" 2>&1 >/dev/null |
       sed -n 's/.*Collected : //p')
  faults=$(perf stat -r 50 -x, -e page-faults "$out/run_with_input" -c "$input $b" 2>&1 >/dev/null | cut -d, -f1)
  printf '%-24s %12s %12s %10s\n' "${labels[$i]}" "$ir" "$((faults - wrapper_faults))" "$(stat -c %s "$b")"
done

"$out/interleave" "$runs" "$warmup" "$input" "${binaries[@]}" >"$out/interleaved.txt"
echo "load after the interleaved runs: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$out/interleaved.txt" "${labels[@]}" <<'EOF'
import statistics, sys
rows = [list(map(int, line.split()[1:])) for line in open(sys.argv[1])]
labels = sys.argv[2:]
med = [statistics.median(r) for r in rows]
print("interleaved, %d runs each (x: against the floor; per round: the median of each round's"
      " ratio)" % len(rows[0]))
print("%-18s %10s %8s %10s %9s %10s" % ("command", "median ms", "min ms", "x median", "x min",
                                        "per round"))
for label, r, m in zip(labels, rows, med):
    q = statistics.median(a / b for a, b in zip(r, rows[0]))
    print("%-18s %10.3f %8.3f %9.3fx %8.3fx %9.3fx" % (label, m / 1e6, min(r) / 1e6, m / med[0],
                                                      min(r) / min(rows[0]), q))
EOF
if [ "${HYPERFINE:-1}" = 0 ]; then exit 0; fi

commands=("$out/run_with_input -c ''")
names=(wrapper)
for i in "${!binaries[@]}"; do
  commands+=("$out/run_with_input -c '$input ${binaries[$i]}'")
  names+=("${labels[$i]}")
done
name_args=()
for n in "${names[@]}"; do name_args+=(-n "$n"); done
hyperfine -N --output=pipe -w "$warmup" -r "$runs" "${name_args[@]}" "${commands[@]}" \
  --export-json "$out/hyperfine.json" >"$out/hyperfine.txt" 2>&1
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

/usr/bin/python3 - "$out/hyperfine.json" <<'EOF'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
by = {r["command"]: r for r in results}
med = {r["command"]: statistics.median(r["times"]) for r in results}
w, f = by["wrapper"], by["floor"]
print("%-18s %17s %10s %8s %10s %9s %9s" % ("command", "mean ± sd ms", "median ms", "min ms",
      "x median", "x min", "x net min"))
for r in results:
    c = r["command"]
    line = "%-18s %8.3f ± %6.3f %10.3f %8.3f" % (c, r["mean"] * 1e3, r["stddev"] * 1e3, med[c] * 1e3, r["min"] * 1e3)
    if c != "wrapper":
        line += " %9.3fx %8.3fx %8.3fx" % (med[c] / med["floor"], r["min"] / f["min"],
                                           (r["min"] - w["min"]) / (f["min"] - w["min"]))
    print(line)
print("x: against the floor; net min: the fastest run less the fastest run of the wrapper alone")
EOF
