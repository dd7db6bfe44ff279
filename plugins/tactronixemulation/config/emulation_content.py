"""The control-bay layout of the emulated surface: which button of the
control bay sits in which cell of the emulation's grid, per area of the
control-bay and master-section windows. content/emulation.py writes it into
system/emulation/buttons.xml (every model but the Ke1) and buttons_Ke1.xml
(the Ke1, whose control bay is a "RovudivadoKe1"); the emulation's mouse and
the drawing controls read the same file, and both take the grid's cell size
and extent from plugins/tactronixemulation/include/tactronixemulation/
EmulationGeometry.h.

A button is (name, activation, column, row, width): the name of a button of
the control bay's physical template, the activation word ("RovudivadoScreen"
shows the control bay's screens, "RovudivadoFaders" its faders, "" nothing),
its grid column and row, and its width in columns. The areas:

- "TopLeft": the control-bay window while the screens are shown;
- "TopRight": the master-section window while the screens are shown;
- "BottomLeft": the control-bay window while the faders are shown;
- "BottomRightBusses": the bus keys of the master section with its faders,
  below its strips.
"""

AREAS = ("TopLeft", "TopRight", "BottomLeft", "BottomRightBusses")

# Where the mouse looks each area up: the window (its panel in
# system/gui/EmulationWindows.xml) and, where the area starts below the
# window's top, the constant of the shared geometry that gives its first
# window y (the master section with its faders shown looks its bus keys up
# only from y 600). A button is reachable when its whole cell lies there.
AREA_WINDOWS = {
    "TopLeft": ("RovudivadoEmulationLeft", None),
    "BottomLeft": ("RovudivadoEmulationLeft", None),
    "TopRight": ("RovudivadoEmulationRight", None),
    "BottomRightBusses": ("RovudivadoEmulationRight", "kMasterBussesFromY"),
}

INPUT_PAGES = [f"{letter} input fader pages" for letter in "ABCD"] + \
              [f"USER {n} input fader pages" for n in range(1, 6)]
OUTPUT_PAGES = ["A", "B", "C", "D", "E"]


# The control-bay window (130 pixels wide: two columns) with the screens
# shown: the input fader-page keys, two a row from row 0, show the faders.
TOP_LEFT = ([(name, "RovudivadoFaders", i % 2, i // 2, 1) for i, name in enumerate(INPUT_PAGES)] +
            [("SETUP input fader pages", "", 1, 4, 1)] +
            [("SETUP TACTRONIX", "RovudivadoScreen", 0, 5, 2), ("SETUP encoder mode", "", 0, 6, 2),
             ("VCA", "", 0, 7, 1), ("GANG", "", 1, 7, 1)])

# The same window with the faders shown.
BOTTOM_LEFT = ([(name, "", i % 2, i // 2, 1) for i, name in enumerate(INPUT_PAGES)] +
               [("SETUP input fader pages", "", 1, 4, 1)] +
               [("SETUP fader pages", "", 0, 5, 1), ("VCA", "", 1, 5, 1), ("GANG", "", 0, 6, 1)])

# The master-section window (350 pixels wide: six columns) with the screens
# shown: the menu keys and the function keys; shared by both layouts.
TOP_RIGHT = ([("MENU", "RovudivadoScreen", 0, 0, 2), ("COPY", "", 2, 0, 1), ("PASTE", "", 3, 0, 1),
              ("UNDO edit", "", 4, 0, 1), ("POWER ON", "", 5, 0, 1), ("STORE", "", 0, 1, 1), ("RECALL", "", 1, 1, 1),
              ("UP", "", 2, 1, 1), ("DOWN", "", 3, 1, 1), ("LAST", "", 4, 1, 1), ("NEXT", "", 5, 1, 1)] +
             [(f"F{n}", "", n - 1, 2, 1) for n in range(1, 7)] +
             [("SETUP user definable", "", 0, 3, 1)])

# The master section with its faders shown, below its strips (from y 600:
# row 13 is the first whose cell starts there): the output fader-page keys,
# then the busses keys of the model's control bay.
BUSSES_ROW = 13
BUSSES = [(name, "", column, BUSSES_ROW, 1) for column, name in enumerate(OUTPUT_PAGES)]

LAYOUTS = {
    "buttons.xml": {
        "TopLeft": TOP_LEFT,
        "TopRight": TOP_RIGHT,
        "BottomLeft": BOTTOM_LEFT,
        "BottomRightBusses": BUSSES + [("ALL BUSSES", "", 0, BUSSES_ROW + 1, 2)],
    },
    "buttons_Ke1.xml": {
        "TopLeft": TOP_LEFT,
        "TopRight": TOP_RIGHT,
        "BottomLeft": BOTTOM_LEFT,
        "BottomRightBusses": BUSSES + [("BUSSES 1-16", "", 0, BUSSES_ROW + 1, 2),
                                       ("BUSSES 17-32", "", 2, BUSSES_ROW + 1, 2)],
    },
}

# The physical template of each file's control bay.
CONTROL_BAY_TEMPLATE = {"buttons.xml": "Rovudivado", "buttons_Ke1.xml": "RovudivadoKe1"}
