"""Breaks copies of the built copy configuration and its neighbours in known
ways and expects content.test.check_copypaste to name each fault.

    python3 -m content.test.check_copypaste_test SYSTEM_FOLDER
"""

import sys

from content.test import broken_copies_main

AREAS = ("copypaste", "Mixer", "VirtualDesk", "busassign", "clipboardlibrarymanagement")

# (file, text replaced, replacement, what the check must say)
CASES = [
    (None, None, None, None),
    ("copypaste/copypaste.xml", "<Name>Gate Hold</Name>", "<Name>Gate H\u00f6ld</Name>", "not ASCII"),
    ("copypaste/copypaste.xml", '<Function ProductName="Ke5k,Ke7k">', '<Function ProductName="Ke5k,Ke7k,Ta2">',
     "Ta2: copypaste.xml shows"),
    ("copypaste/copypaste_Ke1.xml", "<Name>24 Bus On/Off</Name>", "<Name>25 Bus On/Off</Name>",
     "Ke1: copypaste_Ke1.xml shows"),
    ("Mixer/Functions.xml", "<Parameter><Name>Compressor Ratio</Name>", "<Parameter><Name>Ratio</Name>",
     "no parameter 'Compressor Ratio'"),
    ("Mixer/Functions.xml", "<Name>Copy Equalizer</Name>", "<Name>Copy EQ</Name>",
     "no attribute 'Copy Equalizer'"),
    ("Mixer/Parameters.xml", "<Name>Copy Bus</Name>", "<Name>Copy Buss</Name>", "no attribute 'Copy Bus'"),
    ("Mixer/Mixers.xml", "<Name>5 Bus Graphic Equalizer</Name>", "<Name>5 Bus GEQ</Name>",
     "no effect '5 Bus Graphic Equalizer' for channel '5 Bus'"),
    ("VirtualDesk/Strips.xml", "<Name>MasterSelect</Name>", "<Name>MasterSel</Name>", "no button 'MasterSelect'"),
    ("VirtualDesk/Strips.xml", "<Touch><Name>EffectCopySelection</Name>", "<Touch><Name>EffectCopy</Name>",
     "no touch field 'EffectCopySelection'"),
    ("busassign/AssignableBusses.xml", "<Name>Point Position</Name>", "<Name>Point</Name>",
     "no parameter '1 Bus Point Position'"),
    ("clipboardlibrarymanagement/clipboardlibrarytypes.xml", "<Name>Deesser</Name>", "<Name>DeEsser</Name>",
     "'Deesser' is no clipboard library type"),
]


def main(arguments):
    broken_copies_main("check_copypaste", "copypaste", AREAS, CASES, __doc__, arguments)


if __name__ == "__main__":
    main(sys.argv[1:])
