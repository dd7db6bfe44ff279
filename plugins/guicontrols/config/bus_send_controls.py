"""The bus-send fields of the fader bays' encoder rows, beside controls_content.py:
the library "ZelkBusSendControl" with its id table and the families the rows
show, each a name range over the bus numbers whose "%n%" is the bus:
"BusSend1-16{1-16}" and "BusSend17-32{17-32}" (the send's level, tap point and
on/off key) and "BusSendPan1-16{1-16}" and "BusSendPan17-32{17-32}" (the send's
pan, for a stereo bus).

The screens "TactronixControlsScreen" and "TactronixControlsScreenFastAssnAndFollow"
(plugins/graphicalui/config/encoder_screens.py) place "BusSend1-16{1}" or
"BusSendPan1-16{1}" on the upper row and bus 2 on the lower one;
TCXEncoderAssign rewrites the number to any bus of 1 to 32, so every member of
the families is a control type. The library's tap-point and pair fields
("BusSendPre...", "BusSendSubPan...") are placed by no screen and no row
turns to them: they are left out, since every member's per-channel paths
would lengthen the control types' start by as much again.

The encoder under a field turns what the field shows: the send level
("<n> Bus Send Level") or the send pan ("<n> Bus Pan"), both map-logic
destinations; its key switches the send ("<n> Bus On/Off").
"""

CHANNEL = "Mixer\\Channels\\%channel%\\"
SEND = CHANNEL + "Functions\\Assign\\Parameters\\{bus} Bus {parameter}\\Attributes\\{attribute}"
BUS = "Mixer\\Channels\\{bus} Bus\\"
ISOLATION = ("Isolation\\Trees\\Snapshot\\Channels\\%channel%\\Groups\\Bus {group}\\ParameterGroups\\AUX{bus} SEND\\"
             "Parameters\\{bus} Bus {parameter}\\Attributes\\IsolationState")
KNOB = "\\Knobs\\Tactronix Knob %0%"
KEY = "\\Buttons\\Tactronix Button %0%"

# The send knob's picture ("AUX Level"): the tables generator (content/tables.py) writes the table.
LEVEL_CELLS = "GUIBusSendLevel"
CHOSEN = ["the send level's cells of the bus-send knob picture (GUIBusSendLevel of system/tables/GuiTables.xml)"]

IDS = (
    (1, "long", "strip number; -1 none"),
    (2, "string", "\"true\" marks a separator field; not fed: the encoder rows place none"),
    (3, "long", "send on (greater than 0), -1 no key"),
    (4, "long", "non-zero: the level and tap layout, 0 the audio-point layout"),
    (5, "long", "tap position 0 to 3 (pre-EQ, pre-compressor, pre-fader, post-fader), -1 none"),
    (6, "long", "tap position valid (1)"),
    (7, "double", "send level in dB"),
    (8, "long", "send level valid (1)"),
    (9, "long", "cell of the level picture, -1 none"),
    (10, "string", "pan text"),
    (11, "long", "pan valid (1)"),
    (12, "long", "cell of the pan picture, -1 none"),
    (13, "string", "bus number; kept, no effect"),
    (14, "long", "bus type: 0 aux, 1 group, any other an empty field"),
    (15, "long", "bus width: 0 none, 1 mono, 2 stereo"),
    (17, "string", "kept, no effect; not fed"),
    (18, "long", "send on/off audio value: greater than 0 the description and pictures active"),
    (19, "long", "switch active (1); not fed"),
    (20, "long", "send level copy state (greater than 0 marked)"),
    (21, "long", "on/off copy state (greater than 0 marked)"),
    (22, "long", "tap position copy state (greater than 0 marked)"),
    (23, "long", "on/off isolation state; kept, no effect"),
    (24, "long", "tap position isolation state (non-zero marked)"),
    (25, "long", "send level isolation state (greater than 0 marked)"),
    (26, "string", "short user name of the bus"),
    (27, "string", "user name of the bus: the field's description"),
    (28, "string", "switch image list when off"),
    (29, "string", "switch image list when on"),
    (30, "long", "non-zero: the switch from images"),
    (31, "string", "background image list when off"),
    (32, "string", "background image list when on"),
    (33, "long", "non-zero: the background images stored"),
)

# The bus groups: (first and last bus of the group, its name in the families and the isolation tree).
GROUPS = ((1, 16, "1-16"), (17, 32, "17-32"))
# The families: (name, what the field shows, the destination of its encoder).
FAMILIES = (("BusSend", "level", "Send Level"), ("BusSendPan", "pan", "Pan"))

