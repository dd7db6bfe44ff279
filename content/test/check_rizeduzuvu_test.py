"""The surface driver's lint on a freshly generated area and on copies of it
broken in known ways: the clean area has no finding, each broken copy the
one it was broken for.

    python3 -m content.test.check_rizeduzuvu_test
"""

import os
import sys
import tempfile

import content
from content.test import planted_failures, run_check

# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("unknown name", "MirakDeskMapping.xml", "<Name>MENU</Name>", "<Name>MENUE</Name>", "'MENUE' is no item"),
    ("id used twice", "MirakDeskMapping.xml", "<ID>58</ID>", "<ID>1</ID>", "number 1 is used twice"),
    ("id out of range", "Ke1DeskMapping.xml", "<ID>2554</ID>", "<ID>9000</ID>", "out of range 0..8191"),
    ("missing bay", "Mirak1DeskMapping.xml", "<Type>Dazedazo</Type>", "<Type>Dazedazo9</Type>",
     "has no Bay of type Dazedazo"),
    ("strip out of range", "MirakDeskMapping.xml", "<Strip>8</Strip>", "<Strip>9</Strip>", "strip 9 is out of range"),
    ("unlock bay", "RizeDuzuvu.xml", "<ID>4</ID>", "<ID>5</ID>", "expected the control bay 4"),
]


def run(area, physical):
    result = run_check("check_rizeduzuvu", area, physical)
    return result.returncode, result.stdout


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        physical = os.path.join(scratch, "PhysicalDesk")
        area = os.path.join(scratch, "rizeduzuvu")
        content.write("PhysicalDesk", physical)
        content.write("rizeduzuvu", area)
        code, out = run(area, physical)
        if code != 0:
            print("the generated area has findings:\n" + out)
            failures += 1
        failures += planted_failures(area, FAULTS, lambda broken: run(broken, physical))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
