"""The control definitions' check on the built area and on copies of it
broken in known ways.

    python3 -m content.test.check_guicontrols_test SYSTEM_FOLDER
"""

import sys

from content.test import check_built_and_broken

TOUCH = "\\Touches\\Tactronix Knob %0%"
KNOB = "\\Knobs\\Tactronix Knob %0%"
SEND = "1 Bus Send Level"


def element(kind, *values):
    """A touch-screen element of that type with a destination per value."""
    destinations = "".join(f"<Destination><Name>Input</Name><Value>{value}</Value></Destination>" for value in values)
    return f"<TactronixElement><Type>{kind}</Type><Destinations>{destinations}</Destinations></TactronixElement>"


def elements(*each):
    """The elements of a definition, in front of its default size."""
    return f"<TactronixElements>{''.join(each)}</TactronixElements><DefaultSize>"


# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("a logo the library lacks", "ZelkVersionControl.xml", "<Value>Logo Zo4</Value>", "<Value>Logo Nowhere</Value>",
     "the logo 'Logo Nowhere' of Zo4 is no image list of its controls library"),
    ("a model without its own logo", "ZelkVersionControl.xml", '<Constant ProductName="Di6">',
     '<Constant ProductName="Di6x">', "gives Di6 0 logo names"),
    ("a thumbnail rectangle past the screen", "ZelkThumbnailControl.xml", "<Value>0|0|800|307</Value>",
     "<Value>0|0|801|307</Value>", "the rectangle '0|0|801|307' of Ta2 does not lie inside its 800 x 307"),
    ("an id the library lacks", "ZelkThumbnailControl.xml", "<Id>99</Id>", "<Id>98</Id>",
     "property id 98 is no id of ZelkThumbnailControl"),
    ("a constant of the wrong type", "ZelkThumbnailControl.xml", "<Type>Long</Type><Value>0</Value>",
     "<Type>String</Type><Value>0</Value>", "property id 2 is a long, its constant a 'String'"),
    ("a definition of another library", "ZelkBlankControl.xml", "<Type>ZelkBlankControl</Type>",
     "<Type>ZelkLabelControl</Type>", "not by its file's library"),
    ("a conversion table that does not exist", "ZelkThumbnailControl.xml", "<Id>2</Id>",
     "<Id>2</Id><Conversion><Table>NoSuchTable</Table><Type>ValueToIndex</Type></Conversion>",
     "converts with 'NoSuchTable'"),
    ("a key-to-string conversion with a value table", "ZelkThumbnailControl.xml", "<Id>2</Id>",
     "<Id>2</Id><Conversion><Table>GUIPanControl</Table><Type>KeyToStringValue</Type></Conversion>",
     "converts with 'GUIPanControl', which system/tables lacks as a string table"),
    ("a model with two sources", "ZelkChannelLinkScreenControl.xml", '<Attribute ProductName="Ta2,Ru2r,Zo4,Ze4v,',
     '<Attribute ProductName="Ke1,Ta2,Ru2r,Zo4,Ze4v,', "property id 7 gives Ke1 a constant and an attribute path"),
    ("a model without source", "ZelkChannelLinkScreenControl.xml", '<Attribute ProductName="Ze4v,Ke5k,Ke7k">',
     '<Attribute ProductName="Ze4v,Ke5k">', "property id 6 gives Ke7k no source"),
    ("a model that sees another's element", "ZelkThumbnailControl.xml",
     '<Constant ProductName="Ke1"><Type>LongArray</Type><Value>0|0|1600|525</Value></Constant>', "",
     "Ke1 sees it too"),
    ("a destination map logic lacks", "ZelkThumbnailControl.xml", "<DefaultSize>",
     elements(element(TOUCH, "1 Bus Send Level", "Bus Send Level 1")),
     "the destination 'Bus Send Level 1' is no map-logic destination"),
    ("a direct destination outside the trees", "ZelkThumbnailControl.xml", "<DefaultSize>",
     elements(element(KNOB, "%Mixer\\Channels\\1\\Attributes\\Mute%%DIRECT%", "%Desk\\Strips\\1%%DIRECT%")),
     "the destination '%Desk\\Strips\\1%%DIRECT%' names no tree a path resolves in"),
    ("an element no strip template has", "ZelkThumbnailControl.xml", "<DefaultSize>",
     elements(element("\\Buttons\\Tactronix Button %0%", SEND), element("\\Knobs\\Tactronix Wheel %0%", SEND)),
     "the element '\\Knobs\\Tactronix Wheel %0%' names no control of a virtual strip template with a Destination "
     "at every position"),
    ("an element beyond the strips' sixteen", "ZelkThumbnailControl.xml", "<DefaultSize>",
     elements(element("\\Knobs\\Tactronix Knob 1%0%", SEND)), "at the positions 7, 8, 9, 10, 11, 12, 13, 14, 15, 16"),
    ("an element on a control without destination", "ZelkThumbnailControl.xml", "<DefaultSize>",
     elements(element("\\Buttons\\Select", SEND)),
     "the element '\\Buttons\\Select' names no control of a virtual strip template with a Destination"),
    ("a range member's destination map logic lacks", "ZelkBusSendControl.xml", "<Value>%n% Bus Pan</Value>",
     "<Value>%n% Bus Panning</Value>", "the destination '1 Bus Panning' is no map-logic destination (its range "
     "number 1)"),
    ("a range destination that divides by 0", "ZelkBusSendControl.xml", "<Value>%n% Bus On/Off</Value>",
     "<Value>%n/0% Bus On/Off</Value>", "'%n/0% Bus On/Off' divides the range number by 0"),
    ("an effects field's parameter its algorithm lacks", "ZelkFXTimeControl.xml",
     "Small Hall\\Parameters\\Pre Delay\\Attributes\\Copy", "Small Hall\\Parameters\\Tempo\\Attributes\\Copy",
     "'Mixer\\Effects\\%effect%\\Functions\\Small Hall\\Parameters\\Tempo\\Attributes\\Copy' names no parameter"),
    ("an effects field's picture with fewer cells than its table", "ZelkFXTimeControl.xml",
     "<Value>PAN Time</Value>", "<Value>TCX FX TAP Button ON</Value>",
     "'FX Time 200 Cells' gives the cell 24, beyond the 1 cells of 'TCX FX TAP Button ON'"),
    ("a scope panel without its gate and second DEQ cells", "ZelkSnapshotScopeScreenControl.xml",
     '<Control ProductName="Ke1k,De2d,Ke3k">', '<Control ProductName="Ke1k,De2d,Ke3k,Ke7k">',
     "'SnapshotScopeScreen' on Ke7k binds [] beyond its ids and lacks [105, 128, 129, 130, 131, 132, 133, 134, 135]"),
    ("a scope panel with no definition for a model", "ZelkSnapshotScopeScreenControl.xml",
     '<Control ProductName="Ke1k,De2d,Ke3k">', '<Control ProductName="Ke1k,Ke3k">',
     "'SnapshotScopeScreen' on De2d: no definition"),
    ("a Ke1 field binding the bay count as another id", "ZelkChannelScopeConfigControlKe1.xml", "<Id>19</Id>",
     "<Id>20</Id>", "'ChannelScopeConfigControlKe1' on Ke1 binds [20] beyond its ids and lacks [19]"),
    ("a hand edit", "ZelkBlankControl.xml", "<Name>Empty</Name>", "<Name>Empty </Name>",
     "ZelkBlankControl.xml differs from what"),
]


def main(argv):
    return check_built_and_broken("check_guicontrols", "controls", argv[1], FAULTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
