"""The bus-send fields of the fader bays' encoder rows, for controls_content.py:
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


def definition(kit, family, layout, encoder, group):
    """One family over one bus group: the properties its layout draws, from bus n."""
    prop, path, const = kit["Property"], kit["path"], kit["const"]
    first, last, name = group

    def send(parameter, attribute):
        return path(SEND.format(bus="%n%", parameter=parameter, attribute=attribute))

    def isolation(parameter):
        return path(ISOLATION.format(group=name, bus="%n%", parameter=parameter))

    def bus(rest):
        return path(BUS.format(bus="%n%") + rest)

    rows = [prop(1, const("StripIndex", "")),
            prop(3, send("On/Off", "Value")),
            prop(4, const("Long", "1")),
            prop(13, const("String", "%n%")),
            prop(14, bus("Functions\\Bus\\Parameters\\Type\\Attributes\\AudioValue")),
            prop(15, bus("Attributes\\Width")),
            prop(18, send("On/Off", "AudioValue")),
            prop(21, send("On/Off", "Copy")),
            prop(23, isolation("On/Off")),
            prop(26, bus("Functions\\Labels\\Parameters\\Short User\\Attributes\\Text")),
            prop(27, bus("Functions\\Labels\\Parameters\\User\\Attributes\\Text")),
            prop(28, const("String", "TCX AUX SEND OFF")),
            prop(29, const("String", "TCX AUX SEND ON")),
            prop(30, const("Long", "1")),
            prop(31, const("String", "TCX AUX SEND Background OFF")),
            prop(32, const("String", "TCX AUX SEND Background ON Orange")),
            prop(33, const("Long", "1"))]
    if layout == "level":
        rows += [prop(5, send("Point Position", "AudioValue")), prop(6, send("Point Position", "Valid")),
                 prop(7, send("Send Level", "Value")), prop(8, send("Send Level", "Valid")),
                 prop(9, send("Send Level", "Value"), (LEVEL_CELLS, "ValueToImageIndex")),
                 prop(20, send("Send Level", "Copy")), prop(22, send("Point Position", "Copy")),
                 prop(24, isolation("Point Position")), prop(25, isolation("Send Level"))]
    else:
        rows += [prop(10, send("Pan", "AudioValue"), ("PanLR", "ValueToStringValue")),
                 prop(11, send("Pan", "Valid")),
                 prop(12, send("Pan", "AudioValue"), ("PanLR", "ValueToImageIndex"))]
    elements = ((KNOB, (("Default", f"%n% Bus {encoder}"),)), (KEY, (("Default", "%n% Bus On/Off"),)))
    return kit["Control"](f"{family}{name}{{{first}-{last}}}", (100, 86), tuple(sorted(rows, key=lambda row: row.id)),
                          elements=elements)


def libraries(kit):
    """{library: Library} with the tuples and helpers of controls_content.py in kit (by their names)."""
    return {"ZelkBusSendControl": kit["Library"](IDS, tuple(
        definition(kit, family, layout, encoder, group) for family, layout, encoder in FAMILIES for group in GROUPS))}


def register(held, chosen, kit):
    """Adds these definitions to held ({library: Library}) and the names chosen here to chosen."""
    kit["add_libraries"](held, libraries(kit))
    chosen.extend(CHOSEN)
