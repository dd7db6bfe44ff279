"""The processing fields of the overview screens, beside controls_content.py
(content/guicontrols_fields.py makes them from these rows): the parametric
equaliser's curve (ZelkEQCurveControl), the graphic equaliser's band marks
(ZelkGEQCurveControl) and the dynamics' transfer diagram
(ZelkDynamicsCurveControl).

The fader bays' overview column of an input strip places "EQCurve" and
"DynamicsCurve" below its input section. The control bay's bus-in-master
screen places the fields of the bay's own channel ("EQCurveBusRovudivAdo",
"GEQBusRovudivAdo", and "DynamicsCurveBusRovudivAdo" or, on the models whose
buses have a gate, "DynamicsCurveBusWithGateRovudivAdo"), which read the
selection of the bay and have no strip border, and in its master section the
three fields of each master output ("EQCurveMixL" ... "DynamicsCurveMixC").
The master fields name their channel in every path and read the selection
of the master strips 9 to 11 of "Bay 4" (as the master outputs of
master_overview_controls.py do) and the screen's "Link Setup Active"; they
have no strip border, no gate and no de-esser.

The graphic-equaliser overview page "GEQFunctionOverview" shows the chosen
master's graphic equaliser at the page's full width ("GEQCurveMixL Overview"
..., 800 x 245) with the selection of the master strip.

Each library's id table is IDS[library], transcribed from the library's
control class.
"""

from .strip_overview_controls import CHANNEL, STRIP, VIRTUAL_STRIP

CHOSEN = ["the places of the processing fields (plugins/graphicalui/config/strip_overview_screens.py, "
          "bus_in_master_screens.py)"]

EQUALIZER = CHANNEL + "Functions\\Equalizer\\"
FILTERS = CHANNEL + "Functions\\Filters\\Parameters\\"
BUS_OUT = CHANNEL + "Functions\\Bus Out\\Parameters\\"
COMPRESSOR = CHANNEL + "Functions\\Compressor/Limiter\\"
DYNAMICS = CHANNEL + "Functions\\Dynamics\\"
BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
MASTER_STRIP = "GraphicalUI\\Bays\\Bay 4\\Strips\\Strip {strip}\\Attributes\\{selected}"
LINK_SETUP = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\BusInMaster\\Attributes\\Link Setup Active"
CARD_TYPES = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Card Types"
# The models whose buses have a gate (the function "Dynamics").
BUS_GATE_MODELS = ("Ke5k", "Ke7k")
# The master outputs: (field suffix, channel, master strip).
MASTERS = (("MixL", "Mix L", 9), ("MixR", "Mix R", 10), ("MixC", "Mix C", 11))
BANDS = ("LF", "LMF", "HMF", "HF")
# The masters' graphic equalisers drawn large: (suffix of the names, size).
GEQ_LARGE = ((" Overview", (800, 245)),)


# --- The parametric equaliser ------------------------------------------------------------------------------------
EQ_IDS = ((2, "low band is a shelf: 1"),) + (
    (3, "string", "display mode: small when it holds \"Small EQ\""),) + (
        (4, "kept"), (5, "kept"), (6, "number of middle bands"), (7, "kept"), (8, "colour of the active curve"),
        (9, "kept"), (10, "kept")) + (
    (11, "double", "scale range in dB"), (12, "double", "bottom frequency"),) + (
        (13, "hatching on: 1"), (14, "hatch step in pixels"), (16, "high band is a shelf: 1"), (17, "EQ on: 1")) + (
    (18, "double", "top frequency"), (19, "double", "kept")) + (
        (20, "kept"), (22, "kept"), (40, "strip selected: side bars"), (41, "EQ selected: 1")) + (
    (42, "double", "low-cut frequency"), (43, "double", "high-cut frequency")) + (
        (44, "low cut on: 1"), (45, "high cut on: 1"), (46, "selected band"), (47, "link set-up active: 1"),
        (48, "channel copy state"), (49, "EQ copy state")) + tuple(
    (50 + k, "double", f"frequency of band {k}") for k in range(4)) + tuple(
    (60 + k, "double", f"Q of band {k}") for k in range(4)) + tuple(
    (70 + k, "double", f"gain of band {k} in dB") for k in range(4)) + tuple(
    (80 + k, f"on switch of band {k}") for k in range(4)) + (
        (84, "channel isolation state"), (85, "EQ isolation state"), (86, "filter isolation state")) + (
    (87, "string", "the control's name; kept"),)


# --- The graphic equaliser ---------------------------------------------------------------------------------------
GEQ_IDS = tuple((k, "double", f"gain of band {k} in dB") for k in range(1, 31)) + (
    (32, "strip selected: side bars"), (33, "GEQ selected: 1"), (34, "equaliser on: 1")) + (
    (35, "string", "algorithm name: the scale"), (36, "stringarray", "card types; kept")) + (
        (37, "link set-up active: 1"), (38, "channel copy state"), (39, "GEQ copy state"),
        (40, "channel isolation state"), (41, "GEQ isolation state"))

GRAPHIC_EQ = "Mixer\\Effects\\{} Graphic Equalizer\\"
GEQ_ISOLATION = "Isolation\\Trees\\Snapshot\\Effects\\{} Graphic Equalizer\\Attributes\\IsolationState"


# --- The dynamics ------------------------------------------------------------------------------------------------
DYNAMICS_IDS = ((2, "kept"),) + ((3, "string", "display mode: small when it holds \"Small Dynamics\""),) + \
    ((4, "grid colour"), (5, "lowest level shown, dB"), (6, "highest level shown, dB"),
            (7, "curve colour; replaced by every paint")) + (
    (8, "double", "compressor ratio"), (9, "double", "compressor threshold, dB"),
    (12, "double", "gate drop below the threshold, dB"), (13, "double", "gate threshold, dB"),
    (14, "double", "limiter threshold, dB")) + ((15, "grid on"),) + (
    (16, "double", "compressor make-up gain, dB"),) + (
        (17, "hatch mode, else line mode"), (18, "hatch step in pixels"), (20, "limiter on"), (21, "compressor on"),
        (23, "gate on"), (24, "de-esser on"), (25, "grid divisions"),
        (26, "lamp section: below 0 none, 0 gate, else de-esser"), (27, "gate state"), (28, "de-esser level"),
        (40, "strip selected"), (41, "dynamics selected"), (42, "channel copy state"), (43, "dynamics copy state"),
        (44, "compressor/limiter copy state"), (45, "channel isolation state"), (46, "dynamics isolation state"),
        (47, "height of the diagram area, 0 the field's"))


IDS = {
    "ZelkEQCurveControl": EQ_IDS,
    "ZelkGEQCurveControl": GEQ_IDS,
    "ZelkDynamicsCurveControl": DYNAMICS_IDS,
}

