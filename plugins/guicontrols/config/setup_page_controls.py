"""The control definitions of the control bay's setup pages, beside
controls_content.py: the bus selection grids (ZelkChannelSelectionScreenControl),
the monitoring setup page (ZelkMonitoringScreenControl), the effect type page
(ZelkFXTypeSelectionScreenControl) and the snapshot scope panel
(ZelkSnapshotScopeScreenControl), which content/guicontrols_pages.py makes
from these rows.
"""

# Names chosen here where nothing else fixes them.
CHOSEN = ["the definition name of the monitoring setup page"]

# The models whose bus selection grids show 32 buses; Ke1k, De2d, Ke3k and
# Ke1 show 24.
BUSES_32 = ("Ta2", "Ru2r", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
MASTERS = ("Mix L", "Mix R", "Mix C")
BUS_CHANNEL = "Mixer\\Channels\\{}\\Functions\\"
BUS_SELECTION = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\BusSelection\\Attributes\\Current Selection"

CHANNEL_SELECTION_IDS = (
    (1, "longarray", "current selection per shown button: 0 off, 1 on, 2 left and 3 right half of a pair"),
    (2, "long", "buttons per row"),
    (3, "long", "bus count"),
    (4, "long", "master slot count"),
) + tuple((100 + k, "string", f"label of shown slot {k}") for k in range(35)) + tuple(
    (200 + k, "long", f"bus type of shown slot {k}: 0 aux, 1 group, 2 matrix, 3 master") for k in range(35))

SOLO = "Status\\Categories\\Solo\\Parameters\\{}\\Attributes\\Value"
MONITORING_SCREEN = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\Monitoring\\Attributes\\"
MONITOR = "Mixer\\Channels\\Monitor\\Functions\\{}\\Parameters\\{}\\Attributes\\AudioValue"
# (studio, first id, follow key): the source selection, IN Solo, OUT Solo and
# TB Return of each studio, then its follow switch where it has one.
STUDIOS = (("MonitorA", 6, False), ("MonitorB", 10, True), ("MonitorHP", 15, True))
MONITORING_IDS = (
    (1, "long", "default input solo mode: 1 PFL, 2 AFL, 4 AUTO"),
    (2, "long", "default output solo mode: 1 PFL, 2 AFL"),
    (3, "long", "solo in place"),
    (4, "long", "mute-safe assignment"),
    (5, "long", "monitor setup mode"),
    (6, "long", "monitor A source selection, a bit mask"), (7, "long", "monitor A input solo"),
    (8, "long", "monitor A output solo"), (9, "long", "monitor A talkback return"),
    (10, "long", "monitor B source selection, a bit mask"), (11, "long", "monitor B input solo"),
    (12, "long", "monitor B output solo"), (13, "long", "monitor B talkback return"),
    (14, "long", "monitor B follows monitor A"),
    (15, "long", "headphones source selection, a bit mask"), (16, "long", "headphones input solo"),
    (17, "long", "headphones output solo"), (18, "long", "headphones talkback return"),
    (19, "long", "headphones follow monitor A"),
    (20, "stringarray", "monitor A source names"), (21, "stringarray", "monitor B source names"),
    (22, "stringarray", "headphones source names"),
    (23, "long", "automatic solo cancel"),
)

FX_TYPE_IDS = (
    (1, "string", "the selected algorithm"),
    (2, "string", "the selected category"),
    (4, "stringarray", "reverb list: category name, then the grid places"),
    (5, "stringarray", "delay list: category name, then the grid places"),
    (6, "stringarray", "miscellaneous list: category name, then the grid places"),
)
# The grid places of each category, column by column, six a column; a single
# blank leaves a place empty.
_ = " "
REVERBS = ("Reverbs", "Small Hall", "Large Hall", "Drum Hall", "Vocal Hall", _, _, "Small Plate", "Large Plate",
           "Drum Plate", "Vocal Plate", _, _, "Chamber", "Room", "Ambience", _, _, _, "Gated", "Reverse", _, _, _, _,
           "Spring")
DELAYS = ("Delays", "Studio Delay", "2-Tap Delay", "Modulated Delay", _, _, _, "Mono Delay", "Pong Delay",
          "Tape Delay", "Reverse Delay")
MISC_EFFECTS = ("Misc", "Chorus", "Flanger", "Phaser", "Tremolo / Pan", "Vibrato", _, "Rotary", _, _, _, _, _,
                "Pitch Shift", "Detune")

SNAPSHOT_SCOPE = "Status\\Categories\\Snapshot\\Parameters\\Snapshot Scope\\Attributes\\"
# (id, scope attribute) of the snapshot scope panel on every model.
SCOPE_ROWS = tuple(enumerate((
    "SnapScope - Input", "SnapScope - Input EQ", "SnapScope - Input Dynamics", "SnapScope - Input Bus1-16",
    "SnapScope - Input Bus17-32", "SnapScope - Input MISC", "SnapScope - Output MISC", "SnapScope - Output EQ",
    "SnapScope - Output Dynamics", "SnapScope - FX"), start=1)) + ((12, "SnapScope - STRIP ASSIGN"),) + tuple(
    enumerate(("Input Input IN1/2", "Input Input GAIN", "Input Input TRIM", "Input Input FILTERS",
               "Input Input FORMAT", "Input Input 48V", "Input Input PATCH", "Input Input LABEL",
               "Input Input DELAY", "Input EQ EQ", "Input Dynamics COMP", "Input Dynamics LIM",
               "Input Dynamics GATE", "Input Dynamics DEES"), start=20)) + tuple(
    (40 + k, f"Input Bus 1-16 AUX{k + 1} SEND") for k in range(16)) + tuple(
    (60 + k, f"Input Bus 17-32 AUX{k + 17} SEND") for k in range(16)) + tuple(
    enumerate(("Input MISC PAN LCR", "Input MISC ZAZO", "Input MISC MUTE GROUP", "Input MISC MUTE",
               "Input MISC INSERT", "Input MISC DIR", "Input MISC VCA", "Input MISC FADER"), start=80)) + tuple(
    enumerate(("Bus MISC PAN LCR", "Bus MISC DELAY", "Bus MISC MUTE GROUP", "Bus MISC PATCH", "Bus MISC LABEL",
               "Bus MISC MUTE", "Bus MISC INSERT", "Bus MISC VCA", "Bus MISC FADER"), start=90)) + (
    (100, "Bus EQ EQ"), (101, "Bus EQ GEQ"), (102, "Bus Dynamics LIM"), (103, "Bus Dynamics COMP"),
    (104, "Bus MISC EQ")) + tuple((110 + k, f"Effect FX {k + 1}") for k in range(8)) + tuple(
    enumerate(("Input Input ParameterState", "Input EQ ParameterState", "Input Dynamics ParameterState",
               "Input Bus 1-16 ParameterState", "Input Bus 17-32 ParameterState", "Input MISC ParameterState",
               "Bus MISC ParameterState", "Bus EQ ParameterState", "Bus Dynamics ParameterState",
               "Effect FX ParameterState"), start=140)) + (
    (151, "Misc ASSIGN ParameterState"), (170, "Misc ASSIGN INPUT FDR ASSN"), (171, "Misc ASSIGN OUTPUT FDR ASSN"))
# The dynamic-EQ rows of the models with dynamic EQs: the group's state and
# indicator, then 8 (Ke1k, De2d, Ke3k) or 16 (Ke5k, Ke7k) cells.
DEQ_ROWS = ((11, "SnapScope - DEQ"), (150, "Effect DEQ ParameterState"))
SHOW_SCOPE = "Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Show Scope"
GATES_ON_BUSSES = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Gates On Busses"
SNAPSHOT_SCOPE_IDS = tuple((number, "long", name) for number, name in SCOPE_ROWS + DEQ_ROWS) + tuple(
    (120 + k, "long", f"Effect DEQ {k + 1} DynamicEQ") for k in range(16)) + (
    (105, "long", "Bus Dynamics GATE"), (106, "long", "non-zero: the output gate item is drawn"),
    (160, "long", "non-zero: the scope panel is shown"), (161, "string", "product name"))
# The definitions by model group, the group with Ke1 first: the product
# filter admits a list containing the model's name, so Ke1 also sees the
# group naming Ke1k, and a lookup by name takes the first it sees.
SCOPE_GROUPS = ((("Ke1", "Ta2", "Ru2r", "Zo4", "Ze4v", "Di6", "Ta6r"), 0),
                (("Ke1k", "De2d", "Ke3k"), 8),
                (("Ke5k", "Ke7k"), 16))

# The bus selection grids: (definition, buses, with the masters, products).
BUS_SELECTIONS = (("BusSelectionScreen 32", 32, False, BUSES_32), ("BusSelectionScreen 24", 24, False, None),
                  ("BusMixSelectionScreen 32", 32, True, BUSES_32), ("BusMixSelectionScreen 24", 24, True, None))
