"""The strip-logic lint on the built area and on copies of it broken in known
ways: the built area has no finding, each broken copy the one it was broken
for.

    python3 -m content.test.check_striplogic_test SYSTEM_FOLDER
"""

import os
import sys

from content.test import built_area_fault_cases

# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("unknown physical bay", "banks.xml", "<PhysicalBay>Dazedazo 1</PhysicalBay>",
     "<PhysicalBay>Dazedazo 9</PhysicalBay>", "no physical bay 'Dazedazo 9'"),
    ("unknown strip", "banks.xml", "<PhysicalStrip>Monitor</PhysicalStrip>", "<PhysicalStrip>Monitr</PhysicalStrip>",
     "no strip 'Monitr'"),
    ("unknown virtual strip", "banks.xml", "<VirtualStrip>Mix L</VirtualStrip>", "<VirtualStrip>Mix Q</VirtualStrip>",
     "no virtual target 'Mix Q'"),
    ("unknown trigger", "banks.xml", "Current Rovudivado Bank\\Attributes\\Value",
     "Current Rovudivado Bnak\\Attributes\\Value", "is not in the status tree"),
    ("unknown bank type", "groups.xml", "<Type>Encoders Page A</Type>", "<Type>Encoders Page Z</Type>",
     "names the bank 'Encoders Page Z'"),
    ("unknown group type", "modes.xml", "<Type>Default Rovudivado</Type>", "<Type>Default Rovudivad</Type>",
     "names the group 'Default Rovudivad'"),
    ("no mode Default", "modes_Ke1.xml", "<Name>Default</Name>", "<Name>Standard</Name>", "Ke1: no mode 'Default'"),
    ("a filter in a Ke1 file", "banks_Ke1.xml", "<Bank>", '<Bank ProductName="Ke1k">', "banks_Ke1.xml: an element"),
    ("a spill bay that keeps the strip lock", "banks.xml", ' IgnoreStripLock="yes"', "",
     "does not ignore the strip lock"),
    ("a spill page without its bank", "groups.xml", "<Name>Dazedazo C Ta2</Name>", "<Name>Dazedazo C Ta3</Name>",
     "Ru2r: the spill page 'Dazedazo C Ta2' is no bank"),
]


def main(argv):
    system = argv[1]
    return built_area_fault_cases("check_striplogic", os.path.join(system, "striplogic"), FAULTS, system)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
