"""Breaks copies of the built isolation area and its neighbours in known ways
and expects content.test.check_isolation to name each fault.

    python3 -m content.test.check_isolation_test SYSTEM_FOLDER
"""

import sys

from content.test import broken_copies_main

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


def main(arguments):
    broken_copies_main("check_isolation", "isolation", AREAS, CASES, __doc__, arguments)


if __name__ == "__main__":
    main(sys.argv[1:])
