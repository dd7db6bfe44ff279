"""Breaks copies of the built clipboard area and its neighbours in known ways
and expects content.test.check_clipboard to name each fault.

    python3 -m content.test.check_clipboard_test SYSTEM_FOLDER
"""

import sys

from content.test import broken_copies_main

AREAS = ("clipboard", "Mixer", "busassign", "VirtualDesk")

# (file, text replaced, replacement, what the check must say)
CASES = [
    (None, None, None, None),
    ("clipboard/ClipboardLibrary.xml", "<Name>LMF Gain</Name>", "<Name>LMF Gains</Name>", "differs from what"),
    ("clipboard/ClipboardEntryAttributeDefinitions.xml", "<Parameter>Short User</Parameter>",
     "<Parameter>User</Parameter>", "(Labels, User) is defined twice"),
    ("clipboard/ClipboardEntryAttributeDefinitions.xml", "<Attribute>Text</Attribute>",
     "<Attribute>Txt</Attribute>", "no channel of any model has Labels\\User"),
    ("Mixer/Functions.xml", "<Parameter><Name>LF Gain</Name>", "<Parameter><Name>LF Boost</Name>",
     "EQ Flat on channel Input\\Equalizer: no parameter 'LF Gain'"),
    ("Mixer/Functions.xml", "<Parameter><Name>Gate Hold</Name>", "<Parameter><Name>Hold</Name>",
     "InputChannelDefaultValues on channel Input\\Dynamics: no parameter 'Gate Hold'"),
    ("Mixer/Effects.xml", "<Attribute><Name>Algorithm</Name><Type>string</Type><Value>Graphic EQ",
     "<Attribute><Name>Algorithm2</Name><Type>string</Type><Value>Graphic EQ",
     "GEQ Flat on effect GraphicEQ: no attribute 'Algorithm' of the item itself"),
    ("busassign/AssignableBusses.xml", "<Name>Send Level</Name>", "<Name>Level</Name>",
     "no parameter '1 Bus Send Level'"),
    ("clipboard/ClipboardLibraryLinks.xml", "<Name>GEQ Flat</Name>\n\t\t</ClipboardEntry>",
     "<Name>GEQ Flatter</Name>\n\t\t</ClipboardEntry>", "GEQ Flat: no entry 'GEQ Flatter'"),
    ("clipboard/ClipboardLibraryLinks.xml", "<Name>Master</Name>", "<Name>Masters</Name>",
     "the mixer has no channel of type 'Masters'"),
    ("clipboard/ClipboardLibraryLinks.xml", "<Name>GraphicEQ</Name>", "<Name>Graphic EQ</Name>",
     "no virtual effect of type 'Graphic EQ'"),
    ("VirtualDesk/Strips.xml", "<Button><Name>EQ flat</Name>", "<Button><Name>EQ Flat</Name>",
     "has no button 'EQ flat'"),
]


def main(arguments):
    broken_copies_main("check_clipboard", "clipboard", AREAS, CASES, __doc__, arguments)


if __name__ == "__main__":
    main(sys.argv[1:])
