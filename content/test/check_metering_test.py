"""The metering check on the built area and on copies of it broken in known
ways: the built area has no finding, each broken copy the one it was broken
for.

    python3 -m content.test.check_metering_test SYSTEM_FOLDER
"""

import sys

from content.test import check_built_and_broken

# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("unknown link type", "meters.xml", "<Type>GateMeter</Type>", "<Type>GateMetr</Type>",
     "Ta2: Input: 'Input Gate Meter': no link type 'GateMetr'"),
    ("unknown link type on the Ke1", "meters_Ke1.xml", "<Type>SimpleMeterSmall</Type>", "<Type>SimpleMeterTiny</Type>",
     "Ke1: Input: 'Input Desk Meter': no link type 'SimpleMeterTiny'"),
    ("a kind without its table", "meterlinks.xml", "<Table>MeterGrm5Elems</Table>", "",
     "'Deesser Grm Meter': no table"),
    ("an unknown table", "meterlinks.xml", "<Table>MeterGrm5Elems</Table>", "<Table>MeterGrm5Elem</Table>",
     "no table 'MeterGrm5Elem'"),
    ("a decaying kind without its rate", "meterlinks.xml", '<DecayRate type="r8">25.0</DecayRate>', "",
     "'DecayMeter' has no DecayRate"),
    ("a class word that makes no link", "meterlinks.xml", "<MeterType>DynamicEQRelMeter</MeterType>",
     "<MeterType>DynamicEQRelativeMeter</MeterType>", "the class word 'DynamicEQRelativeMeter' makes no link"),
    ("an unknown parameter", "meters.xml", "<Source>Gate Meter</Source>", "<Source>Gate Metre</Source>",
     "has no parameter 'Gate Metre' of function 'Dynamics'"),
    ("an unknown function", "meters.xml", "<Function>MonitorA</Function>", "<Function>MonitorC</Function>",
     "'Monitor' has no function 'MonitorC'"),
    ("an unknown target meter", "meters.xml", "<Target>Deesser Meter</Target>", "<Target>Desser Meter</Target>",
     "the strip 'Input' has no meter 'Desser Meter'"),
    ("a decaying target without a peak", "meters.xml", "<Target>Gui Meter</Target>", "<Target>Grm Meter</Target>",
     "the meter 'Grm Meter' of 'Input' has no 'Peak'"),
    ("a selection outside the status tree", "meters.xml", "Input Meter Selection", "Input Meter Selected",
     "is no status attribute"),
]


def main(argv):
    return check_built_and_broken("check_metering", "Metering", argv[1], FAULTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
