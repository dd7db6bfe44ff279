"""Breaks copies of the built clipboard library area and the mixer beside it
in known ways and expects content.test.check_clipboardlibrarymanagement to
name each fault.

    python3 -m content.test.check_clipboardlibrarymanagement_test SYSTEM_FOLDER
"""

import sys

from content.test import broken_copies_main

AREAS = ("clipboardlibrarymanagement", "Mixer", "busassign")

# (file, text replaced, replacement, what the check must say)
CASES = [
    (None, None, None, None),
    ("clipboardlibrarymanagement/clipboardlibrarycollections.xml", "<IsRemovable>true</IsRemovable>",
     "<IsRemovable>false</IsRemovable>", "clipboardlibrarycollections.xml: differs from what the tables give"),
    ("clipboardlibrarymanagement/clipboardlibrarytypes.xml", "<Name>LRC Master</Name>", "<Name>LRC Masters</Name>",
     "clipboardlibrarytypes.xml: differs from what the tables give"),
    ("clipboardlibrarymanagement/DEFAULT LIBRARY/EQ/_Kick.xml", "<Name>LF Gain</Name>", "<Name>LF Gains</Name>",
     "DEFAULT LIBRARY/EQ/_Kick.xml on channel Input\\Equalizer: no parameter 'LF Gains'"),
    ("clipboardlibrarymanagement/DEFAULT LIBRARY/Gate/_FLAT Gate.xml", "</ClipboardEntries>",
     "<ClipboardEntry><Name>Copy Buffer 1</Name></ClipboardEntry></ClipboardEntries>",
     "DEFAULT LIBRARY/Gate/_FLAT Gate.xml: 2 entries, expected one copy buffer"),
    # The model's own variant is the file checked on that model.
    ("clipboardlibrarymanagement/DEFAULT LIBRARY/InputChannel/_FLAT InputChannel_Ke1.xml", "<Name>Equalizer</Name>",
     "<Name>Equaliser</Name>",
     "Ke1: DEFAULT LIBRARY/InputChannel/_FLAT InputChannel_Ke1.xml on channel InputKe1: no function 'Equaliser'"),
    ("Mixer/Functions.xml", "<Parameter><Name>LF Gain</Name>", "<Parameter><Name>LF Boost</Name>",
     "DEFAULT LIBRARY/EQ/_FLAT EQ.xml on channel Input\\Equalizer: no parameter 'LF Gain'"),
]


def main(arguments):
    broken_copies_main("check_clipboardlibrarymanagement", "clipboardlibrarymanagement", AREAS, CASES, __doc__,
                       arguments)


if __name__ == "__main__":
    main(sys.argv[1:])
