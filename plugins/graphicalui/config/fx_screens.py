"""The effects rack page of the control bays, beside graphicalui_content.py:
"Menu - FX" (file "Menu - FX.xml") places the rack "FX Screen Control" below
the menu tabs, 55 pixels down, 800 x 245; ScreenLogic's modes "FX Menu" and
"FX Selected Effect" show it. Keyed by the screen as in
graphicalui_content.py; Ke1's control bay places it the same way.
"""

RACK = "FX Screen Control"

# Pages of one per-bay control: (name, definition, left, top, width, height).
ONE_CONTROL = {
    "Menu - FX": (RACK, RACK, 0, 55, 800, 245),
}
