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
- "BottomRightBusses": the busses row of the master section with its faders.
"""

AREAS = ("TopLeft", "TopRight", "BottomLeft", "BottomRightBusses")

FADER_PAGES = [("A input fader pages", 0), ("B input fader pages", 1), ("C input fader pages", 2),
               ("D input fader pages", 3)]
USER_PAGES = [(f"USER {n} input fader pages", n - 1) for n in range(1, 6)]
OUTPUT_PAGES = [(name, i) for i, name in enumerate(["A", "B", "C", "D", "E"])]

# Shared by both layouts: the menu keys and the function keys.
TOP_RIGHT = ([("MENU", "RovudivadoScreen", 0, 0, 2), ("COPY", "", 2, 0, 1), ("PASTE", "", 3, 0, 1),
              ("UNDO edit", "", 4, 0, 1), ("STORE", "", 0, 1, 1), ("RECALL", "", 1, 1, 1),
              ("UP", "", 2, 1, 1), ("DOWN", "", 3, 1, 1), ("LAST", "", 4, 1, 1), ("NEXT", "", 5, 1, 1),
              ("SETUP user definable", "", 0, 2, 1)] +
             [(f"F{n}", "", n, 2, 1) for n in range(1, 7)] +
             [("POWER ON", "", 7, 0, 1)])

TOP_LEFT = ([(name, "RovudivadoFaders", column, 0, 1) for name, column in FADER_PAGES] +
            [("SETUP input fader pages", "", 4, 0, 1)] +
            [(name, "RovudivadoFaders", column, 1, 1) for name, column in USER_PAGES] +
            [("SETUP TACTRONIX", "RovudivadoScreen", 0, 2, 2), ("SETUP encoder mode", "", 2, 2, 2),
             ("VCA", "", 4, 2, 1), ("GANG", "", 5, 2, 1)])

BOTTOM_LEFT = ([(name, "", column, 0, 1) for name, column in FADER_PAGES] +
               [("SETUP input fader pages", "", 4, 0, 1)] +
               [(name, "", column, 1, 1) for name, column in USER_PAGES] +
               [("SETUP fader pages", "", 0, 2, 1), ("VCA", "", 1, 2, 1), ("GANG", "", 2, 2, 1)])

BUSSES = [(name, "", column, 0, 1) for name, column in OUTPUT_PAGES]

LAYOUTS = {
    "buttons.xml": {
        "TopLeft": TOP_LEFT,
        "TopRight": TOP_RIGHT,
        "BottomLeft": BOTTOM_LEFT,
        "BottomRightBusses": BUSSES + [("ALL BUSSES", "", 5, 0, 2)],
    },
    "buttons_Ke1.xml": {
        "TopLeft": TOP_LEFT,
        "TopRight": TOP_RIGHT,
        "BottomLeft": BOTTOM_LEFT,
        "BottomRightBusses": BUSSES + [("BUSSES 1-16", "", 5, 0, 2), ("BUSSES 17-32", "", 5, 1, 2)],
    },
}

# The physical template of each file's control bay.
CONTROL_BAY_TEMPLATE = {"buttons.xml": "Rovudivado", "buttons_Ke1.xml": "RovudivadoKe1"}
