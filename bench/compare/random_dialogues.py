#!/usr/bin/python3
"""Writes random dialogue scripts for comparing two builds' output bytes.

    random_dialogues.py OUT_DIR COUNT [--seed S]

Each script: a degree from 0 to 9; coefficients either drawn at random
(every size from 1e-300 to 1e300, short and long digit strings) or those of
a polynomial built from roots, some of them clustered 1e-12 to 1e-6 apart;
then 1 to 12 intervals: around a root with ends 1e-15 to 1 away from it,
inside a gap between two roots (no change of sign, a hard case for the
tries), or anything. Lines end in LF. Deterministic for a given seed.
"""
import argparse
import os
import random


def number(rng):
    k = rng.random()
    if k < 0.3:
        return "%.17g" % rng.uniform(-10, 10)
    if k < 0.5:
        return "%.6g" % rng.uniform(-5, 5)
    if k < 0.6:
        return "%.17g" % (rng.uniform(-1, 1) * 10 ** rng.randint(-30, 30))
    if k < 0.7:
        return "%d" % rng.randint(-5, 5)
    if k < 0.8:
        return "%.17g" % (rng.uniform(-1, 1) * 10 ** rng.randint(-300, 300))
    return "%.3g" % rng.uniform(-3, 3)


def script(rng):
    degree = rng.randint(0, 9)
    if degree > 0 and rng.random() < 0.5:
        roots = []
        for _ in range(degree):
            if roots and rng.random() < 0.3:
                roots.append(roots[-1] + rng.choice([0, 1e-12, 1e-9, 1e-6]))
            else:
                roots.append(rng.uniform(-4, 4))
        c = [1.0]  # highest power first
        for r in roots:
            n = [0.0] * (len(c) + 1)
            for i, a in enumerate(c):
                n[i] += a
                n[i + 1] -= a * r
            c = n
        scale = rng.choice([1, -2.5, 1e-5, 1e5])
        coefficients = ["%.17g" % (a * scale) for a in c]
        near = roots
    else:
        coefficients = [number(rng) for _ in range(degree + 1)]
        near = [rng.uniform(-5, 5) for _ in range(3)]
    lines = [str(degree)] + coefficients
    count = rng.randint(1, 12)
    for i in range(count):
        k = rng.random()
        if k < 0.4:
            r = rng.choice(near)
            a = r + rng.choice([-1, 1]) * 10 ** rng.uniform(-15, 0)
            b = r + rng.choice([-1, 1]) * 10 ** rng.uniform(-15, 0)
            lines.append("%.17g %.17g" % (a, b))
        elif k < 0.7 and len(near) > 1:
            a, b = sorted(rng.sample(near, 2))
            w = b - a
            lines.append("%.17g %.17g" % (a + w * rng.uniform(0, 0.5), b - w * rng.uniform(0, 0.5)))
        else:
            lines.append("%s %s" % (number(rng), number(rng)))
        lines.append("y" if i < count - 1 else "n")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("count", type=int)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.out_dir, exist_ok=True)
    for s in range(args.count):
        with open(os.path.join(args.out_dir, "s%d.in" % s), "w", newline="\n") as f:
            f.write(script(rng))


if __name__ == "__main__":
    main()
