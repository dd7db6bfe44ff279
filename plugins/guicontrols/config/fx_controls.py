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


# --- The algorithm pages of the control bay's Tactronix row -----------------------------------------------------
# One field a parameter of the selected unit's algorithm, "FX <Algorithm> <Parameter>", beside the unit's fields
# common to every algorithm: its algorithm ("FX Type", with the key that opens the type page), its mix with the
# IN key ("FX Mix") and the logo with the unit's name ("FX Logo"). The screen places them
# (plugins/graphicalui/config/fx_screens.py): TYPE in cell 1, MIX in cell 2, the logo in cell 9, the parameters
# in the mixer's order in cells 3 to 8 and 10 to 16; a cell's field is bright in the odd columns (1-based: 2, 4,
# ...) and dark in the even ones. "Effect ID" is never shown; no algorithm has more than thirteen parameters.
#
# The parameter's field by its name: (library, description, sub-description, picture list, picture table, how
# the value arrives). The picture tables map the value into the list's 25 cells (content/tables.py,
# FX_PICTURE_TABLES). How the value arrives: "long" (the mixer's long as it is), "double", "size" (the room size
# in metres, a mapped double through the algorithm's size table), "text" (through the conversion table), "time"
# (ms), "reverb" (the reverb time by the room size, a text through the core's table and operation).
UNIT = "Mixer\\Effects\\%effect%\\"
PARAMETER = UNIT + "Functions\\{algorithm}\\Parameters\\{parameter}\\Attributes\\{attribute}"
ON_OFF = UNIT + "Attributes\\On/Off"
TAP_LAMP = "VirtualDesk\\Effects\\%effect%\\Leds\\Tap Indication\\Attributes\\Value"
CONFIGURE = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Configure FX Type Selected"
KNOB = "\\Knobs\\Tactronix Knob %0%"
KEY = "\\Buttons\\Tactronix Button %0%"
# The map-logic destination of the TAP key under a tempo field (plugins/maplogic/config/dynamic_content.py).
TAP = "Tap"
# The key under the TYPE field presses the bay's "Configure FX Type", which opens the type page.
CONFIGURE_KEY = "%VirtualDesk\\Bays\\%bayname%\\Buttons\\Configure FX Type\\Attributes\\Value%%DIRECT%"
NEVER_SHOWN = ("Effect ID",)
CELLS = tuple(range(3, 9)) + tuple(range(10, 17))
TYPE_CELL, MIX_CELL, LOGO_CELL = 1, 2, 9
COMMON = ("FX Type", "FX Mix", "FX Logo")
PAGE_CHOSEN = ["the algorithm pages' definitions FX Type, FX Mix, FX Logo and FX <algorithm> <parameter>, their "
               "fields' descriptions and the FX picture and room-size tables of system/tables/GuiTables.xml"]

PERCENT, TIME_200, FREQUENCY, RATE = "FX Percent Cells", "FX Time 200 Cells", "FX Frequency Cells", "FX Rate Cells"
REVERB_TIME, BASS_BOOST, PITCH, FINE = "FX Reverb Time Cells", "FX Bass Boost", "FX Pitch Cells", "FX Fine Cells"
STAGES, SPEED = "FX Stages Cells", "FX Speed Cells"
# The delay times' picture tables by the longest delay the algorithm holds (content/tables.py TEMPO).
DELAY_TABLES = {1000: "FX Time 1000 Cells", 2500: "FX Time 2500 Cells", 5000: "FX Time 5000 Cells"}


# The room size tables by the algorithm's function: the size in percent as metres (content/tables.py).
ROOM_SIZES = {"FX Hall": ("FX Hall Size", 8, 20), "FX Plate": ("FX Plate Size", 1, 4),
              "FX Room": ("FX Room Size", 2, 8), "FX Ambience": ("FX Room Size", 2, 8),
              "FX Gate/Reverse": ("FX Room Size", 2, 8)}

FIELDS = {
    "Pre Delay": ("ZelkFXTimeControl", "PRE", "DLY", "PAN Time", TIME_200, "time"),
    "ER Time": ("ZelkFXTimeControl", "ER TIME", "", "PAN Time", TIME_200, "time"),
    "Mid RT": ("ZelkFXTimeControl", "MID RT", "", "PAN Time", REVERB_TIME, "reverb"),
    "Decay": ("ZelkFXTimeControl", "DECAY", "", "PAN Time", REVERB_TIME, "reverb"),
    "Delay": ("ZelkFXTimeControl", "TIME", "", "PAN Time", None, "time"),
    "Delay Left": ("ZelkFXTimeControl", "TIME", "L", "PAN Time", None, "time"),
    "Delay Right": ("ZelkFXTimeControl", "TIME", "R", "PAN Time", None, "time"),
    "Delay 1": ("ZelkFXTimeControl", "TIME", "1", "PAN Time", None, "time"),
    "Delay 2": ("ZelkFXTimeControl", "TIME", "2", "PAN Time", None, "time"),
    "Tempo": ("ZelkFXTimeControl", "TEMPO", "", "PAN Time", None, "time"),
    "RT HC": ("ZelkFXFrequencyControl", "RT HC", "", "FX Freq High", FREQUENCY, "double"),
    "High Cut": ("ZelkFXFrequencyControl", "HI", "CUT", "FX Freq High", FREQUENCY, "double"),
    "Low Cut": ("ZelkFXFrequencyControl", "LO", "CUT", "FX Freq Low", FREQUENCY, "double"),
    "Bass Freq": ("ZelkFXBarControl", "B BOOST", "", "FX BBoost", FREQUENCY, "double"),
    "Bass Bst": ("ZelkFXRatioControl", "RATIO", "", "FX Ratio", BASS_BOOST, "text"),
    "Size": ("ZelkFxSizeControl", "SIZE", "", "FX Size", PERCENT, "size"),
    "Diffusion": ("ZelkFxDiffControl", "DIFF", "", "FX Diff", PERCENT, "long"),
    "ER Level": ("ZelkFXLevelControl", "ER\\nLEVEL", "", "FX Ver Values1", PERCENT, "long"),
    "Shape": ("ZelkFXBarControl", "SHAPE", "", "FX Hor Values1", PERCENT, "long"),
    "Spread": ("ZelkFXBarControl", "SPREAD", "", "FX Width", PERCENT, "long"),
    "Density": ("ZelkFXBarControl", "DENSITY", "", "FX Hor Values1", PERCENT, "long"),
    "Tension": ("ZelkFXBarControl", "TENSION", "", "FX Hor Values1", PERCENT, "long"),
    "Depth": ("ZelkFXBarControl", "DEPTH", "", "FX Hor Values1", PERCENT, "long"),
    "Drive": ("ZelkFXBarControl", "DRIVE", "", "FX Hor Values1", PERCENT, "long"),
    "Balance": ("ZelkFXBarControl", "BALANCE", "", "FX Hor Values2", PERCENT, "long"),
    "Feedback": ("ZelkFXBarControl", "FEEDBACK", "", "FX Hor Values1", PERCENT, "long"),
    "Feedback Left": ("ZelkFXBarControl", "FEEDBACK", "L", "FX Hor Values1", PERCENT, "long"),
    "Feedback Right": ("ZelkFXBarControl", "FEEDBACK", "R", "FX Hor Values1", PERCENT, "long"),
    "Rate": ("ZelkFXBarControl", "RATE", "", "FX Hor Values1", RATE, "double"),
    "Stages": ("ZelkFXBarControl", "STAGES", "", "FX Hor Values1", STAGES, "long"),
    "Speed": ("ZelkFXBarControl", "SPEED", "", "FX Rotary", SPEED, "long"),
    "Pitch Left": ("ZelkFXBarControl", "PITCH", "L", "FX Hor Values2", PITCH, "long"),
    "Pitch Right": ("ZelkFXBarControl", "PITCH", "R", "FX Hor Values2", PITCH, "long"),
    "Fine Left": ("ZelkFXBarControl", "FINE", "L", "FX Hor Values2", FINE, "long"),
    "Fine Right": ("ZelkFXBarControl", "FINE", "R", "FX Hor Values2", FINE, "long"),
    "Dly Type": ("ZelkFXTypeControl", "DELAY TYPE", "", None, "Dly Type", "text"),
    "Tap Swap": ("ZelkFXTypeControl", "TAP SWAP", "", None, "Tap Swap", "text"),
    "Waveform": ("ZelkFXTypeControl", "WAVEFORM", "", None, "Waveform", "text"),
}
# The bar fields that draw their picture only (the phaser's stages, the rotary's speed), those with a sign, their
# units and the decimals of their values below 1000 Hz.
PICTURE_ONLY = ("Stages", "Speed")
SIGNED = ("Pitch Left", "Pitch Right", "Fine Left", "Fine Right")
BAR_UNITS = {"Bass Freq": "Hz", "Rate": "Hz"}
LOWER_PRECISION = {"Rate": 2}
MIX_PICTURE_TABLE = PERCENT


# The id tables of the fields' libraries, transcribed from their classes: (value type, meaning) of ids 1, 2, ...
L, S, D = "long", "string", "double"
_COMMON = ((L, "strip number"), (L, "zebra: non-zero alternates by strip number"), (S, "colour group"),
           (S, "\"Bright\" or \"Dark\""), (L, "separator; kept"), (L, "the unit's on/off"))
_BACKGROUND = ((S, "background list when inactive"), (S, "background list when active"),
               (L, "background from images"))
_ROWS = {
    "ZelkFXBarControl": _COMMON + (
        (L, "value type: 0 long, 1 double, 2 text"), (L, "long value"), (D, "double value"), (S, "value text"),
        (L, "picture cell"), (S, "picture list when active"), (S, "picture list when inactive"), (S, "unit"),
        (S, "description"), (S, "sub-description"), (L, "switch value, -1 no switch"),
        (S, "switch label or list when off"), (S, "switch label or list when on"), (L, "switch active"),
        (S, "group caption"), (L, "1: draw the number"), (L, "1: a sign before non-negative numbers"),
        (L, "decimals below 1000 Hz"), (L, "decimals of kHz values"), (L, "width of the number"), (L, "copy state"),
        (L, "switch from images")) + _BACKGROUND,
    "ZelkFXTimeControl": _COMMON + (
        (L, "value type: -1 none, 0 long, 1 double, 2 text"), (L, "long value"), (D, "double value"),
        (S, "value text"), (L, "picture cell"), (S, "picture list when active"), (S, "picture list when inactive"),
        (S, "description"), (S, "sub-description"), (L, "switch value, -1 no switch"),
        (S, "switch label or list when off"), (S, "switch label or list when on"), (L, "switch active"),
        (L, "copy state"), (L, "switch from images")) + _BACKGROUND,
    "ZelkFXLevelControl": _COMMON + (
        (L, "value type: -1 none, 0 long, other double"), (L, "long value"), (D, "double value"),
        (L, "picture cell"), (S, "picture list when active"), (S, "picture list when inactive"), (S, "description"),
        (S, "sub-description"), (S, "unit"), (S, "group caption"), (L, "copy state")) + _BACKGROUND,
    "ZelkFxDiffControl": _COMMON + (
        (L, "value type: -1 none, 0 long, other double"), (L, "long value"), (D, "double value"),
        (L, "picture cell"), (S, "picture list when active"), (S, "picture list when inactive"), (S, "description"),
        (S, "sub-description"), (L, "copy state")) + _BACKGROUND,
    "ZelkFXRatioControl": _COMMON + (
        (D, "the ratio; kept"), (L, "picture cell"), (S, "picture list when active"),
        (S, "picture list when inactive"), (S, "description"), (S, "the ratio as text"),
        (L, "copy state")) + _BACKGROUND,
    "ZelkFXTypeControl": _COMMON + (
        (S, "the text in the box"), (S, "description"), (S, "sub-description"),
        (L, "configuration key: -1 none, 0 closed, 1 open"), (L, "copy state"), (S, "box list while not open"),
        (S, "box list while open"), (L, "box from images")) + _BACKGROUND + (
        (S, "key list while closed"), (S, "key list while open"), (L, "key from images")),
    "ZelkFXReverixLogoControl": _COMMON + (
        (S, "logo list when active"), (S, "logo list when inactive"), (S, "the unit's name")) + _BACKGROUND,
}
# The frequency field has the time field's ids, the size and pan fields the diffusion field's.
_SAME = {"ZelkFXFrequencyControl": "ZelkFXTimeControl", "ZelkFxSizeControl": "ZelkFxDiffControl",
         "ZelkFXPanControl": "ZelkFxDiffControl"}
IDS = {**IDS, **{library: tuple((n, kind, meaning) for n, (kind, meaning) in enumerate(_ROWS[library], 1))
                 for library in _ROWS},
       **{library: tuple((n, kind, meaning) for n, (kind, meaning) in enumerate(_ROWS[_SAME[library]], 1))
          for library in _SAME}}
