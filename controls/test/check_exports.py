"""Checks that every control library defines exactly its exports in its
dynamic symbol table (what dlopen and dlsym see), as the index the build
writes lists them (cmake/Zelk.cmake, zelk_control_library):

    python3 check_exports.py INDEX [--expect-fault LIBRARY=MODULE:EXPORTS]

--expect-fault checks a module of the caller's choice against exports of
its choice and succeeds only when the check finds it at fault.
"""

import subprocess
import sys


def defined_symbols(module):
    """The names the module's dynamic symbol table defines."""
    listing = subprocess.run(["nm", "-D", "--defined-only", module], check=True, capture_output=True, text=True)
    return {line.split()[-1] for line in listing.stdout.splitlines() if line.strip()}


def faults(name, module, exports):
    defined = defined_symbols(module)
    wanted = set(exports)
    found = []
    if defined - wanted:
        found.append(f"{name} defines what it does not export: {', '.join(sorted(defined - wanted))}")
    if wanted - defined:
        found.append(f"{name} lacks its exports: {', '.join(sorted(wanted - defined))}")
    return found


def main(arguments):
    if not arguments:
        raise SystemExit(__doc__)
    if len(arguments) == 3 and arguments[1] == "--expect-fault":
        name, _, rest = arguments[2].partition("=")
        module, _, exports = rest.rpartition(":")
        if not faults(name, module, exports.split(",")):
            raise SystemExit(f"the check finds nothing wrong with {module}")
        return
    rows = []
    with open(arguments[0], encoding="utf-8") as index:
        for line in index:
            if line.startswith("#") or not line.strip():
                continue
            name, module, exports = line.rstrip("\n").split("\t")[:3]
            rows.append((name, module, exports.split(",")))
    if not rows:
        raise SystemExit("the index lists no control library")
    found = [fault for row in rows for fault in faults(*row)]
    for fault in found:
        print(fault)
    if found:
        raise SystemExit(1)
    print(f"{len(rows)} control libraries define exactly their exports")


main(sys.argv[1:])
