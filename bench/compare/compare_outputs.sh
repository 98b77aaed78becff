#!/usr/bin/env bash
# Two builds of polyroot on the same random dialogues: every byte of their
# output and their exit codes must agree. For changes meant to keep the
# output (performance work); the error reports' eight address digits are
# masked, since code layout moves them, and both binaries run under the
# name polyroot (the report names the module).
#
#   bench/compare/compare_outputs.sh OLD_BINARY NEW_BINARY [COUNT [SEED]]
#
# COUNT scripts (default 2000) from random_dialogues.py with SEED (default
# 1); prints the differing scripts and a summary, exits 1 on any difference.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/old" "$work/new" "$work/scripts"
cp "$1" "$work/old/polyroot"
cp "$2" "$work/new/polyroot"
python3 "$here/random_dialogues.py" "$work/scripts" "${3:-2000}" --seed "${4:-1}"
mask() { LC_ALL=C sed -E 's/ [0-9A-F]{8} / XXXXXXXX /g'; }
differences=0
reports=0
for f in "$work"/scripts/*.in; do
  set +e
  "$work/old/polyroot" <"$f" 2>&1 | mask >"$work/a.out"
  a=${PIPESTATUS[0]}
  "$work/new/polyroot" <"$f" 2>&1 | mask >"$work/b.out"
  b=${PIPESTATUS[0]}
  set -e
  [ "$a" = 1 ] && reports=$((reports + 1))
  if [ "$a" != "$b" ] || ! cmp -s "$work/a.out" "$work/b.out"; then
    differences=$((differences + 1))
    echo "differs: $(basename "$f") (exit codes $a and $b)"
  fi
done
echo "$(ls "$work"/scripts/*.in | wc -l) scripts, $reports ending in an error report, $differences differing"
[ "$differences" = 0 ]
