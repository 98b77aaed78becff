#!/usr/bin/env bash
# Runs every fuzz_* target of a fuzz build, each for a given time on a
# scratch copy of its seeds (the checked-in corpus is never written to).
# Any failed property, sanitizer report, crash or hang makes the script
# fail; the input that did it is left in the work folder. A target uses one
# core: with FUZZ_JOBS=N (default 1) up to N targets run side by side, and
# their reports still come in the targets' order.
#
#   [FUZZ_JOBS=N] fuzz/run.sh BUILD_DIR SECONDS [WORK_DIR] [extra libFuzzer flags...]
set -euo pipefail
build=$1
seconds=$2
work=${3:-$(mktemp -d)}
shift $(( $# < 3 ? $# : 3 ))
jobs=${FUZZ_JOBS:-1}
here=$(cd "$(dirname "$0")" && pwd)

# One target: its summary in $work/NAME/summary, "ok" or "failed" in
# $work/NAME/status.
fuzz_one() {
  local target=$1 name
  name=$(basename "$target")
  local corpus="$work/$name/corpus"
  mkdir -p "$corpus" "$work/$name/artifacts"
  cp -n "$here/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  {
    echo "== $name: ${seconds}s"
    if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
         -artifact_prefix="$work/$name/artifacts/" "${@:2}" "$corpus" >"$work/$name/log" 2>&1; then
      grep -E '^#[0-9]+.*(DONE|pulse)' "$work/$name/log" | tail -1 || true
      grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$work/$name/log" || true
      echo ok >"$work/$name/status"
    else
      echo "FAILED: $name (log and input in $work/$name)"
      grep -E 'property failed|ERROR|runtime error|SUMMARY|^  ' "$work/$name/log" | head -20 || true
      echo failed >"$work/$name/status"
    fi
  } >"$work/$name/summary.tmp"
  mv "$work/$name/summary.tmp" "$work/$name/summary"
}

mkdir -p "$work"
targets=()
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" "$@" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  cat "$work/$name/summary"
  [ "$(cat "$work/$name/status")" = ok ] || status=1
done
exit $status
