"""The control-bay layout of the emulated surface: which key of the control
bay sits in which cell of the emulation's grid, per area of the control-bay
and master-section windows, how it is drawn and which lamp lights it, and the
printed labels of each area. content/emulation.py writes it into
system/emulation/buttons.xml and labels.xml (every model; the master section
reads its two areas from these on the Ke1 too) and buttons_Ke1.xml and
labels_Ke1.xml (the Ke1's control bay, a "RovudivadoKe1"); the emulation's
mouse and the drawing controls read the same files, and both take the grid's
cell size and extent from plugins/tactronixemulation/include/
tactronixemulation/EmulationGeometry.h.

A key is Key(name, column, row, style, label, led, activate, width, products):
the name of a button of the control bay's physical template, its grid cell,
its look (STYLES: the shape and the image cells unlit and lit), its caption
("%n%" breaks it into two lines), its lamp "LED_<N>" (the id N of the area's
control definition that carries the lamp; "LED_INDEX_INVALID" for a key
without one), its activation word ("RovudivadoScreen" shows the control
bay's screens, "RovudivadoFaders" its faders, "" nothing), its width in
columns and the models that see it (None: all of the file's).

The areas:

- "TopLeft": the control-bay window while the screens are shown;
- "TopRight": the master-section window while the screens are shown;
- "BottomLeft": the control-bay window while the faders are shown;
- "BottomRightFKeys": the master section's F keys, in place of its monitoring
  rotaries while these are hidden (the mouse finds them by the fixed spans of
  the geometry header, in the cells they are drawn in);
- "BottomRightBusses": the master section's output fader-page keys below its
  strips, from y 600.

The lamps' numbers follow the surface's own numbering where the grid has
room: N is the column and then the row plus one, so "LED_21" of the master
section window's screens view sits in column 2, row 0.
"""

from collections import namedtuple

Key = namedtuple("Key", "name column row style label led activate width products",
                 defaults=("", 1, None))
Label = namedtuple("Label", "name column row shape text products", defaults=(None,))

AREAS = ("TopLeft", "TopRight", "BottomLeft", "BottomRightFKeys", "BottomRightBusses")

# The areas the master section draws; the same in every file, unfiltered.
MASTER_AREAS = ("BottomRightFKeys", "BottomRightBusses")

# Where the mouse looks each area up: the window (its panel in
# system/gui/EmulationWindows.xml) and, where the area starts below the
# window's top, the constant of the shared geometry that gives its first
# window y (the master section with its faders shown looks its bus keys up
# only from y 600). A button is reachable when its whole cell lies there. The
# F keys are found by the geometry's fixed spans (kMasterFunctionX,
# kMasterSetupUserX): MASTER_SPANS names each key's span.
AREA_WINDOWS = {
    "TopLeft": ("RovudivadoEmulationLeft", None),
    "BottomLeft": ("RovudivadoEmulationLeft", None),
    "TopRight": ("RovudivadoEmulationRight", None),
    "BottomRightBusses": ("RovudivadoEmulationRight", "kMasterBussesFromY"),
}
MASTER_SPANS = {"SETUP user definable": ("kMasterSetupUserX", None), **{f"F{n}": ("kMasterFunctionX", n - 1)
                                                                        for n in range(1, 7)}}

# The looks: (shape, unlit cell, lit cell), the cells of the shape's image list.
STYLES = {
    "plain": ("TYPE_RECTANGULAR", "RECT_WHITE", "RECT_WHITE"),
    "green": ("TYPE_RECTANGULAR", "RECT_WHITE", "RECT_GREEN"),
    "red": ("TYPE_RECTANGULAR", "RECT_WHITE", "RECT_RED"),
    "orange": ("TYPE_RECTANGULAR", "RECT_WHITE", "RECT_ORANGE"),
    "blue": ("TYPE_RECTANGULAR", "RECT_WHITE", "RECT_BLUE"),
    "purple": ("TYPE_RECTANGULAR", "RECT_WHITE", "RECT_PURPLE"),
    "yellow": ("TYPE_RECTANGULAR", "RECT_WHITE", "RECT_YELLOW"),
    "setup": ("TYPE_ROUND", "ROUND_WHITE", "ROUND_BLUE"),
    "clear": ("TYPE_LONGROUNDED", "LONGROUNDED_WHITE", "LONGROUNDED_RED"),
    "left": ("TYPE_TRI_LEFT", "TRI_LEFT_WHITE", "TRI_LEFT_BLUE"),
    "right": ("TYPE_TRI_RIGHT", "TRI_RIGHT_WHITE", "TRI_RIGHT_BLUE"),
    "up": ("TYPE_TRI_UP", "TRI_UP_WHITE", "TRI_UP_YELLOW"),
    "down": ("TYPE_TRI_DOWN", "TRI_DOWN_WHITE", "TRI_DOWN_YELLOW"),
    "wide": ("TYPE_WIDE", "WIDE_WHITE", "WIDE_WHITE"),
}

# The image list each shape draws from.
SHAPE_LISTS = {
    "TYPE_RECTANGULAR": "Emulation Button Big",
    "TYPE_RECTANGULAR_SMALL": "Emulation Button Small",
    "TYPE_ROUND": "Emulation Button Round",
    "TYPE_LONGROUNDED": "Emulation Button Clear Solo",
    "TYPE_TRI_LEFT": "Emulation Button Arrow",
    "TYPE_TRI_RIGHT": "Emulation Button Arrow",
    "TYPE_TRI_UP": "Emulation Button Arrow",
    "TYPE_TRI_DOWN": "Emulation Button Arrow",
    "TYPE_WIDE": "Emulation Button Wide",
}

NO_LAMP = "LED_INDEX_INVALID"

# The model groups of buttons.xml's control bay: the consoles whose panel is
# 770 high have one output key ("ALL BUSSES" on lamp 112), the others the D
# page and five user pages.
PANEL_770 = "Ta2,Ru2r,Zo4,Ze4v,Di6,Ta6r"
PANEL_805 = "Ke1k,De2d,Ke3k,Ke5k,Ke7k"

# The fader-page keys both control-bay areas show, per file: column 0 the A
# to D pages and the output keys, column 1 the setup key and the user pages.
# A row: name, column, row, look, caption, lamp, whether a press on the
# screens view shows the faders (the input pages), models.
PAGES_SHARED = (
    ("A input fader pages", 0, 8, "yellow", "A", "LED_19", True, None),
    ("B input fader pages", 0, 9, "yellow", "B", "LED_110", True, None),
    ("C input fader pages", 0, 10, "yellow", "C", "LED_111", True, None),
    ("SETUP input fader pages", 1, 8, "setup", "SETUP", "LED_29", False, None),
    ("USER 1 input fader pages", 1, 9, "yellow", "USER 1", "LED_210", True, None),
    ("USER 2 input fader pages", 1, 10, "yellow", "USER 2", "LED_211", True, None),
    ("USER 3 input fader pages", 1, 11, "yellow", "USER 3", "LED_212", True, None),
)
PAGES = PAGES_SHARED + (
    ("ALL BUSSES", 0, 11, "orange", "ALL%n%BUSSES", "LED_112", False, PANEL_770),
    ("D input fader pages", 0, 11, "yellow", "D", "LED_112", True, PANEL_805),
    ("ALL BUSSES", 0, 12, "orange", "ALL%n%BUSSES", "LED_113", False, PANEL_805),
    ("USER 4 input fader pages", 1, 12, "yellow", "USER 4", "LED_213", True, PANEL_805),
    ("USER 5 input fader pages", 1, 13, "yellow", "USER 5", "LED_214", True, PANEL_805),
)
PAGES_KE1 = PAGES_SHARED + (
    ("D input fader pages", 0, 11, "yellow", "D", "LED_112", True, None),
    ("BUSSES 1-16", 0, 12, "orange", "BUSSES%n%1-16", "LED_113", False, None),
    ("BUSSES 17-32", 0, 13, "orange", "BUSSES%n%17-32", "LED_114", False, None),
    ("USER 4 input fader pages", 1, 12, "yellow", "USER 4", "LED_213", True, None),
    ("USER 5 input fader pages", 1, 13, "yellow", "USER 5", "LED_214", True, None),
)
FADER_PAGES = tuple(Key(n, c, r, s, t, led, products=p) for n, c, r, s, t, led, _i, p in PAGES)
FADER_PAGES_KE1 = tuple(Key(n, c, r, s, t, led, products=p) for n, c, r, s, t, led, _i, p in PAGES_KE1)
SHOW_FADER_PAGES = tuple(Key(n, c, r, s, t, led, "RovudivadoFaders" if i else "", products=p)
                         for n, c, r, s, t, led, i, p in PAGES)
SHOW_FADER_PAGES_KE1 = tuple(Key(n, c, r, s, t, led, "RovudivadoFaders" if i else "", products=p)
                             for n, c, r, s, t, led, i, p in PAGES_KE1)


# The control-bay window (130 pixels wide: two columns) with the screens
# shown: editing, row assignment and follow keys, the Tactronix keys; the
# input fader-page keys show the faders.
TOP_LEFT_SHARED = (
    Key("UNDO edit", 0, 1, "orange", "UNDO", "LED_12"),
    Key("COPY", 0, 2, "orange", "COPY", "LED_13"),
    Key("PASTE", 1, 2, "orange", "PASTE", "LED_23"),
    Key("ROW ASN 1", 0, 4, "green", "ROW%n%ASN 1", "LED_15"),
    Key("FLW 1", 1, 4, "green", "FLW 1", "LED_25"),
    Key("TOGGLE online offline", 1, 0, "red", "ONLINE", "LED_21"),
)
TOP_LEFT = TOP_LEFT_SHARED + (
    Key("PRE / PST", 0, 3, "yellow", "PRE /%n%POST", "LED_14"),
    Key("USER", 0, 5, "yellow", "USER", "LED_16"),
    Key("ROW ASN 2", 0, 6, "green", "ROW%n%ASN 2", "LED_17"),
    Key("PAN tactronix", 1, 3, "yellow", "PAN", "LED_24"),
    Key("SETUP TACTRONIX", 1, 5, "setup", "SETUP", "LED_26", "RovudivadoScreen"),
    Key("FLW 2", 1, 6, "green", "FLW 2", "LED_27"),
) + SHOW_FADER_PAGES
TOP_LEFT_KE1 = TOP_LEFT_SHARED + (
    Key("INPUT GAIN", 0, 3, "green", "INPUT%n%GAIN", "LED_122"),
    Key("GATE THRS", 0, 5, "green", "GATE%n%THRS", "LED_123"),
    Key("PAN encoder mode", 0, 6, "green", "PAN", "LED_120"),
    Key("USER 1 encoder mode", 1, 1, "green", "USER 1", "LED_22"),
    Key("USER 2 encoder mode", 1, 3, "green", "USER 2", "LED_121"),
    Key("SETUP TACTRONIX", 1, 5, "setup", "SETUP", NO_LAMP, "RovudivadoScreen"),
) + SHOW_FADER_PAGES_KE1

# The same window with the faders shown: encoder modes, mute and VCA groups.
BOTTOM_LEFT_SHARED = (
    Key("SETUP mute vca groups", 0, 3, "setup", "SETUP", "LED_14"),
    *(Key(str(n), 0, 3 + n, "red", str(n), f"LED_{14 + n}") for n in range(1, 5)),
    Key("FLW 3", 1, 6, "green", "FLW 3", "LED_64"),
)
BOTTOM_LEFT = BOTTOM_LEFT_SHARED + (
    Key("INPUT GAIN", 0, 0, "green", "INPUT%n%GAIN", "LED_11"),
    Key("GATE THRS", 0, 1, "green", "GATE%n%THRS", "LED_12"),
    Key("PAN encoder mode", 0, 2, "green", "PAN", "LED_13"),
    Key("SETUP encoder mode", 1, 0, "setup", "SETUP", "LED_21"),
    Key("USER 1 encoder mode", 1, 1, "green", "USER 1", "LED_22"),
    Key("USER 2 encoder mode", 1, 2, "green", "USER 2", "LED_23"),
    Key("MUTE", 1, 3, "red", "MUTE", "LED_24"),
    Key("VCA 1-8", 1, 4, "blue", "VCA%n%1-8", "LED_25"),
    Key("VCA 9-16", 1, 5, "red", "VCA%n%9-16", "LED_26"),
) + FADER_PAGES
BOTTOM_LEFT_KE1 = BOTTOM_LEFT_SHARED + (
    Key("SETUP encoder mode", 1, 0, "setup", "SETUP", NO_LAMP),
    Key("MTR", 1, 4, "blue", "MTR", "LED_25"),
    Key("VCA MG", 1, 5, "blue", "VCA MG", "LED_26"),
) + FADER_PAGES_KE1

# The master-section window (350 pixels wide: six columns) with the screens
# shown: the menu, solo, talkback, snapshot and navigation keys; shared by
# both layouts.
TOP_RIGHT = (
    Key("POWER ON", 0, 0, "setup", "POWER%n%ON", NO_LAMP),
    Key("MENU", 1, 0, "purple", "MENU", "LED_11", "RovudivadoScreen"),
    Key("I/P PRI", 1, 2, "yellow", "I/P%n%PRI", "LED_13"),
    Key("LOCK MTR", 1, 3, "yellow", "LOCK%n%MTR", "LED_14"),
    Key("TB ASSN", 1, 4, "yellow", "TB%n%ASSN", "LED_15"),
    Key("ON OFF", 1, 5, "yellow", "ON/OFF", "LED_16"),
    Key("SOLO SEL switch function", 1, 6, "yellow", "SOLO%n%SELECT", "LED_17"),
    Key("PAGE A", 1, 7, "green", "PAGE%n%A", "LED_18"),
    Key("PAGE B", 1, 8, "green", "PAGE%n%B", "LED_19"),
    Key("SETUP talkback / osc", 2, 0, "setup", "SETUP", "LED_21"),
    Key("EXT", 2, 1, "orange", "EXT", "LED_22"),
    Key("INT", 2, 2, "orange", "INT", "LED_23"),
    Key("PRESET 1", 2, 3, "green", "PRESET%n%1", "LED_24"),
    Key("PRESET 2", 3, 3, "green", "PRESET%n%2", "LED_34"),
    Key("PRESET 3", 4, 3, "green", "PRESET%n%3", "LED_44"),
    Key("SETUP snapshot control", 2, 4, "setup", "SETUP", "LED_25"),
    Key("STORE", 2, 5, "red", "STORE", "LED_26"),
    Key("UNDO snapshot control", 2, 7, "orange", "UNDO", "LED_28"),
    Key("PREV MODE", 3, 5, "blue", "PREV%n%MODE", "LED_36"),
    Key("LAST", 3, 6, "left", "LAST", "LED_37"),
    Key("NEXT", 3, 7, "right", "NEXT", "LED_38"),
    Key("UP", 4, 5, "up", "UP", "LED_46"),
    Key("DOWN", 4, 6, "down", "DOWN", "LED_47"),
    Key("RECALL", 4, 7, "green", "RECALL", "LED_48"),
    Key("GANG", 1, 14, "blue", "GANG", "LED_115"),
    Key("SOLO CLEAR", 2, 14, "clear", "SOLO%n%CLEAR", "LED_215"),
    Key("SEL master", 3, 14, "blue", "SEL", "LED_315"),
    Key("SETUP monitoring", 4, 14, "setup", "SETUP", "LED_415"),
)

# The master section's F keys (rotaries hidden): F1 to F6 in row 1, where
# the mouse's spans find them, and their setup key top right.
F_KEYS = (
    Key("SETUP user definable", 5, 0, "setup", "SETUP", "LED_40"),
    *(Key(f"F{n}", n - 1, 1, "orange", f"F{n}", f"LED_{40 + n}") for n in range(1, 7)),
)

# The master section's output fader-page keys below its strips (from y 600:
# row 13 is the first whose cell starts there).
BUSSES_ROW = 13
BUSSES = (
    *(Key(letter, column, BUSSES_ROW, "yellow", letter, f"LED_{32 + column}") for column, letter in enumerate("ABCDE")),
    Key("SETUP fader pages", 5, BUSSES_ROW, "setup", "SETUP", "LED_30"),
    Key("VCA", 0, BUSSES_ROW + 1, "blue", "VCA", "LED_31"),
    Key("GANG", 1, BUSSES_ROW + 1, "blue", "GANG", "LED_37"),
    Key("SOLO CLEAR", 2, BUSSES_ROW + 1, "clear", "SOLO%n%CLEAR", "LED_38"),
    Key("TOGGLE master section", 3, BUSSES_ROW + 1, "wide", "SHOW MONITORING %n%ENCODERS", "LED_39", width=3),
)

LAYOUTS = {
    "buttons.xml": {
        "TopLeft": TOP_LEFT,
        "TopRight": TOP_RIGHT,
        "BottomLeft": BOTTOM_LEFT,
        "BottomRightFKeys": F_KEYS,
        "BottomRightBusses": BUSSES,
    },
    "buttons_Ke1.xml": {
        "TopLeft": TOP_LEFT_KE1,
        "TopRight": TOP_RIGHT,
        "BottomLeft": BOTTOM_LEFT_KE1,
        "BottomRightFKeys": F_KEYS,
        "BottomRightBusses": BUSSES,
    },
}

# The printed labels, in cells no key takes: group captions beside their keys.
LABELS_TOP_RIGHT = (
    Label("SOLO", 0, 3, "TYPE_LABEL_MULTILINE", "SOLO"),
    Label("TALKBACK", 3, 1, "TYPE_LABEL_2_BOTTOM", "TALKBACK / OSC"),
    Label("SNAPSHOTS", 3, 4, "TYPE_LABEL_2_BOTTOM", "SNAPSHOTS"),
)
LABELS_LEFT = (
    Label("FADER PAGES", 0, 7, "TYPE_LABEL_2_BOTTOM", "FADER PAGES"),
)
LABELS_BOTTOM_LEFT = (
    Label("FADER PAGES", 1, 7, "TYPE_LABEL_MULTILINE", "FADER PAGES"),
)
LABELS_F_KEYS = (
    Label("USER DEFINABLE", 0, 0, "TYPE_LABEL_5_TOP", "USER DEFINABLE KEYS"),
)
LABELS_BUSSES = (
    Label("OUTPUT PAGES", 0, BUSSES_ROW + 2, "TYPE_LABEL_5_TOP", "OUTPUT FADER PAGES"),
)
LABELS = {
    "labels.xml": {
        "TopLeft": LABELS_LEFT,
        "TopRight": LABELS_TOP_RIGHT,
        "BottomLeft": LABELS_BOTTOM_LEFT,
        "BottomRightFKeys": LABELS_F_KEYS,
        "BottomRightBusses": LABELS_BUSSES,
    },
    "labels_Ke1.xml": {
        "TopLeft": LABELS_LEFT,
        "TopRight": LABELS_TOP_RIGHT,
        "BottomLeft": LABELS_BOTTOM_LEFT,
        "BottomRightFKeys": LABELS_F_KEYS,
        "BottomRightBusses": LABELS_BUSSES,
    },
}

# The physical template of each file's control bay.
CONTROL_BAY_TEMPLATE = {"buttons.xml": "Rovudivado", "buttons_Ke1.xml": "RovudivadoKe1"}
# The models each file serves.
FILE_MODELS = {"buttons.xml": PANEL_770 + "," + PANEL_805, "buttons_Ke1.xml": "Ke1"}
