"""The mode-selection lint on the built area and on copies of it broken in
known ways: the built area has no finding, each broken copy the one it was
broken for.

    python3 -m content.test.check_modeselection_test SYSTEM_FOLDER
"""

import sys

from content.test import check_built_and_broken

# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("unknown trigger", "ModeSelections.xml", "Current Encoder Mode\\Attributes\\Value</ModeTrigger>",
     "Current Encoder Mood\\Attributes\\Value</ModeTrigger>", "the mode trigger"),
    ("unknown destination", "ModeSelections_Ke1.xml", "Current Rovudivado Bank\\Attributes\\Value</Destination>",
     "Current Rovudivado Bnak\\Attributes\\Value</Destination>", "Ke1: selection 'Rovudivado Bank': the destination"),
    ("unknown condition attribute", "ModeSelections.xml", "Active Matrix Solo", "Active Matrix Sol",
     "the condition attribute"),
    ("condition without test", "ModeSelections.xml", "<Equals/>", "", "neither Equals nor DoesntEqual"),
    ("unknown button", "ModeSelections.xml", "Buttons\\Dazedazo B\\", "Buttons\\Dazedazo Q\\",
     "the button 'Buttons\\Dazedazo Q\\Attributes\\Value'"),
    ("unknown LED", "ModeSelections.xml", "Leds\\Rovudivado A\\", "Leds\\Rovudivado Z\\", "the led"),
    ("a bank strip logic lacks", "ModeSelections.xml", "<Name>Dazedazo USER 5</Name>",
     "<Name>Dazedazo USER 6</Name>", "the mode 'Dazedazo USER 6' is no bank"),
    ("a bank of another model", "ModeSelections.xml", '<Selector ProductName="Ke1k"><Name>Dazedazo E',
     "<Selector><Name>Dazedazo E", "Di6: selection 'Dazedazo Bank': the mode 'Dazedazo E' is no bank"),
    ("a type no bay has", "ModeSelections_Ke1.xml", "<Type>DazedazoKe1</Type>", "<Type>DazedazoKe2</Type>",
     "the BaySelection type 'DazedazoKe2' matches no bay"),
    ("repeated selector name", "ModeSelections.xml", "<Name>Gate Thrs</Name>", "<Name>Input Gain</Name>",
     "the selector names ['Input Gain'] repeat"),
    ("link to no selection", "ModeSelections.xml", "<DestinationSelectionName>Rovudivado Bank",
     "<DestinationSelectionName>Rovudivado Banks", "DestinationSelectionName 'Rovudivado Banks'"),
    ("a filter in the Ke1 file", "ModeSelections_Ke1.xml", "<Selection>", '<Selection ProductName="Ke1k">',
     "ModeSelections_Ke1.xml: an element carries ProductName"),
]


def main(argv):
    system = argv[1]
    return check_built_and_broken("check_modeselection", "ModeSelections", system, FAULTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
