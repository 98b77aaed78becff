#!/usr/bin/env bash
# Runs every fuzz_* target of a fuzz build, one after the other, each for a
# given time on a scratch copy of its seeds (the checked-in corpus is never
# written to). Any failed property, sanitizer report, crash or hang makes the
# script fail; the input that did it is left in the work folder.
#
#   fuzz/run.sh BUILD_DIR SECONDS [WORK_DIR] [extra libFuzzer flags...]
set -euo pipefail
build=$1
seconds=$2
work=${3:-$(mktemp -d)}
shift $(( $# < 3 ? $# : 3 ))
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work"
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name/corpus"
  mkdir -p "$corpus" "$work/$name/artifacts"
  cp -n "$here/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $name: ${seconds}s"
  if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$work/$name/artifacts/" "$@" "$corpus" >"$work/$name/log" 2>&1; then
    grep -E '^#[0-9]+.*(DONE|pulse)' "$work/$name/log" | tail -1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$work/$name/log" || true
  else
    status=1
    echo "FAILED: $name (log and input in $work/$name)"
    grep -E 'property failed|ERROR|runtime error|SUMMARY|^  ' "$work/$name/log" | head -20 || true
  fi
done
exit $status
