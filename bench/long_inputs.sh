#!/usr/bin/env bash
# Long inputs: feeds generated input of 1 MiB, 100 MiB and 1 GiB to the built
# program through a pipe and records its peak resident memory and wall time
# (GNU time, Debian package `time`). Memory must be the same for every size,
# and time linear in the size. Not a test: it prints a table to paste into
# bench/README.md.
#
#   bench/long_inputs.sh [BINARY] [SIZES...]     sizes in bytes, or with K/M/G
#   bench/long_inputs.sh build/polyroot 1M 100M 1G
#
# The inputs, made on the fly (nothing is written to disk):
#   intervals  degree 1, x - 1, then "0 3" / "y" cycles for ever: each cycle
#              bisects, writes the root and asks again;
#   digits     degree "1 " and then one line of digits with no end, which the
#              rest-of-line skip after the degree reads to the end of input;
#   noise      the same, with random bytes (CR, LF and 26 taken out) as the line.
# The program's output goes to a pipe (blocks of 128 bytes), read and dropped.
set -euo pipefail
binary=${1:-build/polyroot}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1M 100M 1G)
command -v /usr/bin/time >/dev/null || { echo "needs GNU time: apt-get install time" >&2; exit 2; }

bytes() { numfmt --from=iec "$1"; }

generate() {
  local kind=$1 size=$2
  case $kind in
    intervals) { printf '1\n1\n-1\n'; yes $'0 3\ny'; } | head -c "$size" ;;
    digits) { printf '1 '; yes 1234567890 | tr -d '\n'; } | head -c "$size" ;;
    noise) { printf '1 '; tr -d '\r\n\032' </dev/urandom; } | head -c "$size" ;;
  esac
}

printf '| input | size | peak RSS (KiB) | wall time (s) | exit code | output bytes |\n'
printf '|---|---|---|---|---|---|\n'
stats=$(mktemp)
trap 'rm -f "$stats"' EXIT
for kind in intervals digits noise; do
  for size in "${sizes[@]}"; do
    n=$(bytes "$size")
    set +e
    out=$(generate "$kind" "$n" | /usr/bin/time -v -o "$stats" "$binary" | wc -c)
    set -e
    code=$(sed -n 's/.*Exit status: //p' "$stats")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$stats")
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$stats" |
           awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
    printf '| %s | %s | %s | %s | %s | %s |\n' "$kind" "$size" "$rss" "$wall" "$code" "$out"
  done
done
