#!/usr/bin/env python3
"""Every real root of degree-9 polynomials: polyroot's certified finder
beside numpy.roots (all complex roots, uncertified) on the same
polynomials, in one run. Prints microseconds per polynomial for each.

Usage: /usr/bin/python3 bench/all_roots/vs_numpy.py BENCH_BINARY [COUNT]
(BENCH_BINARY: all_roots_bench, built by -DPOLYROOT_BENCH=ON.)
"""
import os
import subprocess
import sys
import tempfile
import timeit

import numpy

here = os.path.dirname(os.path.abspath(__file__))


def main():
    bench = sys.argv[1]
    count = sys.argv[2] if len(sys.argv) > 2 else "1000"
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(here, "make_cases.py"), folder, count], check=True)
        print("%-10s %14s %14s" % ("family", "polyroot us", "numpy.roots us"))
        for family in ("planted", "integers", "doubles"):
            path = os.path.join(folder, family + ".txt")
            ours = subprocess.run([bench, path, "3"], capture_output=True, text=True, check=True).stdout
            ours_us = float(ours.split(",")[2].split()[0])
            polys = []
            with open(path) as f:
                for line in f:
                    values = line.split()
                    polys.append([float.fromhex(v) for v in values[1:11]][::-1])  # highest first
            seconds = min(timeit.repeat(lambda: [numpy.roots(p) for p in polys], number=1, repeat=3))
            print("%-10s %14.1f %14.1f" % (family, ours_us, seconds * 1e6 / len(polys)))


if __name__ == "__main__":
    main()
