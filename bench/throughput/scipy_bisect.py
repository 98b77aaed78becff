#!/usr/bin/python3
"""The same intervals solved with scipy.optimize.bisect, as a Python user would.

The polynomial in Python floats (Horner), the same pseudo-random tries when
both ends have the same sign, then scipy.optimize.bisect(f, a, b,
xtol=1e-9). Reads dialogue scripts of gen_intervals.py (the files named, or
standard input); writes "x=<root %.8f>" or "no sign change" for each
interval, and on standard error the time spent after the imports.
Benchmark code only.

    scipy_bisect.py [SCRIPT ...]
"""
import sys
import time

from scipy.optimize import bisect

started = time.perf_counter()
seed = 0  # the program's pseudo-random step, carried over like its seed


def random_real():
    global seed
    seed = (seed * 134775813 + 1) % 4294967296
    return seed * 2.0 ** -32


def sign(y):
    return 0 if y == 0.0 else (1 if y > 0.0 else -1)


def solve(text, out):
    global seed
    seed = 0  # every script is a run of its own
    lines = iter(text.splitlines())
    degree = int(next(lines).split()[0])
    coefficients = [float(next(lines).split()[0]) for _ in range(degree + 1)]  # highest first

    def f(x):
        acc = 0.0
        for c in coefficients:
            acc = acc * x + c
        return acc

    for line in lines:
        a_text, b_text = line.split()[:2]
        left, right = float(a_text), float(b_text)
        left_sign, right_sign = sign(f(left)), sign(f(right))
        width = right - left
        tries = 0
        while left_sign * right_sign > 0 and tries < 100:
            tries += 1
            right = random_real() * width + left
            right_sign = sign(f(right))
        if left_sign * right_sign > 0:
            out.append("no sign change\n")
        elif left_sign == 0 or right_sign == 0:
            out.append("x=%.8f\n" % (right if right_sign == 0 else left))
        else:
            out.append("x=%.8f\n" % bisect(f, left, right, xtol=1e-9))
        if next(lines, "n")[:1] in ("n", "N"):
            break


def main():
    out = []
    if len(sys.argv) > 1:
        for name in sys.argv[1:]:
            with open(name) as script:
                solve(script.read(), out)
    else:
        solve(sys.stdin.read(), out)
    sys.stdout.write("".join(out))
    print("solved in %.3f s after the imports" % (time.perf_counter() - started), file=sys.stderr)


if __name__ == "__main__":
    main()
