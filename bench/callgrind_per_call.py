#!/usr/bin/env python3
"""Instructions per call of a function, from a callgrind output file.

    callgrind_per_call.py CALLGRIND_OUT FUNCTION

FUNCTION is matched against the start of the demangled name's last part
(e.g. "StartRun" matches polyroot::StartRun(...)); calls made from inside a
function of that name are left out, so that a wrapper or recursion counts
once. Prints the inclusive instruction count divided by the number of calls.
"""
import re
import sys


def main():
    path, want = sys.argv[1], sys.argv[2]
    pattern = re.compile(r"(^|::)" + re.escape(want) + r"\(")
    names = {}

    def name_of(field):
        m = re.match(r"\((\d+)\)(?: (.*))?", field)
        if not m:
            return field
        if m.group(2) is not None:
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), "")

    calls = cost = 0
    fn = cfn = ""
    pending = None
    for line in open(path):
        if line.startswith("fn="):
            fn = name_of(line[3:].strip())
        elif line.startswith("cfn="):
            cfn = name_of(line[4:].strip())
        elif line.startswith("calls="):
            pending = int(line[6:].split()[0])
        elif pending is not None:
            if pattern.search(cfn) and not pattern.search(fn):
                calls += pending
                cost += int(line.split()[1])
            pending = None
    if calls == 0:
        sys.exit("no call of %s in %s" % (want, path))
    print("%.1f" % (cost / calls))


main()
