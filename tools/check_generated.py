#!/usr/bin/env python3
"""Runs every table generator into a fresh folder and compares what it
writes with the checked-in files, so that a table edited by hand (or a
generator changed without regenerating) fails the tests.

Usage: python3 tools/check_generated.py [SOURCE_ROOT]
"""

import filecmp
import os
import subprocess
import sys
import tempfile

# Each generator and the files it writes, relative to the source root.
GENERATED = {
    "tools/gen_texts.py": ["solver/dialogue_texts.inc", "runtime/usage_texts.inc",
                           "runtime/all_roots_texts.inc", "errors/message_table.inc"],
    "tools/gen_powers_of_ten.py": ["numbers/powers_of_ten.inc"],
    "tools/gen_cp932_table.py": ["text/cp932_table.inc"],
    "tools/gen_char_widths.py": ["platform/char_widths.inc"],
}


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    stale = []
    with tempfile.TemporaryDirectory() as out:
        for generator, files in GENERATED.items():
            for f in files:
                os.makedirs(os.path.join(out, os.path.dirname(f)), exist_ok=True)
            subprocess.run([sys.executable, os.path.join(root, generator), out], check=True)
            for f in files:
                if not filecmp.cmp(os.path.join(out, f), os.path.join(root, f), shallow=False):
                    stale.append("%s differs from what %s writes" % (f, generator))
    for line in stale:
        print(line)
    if stale:
        print("regenerate from the source root: python3 <generator>")
        return 1
    print("%d generated files match their generators" % sum(len(f) for f in GENERATED.values()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
