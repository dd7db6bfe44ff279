"""The emulation layout check on the built area and on copies of it broken in
known ways: the built area has no finding, each broken copy the one it was
broken for.

    python3 -m content.test.check_emulation_test SYSTEM_FOLDER
"""

import sys

from content.test import check_built_and_broken

# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("a button the control bay lacks", "buttons.xml", "<Name>MENU</Name>", "<Name>MENUS</Name>",
     "Di6: buttons.xml TopRight: the button 'MENUS' is no button of 'Rovudivado'"),
    ("a Ke1 button the other control bay has", "buttons_Ke1.xml", "<Name>BUSSES 1-16</Name>",
     "<Name>ALL BUSSES</Name>", "Ke1: buttons_Ke1.xml TopLeft: the button 'ALL BUSSES' is no button"),
    ("two buttons on one cell", "buttons.xml", "<Position><X>2</X><Y>0</Y><Width>1</Width></Position>",
     "<Position><X>0</X><Y>0</Y><Width>1</Width></Position>", "share the cell 0,0"),
    ("a cell outside the grid", "buttons.xml", "<Position><X>5</X><Y>0</Y><Width>1</Width></Position>",
     "<Position><X>5</X><Y>0</Y><Width>2</Width></Position>", "outside the grid of 6 x 17 cells"),
    ("a bus key above the part of the master section that has them", "buttons.xml",
     "<Position><X>0</X><Y>13</Y><Width>1</Width></Position>", "<Position><X>0</X><Y>0</Y><Width>1</Width></Position>",
     "Di6: buttons.xml BottomRightBusses: the button 'A' at cell 0,0 lies outside 'RovudivadoEmulationRight' "
     "(350 x 770) from y 600"),
    ("a control-bay key right of its narrow window", "buttons_Ke1.xml",
     "<Position><X>1</X><Y>0</Y><Width>1</Width></Position>", "<Position><X>2</X><Y>0</Y><Width>1</Width></Position>",
     "Ke1: buttons_Ke1.xml TopLeft: the button 'TOGGLE online offline' at cell 2,0 lies outside "
     "'RovudivadoEmulationLeft' (130 x 770)"),
    ("a key below the shorter window of the smaller consoles", "buttons.xml",
     "<Position><X>3</X><Y>14</Y><Width>3</Width></Position>", "<Position><X>3</X><Y>16</Y><Width>3</Width></Position>",
     "Di6: buttons.xml BottomRightBusses: the button 'TOGGLE master section' at cell 3,16"),
    ("a lamp the area's definition does not bind", "buttons.xml", "<LedIndex>LED_11</LedIndex>",
     "<LedIndex>LED_12</LedIndex>", "Di6: buttons.xml TopRight: the lamp 'LED_12' of 'MENU' is bound by no id"),
    ("a lamp the drawing does not know", "buttons.xml", "<LedIndex>LED_11</LedIndex>",
     "<LedIndex>LED_20</LedIndex>", "the lamp 'LED_20' is none the area's control knows"),
    ("a cell of another shape's list", "buttons.xml", "<InactiveLed>ROUND_WHITE</InactiveLed>",
     "<InactiveLed>RECT_WHITE</InactiveLed>", "no look '?'"),
    ("an F key out of the mouse's span", "buttons.xml",
     "<Label>F1</Label>\n        <Activate>Nothing</Activate>\n        <Position><X>0</X><Y>1</Y>",
     "<Label>F1</Label>\n        <Activate>Nothing</Activate>\n        <Position><X>0</X><Y>3</Y>",
     "does not hold the mouse's span 16..56"),
    ("an area missing", "buttons_Ke1.xml", "<Name>BottomLeft</Name>", "<Name>BottomLefts</Name>",
     "buttons_Ke1.xml: no area BottomLeft"),
]


def main(argv):
    return check_built_and_broken("check_emulation", "emulation", argv[1], FAULTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
