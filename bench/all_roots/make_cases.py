#!/usr/bin/env python3
"""Degree-9 polynomials for the all-roots benchmark, one family per file,
in the probe's line format (hexadecimal floats), from a fixed seed.

  planted    prod (x - r_i), nine integer roots from -20 to 20 (repeats allowed)
  integers   random integer coefficients from -100 to 100
  doubles    random doubles in (-1, 1) times 2^k, k from -8 to 8
Each with the interval [-25, 25].

Usage: make_cases.py OUT_DIR [COUNT]
"""
import os
import random
import sys


def planted(rng):
    poly = [1]
    for _ in range(9):
        r = rng.randint(-20, 20)
        poly = [0] + poly
        for i in range(len(poly) - 1):
            poly[i] -= r * poly[i + 1]
    return [float(c) for c in poly]


def integers(rng):
    c = [float(rng.randint(-100, 100)) for _ in range(10)]
    c[9] = float(rng.choice([-1, 1]) * rng.randint(1, 100))
    return c


def doubles(rng):
    return [rng.uniform(-1, 1) * 2.0 ** rng.randint(-8, 8) for _ in range(10)]


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    os.makedirs(out, exist_ok=True)
    for name, make in (("planted", planted), ("integers", integers), ("doubles", doubles)):
        rng = random.Random(20261213)
        with open(os.path.join(out, name + ".txt"), "w") as f:
            for _ in range(count):
                c = make(rng)
                f.write("9 %s %s %s\n" % (" ".join(x.hex() for x in c), (-25.0).hex(), (25.0).hex()))


if __name__ == "__main__":
    main()
