#!/usr/bin/env python3
"""Checks from its ELF headers (readelf) that a built polyroot is hardened.

    python3 tools/check_hardening.py BINARY [READELF]

BINARY is the program as built, before stripping (build/polyroot): the stack
protector and control-flow protection are read from the compiler switches
that each of the program's compilation units records in its debug
information, and _FORTIFY_SOURCE from the checked calls in the symbol table.
READELF defaults to "readelf" (a cross build passes its own).

Prints one line per property; exits 1 if any is missing, for example
    missing: position-independent (ELF type EXEC, no PIE flag)
"""

import re
import subprocess
import sys

X86_MACHINES = ("Advanced Micro Devices X86-64", "Intel 80386")


def readelf(tool, *args):
    return subprocess.run([tool, "-W", *args], check=True, capture_output=True, text=True).stdout


def attribute(unit, name):
    """The value of a DWARF attribute as readelf prints it, without the form
    and the string offset: "(line_strp) (offset: 0x10): ./posix/main.cc"."""
    m = re.search(r"\b%s\s*:\s*(?:\([^)]*\)\s*)?(?:\(offset: [^)]*\):\s*)?(.*)" % name, unit)
    return m.group(1).strip() if m else None


def own_compilation_units(info):
    """(name, producer) of each compilation unit whose source lies in the
    project: the build maps the source folder to "." (cmake/reproducible.cmake)."""
    units = []
    for unit in info.split("Compilation Unit @")[1:]:
        name, producer = attribute(unit, "DW_AT_name"), attribute(unit, "DW_AT_producer")
        if name and producer and name.startswith("./"):
            units.append((name, producer))
    return units


def main(binary, tool="readelf"):
    header = readelf(tool, "--file-header", binary)
    dynamic = readelf(tool, "--dynamic", binary)
    segments = readelf(tool, "--segments", binary)
    symbols = readelf(tool, "--syms", binary)
    info = readelf(tool, "--debug-dump=info", "--dwarf-depth=1", binary)

    elf_type = re.search(r"Type:\s+(\w+)", header).group(1)
    machine = re.search(r"Machine:\s+(.*)", header).group(1).strip()
    flags_1 = re.search(r"\(FLAGS_1\)\s+Flags:(.*)", dynamic)
    flags_1 = flags_1.group(1).split() if flags_1 else []
    flags = re.search(r"\(FLAGS\)\s+(.*)", dynamic)
    flags = flags.group(1).split() if flags else []
    stack = re.search(r"GNU_STACK(?:\s+\S+){5}\s+(\S+)", segments)
    checked_calls = sorted({
        m.group(1)
        for m in re.finditer(r"\s(__[a-z]+_chk)(?:@\S*)?(?:\s|$)", symbols)
        if m.group(1) not in ("__stack_chk", "__chk")
    })
    units = own_compilation_units(info)

    checks = [
        ("position-independent", elf_type == "DYN" and "PIE" in flags_1,
         "ELF type %s, FLAGS_1 %s" % (elf_type, " ".join(flags_1) or "none")),
        ("RELRO", "GNU_RELRO" in segments, "a GNU_RELRO segment"),
        ("bind now (full RELRO)", "BIND_NOW" in flags or "NOW" in flags_1,
         "FLAGS %s, FLAGS_1 %s" % (" ".join(flags) or "none", " ".join(flags_1) or "none")),
        ("non-executable stack", stack is not None and "E" not in stack.group(1),
         "GNU_STACK %s" % (stack.group(1) if stack else "absent")),
        ("_FORTIFY_SOURCE", bool(checked_calls),
         "checked calls: %s" % (" ".join(checked_calls) or "none")),
    ]
    missing_protector = [n for n, p in units if not re.search(r"-fstack-protector-(strong|all)", p)]
    checks.append(("stack protector", bool(units) and not missing_protector,
                   "%d own compilation units, without it: %s" %
                   (len(units), " ".join(missing_protector) or "none")))
    if machine in X86_MACHINES:
        missing_cf = [n for n, p in units if not re.search(r"-fcf-protection(?!=none)", p)]
        checks.append(("control-flow protection", bool(units) and not missing_cf,
                       "without it: %s" % (" ".join(missing_cf) or "none")))

    failed = False
    for name, ok, detail in checks:
        print("%s: %s (%s)" % ("ok" if ok else "missing", name, detail))
        failed |= not ok
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
