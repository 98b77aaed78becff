#!/usr/bin/env python3
"""The exact root finder against an exact oracle outside our code: SymPy.

Each case is a polynomial with double coefficients and an interval. The
probe (roots_probe, built from roots/) gives every root it finds; SymPy,
on the exact rational values of the same doubles (Fraction(float)), gives
the square-free decomposition and, for each factor, the number of its real
roots in any closed interval (Sturm in exact rationals). For each factor f
of multiplicity k the probe must report exactly as many roots of
multiplicity k as f has in [a, b]; a root given as a double must be a root
of f; a bracket must be two neighbouring doubles inside [a, b] holding, in
its open inside, exactly as many roots of f as the probe put there; and the
roots must come in increasing order. Together: none missed, none invented,
each multiplicity right.

Usage: /usr/bin/python3 tests/roots/sympy_oracle.py [--random N] PROBE [ARG...]
(PROBE ARG... is the command, an emulator before the probe included.)
Exit status 0 when every case agrees, 1 otherwise, 77 without SymPy.
"""

import math
import random
import subprocess
import sys
from fractions import Fraction

try:
    import sympy
except ImportError:
    print("sympy_oracle: SymPy is not installed (Debian package python3-sympy)")
    sys.exit(77)

X = sympy.Symbol("x")


def product_coefficients(roots):
    """Coefficients (lowest first), as doubles, of prod (x - r)."""
    poly = sympy.Poly(1, X, domain="QQ")
    for r in roots:
        poly *= sympy.Poly(X - sympy.Rational(r), X, domain="QQ")
    return [float(c) for c in reversed(poly.all_coeffs())]


def scaled(coefficients, power):
    return [math.ldexp(c, power) for c in coefficients]


def table():
    """(name, coefficients lowest first, a, b)."""
    cases = [
        ("x^2-1", [-1.0, 0.0, 1.0], -2.0, 2.0),
        ("(x-1)(x-2)(x-3)", [-6.0, 11.0, -6.0, 1.0], 0.0, 4.0),
        ("x^4-5x^2+4", [4.0, 0.0, -5.0, 0.0, 1.0], -3.0, 3.0),
        ("double root x^2-2x+1", [1.0, -2.0, 1.0], 0.0, 2.0),
        ("close pair x^2-2.001x+1.001", [1.001, -2.001, 1.0], 0.0, 2.0),
        ("(x-1)^3", [-1.0, 3.0, -3.0, 1.0], 0.0, 3.0),
        ("(x^2-2)^2 tangent at irrational points", [4.0, 0.0, -4.0, 0.0, 1.0], -2.0, 2.0),
        ("(x^2-2)^2 ends reversed", [4.0, 0.0, -4.0, 0.0, 1.0], 2.0, -2.0),
        ("x^2+1 no real root", [1.0, 0.0, 1.0], -10.0, 10.0),
        ("Wilkinson-like prod(x-k), k=1..9", product_coefficients(range(1, 10)), 0.0, 10.0),
        ("Mignotte-like x^9-2(16x-1)^2", [-2.0, 64.0, -512.0, 0, 0, 0, 0, 0, 0, 1.0], -2.0, 2.0),
        ("two roots in one bracket: x^9-2(6144x-1)^2", [-2.0, 24576.0, -75497472.0, 0, 0, 0, 0, 0, 0, 1.0], 0.0, 20.0),
        ("roots at both ends", product_coefficients([-1, 3]), -1.0, 3.0),
        ("root at one end only", product_coefficients([0, 5]), 0.0, 4.0),
        ("cluster 2^-30 apart", product_coefficients([1, 1 + Fraction(1, 2**30), 1 + Fraction(2, 2**30)]), 0.0, 2.0),
        ("cluster 2^-30 apart, multiplicities", product_coefficients([1, 1, 1 + Fraction(1, 2**30)]), 0.0, 2.0),
        ("(x-1/3)^2, a rounded square", product_coefficients([Fraction(1, 3)] * 2), 0.0, 1.0),
        ("(x-0.5)^9", product_coefficients([Fraction(1, 2)] * 9), 0.0, 1.0),
        ("(x-1)^9", product_coefficients([1] * 9), 0.0, 2.0),
        ("(x+2)^4 (x-3)^5", product_coefficients([-2] * 4 + [3] * 5), -5.0, 5.0),
        ("(x-1)^2 (x-2)^3 (x-3)^4", product_coefficients([1] * 2 + [2] * 3 + [3] * 4), 0.0, 4.0),
        ("rational roots 1/2, 2/3, -7/5", product_coefficients([Fraction(1, 2), Fraction(2, 3), Fraction(-7, 5)]), -2.0, 2.0),
        ("degree 0 nonzero", [5.0], -1.0, 1.0),
        ("interval a point that is a root", [-6.0, 11.0, -6.0, 1.0], 2.0, 2.0),
        ("interval a point that is no root", [-6.0, 11.0, -6.0, 1.0], 2.5, 2.5),
        ("x^2-2 over the whole double range", [-2.0, 0.0, 1.0], -1.7976931348623157e308, 1.7976931348623157e308),
        ("roots on the 1e-300 scale: 1e300 x^2 - 1e-300", [-1e-300, 0.0, 1e300], -1.0, 1.0),
        ("x (x - 1e-300)", [0.0, -1e-300, 1.0], -1.0, 1.0),
        ("scaled by 2^600: prod(x-k), k=1..5", scaled(product_coefficients(range(1, 6)), 600), 0.0, 6.0),
        ("scaled by 2^-600: (x^2-2)^2", scaled([4.0, 0.0, -4.0, 0.0, 1.0], -600), -2.0, 2.0),
        ("roots scaled to 2^-500: (x-2^-500)(x+3*2^-500)", product_coefficients([Fraction(1, 2**500), Fraction(-3, 2**500)]), -1.0, 1.0),
        ("subnormal coefficient", [5e-324, 1.0], -1.0, 1.0),
        ("coefficients 1e-300 and 1e300 together", [1e-300, -1.0, 1e300], -1.0, 1.0),
    ]
    return [(name, [float(x) for x in c], float(a), float(b)) for name, c, a, b in cases]


def random_cases(count, seed=20261213):
    rng = random.Random(seed)
    cases = []
    for n in range(count):
        degree = rng.randint(1, 9)
        kind = n % 5
        if kind == 0:  # small integers
            c = [float(rng.randint(-20, 20)) for _ in range(degree + 1)]
        elif kind == 1:  # planted roots with multiplicities
            roots = []
            while len(roots) < degree:
                r = Fraction(rng.randint(-40, 40), rng.choice([1, 2, 3, 4, 8]))
                roots += [r] * rng.randint(1, min(3, degree - len(roots)))
            c = product_coefficients(roots)
        elif kind == 2:  # doubles of a few magnitudes
            c = [rng.uniform(-1, 1) * 2.0 ** rng.randint(-8, 8) for _ in range(degree + 1)]
        elif kind == 3:  # pairs of roots 2^-10 to 2^-45 apart (rounded to doubles, close still)
            roots = []
            while len(roots) < max(degree, 2):
                r = Fraction(rng.randint(-300, 300), 64)
                roots += [r, r + Fraction(1, 2 ** rng.randint(10, 45))]
            c = product_coefficients(roots[:max(degree, 2)])
        else:  # x^2 - s repeated, tangent at irrational points, with rational roots beside
            poly, placed = sympy.Poly(1, X, domain="QQ"), 0
            while placed < degree:
                if degree - placed >= 2 and rng.random() < 0.6:
                    times = rng.randint(1, (degree - placed) // 2)
                    poly *= sympy.Poly(X**2 - rng.choice([2, 3, 5, 6, 7, 12]), X, domain="QQ") ** times
                    placed += 2 * times
                else:
                    poly *= sympy.Poly(X - sympy.Rational(Fraction(rng.randint(-20, 20), rng.choice([1, 2, 4]))), X, domain="QQ")
                    placed += 1
            c = [float(x) for x in reversed(poly.all_coeffs())]
        if c[-1] == 0.0:
            c[-1] = 1.0
        a, b = sorted([rng.uniform(-12, 12), rng.uniform(-12, 12)])
        cases.append(("random %d" % n, c, a, b))
    return cases


def parse(line):
    line = line.strip()
    if line in ("none", "every", "not-finite"):
        return line
    roots = []
    for part in line.split(" ; "):
        lower, upper, multiplicity = part.split()
        roots.append((float.fromhex(lower), float.fromhex(upper), int(multiplicity)))
    return roots


def check(name, coefficients, a, b, answer):
    """Returns a list of the disagreements."""
    problems = []
    poly = sympy.Poly(sum(sympy.Rational(Fraction(c)) * X**i for i, c in enumerate(coefficients)), X, domain="QQ")
    if poly.is_zero:
        return [] if answer == "every" else ["zero polynomial, probe says %r" % (answer,)]
    lo, hi = (a, b) if a <= b else (b, a)
    rlo, rhi = sympy.Rational(Fraction(lo)), sympy.Rational(Fraction(hi))
    roots = [] if answer == "none" else answer
    if isinstance(roots, str):
        return ["probe says %r" % roots]
    for i in range(1, len(roots)):
        if (roots[i][0], roots[i][1]) < (roots[i - 1][0], roots[i - 1][1]):
            problems.append("roots out of order: %r" % (roots,))
    _, factors = poly.sqf_list()
    for factor, k in factors:
        if factor.degree() < 1:
            continue
        expected = factor.count_roots(rlo, rhi)
        mine = [r for r in roots if r[2] == k]
        if len(mine) != expected:
            problems.append("multiplicity %d: SymPy has %d roots in [a, b], probe %d" % (k, expected, len(mine)))
        brackets = {}
        for lower, upper, _ in mine:
            if not (lo <= lower <= upper <= hi):
                problems.append("root [%r, %r] outside [%r, %r]" % (lower, upper, lo, hi))
            if lower == upper:
                if factor.eval(sympy.Rational(Fraction(lower))) != 0:
                    problems.append("%r is no root of multiplicity %d" % (lower, k))
            else:
                if math.nextafter(lower, math.inf) != upper:
                    problems.append("bracket [%r, %r] is not two neighbouring doubles" % (lower, upper))
                brackets[(lower, upper)] = brackets.get((lower, upper), 0) + 1
        for (lower, upper), n in brackets.items():
            rl, ru = sympy.Rational(Fraction(lower)), sympy.Rational(Fraction(upper))
            inside = factor.count_roots(rl, ru) - (factor.eval(rl) == 0) - (factor.eval(ru) == 0)
            if inside != n:
                problems.append("bracket [%r, %r]: SymPy has %d roots inside, probe %d" % (lower, upper, inside, n))
    return problems


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    args = sys.argv[1:]
    count = 500
    if len(args) >= 2 and args[0] == "--random":
        count = int(args[1])
        args = args[2:]
    probe = args
    cases = table() + random_cases(count)
    lines = []
    for _, c, a, b in cases:
        lines.append("%d %s %s %s" % (len(c) - 1, " ".join(x.hex() for x in c), a.hex(), b.hex()))
    run = subprocess.run(probe, input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print("probe failed with status %d: %s" % (run.returncode, run.stderr))
        return 1
    answers = run.stdout.splitlines()
    if len(answers) != len(cases):
        print("probe gave %d answers for %d cases" % (len(answers), len(cases)))
        return 1
    failed = 0
    roots_seen = 0
    for (name, c, a, b), line in zip(cases, answers):
        answer = parse(line)
        if isinstance(answer, list):
            roots_seen += len(answer)
        problems = check(name, c, a, b, answer)
        if problems:
            failed += 1
            print("FAIL %s: %s over [%r, %r]" % (name, c, a, b))
            for p in problems:
                print("  " + p)
    print("sympy_oracle: %d cases (%d table, %d random), %d roots, %d disagreeing"
          % (len(cases), len(table()), count, roots_seen, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
