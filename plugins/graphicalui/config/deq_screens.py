"""The dynamic-EQ band fields on the control bay's Tactronix row, beside
graphicalui_content.py: "TactronixRovudivadoControls" places them in the
bay's Tactronix cells (graphicalui_content.CELL, CELL_ROWS) while the bay's
"DynamicEQ Selected" is 1, on the models with dynamic-EQ units: bands 1 and 2
in the top row, bands 3 and 4 in the bottom row, four cells a band in the
order FREQ, BwOct (or Q), THRS, COMP/EXP. The second cell shows the width in
octaves while the console's "EQ Unit Selection" is 1, the Q while it is 0.
The fields show the channel form of the definitions
(plugins/guicontrols/config/deq_controls.py); the fields follow the bay's
selected strip. The screen has no type: its effects pages
(fx_screens.py) show whether a strip is selected or not, which a
channel-based screen's controls would not.

Chosen here, where no description gives a place: the whole arrangement. The
fader bays' encoder rows carry no band fields, and Ke1's control bay (whose
console has no dynamic EQ) none.
"""

SCREEN = "TactronixRovudivadoControls"
# The windows of the control bay's Tactronix area, as the fader bays' (encoder_screens.WINDOWS): the touch
# screen with the encoders' displays below it.
WINDOWS = {"": (800, 600), "Ke1": (1600, 525)}
BAY_TYPE = "Rovudivado"
MODELS = "Ke1k,De2d,Ke3k,Ke5k,Ke7k"
SELECTED = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\DynamicEQ Selected"
EQ_UNIT = "Status\\Categories\\Settings\\Parameters\\EQ Unit Selection\\Attributes\\Value"

# The band's row (0 top, 1 bottom) and its first column.
PLACES = {1: (0, 0), 2: (0, 4), 3: (1, 0), 4: (1, 4)}
# The band's cells from its first column: (placed name, definition, EQ Unit Selection or None for either).
CELLS = (
    ("FREQ", "DEQFrequency", None),
    ("BwOct", "DEQBwOct", "1"),
    ("Q", "DEQQ", "0"),
    ("THRS", "DEQThreshold", None),
    ("COMP/EXP", "DEQCompExp", None),
)
# The column of each cell after the band's first.
COLUMN = {"FREQ": 0, "BwOct": 1, "Q": 1, "THRS": 2, "COMP/EXP": 3}
