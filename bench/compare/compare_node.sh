#!/usr/bin/env bash
# The native program and the Node.js program (build-web/polyroot.js) on the
# same generated dialogues: standard output, standard error and the exit
# status must agree byte for byte, except the error reports' eight address
# digits (the WebAssembly build's address is a stand-in). Each dialogue of
# random_dialogues.py runs without options and with -q, --plot,
# --decimals=N, --encoding=utf-8, --steps and -q --steps; a fifth of them get a line that is no
# number (ASCII, full-width, an overflowing exponent, a very long line) in
# place of one of theirs; and one long input of 20,000 intervals runs too.
#
#   bench/compare/compare_node.sh NATIVE_POLYROOT BUILD_WEB_DIR [COUNT [SEED]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/web" "$work/scripts"
cp "$1" "$work/native/polyroot"
cp "$2/polyroot.js" "$2/polyroot.wasm" "$work/web/"
count=${3:-300}
python3 "$here/random_dialogues.py" "$work/scripts" "$count" --seed "${4:-1}"
# Lines that are no number, put in place of a random line of every fifth script.
python3 - "$work/scripts" "${4:-1}" <<'PY'
import os, random, sys
rng = random.Random(int(sys.argv[2]))
bad = ["abc", "\uff11", "1e99999", "1.5.5", "--", "x" * 300, "1" * 5000, "\u3000", "0x10", "+-1"]
names = sorted(os.listdir(sys.argv[1]))
for name in names[::5]:
    path = os.path.join(sys.argv[1], name)
    lines = open(path, encoding="ascii").read().split("\n")
    lines[rng.randrange(len(lines) - 1)] = rng.choice(bad)
    open(path, "wb").write("\n".join(lines).encode("cp932"))
with open(os.path.join(sys.argv[1], "long.in"), "w") as f:
    f.write("3\n1\n-6\n11\n-6\n" + "0 1.5\ny\n" * 19999 + "0 1.5\nn\n")
PY
mask() { LC_ALL=C sed -E 's/ [0-9A-F]{8} / XXXXXXXX /g'; }
option_sets=("" "-q" "--plot" "--decimals=13" "--encoding=utf-8" "--steps" "-q --steps")
differences=0
runs=0
reports=0
for f in "$work"/scripts/*.in; do
  for options in "${option_sets[@]}"; do
    # shellcheck disable=SC2086 # the options are words
    set +e
    "$work/native/polyroot" $options <"$f" >"$work/a.out" 2>"$work/a.err"
    a=$?
    node "$work/web/polyroot.js" $options <"$f" >"$work/b.out" 2>"$work/b.err"
    b=$?
    set -e
    runs=$((runs + 1))
    [ "$a" = 1 ] && reports=$((reports + 1))
    if [ "$a" != "$b" ] || ! cmp -s <(mask <"$work/a.out") <(mask <"$work/b.out") ||
      ! cmp -s <(mask <"$work/a.err") <(mask <"$work/b.err"); then
      differences=$((differences + 1))
      echo "differs: $(basename "$f") ${options:-(no options)} (exit statuses $a and $b)"
    fi
  done
done
echo "$runs runs of $(ls "$work"/scripts/*.in | wc -l) scripts, $reports ending in an error report, $differences differing"
[ "$differences" = 0 ]
