"""The on-screen desk emulation's controls, beside controls_content.py.

ZelkRovudivadoEmulationControl draws one button area of the control bay from
the layout files of system/emulation: "Rovudivado Emulation Top Left",
"Rovudivado Emulation Top Right" and "Rovudivado Emulation Bottom Left", each
binding the id of every button's "LED_<n>" to that key's lamp. The keys and
their lamps differ by model, and so do the panels' heights: each area has a
definition for Ke1 (its control bay is "RovudivadoKe1"), one for the models
whose panel is 770 high and one for those whose panel is 805 high. Ke1 comes
first: the product filter admits it to the lists naming "Ke1k" too, and a
lookup by name takes the first definition the model sees.

ZelkDazedazoEmulationControl draws one fader strip of a bay:
"Dazedazo Emulation Dazedazo" on the fader bays, "Dazedazo Emulation Rovudivado"
on the control bays, whose strips have no encoder (the ring is the constant -1,
which draws none).

ZelkMonitoringAndMasterSectionEmulationControl draws the control bay's
monitoring and master section: "Rovudivado Emulation Bottom Right Master
Section", its rotaries' rings, monitoring keys, master and monitor faders
and, from the layout files, its F keys and fader-page keys. Its panel is
770 high on Ke1, Ta2, Zo4 and Di6 and 805 on the others; Ke1's master
faders are its strips 17 to 19, every other model's 9 to 11. Ke1 again
comes first.

IDS[library] is each library's id table; content/guicontrols_pages.py makes
the definitions from these rows.
"""

OFFLINE = "Status\\Categories\\Offline Editor\\Parameters\\Status\\Attributes\\"
BAY_LED = "PhysicalDesk\\Bays\\%bayname%\\Leds\\{}\\Attributes\\Value"
STRIP = "PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\"

CONTROL_BAY = "ZelkRovudivadoEmulationControl"
FADER_STRIP = "ZelkDazedazoEmulationControl"

# The ids of the control-bay area's key lamps: the number N of a layout
# button's "LED_<N>".
LED_IDS = (tuple(range(11, 20)) + tuple(range(21, 30)) + (32, 34, 36, 37, 38, 42, 44, 46, 47, 48, 52, 54)
           + tuple(range(61, 65)) + tuple(range(110, 117)) + tuple(range(120, 124)) + tuple(range(210, 217))
           + (315, 415))
CONTROL_BAY_IDS = ((1, "long", "area index; kept, not drawn"), (2, "string", "program folder"),
                   (3, "string", "area name"), (4, "string", "model name")) + tuple(
    (number, "long", f'lamp of the key "LED_{number}"; lit when 1') for number in sorted(LED_IDS))

FADER_STRIP_IDS = (
    (1, "long", "F key lit when 1"),
    (2, "long", "ISO key lit when 1"),
    (3, "string", "channel label; its first six characters shown"),
    (4, "long", "PRE LED lit when 1"),
    (5, "long", "ON key green when 1"),
    (6, "long", "ON key red when 1"),
    (7, "long", "MUTE SAFE LED lit when 1"),
    (8, "long", "SOLO/SEL key blue when 1"),
    (9, "long", "SOLO/SEL key yellow when greater than 0"),
) + tuple((10 + k, "long", f"VCA {k + 1} LED blue") for k in range(8)) + tuple(
    (18 + k, "long", f"VCA {k + 1} LED red") for k in range(8)) + (
    (26, "long", "fader halo colour bits"),
    (27, "long", "fader position, held within 0 to 519"),
    (28, "long", "lit encoder ring segments; -1 draws no ring"),
    (30, "long", "strip index: even or odd shade"),
)

MASTER_SECTION = "ZelkMonitoringAndMasterSectionEmulationControl"

# The master section's keys drawn from the layout files: the id N of a button's "LED_<N>" (39, the
# section toggle, has no lamp).
MASTER_LAMPS = {30: "SETUP fader pages", 31: "VCA", 32: "A", 33: "B", 34: "C", 35: "D", 36: "E", 37: "GANG",
                38: "SOLO CLEAR", 40: "SETUP user definable", **{40 + k: f"F{k}" for k in range(1, 7)}}
MASTER_SECTION_IDS = (
    (2, "string", "program folder"),
    (4, "string", "model name"),
    (5, "long", "solo blend ring cell"),
    (6, "long", "solo trim ring cell"),
    (7, "long", "phones ring cell"),
    (8, "long", "1 shows the rotaries, any other value the F keys"),
    (10, "long", "SEL key lit when not 0"),
    (11, "long", "MNTR B key lit when not 0"),
    (12, "long", "ON LR key lit when 1"),
    (13, "long", "ON C key lit when 1"),
    (14, "long", "SETUP key lit when 1"),
    (15, "long", "ISO key lit when 1"),
    (16, "long", "AFL shown when 1"),
    (17, "long", "PFL shown when 1 and AFL is not"),
) + tuple((20 + k, "long", f"master fader {k + 1} position") for k in range(3)) + (
    (23, "long", "monitor fader position"),
) + tuple((number, "long", f'lamp of the key "LED_{number}"; lit when 1' if number in MASTER_LAMPS
                 else "stored; the section toggle has no lamp") for number in range(30, 47))

IDS = {CONTROL_BAY: CONTROL_BAY_IDS, FADER_STRIP: FADER_STRIP_IDS, MASTER_SECTION: MASTER_SECTION_IDS}

# The model groups of the control-bay areas, with their panel height: Ke1
# first (see above).
KE1 = ("Ke1",)
PANEL_770 = ("Ta2", "Ru2r", "Zo4", "Ze4v", "Di6", "Ta6r")
PANEL_805 = ("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k")
GROUPS = ((KE1, 770), (PANEL_770, 770), (PANEL_805, 805))

# The master section's groups, with its panel height: here the default size follows the placement.
MASTER_GROUPS = ((KE1, 770), (("Ta2", "Zo4", "Di6"), 770),
                 (("Ke1k", "De2d", "Ke3k", "Ru2r", "Ze4v", "Ke5k", "Ta6r", "Ke7k"), 805))
# The master faders' strips: Ke1's control bay has 16 channel strips, the others 8.
MASTER_STRIPS = {KE1: (17, 18, 19)}
MASTER_STRIPS_OTHERS = (9, 10, 11)
BAY = "PhysicalDesk\\Bays\\%bayname%\\{}\\Attributes\\Value"
GUI_DISPLAY = "Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\"

# The fader-page keys Top Left and Bottom Left share: {id: lamp} per group.
FADER_PAGES = {19: "A input fader pages", 110: "B input fader pages", 111: "C input fader pages",
               29: "SETUP input fader pages", 210: "USER 1 input fader pages", 211: "USER 2 input fader pages",
               212: "USER 3 input fader pages"}
FADER_PAGES_BY_GROUP = {
    KE1: {112: "D input fader pages", 113: "BUSSES 1-16", 114: "BUSSES 17-32", 213: "USER 4 input fader pages",
          214: "USER 5 input fader pages"},
    PANEL_770: {112: "ALL BUSSES"},
    PANEL_805: {112: "D input fader pages", 113: "ALL BUSSES", 213: "USER 4 input fader pages",
                214: "USER 5 input fader pages"},
}

# (definition name, area, area index, width, {id: lamp} of every model, {id: lamp} of Ke1, {id: lamp} of
# the other models, with the fader-page keys).
AREAS = (
    ("Rovudivado Emulation Top Left", "TopLeft", 0, 130,
     {12: "UNDO edit", 13: "COPY", 23: "PASTE", 15: "ROW ASN 1", 25: "FLW 1"},
     {122: "INPUT GAIN", 123: "GATE THRS", 120: "PAN encoder mode", 121: "USER 2 encoder mode",
      22: "USER 1 encoder mode"},
     {14: "PRE / PST", 16: "USER", 17: "ROW ASN 2", 24: "PAN tactronix", 27: "FLW 2", 26: "SETUP TACTRONIX"},
     True),
    ("Rovudivado Emulation Top Right", "TopRight", 1, 350,
     {11: "MENU", 13: "I/P PRI", 14: "LOCK MTR", 15: "TB ASSN", 16: "ON OFF", 17: "SOLO SEL switch function",
      18: "PAGE A", 19: "PAGE B", 21: "SETUP talkback / osc", 22: "EXT", 23: "INT", 24: "PRESET 1",
      34: "PRESET 2", 44: "PRESET 3", 25: "SETUP snapshot control", 26: "STORE", 28: "UNDO snapshot control",
      36: "PREV MODE", 37: "LAST", 38: "NEXT", 46: "UP", 47: "DOWN", 48: "RECALL", 115: "GANG",
      215: "SOLO CLEAR", 315: "SEL master", 415: "SETUP monitoring"},
     {}, {}, False),
    ("Rovudivado Emulation Bottom Left", "BottomLeft", 2, 130,
     {14: "SETUP mute vca groups", 15: "1", 16: "2", 17: "3", 18: "4", 64: "FLW 3"},
     {25: "MTR", 26: "VCA MG"},
     {11: "INPUT GAIN", 12: "GATE THRS", 13: "PAN encoder mode", 21: "SETUP encoder mode",
      22: "USER 1 encoder mode", 23: "USER 2 encoder mode", 24: "MUTE", 25: "VCA 1-8", 26: "VCA 9-16 red"},
     True),
)


# The master section's rings come as LED patterns; the cell each pattern shows is chosen by the tables.
CHOSEN = ["the ring pictures' cells of the monitoring rings' LED patterns (Solo Blend Ledring and Solo Trim Ledring "
          "of system/tables/GuiTables.xml)"]

