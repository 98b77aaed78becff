#!/usr/bin/python3
"""Writes the dialogue scripts of the throughput benchmark.

Two polynomials of each degree from 1 to 9 (18 in all; the second of each
degree from 2 on has a pair of complex roots), and 100,000 intervals spread
over them, each a dialogue script of its own:

    degree / coefficients, one a line / "a b" / "y" / "a b" / ... / "n"

Each interval is one of three kinds, drawn with fixed weights:
  ends   one real root between the ends: the signs differ at the ends;
  tries  two neighbouring real roots between the ends: both ends have the
         same sign and the random tries have to find a point between them;
  none   no real root between the ends: every one of the 100 tries fails.
A kind a polynomial cannot have (two real roots for degree 1) falls back
to "ends". The kinds are what the generator aims at; bench/throughput/floor.c
counts what actually happens.

    gen_intervals.py OUT_DIR [--intervals N] [--seed S]

Deterministic for a given seed. Lines end in LF (the program turns LF into
CR LF itself). Also writes OUT_DIR/manifest.txt (file, degree, intervals).
"""
import argparse
import os
import random

import numpy

DEGREES = range(1, 10)
POLYNOMIALS_PER_DEGREE = 2
KIND_WEIGHTS = (("ends", 45), ("tries", 35), ("none", 20))


def multiply(p, q):
    """Product of two coefficient lists, highest power first."""
    r = [0.0] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            r[i + j] += a * b
    return r


def spaced_roots(rng, count, low=-4.0, high=4.0, spacing=0.3):
    while True:
        roots = sorted(round(rng.uniform(low, high), 3) for _ in range(count))
        if all(b - a >= spacing for a, b in zip(roots, roots[1:])):
            return roots


def make_polynomial(rng, degree, complex_pair):
    real_count = degree - 2 if complex_pair else degree
    lead = round(rng.choice((-1, 1)) * rng.uniform(0.5, 3.0), 2)
    coefficients = [lead]
    for r in spaced_roots(rng, real_count):
        coefficients = multiply(coefficients, [1.0, -r])
    if complex_pair:
        c, s = rng.uniform(-3, 3), rng.uniform(0.5, 2.0)
        coefficients = multiply(coefficients, [1.0, -2 * c, c * c + s * s])
    # Ten significant digits: short tokens that every reader parses alike.
    text = ["%.10g" % c for c in coefficients]
    values = [float(t) for t in text]
    roots = numpy.roots(values)
    real = sorted(float(r.real) for r in roots if abs(r.imag) < 1e-9)
    return text, real


def end_text(x):
    return "%.6g" % x


def interval(rng, kind, roots):
    """Two ends for the kind, or None when the polynomial cannot have it."""
    n = len(roots)
    # Gaps: what lies left of each root up to the previous one (or 1.5 out).
    left = [roots[i - 1] if i > 0 else roots[0] - 1.5 for i in range(n)] if n else []
    right = [roots[i + 1] if i + 1 < n else roots[-1] + 1.5 for i in range(n)] if n else []
    if kind == "ends" and n >= 1:
        i = rng.randrange(n)
        a = roots[i] - rng.uniform(0.05, 0.45) * (roots[i] - left[i])
        b = roots[i] + rng.uniform(0.05, 0.45) * (right[i] - roots[i])
        return (b, a) if rng.random() < 0.2 else (a, b)
    if kind == "tries" and n >= 2:
        i = rng.randrange(n - 1)
        a = roots[i] - rng.uniform(0.05, 0.3) * (roots[i] - left[i])
        b = roots[i + 1] + rng.uniform(0.05, 0.3) * (right[i + 1] - roots[i + 1])
        return (a, b)
    if kind == "none":
        if n == 0:
            a = rng.uniform(-5, 5)
            return (a, a + rng.uniform(0.1, 3))
        # Inside a gap between neighbouring roots, or outside all of them.
        i = rng.randrange(n + 1)
        lo = roots[i - 1] if i > 0 else roots[0] - 3
        hi = roots[i] if i < n else roots[-1] + 3
        width = hi - lo
        a = lo + rng.uniform(0.05, 0.4) * width
        b = hi - rng.uniform(0.05, 0.4) * width
        return (a, b)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--intervals", type=int, default=100_000)
    parser.add_argument("--seed", type=int, default=20261212)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.out_dir, exist_ok=True)

    plan = [(d, k) for d in DEGREES for k in range(POLYNOMIALS_PER_DEGREE)]
    share, extra = divmod(args.intervals, len(plan))
    kinds, weights = zip(*KIND_WEIGHTS)
    manifest = []
    for index, (degree, k) in enumerate(plan):
        count = share + (1 if index < extra else 0)
        coefficients, roots = make_polynomial(rng, degree, complex_pair=(k == 1 and degree >= 2))
        lines = [str(degree)] + coefficients
        for j in range(count):
            kind = rng.choices(kinds, weights)[0]
            ends = interval(rng, kind, roots) or interval(rng, "ends", roots) or interval(rng, "none", roots)
            lines.append("%s %s" % tuple(end_text(e) for e in ends))
            lines.append("n" if j == count - 1 else "y")
        name = "poly%d_%d.in" % (degree, k + 1)
        with open(os.path.join(args.out_dir, name), "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        manifest.append("%s %d %d" % (name, degree, count))
    with open(os.path.join(args.out_dir, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
