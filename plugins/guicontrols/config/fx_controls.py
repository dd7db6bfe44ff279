"""The control definitions of the effects pages, beside controls_content.py
(content/guicontrols_fields.py makes them from these rows): the rack page's
"FX Screen Control" (ZelkFxScreenControl: a column per effects unit, the bay's
selected unit lit), the copy-and-paste page's entry "Paste Effect"
(ZelkFxLibraryControl, the unit's number as its variable %0%).

Effect units 5 to 8 exist on the models of EIGHT_EFFECTS only
(effect_overview_controls.py): their properties are entries for those models,
and the rack draws four or eight columns by the model.

Each library's id table is IDS[library], transcribed from the library's
control class.
"""

from .strip_overview_controls import EIGHT_EFFECTS

# The models with four effects units.
FOUR_EFFECTS = ("Ke1", "Ke1k", "De2d", "Ke3k")

CHOSEN = ["the abbreviations of the algorithms on the rack page (Effects Abbreviation Overview of "
          "system/tables/GuiTables.xml)"]

EFFECT = "Mixer\\Effects\\{}\\"
SELECTED_ITEM = "VirtualDesk\\Bays\\%bayname%\\Attributes\\SelectedItem"
RACK = "FX Screen Control"
PASTE = "Paste Effect"

# The rack's per-unit rows: (first id, the unit's attribute or parameter path below the unit, conversion).
RACK_UNITS = (
    (2, "Attributes\\Algorithm", ("Effects Abbreviation Overview", "KeyToStringValue")),
    (10, "Attributes\\On/Off", None),
    (20, "Functions\\Effect Sources\\Parameters\\Left\\Attributes\\Connected Label", None),
    (30, "Functions\\Effect Sources\\Parameters\\Right\\Attributes\\Connected Label", None),
    (40, "Functions\\Effect Sources\\Parameters\\Left\\Attributes\\Connected Type Name", None),
    (50, "Functions\\Effect Sources\\Parameters\\Right\\Attributes\\Connected Type Name", None),
    (60, "Functions\\Effect Inputs\\Parameters\\Left\\Attributes\\Connected Label", None),
    (70, "Functions\\Effect Inputs\\Parameters\\Right\\Attributes\\Connected Label", None),
    (80, "Functions\\Effect Inputs\\Parameters\\Left\\Attributes\\Connected Type Name", None),
    (90, "Functions\\Effect Inputs\\Parameters\\Right\\Attributes\\Connected Type Name", None),
    (100, "Attributes\\Copy", None),
)
RACK_IDS = ((1, "string", "the bay's selected item"),) + tuple(
    (first + n, "long" if first in (10, 100) else "string", f"{what} of unit {n + 1}")
    for first, what in ((2, "algorithm abbreviation"), (10, "on/off"), (20, "left output label"),
                        (30, "right output label"), (40, "left output type"), (50, "right output type"),
                        (60, "left input label"), (70, "right input label"), (80, "left input type"),
                        (90, "right input type"), (100, "copy state"))
    for n in range(8)) + ((200, "long", "units drawn, at most 8"), (201, "long", "category keys drawn: non-zero"))

PASTE_IDS = (
    (1, "string", "the unit's name"),
    (2, "string", "the unit's algorithm"),
    (3, "long", "the unit's on/off: kept"),
    (4, "long", "the unit's copy state"),
)
PASTE_ROWS = ((1, "Attributes\\Name"), (2, "Attributes\\Algorithm"), (3, "Attributes\\On/Off"), (4, "Attributes\\Copy"))

IDS = {
    "ZelkFxScreenControl": RACK_IDS,
    "ZelkFxLibraryControl": PASTE_IDS,
}
