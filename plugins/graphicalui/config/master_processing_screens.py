"""The master menu's pages of the control bay, beside bus_in_master_screens.py:
"MasterProcessing" (the screen logic's "Master Menu", touch top-left mode
"Master") and "GEQFunctionOverview" ("GEQ Overview", touch top-left mode
"GEQ"), both below the menu tabs, from row 55.

"MasterProcessing" gives each master output a column of 250 pixels, Mix L,
Mix R and Mix C from x 25: its name, then its equaliser curve, dynamics curve
and (on the models with dynamic-EQ units) its dynamic-EQ overview in one
row, its graphic-equaliser curve and effect-unit field in the next (the
master definitions of plugins/guicontrols/config: processing_controls.py,
effect_overview_controls.py). Black blank fields fill the rest of the page
below the tabs (the margins, the cells a model lacks), so that no screen of
another area shows through.

"GEQFunctionOverview" shows the graphic equaliser of the master the control
bay's state names ("GEQ Function Overview - MixL", "... - MixR",
"... - MixC") at full width below the tabs.

Chosen here, where no description gives a place: the columns' first x (25,
so that the three columns stand centred), the rows (the name from 55, the
curves from 85 and 160) and the name fields.
"""

MASTER_SCREEN = "MasterProcessing"
GEQ_SCREEN = "GEQFunctionOverview"
DEQ_MODELS = "Ke1k,De2d,Ke3k,Ke5k,Ke7k"

# The master columns: (suffix of the definitions, name field's definition, left).
COLUMNS = (("MixL", "Master Name Mix L", 25), ("MixR", "Master Name Mix R", 275), ("MixC", "Master Name Mix C", 525))
NAME = (0, 55, 250, 30)
# The fields of a column: (name, definition with "{}" for the suffix, x in the column, top, width, height, models
# or None for every model).
FIELDS = (
    ("EQCurve", "EQCurve{}", 0, 85, 100, 75, None),
    ("DynamicsCurve", "DynamicsCurve{}", 100, 85, 100, 75, None),
    ("DEQOverview", "DEQOverview{}", 200, 85, 50, 75, DEQ_MODELS),
    ("GEQCurve", "GEQCurve{}", 0, 160, 100, 75, None),
    ("FX", "FX{}", 100, 160, 75, 75, None),
)
# The black blank fields: those of a column (name, x in the column, top, width, height, models or None), the
# dynamic-EQ overview's place on the models without one, and the page's margins (name, left, top, width, height).
BLANK = "Empty Black Blank"
OTHER_MODELS = "Ta2,Ru2r,Zo4,Ze4v,Di6,Ta6r"
COLUMN_BLANKS = (
    ("Blank DEQ", 200, 85, 50, 75, OTHER_MODELS),
    ("Blank FX", 175, 160, 75, 75, None),
    ("Blank Bottom", 0, 235, 250, 65, None),
)
MARGINS = (("Blank Left", 0, 55, 25, 245), ("Blank Right", 775, 55, 25, 245))

STATE = "VirtualDesk\\Bays\\%bayname%\\Attributes\\TactronixStateMachine"
# The page's curve: (state, definition), placed at GEQ_PLACE.
GEQ_STATES = (("GEQ Function Overview - MixL", "GEQCurveMixL Overview"),
              ("GEQ Function Overview - MixR", "GEQCurveMixR Overview"),
              ("GEQ Function Overview - MixC", "GEQCurveMixC Overview"))
GEQ_PLACE = (0, 55, 800, 245)
