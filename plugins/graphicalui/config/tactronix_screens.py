"""The control bay's Tactronix row "TactronixRovudivadoControls", beside
graphicalui_content.py: the sixteen 100 x 86 cells over the bay's knobs and
keys (two rows of eight at top 332 and 446; Ke1's control bay one row of
sixteen at top 325) show the function of the selected channel that the bay's
selection attributes choose. Each selection attribute of the bay
("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\<selection>") has one
conditional group, shown while it is 1: the channel's fields of that
function, one a cell in the mixer's parameter order, blank fields ("Setting
Blank") in the cells beyond its parameters. While no selection is 1 the row
holds blank fields. The effects pages ("FX Selected", fx_screens.py) and the
dynamic-EQ band fields ("DynamicEQ Selected", deq_screens.py) are groups of
the same row.

The fields read the channel of the bay's selected strip: the screen has no
type, so a per-bay control binds the bay's "SelectedVirtualStrip" when it
refers to a strip (the effects pages show without one). The fields are those
of plugins/guicontrols/config (field_controls.py, setting_field_controls.py,
tactronix_field_controls.py, bus_send_controls.py, processing_controls.py).

"GEQ Selected" is 1 while the graphic-equaliser page of a master shows (the
screen logic's "GEQ Overview"): no field description gives a graphic-EQ band
field for a cell, so the row holds blank fields meanwhile, the page above it
showing the master's bands.

Chosen here, where no description gives a place: the whole arrangement (which
cell holds which field, the gate in the upper row and the compressor in the
lower one, the equaliser's bands four cells apart).
"""

SCREEN = "TactronixRovudivadoControls"
BAY_TYPES = {"": "Rovudivado", "Ke1": "RovudivadoKe1"}
SELECTION = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\{}"
BLANK = "Setting Blank"
CELLS = 16

# The bay's selections: (attribute, the fields of cells 1 to 16 in order, None a blank field; fewer than 16 fill
# the rest with blank fields).
INPUT = ("Input Selected", (
    "Input Select", "Input Gain", "Input Trim", "Input Phase", "Input Pad", "Input 48V", "Frequency Locut",
    "Frequency Hicut", "Input Delay"))
EQ = ("EQ Selected", (
    "Frequency EQ LF", "EQ LF Gain", "EQ LF Q", "EQ LF Shelf", "Frequency EQ LMF", "EQ LMF Gain", "EQ LMF Q",
    "EQ On/Off", "Frequency EQ HMF", "EQ HMF Gain", "EQ HMF Q", None, "Frequency EQ HF", "EQ HF Gain", "EQ HF Q",
    "EQ HF Shelf"))
DYNAMICS = ("Dynamics Selected", (
    "Gate Select", "Gate Threshold", "Gate Range", "Gate Attack", "Gate Hold", "Gate Release", "Gate LPF Frequency",
    None, "Compressor Threshold", "Compressor Ratio", "Compressor Attack", "Compressor Release",
    "Compressor Makeup Gain"))
PAN = ("Pan Selected", ("Pan Field", "Balance Field", "Width Field"))
GEQ = ("GEQ Selected", ())
SELECTIONS = (INPUT, EQ, DYNAMICS, GEQ, PAN)

# The bus sends: (attribute, first bus); the sixteen sends of the half from the first bus, each the console's
# bus only where it has it (BUSES_32 models, or the folder's count), a blank field elsewhere.
BUS_HALVES = (("Busses 1-16 Selected", 1, "BusSend1-16{{{}}}"), ("Busses 17-32 Selected", 17, "BusSend17-32{{{}}}"))
BUSES_32 = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"
BUSES_24 = "Ke1k,De2d,Ke3k"
BUSES = {"": 24, "Ke1": 24}  # the buses every model of the folder has

# Every selection of the bay, for the blank row shown while none is 1 (the effects pages' and the dynamic-EQ
# band fields' among them).
ALL_SELECTIONS = ("Input Selected", "EQ Selected", "Dynamics Selected", "GEQ Selected", "Pan Selected",
                  "Busses 1-16 Selected", "Busses 17-32 Selected", "FX Selected", "DynamicEQ Selected")
