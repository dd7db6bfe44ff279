"""The fields of a fader-bay strip's overview column, for controls_content.py:
the input section ("InputOverview" of ZelkInputOverviewControl, or for a
channel fed by a Shure or Sennheiser receiver "WirelessInputOverview SHURE" or
"WirelessInputOverview SENNHEISER" of ZelkWirelessInputOverviewControl), the
pan section ("PanOverview" of ZelkPanOverviewControl), the link band
("ChannelLinkOverview" and its {NoChannel} and {InvalidStripType} variants of
ZelkChannelLinkOverviewControl) and a bus strip's output section
("BusPanOverview" of ZelkBusPanOverviewControl). The bus sends of the column
are bus_overview.py's.

Each library's id table is IDS[library]; register() adds the definitions to
the libraries of controls_content.py, after the definitions another module
gives the same library, whose id table must then be the same. The control
bay's fields of master_overview_controls.py are made from these definitions
and take these id tables.
"""

CHANNEL = "Mixer\\Channels\\%channel%\\"
INPUT = CHANNEL + "Functions\\Input\\Parameters\\"
PAN = CHANNEL + "Functions\\Pan\\Parameters\\"
ASSIGN = CHANNEL + "Functions\\Assign\\Parameters\\"
STRIP = "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\"
VIRTUAL_STRIP = "VirtualDesk\\Strips\\%channel%\\Attributes\\"
ISOLATION = "Isolation\\Trees\\Snapshot\\Channels\\%channel%\\"
MISC = ISOLATION + "Groups\\MISC\\"
EFFECT_ON = "Mixer\\Effects\\{}\\Attributes\\On/Off"
DESK = "Status\\Categories\\Desk\\Parameters\\"
STRIP_LOCKS = "StripLogic\\StripLockBays\\%bayname%\\StripLockStrips\\"
# The models with effect units 5 to 8.
EIGHT_EFFECTS = ("Ta2", "Ru2r", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
# The models with ZAZO groups, and those with four of them.
ZAZO_MODELS = ("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k")
FOUR_ZAZO_GROUPS = ("Ke5k", "Ke7k")
VENDORS = ("SHURE", "SENNHEISER")

CHOSEN = ["the cell scales of the gain, trim, receiver, pan and ZAZO tables (system/tables/GuiTables.xml)",
          "the size 100 x 12 of the link band's variants"]


def value(parameter, attribute="AudioValue"):
    return f"{parameter}\\Attributes\\{attribute}"


def isolation(*steps):
    """The isolation state of the channel's snapshot isolation group, parameter group or parameter steps."""
    return ISOLATION + "".join(f"{step}\\" for step in steps) + "Attributes\\IsolationState"


def _sorted(rows):
    return tuple(sorted(rows, key=lambda row: row.id))


def _longs(rows):
    return tuple((number, "long", meaning) for number, meaning in rows)


# --- The input section -----------------------------------------------------------------------------------------
# (id, parameter of the Input function, attribute, conversion table) of the values below the Input parameters.
INPUT_ROWS = (
    (2, "Gain", "AudioValue", "GUIGainLevel"), (3, "Mic Gain", "AudioValue", "GUIMicGainLevel"),
    (4, "Mic Gain", "AudioValue", "GUILocalMicGainLevel"), (5, "Mic Gain", "AudioValue", "GUIKe1MicGainLevel"),
    (6, "Line Gain", "AudioValue", "GUILineGainLevel"), (7, "Trim", "AudioValue", "GUITrimLevel"),
    (8, "Trim", "Valid", None), (9, "Phase", "AudioValue", None), (10, "Phase", "Valid", None),
    (11, "Format", "AudioValue", None), (12, "Format", "Valid", None), (13, "Pad", "AudioValue", None),
    (14, "Pad", "Valid", None), (15, "HPF", "AudioValue", None), (16, "HPF", "Valid", None),
    (17, "48V", "AudioValue", None), (18, "48V", "Valid", None),
    (50, "Corvel Patched", "Valid", None), (51, "Corvel Available", "AudioValue", None),
    (52, "Corvel Gain", "AudioValue", "CorvelWirelessGainLevel"),
    (53, "Corvel Battery Level", "AudioValue", "CorvelWirelessBatteryLevel"),
    (54, "Corvel RF Level", "AudioValue", "CorvelWirelessRFLevel"), (55, "Corvel Mute", "AudioValue", None),
    (56, "Corvel Clip", "AudioValue", None), (57, "Corvel TX Off", "AudioValue", None),
    (58, "Osc Select", "AudioValue", None))

# The copy states (ids 34 to 39) and isolation states (ids 40 to 49) of the input section.
INPUT_COPIES = (CHANNEL + "Attributes\\Copy", CHANNEL + "Functions\\Input\\Attributes\\Copy",
                CHANNEL + "Functions\\Delay\\Attributes\\Copy", CHANNEL + "Functions\\Filters\\Attributes\\Copy",
                value(INPUT + "Format", "Copy"), value(INPUT + "Trim", "Copy"))
_IN = ("Groups", "Input", "ParameterGroups")
INPUT_ISOLATIONS = (isolation(), isolation("Groups", "Input"), isolation(*_IN, "GAIN", "Parameters", "Gain"),
                    isolation(*_IN, "TRIM", "Parameters", "Trim"), isolation(*_IN, "GAIN", "Parameters", "Phase"),
                    isolation(*_IN, "GAIN", "Parameters", "Pad"), isolation(*_IN, "48V", "Parameters", "48V"),
                    isolation(*_IN, "GAIN", "Parameters", "HPF"), isolation(*_IN, "FORMAT", "Parameters", "Format"),
                    isolation(*_IN, "DELAY", "Parameters", "On/Off"))

INPUT_IDS = ((1, "string", "active gain stage"),) + _longs(
    (number, f"{parameter} {attribute}") for number, parameter, attribute, _ in INPUT_ROWS if number < 19) + (
    (21, "long", "delay on/off"), (22, "long", "strip selected: outer border"),
    (23, "long", "input selected: inner border"), (24, "string", "effect on input 1"),
    (25, "string", "effect on input 2")) + _longs(
    (26 + k, f"effect unit {k + 1} on/off") for k in range(8)) + _longs(
    (34 + k, f"copy state {k + 1} of the channel, input, delay, filters, format, trim") for k in range(6)) + _longs(
    (40 + k, f"isolation state {k + 1} of the channel, input, gain, trim, phase, pad, 48V, HPF, format, delay")
    for k in range(10)) + _longs(
    (number, f"receiver {parameter} {attribute}") for number, parameter, attribute, _ in INPUT_ROWS if number >= 50)

# The receiver meters of the wireless input section (ids 59 to 65).
WIRELESS_IDS = tuple(sorted(INPUT_IDS + (
    (59, "long", "audio meter shown"), (60, "long", "audio output level"), (61, "long", "link quality meter shown"),
    (62, "long", "RF link quality"), (63, "string", "active warning of the receiver"),
    (64, "long", "RF meter shown"), (65, "long", "RF level"))))


def effects(first, kit):
    """The on/off of effect units 1 to 8 from id first; units 5 to 8 on the models that have them."""
    prop, path = kit["Property"], kit["path"]
    return tuple(prop(first + k, path(EFFECT_ON.format(k + 1)), products=EIGHT_EFFECTS if k >= 4 else None)
                 for k in range(8))


def input_section(kit, gain_table=None):
    """The properties of the strip's input section, ids 1 to 58: the receiver gain converted with gain_table
    when given."""
    prop, path = kit["Property"], kit["path"]
    rows = [prop(1, path(value(INPUT + "Active Gain", "Text")))]
    for number, parameter, attribute, table in INPUT_ROWS:
        if number == 52 and gain_table:
            table = gain_table
        rows.append(prop(number, path(value(INPUT + parameter, attribute)), (table, "ValueToIndex") if table else None))
    rows += [prop(21, path(value(CHANNEL + "Functions\\Delay\\Parameters\\On/Off"))),
             prop(22, path(STRIP + "Strip Selected")), prop(23, path(STRIP + "Input Selected")),
             prop(24, path(VIRTUAL_STRIP + "EffectInput1")), prop(25, path(VIRTUAL_STRIP + "EffectInput2"))]
    rows += effects(26, kit)
    rows += [prop(34 + k, path(source)) for k, source in enumerate(INPUT_COPIES)]
    rows += [prop(40 + k, path(source)) for k, source in enumerate(INPUT_ISOLATIONS)]
    return _sorted(rows)


def wireless_section(kit, vendor):
    """The Shure or Sennheiser receiver's input section: the input section with the receiver meters, the
    RF level meter for Shure, the link quality meter and its warning for Sennheiser."""
    prop, path, const = kit["Property"], kit["path"], kit["const"]
    shure = vendor == "SHURE"
    meters = [prop(59, const("Long", "1")),
              prop(60, path(value(INPUT + "Corvel Audio Output Metering"))),
              prop(61, const("Long", "0" if shure else "1"))]
    if shure:
        meters += [prop(64, const("Long", "1")), prop(65, path(value(INPUT + "Corvel RF Level")))]
    else:
        meters += [prop(62, path(value(INPUT + "Corvel RF Link Quality"))),
                   prop(63, path(value(INPUT + "Corvel Active Warning")))]
    return input_section(kit, "WirelessMicGainLevel") + tuple(meters)


# --- The pan section -------------------------------------------------------------------------------------------
PAN_IDS = _longs(((1, "mode: 0 pan, 1 balance"), (2, "insert on"), (3, "direct out on"),
                  (4, "pan mode: 0 LR and C keys, else the LCR key"), (5, "pan bar cell"), (6, "pan on/off"),
                  (7, "Mix LR on/off"), (8, "Mix C on/off"), (20, "strip selected: outer border"),
                  (21, "pan selected: inner border"))) + (
    (22, "string", "effect fed from the direct out"), (23, "string", "effect inserted in the channel")) + _longs(
    (24 + k, f"effect unit {k + 1} on/off") for k in range(8)) + _longs(
    ((32, "channel copy state"), (33, "pan function copy state")) + tuple(
        (34 + k, f"{mix} On/Off copy state") for k, mix in enumerate(("Mix L", "Mix R", "Mix LR", "Mix C"))) + (
        (38, "channel isolation state"), (39, "MISC isolation state"), (40, "PAN LCR On/Off isolation state"),
        (41, "PAN LCR Mix C On/Off isolation state"), (42, "PAN LCR Mix LR On/Off isolation state"),
        (43, "PAN LCR On/Off isolation state, again"), (44, "DIR On/Off isolation state"),
        (45, "INSERT On/Off isolation state"), (46, "ZAZO function copy state"), (50, "ZAZO valid"))) + (
    (51, "string", "ZAZO meter name; kept"),) + _longs(
    ((52, "ZAZO gain meter cell"), (53, "assigned ZAZO group"), (54, "ZAZO on/off")) + tuple(
        (55 + k, f"ZAZO group {k + 1} on/off") for k in range(4)))

ZAZO = CHANNEL + "Functions\\ZAZO\\"
ZAZO_GROUP_ON = "Mixer\\Effects\\{} ZAZO Group\\Functions\\ZAZO Group\\Parameters\\On/Off\\Attributes\\AudioValue"
MIXES = ("Mix L", "Mix R", "Mix LR", "Mix C")
_LCR = ("Groups", "MISC", "ParameterGroups", "PAN LCR", "Parameters")


def _pan_keys(kit, output_effect):
    """What the pan sections of an input and of a bus strip share: the insert key, the pan bar and mode, the
    assignment keys, the borders, the effect on the output (the virtual strip's output_effect) and in the insert,
    the effect list and the copy states of the channel, its pan and its mix assignments (ids 2, 4 to 8, 20 to
    37)."""
    prop, path = kit["Property"], kit["path"]
    return (
        prop(2, path(value(CHANNEL + "Functions\\Insert\\Parameters\\On/Off"))),
        prop(4, path(value(PAN + "PanMode"))),
        prop(5, path(value(PAN + "PanLR")), ("GUIPanControl", "ValueToImageIndex")),
        prop(6, path(value(PAN + "On/Off"))),
        prop(7, path(value(ASSIGN + "Mix LR On/Off"))),
        prop(8, path(value(ASSIGN + "Mix C On/Off"))),
        prop(20, path(STRIP + "Strip Selected")),
        prop(21, path(STRIP + "Pan Selected")),
        prop(22, path(VIRTUAL_STRIP + output_effect)),
        prop(23, path(VIRTUAL_STRIP + "InsertedEffect")),
    ) + effects(24, kit) + (
        prop(32, path(CHANNEL + "Attributes\\Copy")),
        prop(33, path(CHANNEL + "Functions\\Pan\\Attributes\\Copy")),
    ) + tuple(prop(34 + k, path(value(ASSIGN + f"{mix} On/Off", "Copy"))) for k, mix in enumerate(MIXES))


def pan_section(kit):
    prop, path, const = kit["Property"], kit["path"], kit["const"]
    return _sorted(_pan_keys(kit, "EffectDirectOut") + (
        prop(1, const("Long", "0")),
        prop(3, path(value(CHANNEL + "Functions\\Direct Out\\Parameters\\On/Off"))),
        prop(38, path(isolation())),
        prop(39, path(isolation("Groups", "MISC"))),
        prop(40, path(isolation(*_LCR, "On/Off"))),
        prop(41, path(isolation(*_LCR, "Mix C On/Off"))),
        prop(42, path(isolation(*_LCR, "Mix LR On/Off"))),
        prop(43, path(isolation(*_LCR, "On/Off"))),
        prop(44, path(isolation("Groups", "MISC", "ParameterGroups", "DIR", "Parameters", "On/Off"))),
        prop(45, path(isolation("Groups", "MISC", "ParameterGroups", "INSERT", "Parameters", "On/Off"))),
        prop(46, path(ZAZO + "Attributes\\Copy"), products=ZAZO_MODELS),
        prop(50, path(value(ZAZO + "Parameters\\Valid")), products=ZAZO_MODELS),
        prop(51, const("String", "ZAZO Insert Meter"), products=ZAZO_MODELS),
        prop(52, path(value(ZAZO + "Parameters\\GainMeter")), ("ZAZOGainMeter25Elems", "ValueToIndex"),
             products=ZAZO_MODELS),
        prop(53, path(value(ZAZO + "Parameters\\Assigned ZAZO Group")), products=ZAZO_MODELS),
        prop(54, path(value(ZAZO + "Parameters\\On/Off")), products=ZAZO_MODELS),
    ) + tuple(prop(55 + k, path(ZAZO_GROUP_ON.format(k + 1)), products=ZAZO_MODELS if k < 2 else FOUR_ZAZO_GROUPS)
              for k in range(4)))


# --- The output section of a bus strip -------------------------------------------------------------------------
BUS_PAN_IDS = ((1, "string", "active pan: \"Pan\" the pan level and PAN label, anything else the balance"),) + _longs(
    ((2, "insert on"), (3, "delay on: 1"), (4, "pan mode: -1 no pan section, 0 LR and C keys, else the LCR key"),
     (5, "pan bar cell"),
     (6, "pan on/off"), (7, "Mix LR on/off"), (8, "Mix C on/off"), (9, "phase on/off"), (10, "balance bar cell"),
     (20, "strip selected: outer border"), (21, "pan selected: inner border"))) + (
    (22, "string", "effect on the output; kept"), (23, "string", "effect inserted in the channel")) + _longs(
    (24 + k, f"effect unit {k + 1} on/off") for k in range(8)) + _longs(
    ((32, "channel copy state"), (33, "pan function copy state")) + tuple(
        (34 + k, f"{mix} On/Off copy state") for k, mix in enumerate(MIXES)) + (
        (38, "delay function copy state"), (39, "bus-out function copy state"), (40, "channel isolation state"),
        (41, "MISC isolation state"), (42, "PAN LCR On/Off isolation state"),
        (43, "PAN LCR Mix C On/Off isolation state"), (44, "PAN LCR Mix LR On/Off isolation state"),
        (45, "PAN LCR On/Off isolation state, again"), (46, "INSERT On/Off isolation state"),
        (47, "DELAY On/Off isolation state"), (48, "DELAY Phase isolation state")))


def bus_pan_section(kit):
    prop, path = kit["Property"], kit["path"]
    misc = ("Groups", "MISC", "ParameterGroups")
    return _sorted(_pan_keys(kit, "EffectBusOut") + (
        prop(1, path(value(PAN + "Active Pan", "Text"))),
        prop(3, path(value(CHANNEL + "Functions\\Delay\\Parameters\\On/Off"))),
        prop(9, path(value(CHANNEL + "Functions\\Bus Out\\Parameters\\Phase"))),
        prop(10, path(value(PAN + "Balance")), ("GUIPanControl", "ValueToImageIndex")),
        prop(38, path(CHANNEL + "Functions\\Delay\\Attributes\\Copy")),
        prop(39, path(CHANNEL + "Functions\\Bus Out\\Attributes\\Copy")),
        prop(40, path(isolation())),
        prop(41, path(isolation("Groups", "MISC"))),
        prop(42, path(isolation(*_LCR, "On/Off"))),
        prop(43, path(isolation(*_LCR, "Mix C On/Off"))),
        prop(44, path(isolation(*_LCR, "Mix LR On/Off"))),
        prop(45, path(isolation(*_LCR, "On/Off"))),
        prop(46, path(isolation(*misc, "INSERT", "Parameters", "On/Off"))),
        prop(47, path(isolation(*misc, "DELAY", "Parameters", "On/Off"))),
    ))


# --- The link band ---------------------------------------------------------------------------------------------
LINK_IDS = ((1, "string", "background colour"), (2, "long", "link type"),
            (3, "string", "copy/paste state: yellow band for \"Copy\" and \"Paste\""),
            (4, "long", "master link kind: 1 Mix LR, 2 Mix C; 0 a strip band"), (5, "long", "master link on"),
            (6, "string", "global-filter edit mode: purple band for \"On\""),
            (7, "long", "embedded: the ISO key only when not 1"), (8, "long", "ISO key"),
            (9, "string", "preview mode state: striped band for \"On\""),
            (10, "string", "current fader-bay bank"), (11, "string", "strip image"),
            (12, "long", "strip image enabled"), (13, "long", "strip lock of this strip"),
            (14, "long", "position of the strip in its bay")) + _longs(
    (20 + k, f"strip lock of strip {k + 1}") for k in range(8))


def link_band(kit, name, whole):
    """The input strip's link band; whole: with the channel's link type, the ISO key, the preview state, the
    bank and the strip locks (the variants without channel or of another strip type have none of them)."""
    prop, path, const = kit["Property"], kit["path"], kit["const"]
    rows = [prop(1, const("String", "Patch In")),
            prop(3, path(DESK + "CopyPaste\\Attributes\\State")),
            prop(6, path(DESK + "GlobalFilter\\Attributes\\EditMode")),
            prop(7, path("Status\\Categories\\System Information\\Parameters\\OS Information\\Attributes\\Embedded")),
            prop(11, const("String", "TCX Blue Strip 100")),
            prop(12, const("Long", "1"))]
    if whole:
        rows += [prop(2, path(CHANNEL + "Attributes\\Link Type")),
                 prop(8, path("PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\Buttons\\ISO\\Attributes\\Value")),
                 prop(9, path(DESK + "Preview Mode\\Attributes\\State")),
                 prop(10, path(DESK + "Current Dazedazo Bank\\Attributes\\Value")),
                 prop(13, path(STRIP_LOCKS + "Strip %strip%\\Attributes\\Lock")),
                 prop(14, path(STRIP + "Strip in Bay"))]
        rows += [prop(20 + k, path(STRIP_LOCKS + f"Strip {k + 1}\\Attributes\\Lock")) for k in range(8)]
    return kit["Control"](name, (100, 12), _sorted(rows))


IDS = {
    "ZelkInputOverviewControl": INPUT_IDS,
    "ZelkWirelessInputOverviewControl": WIRELESS_IDS,
    "ZelkPanOverviewControl": PAN_IDS,
    "ZelkBusPanOverviewControl": BUS_PAN_IDS,
    "ZelkChannelLinkOverviewControl": LINK_IDS,
}


def libraries(kit):
    """{library: Library} with the tuples and helpers of controls_content.py in kit (by their names)."""
    control, library = kit["Control"], kit["Library"]
    return {
        "ZelkInputOverviewControl": library(INPUT_IDS, (control("InputOverview", (100, 45), input_section(kit)),)),
        "ZelkWirelessInputOverviewControl": library(WIRELESS_IDS, tuple(
            control(f"WirelessInputOverview {vendor}", (100, 45), wireless_section(kit, vendor))
            for vendor in VENDORS)),
        "ZelkPanOverviewControl": library(PAN_IDS, (control("PanOverview", (100, 42), pan_section(kit)),)),
        "ZelkBusPanOverviewControl": library(BUS_PAN_IDS, (
            control("BusPanOverview", (100, 75), bus_pan_section(kit)),)),
        "ZelkChannelLinkOverviewControl": library(LINK_IDS, (
            link_band(kit, "ChannelLinkOverview", True),
            link_band(kit, "ChannelLinkOverview{NoChannel}", False),
            link_band(kit, "ChannelLinkOverview{InvalidStripType}", False))),
    }


def register(held, chosen, kit):
    """Adds these definitions to held ({library: Library}) and the names chosen here to chosen: a library
    held already keeps its own definitions first and must list the same ids."""
    kit["add_libraries"](held, libraries(kit))
    chosen.extend(CHOSEN)
