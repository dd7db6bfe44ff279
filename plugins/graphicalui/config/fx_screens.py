"""The effects rack page of the control bays, beside graphicalui_content.py:
"Menu - FX" (file "Menu - FX.xml") places the rack "FX Screen Control" below
the menu tabs, 55 pixels down, 800 x 245; ScreenLogic's modes "FX Menu" and
"FX Selected Effect" show it. Keyed by the screen as in
graphicalui_content.py; Ke1's control bay places it the same way.

The rack draws a column of 100 pixels per unit, over one strip of the touch
screen each: touching unit n's column presses the bay's key "Select Effect n"
through the bay's touch cells under it ("TACTRONIX TOUCH n cRR", the four
columns of the strip and the rows the rack covers).
"""

from .graphicalui_content import Control, Screen

RACK = "FX Screen Control"
LEFT, TOP, WIDTH, HEIGHT = 0, 55, 800, 245
UNITS = 8
UNIT_WIDTH = 100
CELL = 25  # the touch cells' pitch
CELL_COLUMNS = UNIT_WIDTH // CELL


# Unit n's key and the bay's touch cells under its column: every cell the column covers.
CELL_ROWS = range(TOP // CELL + 1, (TOP + HEIGHT - 1) // CELL + 2)
RACK_KEYS = tuple((f"Select Effect {unit}", [f"TACTRONIX TOUCH {unit} {column}{row:02d}"
                                             for column in range(1, CELL_COLUMNS + 1) for row in CELL_ROWS])
                  for unit in range(1, UNITS + 1))

SCREENS = {
    "Menu - FX": Screen(per_bay=(Control(RACK, RACK, LEFT, TOP, WIDTH, HEIGHT, extra={"Buttons": RACK_KEYS}),)),
}

# The algorithm pages: "TactronixRovudivadoControls" shows, while the bay's touch mode is "FX Selected", the
# fields of the algorithm of the unit the bay has selected (its "SelectedItem", "1" to "8"): one group whose
# alternatives are the algorithms, each its page (plugins/guicontrols/config/fx_controls.py: TYPE, MIX and the
# logo, then the parameters in their cells). The cells are those of the bay type's Tactronix row
# (graphicalui_content.CELL): two rows of eight at the control bays of every model but Ke1, one row of sixteen
# on Ke1's control bay, each cell over the knob and key of its element.
PAGE_SCREEN = "TactronixRovudivadoControls"
TOUCH_TOP_LEFT = "VirtualDesk\\Bays\\%bayname%\\Attributes\\TouchTopLeftMode"
SHOWN_IN = "FX Selected"
ALGORITHM = "Mixer\\Effects\\%selecteditem%\\Attributes\\Algorithm"
PAGE_BAY_TYPES = {"": "Rovudivado", "Ke1": "RovudivadoKe1"}
