"""The graphical-UI check on the built areas and on copies of them broken in
known ways: the built areas have no finding, each broken copy the one it was
broken for.

    python3 -m content.test.check_graphicalui_test SYSTEM_FOLDER
"""

import sys

from content.test import check_built_and_broken

MAIN = "GraphicalUI.xml"
# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("a bay type declared twice", MAIN, "<Type>Rovudivado</Type>", "<Type>Dazedazo</Type>",
     "bay 'Dazedazo': declared twice"),
    ("a position that is no number", MAIN, "<Left>700</Left>", "<Left>7OO</Left>", "Left '7OO' is no whole number"),
    ("a long that does not convert", MAIN, "<InitialValue>1</InitialValue>", "<InitialValue>one</InitialValue>",
     "'one' is no long"),
    ("an unknown type word", MAIN, "<Type>stringarray</Type>", "<Type>strings</Type>", "unknown type word 'strings'"),
    ("an algorithm page of an algorithm the effects unit lacks", "TactronixRovudivadoControls.xml",
     "<ConditionValue>FX Selected</ConditionValue><ConditionValue>Small Hall</ConditionValue>",
     "<ConditionValue>FX Selected</ConditionValue><ConditionValue>Tiny Hall</ConditionValue>",
     "is shown for the algorithm 'Tiny Hall', which the effects unit lacks"),
    ("a screen of an unknown bay type", "Keyboard.xml", "<BayType>Rovudivado|Dazedazo</BayType>",
     "<BayType>Rovudivado|Dazedazo2</BayType>", "bay type 'Dazedazo2' has no Bay in GraphicalUI.xml"),
    ("a control without its type", "Keyboard.xml", "<ControlName>Keyboard</ControlName>", "",
     "control 'Keyboard': no ControlName"),
    ("a per-bay control without its left edge", "Keyboard.xml", "<Left>0</Left>", "",
     "Left None is no whole number"),
    ("a screen without strip type", "Keyboard.xml", "<StripType/>", "", "screen 'Keyboard': no StripType"),
    ("a per-strip control below the touch screen", "DefaultDazedazo.xml", "<Top>156</Top>", "<Top>256</Top>",
     "control 'BusOverview' at (700, 256, 100 x 97) leaves its 800 x 307 window"),
    ("a panel higher than its model's emulation window", "RovudivadoEmulationTopLeft.xml", "<Height>770</Height>",
     "<Height>805</Height>", "leaves its 130 x 770 window"),
    ("a label below the bay's window", "LabelControlsScreen.xml", "<Top>560</Top>", "<Top>561</Top>",
     "control 'LabelOverview' at (700, 561, 100 x 40) leaves its 800 x 600 window"),
    ("the channel scope field right of the control bay's window", "ChannelScope - Tactronix.xml",
     "<Left>0</Left><Top>332</Top>", "<Left>501</Left><Top>332</Top>",
     "control 'ChannelScopeConfigControl' at (501, 332, 300 x 86) leaves its 800 x 600 window"),
    ("a per-bay touch field no cell presses", "ChannelScope.xml", "<Height>300</Height></Control>",
     "<Height>300</Height><Buttons><Button><Name>Menu</Name><TouchFields><TouchField>TACTRONIX TOUCH 1 103"
     "</TouchField><TouchField>TACTRONIX TOUCH 9 103</TouchField></TouchFields></Button></Buttons></Control>",
     "button 'Menu': touch field 'TACTRONIX TOUCH 9 103' is no remap key a touch cell of the bay's surface presses"),
    ("a per-strip control's touch field of the bay", "DazedazoStripAssignmentStripSelection.xml",
     "<Height>300</Height></Control>",
     "<Height>300</Height><Buttons><Button><Name>Select</Name><TouchFields><TouchField>TACTRONIX TOUCH 101"
     "</TouchField><TouchField>TACTRONIX TOUCH 1 101</TouchField></TouchFields></Button></Buttons></Control>",
     "touch field 'TACTRONIX TOUCH 1 101' is no remap key"),
    ("a rack key the bay lacks", "Menu - FX.xml", "<Name>Select Effect 3</Name>", "<Name>Select Effect 33</Name>",
     "button 'Select Effect 33': no key of the virtual bay"),
    ("two plain controls over each other", "MasterProcessing.xml", "<Left>125</Left><Top>85</Top>",
     "<Left>100</Left><Top>85</Top>", "'EQCurve MixL' and 'DynamicsCurve MixL' overlap, and both are shown at once"),
    ("two fields of one selection over each other", "TactronixRovudivadoControls.xml",
     "<Name>Input Cell 2</Name><ControlName>Input Gain</ControlName><Left>100</Left>",
     "<Name>Input Cell 2</Name><ControlName>Input Gain</ControlName><Left>50</Left>",
     "'Input Cell 1' and 'Input Cell 2' overlap, and both are shown at once"),
    ("a conditional field over a plain control", "CueList.xml",
     "<ControlName>ChannelScopeConfigControl</ControlName><Left>0</Left><Top>332</Top>",
     "<ControlName>ChannelScopeConfigControl</ControlName><Left>300</Left><Top>0</Top>",
     "'CueListScreen' and 'CueListScreen - ChannelScopeConfig' overlap"),
]
# Ke1's own folder.
FAULTS_KE1 = [
    ("a control for a model whose name holds Ke1's", "ChannelLink.xml", "<Control><Name>ChannelLinkScreen",
     '<Control ProductName="Ke1k"><Name>ChannelLinkScreen', "Ke1 sees it too"),
    ("a label below Ke1's touch screen", "LabelControlsScreen.xml", "<Top>486</Top>", "<Top>487</Top>",
     "control 'LabelOverview' at (1500, 487, 100 x 39) leaves its 1600 x 525 window"),
]


def main(argv):
    status = check_built_and_broken("check_graphicalui", "graphicalui", argv[1], FAULTS)
    status |= check_built_and_broken("check_graphicalui", "graphicalui_Ke1", argv[1], FAULTS_KE1)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
