"""The dynamic-EQ band fields, beside controls_content.py (content/guicontrols_fields.py
makes them from these rows): per band its frequency (ZelkPelmar901FrequencyControl),
its width in octaves (ZelkPelmar901BwOctControl) or its Q (ZelkPelmar901QControl),
its threshold (ZelkPelmar901LevelControl) and its comp/exp amount
(ZelkPelmar901CompExpControl), 100 x 86 each.

Every field has a definition per band, "<field>{1}" to "<field>{4}", in two
forms: the channel form reads the name of the effect inserted into the channel
the control bay has selected ("InsertedEffectName"), the "Master" form
("<field> Master{n}") the control bay's "SelectedItem". Both show the values of
the dynamic-EQ unit the bay has selected ("%effect%", the selected virtual
effect, named like the mixer's unit: "3 DynamicEQ"), and the meters of the unit
the inserted-effect name gives, which the fields pick from their sixteen meter
ids (UNIT_METER). Bands 1 and 3 are bright, 2 and 4 dark; the bandwidth fields are all bright.

The band's "Direction" (the BELOW key) and "Rel" (the FAST key) are the mixer's
switches of the band. The threshold field's copy marks show the band's
threshold and direction copy states.

Units 1 to 8 exist on the models of DEQ_MODELS, 9 to 16 on those of
DEQ_16_MODELS (effect_overview_controls.py): their meters are entries for
those models (and for Ke1, whose name is part of "Ke1k"). Only the screens of
the models with dynamic-EQ units place the fields
(plugins/graphicalui/config/deq_screens.py).

The conversions (system/tables/GuiTables.xml, content/tables.py): the
frequency's picture cell through "GUIFrequency", the threshold's through
"GUIThreshold", the Q's through "GUIDEQ Q", the width in octaves and its cell
through "DEQ Q as BwOct", the comp/exp amount's text and cell through
"DynamicEQ CompExp". The core's own tables hold the names "Frequency",
"Threshold" and "DEQ Q" (CoreTables.xml), so the touch screens' take the
"GUI" prefix, as "GUIFrequency" of the channel's frequency fields does.

Each library's id table is IDS[library], transcribed from the library's
control class.
"""

from .effect_overview_controls import DEQ_16_MODELS, DEQ_MODELS
from .strip_overview_controls import CHANNEL

CHOSEN = ["the names of the dynamic-EQ band fields' definitions (<field>{n}, <field> Master{n})",
          "the touch screens' dynamic-EQ tables GUIThreshold and GUIDEQ Q (the core's tables hold Threshold "
          "and DEQ Q)"]

BANDS = (1, 2, 3, 4)
UNITS = 16

# The selected unit's band parameter and its attribute.
BAND = "Mixer\\Effects\\%effect%\\Functions\\DynamicEQ\\Parameters\\DEQ{band} {parameter}\\Attributes\\{attribute}"
# Unit n's band meter as its cell: the virtual desk's effect of the unit, whose meters the plug-in "Metering"
# feeds from the core's readings of the band (plugins/metering/config/metering_content.py: the relative level in
# 7 steps, the comp/exp gain in 17 and, for the overview, in 13).
UNIT_METER = "VirtualDesk\\Effects\\{unit} DynamicEQ\\Meters\\DEQ{band} {meter}\\Attributes\\Value"
UNIT_ISOLATION = "Isolation\\Trees\\Snapshot\\Effects\\%effect%\\Attributes\\IsolationState"
INSERTED = CHANNEL + "Attributes\\InsertedEffectName"
SELECTED_ITEM = "VirtualDesk\\Bays\\%bayname%\\Attributes\\SelectedItem"
# The forms: (suffix of the definition's name, the inserted-effect name's path).
FORMS = (("", INSERTED), (" Master", SELECTED_ITEM))

FREQUENCY_TABLE = "GUIFrequency"
THRESHOLD_TABLE = "GUIThreshold"
Q_TABLE = "GUIDEQ Q"
BWOCT_TABLE = "DEQ Q as BwOct"
COMP_EXP_TABLE = "DynamicEQ CompExp"

BACKGROUND_BLANK = "TCX DEQ Background Blank"
BACKGROUND = {1: "TCX DEQ Background Light", 2: "TCX DEQ Background Dark", 3: "TCX DEQ Background Light",
              4: "TCX DEQ Background Dark"}
BRIGHTNESS = {1: "Bright", 2: "Dark", 3: "Bright", 4: "Dark"}
# The shelf pictures of the outer bands.
SHELF = {1: "EQ Locut Shelf", 4: "EQ Hicut Shelf"}
LOGO = ("Pelmar Logo ON", "Pelmar Logo OFF", 6, 45)

# The fields: (library, the definition's name, first meter id or None, the inserted-effect name's id).
FIELDS = (
    ("ZelkPelmar901FrequencyControl", "DEQFrequency", None, None),
    ("ZelkPelmar901BwOctControl", "DEQBwOct", None, None),
    ("ZelkPelmar901QControl", "DEQQ", None, None),
    ("ZelkPelmar901LevelControl", "DEQThreshold", (50, "Rel Meter"), 39),
    ("ZelkPelmar901CompExpControl", "DEQCompExp", (24, "CompExp Meter"), 40),
)

FREQUENCY_IDS = (
    (1, "strip number"), (2, "zebra"), (3, "string", "colour group"), (4, "string", "brightness"),
    (5, "separator: kept"), (6, "active: the band's on/off"), (7, "double", "frequency in Hz"),
    (8, "frequency picture cell"), (9, "string", "scale picture while on"), (10, "string", "scale picture while off"),
    (11, "string", "field description"), (12, "string", "field sub-description"), (13, "key value"),
    (14, "string", "key label off"), (15, "string", "key label on"), (16, "key enabled"),
    (17, "parameter copy state"), (18, "key copy state"), (19, "isolation state"),
    (20, "key labels are picture names"), (21, "string", "background while off"),
    (22, "string", "background while on"), (23, "background from the pictures"),
    (24, "string", "function group label"))

BANDWIDTH_IDS = (
    (1, "strip number"), (2, "zebra"), (3, "string", "colour group"), (4, "string", "brightness"),
    (5, "separator: kept"), (6, "active: the band's on/off"), (7, "double", "the value shown"),
    (8, "Q picture cell"), (9, "string", "Q picture while on"), (10, "string", "Q picture while off"),
    (11, "shelf: 1"), (12, "string", "shelf picture while on"), (13, "string", "shelf picture while off"),
    (14, "string", "field description"), (15, "string", "field sub-description"), (16, "key value"),
    (17, "string", "key label off"), (18, "string", "key label on"), (19, "key enabled"),
    (20, "digits after the point"), (21, "parameter copy state"), (22, "key copy state"), (23, "isolation state"),
    (24, "key labels are picture names"), (25, "string", "background while off"),
    (26, "string", "background while on"), (27, "background from the pictures"))

LEVEL_IDS = (
    (1, "strip number"), (2, "zebra"), (3, "string", "colour group"), (4, "string", "brightness"),
    (5, "separator: kept"), (6, "active: the band's on/off"), (7, "value type: 0 long, other double, -1 none"),
    (8, "value as a long"), (9, "double", "value as a double"), (10, "scale picture cell"),
    (11, "string", "scale picture while on"), (12, "string", "scale picture while off"),
    (13, "string", "field description"), (14, "string", "field sub-description"), (15, "string", "unit"),
    (16, "key value"), (17, "key valid: 1"), (18, "string", "key label off"), (19, "string", "key label on"),
    (20, "string", "function group label"), (21, "key enabled"), (22, "the field's band"),
    (23, "the last selected band"), (24, "parameter copy state"), (25, "key copy state"),
    (26, "isolation state"), (27, "second isolation state: kept"), (28, "string", "brand logo"),
    (29, "string", "brand logo off: kept"), (30, "black patch under the scale picture"),
    (31, "device disabled"), (32, "value with its sign"), (33, "key labels are picture names"),
    (34, "string", "background while unlit"), (35, "string", "background while lit"),
    (36, "background from the pictures"), (37, "logo x"), (38, "logo y"),
    (39, "string", "name of the effect inserted into the channel")) + tuple(
    (50 + k, f"relative meter of unit {k + 1}") for k in range(UNITS))

COMP_EXP_IDS = (
    (1, "strip number"), (2, "zebra"), (3, "string", "colour group"), (4, "active: the band's on/off"),
    (5, "string", "amount as text"), (6, "scale picture cell"), (7, "string", "scale picture while on"),
    (8, "string", "scale picture while off"), (9, "string", "field description"),
    (10, "string", "field sub-description"), (11, "key value"), (12, "string", "key label off"),
    (13, "string", "key label on"), (14, "key enabled"), (15, "separator: kept"), (16, "parameter copy state"),
    (17, "key copy state"), (18, "isolation state"), (19, "key labels are picture names"),
    (20, "string", "background while off"), (21, "string", "background while on"),
    (22, "background from the pictures"), (23, "the band's on/off: kept")) + tuple(
    (24 + k, f"comp/exp meter of unit {k + 1}") for k in range(UNITS)) + (
    (40, "string", "name of the effect inserted into the channel"),)

IDS = {
    "ZelkPelmar901FrequencyControl": FREQUENCY_IDS,
    "ZelkPelmar901BwOctControl": BANDWIDTH_IDS,
    "ZelkPelmar901QControl": BANDWIDTH_IDS,
    "ZelkPelmar901LevelControl": LEVEL_IDS,
    "ZelkPelmar901CompExpControl": COMP_EXP_IDS,
}

