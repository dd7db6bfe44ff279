"""Breaks copies of the built isolation area and its neighbours in known ways
and expects content.test.check_isolation to name each fault.

    python3 -m content.test.check_isolation_test SYSTEM_FOLDER
"""

import pathlib
import shutil
import sys
import tempfile

from content.test import run_check, run_check_here

AREAS = ("isolation", "Mixer", "VirtualDesk", "busassign")

# (file, text replaced, replacement, what the check must say)
CASES = [
    (None, None, None, None),
    ("isolation/isolation.xml", "<Name>Gate Hold</Name>", "<Name>Gate H\u00f6ld</Name>", "not ASCII"),
    ("isolation/isolation_Ke1.xml", "<Effect>", '<Effect ProductName="Ke1k"><Type>DynamicEQ</Type>'
     "<AutomationGroup>DynamicEQ Effects</AutomationGroup></Effect><Effect>", "isolation_Ke1.xml shows"),
    ("isolation/isolation.xml", '<Function ProductName="Ke5k,Ke7k">', '<Function ProductName="Ke5k,Ke7k,Ta2">',
     "Ta2: isolation.xml shows"),
    ("Mixer/Functions.xml", "<Parameter><Name>Compressor Ratio</Name>", "<Parameter><Name>Ratio</Name>",
     "no parameter 'Compressor Ratio'"),
    ("Mixer/Functions.xml", "<Name>Isolate Delay</Name>", "<Name>Delay Isolated</Name>",
     "no attribute 'Isolate Delay'"),
    ("Mixer/Channels.xml", "<Name>DEQToDisplay</Name>", "<Name>DEQ</Name>", "no attribute 'DEQToDisplay'"),
    ("VirtualDesk/Strips.xml", "<Name>GEQIsolateSelection</Name>", "<Name>GEQIsolate</Name>",
     "no button 'GEQIsolateSelection'"),
    ("busassign/AssignableBusses.xml", "<Name>Aux On/Off</Name>", "<Name>Aux</Name>",
     "no parameter '1 Bus Aux On/Off'"),
]


def run(system, broken):
    """The check on the copy: the unbroken one as the build's test runs it, a broken one in this process."""
    return (run_check_here if broken else run_check)("check_isolation", system / "isolation")


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    source = pathlib.Path(arguments[0])
    failures = []
    for relative, old, new, expected in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            system = pathlib.Path(scratch)
            for area in AREAS:
                shutil.copytree(source / area, system / area)
            if relative is not None:
                path = system / relative
                text = path.read_text(encoding="utf-8")
                if old not in text:
                    failures.append(f"{relative}: the case's text '{old}' is not there")
                    continue
                path.write_text(text.replace(old, new, 1), encoding="utf-8")
            result = run(system, relative is not None)
            if expected is None and result.returncode != 0:
                failures.append("the unbroken copy fails:\n" + result.stderr)
            elif expected is not None and (result.returncode == 0 or expected not in result.stderr):
                failures.append(f"{relative}: expected '{expected}', got:\n{result.stderr[:2000]}")
    if failures:
        raise SystemExit("\n".join(failures))


if __name__ == "__main__":
    main(sys.argv[1:])
