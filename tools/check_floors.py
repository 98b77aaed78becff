#!/usr/bin/env python3
"""Checks that the program's folders are floors: each builds only on the
floors below it.

  includes  every #include of the program's own code in a program folder
            names a file of the same folder or of a lower floor, and none
            names anything under tests/ (but a system's main.cc, which
            names the test build's hooks in tests/hooks/);
  calls     every symbol that a floor's library leaves undefined is defined
            by the same floor or a lower one (or by no floor at all: the C
            and C++ libraries); a low floor reaches a higher one only through
            what start-up installs, never by a call that the linker resolves
            upwards.

Usage: python3 tools/check_floors.py includes SOURCE_ROOT
       python3 tools/check_floors.py calls NM FLOOR=LIBRARY ...   (lowest first)
"""

import os
import re
import subprocess
import sys

# From the ground up. The systems share the top floor and never include
# each other.
FLOORS = ["text", "arith", "roots", "errors", "platform", "numbers", "streams", "solver", "runtime"]
SYSTEMS = ["posix", "windows", "web"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def level(folder):
    if folder in FLOORS:
        return FLOORS.index(folder)
    if folder in SYSTEMS:
        return len(FLOORS)
    return None


def check_includes(root):
    problems = []
    files = 0
    for folder in FLOORS + SYSTEMS:
        top = os.path.join(root, folder)
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                if not re.search(r"\.(cc|h|inc)$", name):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                files += 1
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        target_folder = target.split("/")[0]
                        where = "%s:%d: includes %s" % (rel, number, target)
                        # A system's main.cc is also the test build's, which
                        # takes its hooks from tests/hooks/ (under
                        # POLYROOT_TEST_HOOKS); nothing else names test code.
                        if target.startswith("tests/hooks/") and name == "main.cc" and (
                            rel.split(os.sep)[0] in SYSTEMS):
                            continue
                        if target_folder == "tests":
                            problems.append(where + " (test code)")
                        elif target_folder == folder:
                            continue
                        elif level(target_folder) is None:
                            problems.append(where + " (not a floor)")
                        elif level(target_folder) >= level(folder):
                            problems.append(where + " (%s is not below %s)" % (target_folder, folder))
    return files, problems


def symbols(nm, library, defined):
    flag = "--defined-only" if defined else "--undefined-only"
    out = subprocess.run([nm, flag, "--format=posix", library], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        # Member headers ("lib.a[x.o]:") and weak or common definitions that
        # any floor may carry (inline functions, templates) are not calls.
        if len(parts) < 2 or line.endswith(":"):
            continue
        if defined and parts[1] in ("W", "V", "w", "v", "u"):
            continue
        names.add(parts[0])
    return names


def check_calls(nm, pairs):
    floors = [p.split("=", 1) for p in pairs]
    defined = [symbols(nm, lib, True) for _, lib in floors]
    problems = []
    for i, (floor, lib) in enumerate(floors):
        for name in sorted(symbols(nm, lib, False)):
            for j in range(i + 1, len(floors)):
                if name in defined[j]:
                    problems.append("%s calls %s, defined in %s" % (floor, name, floors[j][0]))
    return len(floors), problems


def main(argv):
    if len(argv) >= 3 and argv[1] == "includes":
        count, problems = check_includes(argv[2])
        what = "%d files" % count
    elif len(argv) >= 4 and argv[1] == "calls":
        count, problems = check_calls(argv[2], argv[3:])
        what = "%d libraries" % count
    else:
        print(__doc__)
        return 2
    for p in problems:
        print(p)
    if problems:
        return 1
    print("%s: every %s goes to the same floor or a lower one" % (what, argv[1][:-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
