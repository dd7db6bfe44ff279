"""The fields of a fader-bay strip's overview column, beside controls_content.py:
the input section ("InputOverview" of ZelkInputOverviewControl, or for a
channel fed by a Shure or Sennheiser receiver "WirelessInputOverview SHURE" or
"WirelessInputOverview SENNHEISER" of ZelkWirelessInputOverviewControl), the
pan section ("PanOverview" of ZelkPanOverviewControl), the link band
("ChannelLinkOverview" and its {NoChannel} and {InvalidStripType} variants of
ZelkChannelLinkOverviewControl) and a bus strip's output section
("BusPanOverview" of ZelkBusPanOverviewControl). The bus sends of the column
are bus_overview.py's.

Each library's id table is IDS[library]; content/guicontrols_fields.py makes
the definitions from these rows and adds them to the libraries after the
definitions another table gives the same library, whose id table must then be
the same. The control bay's fields of master_overview_controls.py are made
from these definitions and take these id tables.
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

# A channel's snapshot isolation state: ISOLATION + the group, parameter group or parameter steps + STATE.
STATE = "Attributes\\IsolationState"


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
                INPUT + "Format\\Attributes\\Copy", INPUT + "Trim\\Attributes\\Copy")
_IN = ISOLATION + "Groups\\Input\\ParameterGroups\\"
INPUT_ISOLATIONS = (ISOLATION + STATE, ISOLATION + "Groups\\Input\\" + STATE) + tuple(
    f"{_IN}{group}\\Parameters\\{parameter}\\{STATE}" for group, parameter in (
        ("GAIN", "Gain"), ("TRIM", "Trim"), ("GAIN", "Phase"), ("GAIN", "Pad"), ("48V", "48V"), ("GAIN", "HPF"),
        ("FORMAT", "Format"), ("DELAY", "On/Off")))

INPUT_IDS = ((1, "string", "active gain stage"),) + tuple(
    (number, f"{parameter} {attribute}") for number, parameter, attribute, _ in INPUT_ROWS if number < 19) + (
    (21, "long", "delay on/off"), (22, "long", "strip selected: outer border"),
    (23, "long", "input selected: inner border"), (24, "string", "effect on input 1"),
    (25, "string", "effect on input 2")) + tuple(
    (26 + k, f"effect unit {k + 1} on/off") for k in range(8)) + tuple(
    (34 + k, f"copy state {k + 1} of the channel, input, delay, filters, format, trim") for k in range(6)) + tuple(
    (40 + k, f"isolation state {k + 1} of the channel, input, gain, trim, phase, pad, 48V, HPF, format, delay")
    for k in range(10)) + tuple(
    (number, f"receiver {parameter} {attribute}") for number, parameter, attribute, _ in INPUT_ROWS if number >= 50)

# The receiver meters of the wireless input section (ids 59 to 65).
WIRELESS_IDS = tuple(sorted(INPUT_IDS + (
    (59, "long", "audio meter shown"), (60, "long", "audio output level"), (61, "long", "link quality meter shown"),
    (62, "long", "RF link quality"), (63, "string", "active warning of the receiver"),
    (64, "long", "RF meter shown"), (65, "long", "RF level"))))


# --- The pan section -------------------------------------------------------------------------------------------
PAN_IDS = ((1, "mode: 0 pan, 1 balance"), (2, "insert on"), (3, "direct out on"),
                  (4, "pan mode: 0 LR and C keys, else the LCR key"), (5, "pan bar cell"), (6, "pan on/off"),
                  (7, "Mix LR on/off"), (8, "Mix C on/off"), (20, "strip selected: outer border"),
                  (21, "pan selected: inner border")) + (
    (22, "string", "effect fed from the direct out"), (23, "string", "effect inserted in the channel")) + tuple(
    (24 + k, f"effect unit {k + 1} on/off") for k in range(8)) + (
    ((32, "channel copy state"), (33, "pan function copy state")) + tuple(
        (34 + k, f"{mix} On/Off copy state") for k, mix in enumerate(("Mix L", "Mix R", "Mix LR", "Mix C"))) + (
        (38, "channel isolation state"), (39, "MISC isolation state"), (40, "PAN LCR On/Off isolation state"),
        (41, "PAN LCR Mix C On/Off isolation state"), (42, "PAN LCR Mix LR On/Off isolation state"),
        (43, "PAN LCR On/Off isolation state, again"), (44, "DIR On/Off isolation state"),
        (45, "INSERT On/Off isolation state"), (46, "ZAZO function copy state"), (50, "ZAZO valid"))) + (
    (51, "string", "ZAZO meter name; kept"),) + (
    ((52, "ZAZO gain meter cell"), (53, "assigned ZAZO group"), (54, "ZAZO on/off")) + tuple(
        (55 + k, f"ZAZO group {k + 1} on/off") for k in range(4)))

ZAZO = CHANNEL + "Functions\\ZAZO\\"
ZAZO_GROUP_ON = "Mixer\\Effects\\{} ZAZO Group\\Functions\\ZAZO Group\\Parameters\\On/Off\\Attributes\\AudioValue"
MIXES = ("Mix L", "Mix R", "Mix LR", "Mix C")
_LCR = ("Groups", "MISC", "ParameterGroups", "PAN LCR", "Parameters")


# --- The output section of a bus strip -------------------------------------------------------------------------
BUS_PAN_IDS = ((1, "string", "active pan: \"Pan\" the pan level and PAN label, anything else the balance"),) + (
    ((2, "insert on"), (3, "delay on: 1"), (4, "pan mode: -1 no pan section, 0 LR and C keys, else the LCR key"),
     (5, "pan bar cell"),
     (6, "pan on/off"), (7, "Mix LR on/off"), (8, "Mix C on/off"), (9, "phase on/off"), (10, "balance bar cell"),
     (20, "strip selected: outer border"), (21, "pan selected: inner border"))) + (
    (22, "string", "effect on the output; kept"), (23, "string", "effect inserted in the channel")) + tuple(
    (24 + k, f"effect unit {k + 1} on/off") for k in range(8)) + (
    ((32, "channel copy state"), (33, "pan function copy state")) + tuple(
        (34 + k, f"{mix} On/Off copy state") for k, mix in enumerate(MIXES)) + (
        (38, "delay function copy state"), (39, "bus-out function copy state"), (40, "channel isolation state"),
        (41, "MISC isolation state"), (42, "PAN LCR On/Off isolation state"),
        (43, "PAN LCR Mix C On/Off isolation state"), (44, "PAN LCR Mix LR On/Off isolation state"),
        (45, "PAN LCR On/Off isolation state, again"), (46, "INSERT On/Off isolation state"),
        (47, "DELAY On/Off isolation state"), (48, "DELAY Phase isolation state")))


# --- The link band ---------------------------------------------------------------------------------------------
LINK_IDS = ((1, "string", "background colour"), (2, "long", "link type"),
            (3, "string", "copy/paste state: yellow band for \"Copy\" and \"Paste\""),
            (4, "long", "master link kind: 1 Mix LR, 2 Mix C; 0 a strip band"), (5, "long", "master link on"),
            (6, "string", "global-filter edit mode: purple band for \"On\""),
            (7, "long", "embedded: the ISO key only when not 1"), (8, "long", "ISO key"),
            (9, "string", "preview mode state: striped band for \"On\""),
            (10, "string", "current fader-bay bank"), (11, "string", "strip image"),
            (12, "long", "strip image enabled"), (13, "long", "strip lock of this strip"),
            (14, "long", "position of the strip in its bay")) + tuple(
    (20 + k, f"strip lock of strip {k + 1}") for k in range(8))


IDS = {
    "ZelkInputOverviewControl": INPUT_IDS,
    "ZelkWirelessInputOverviewControl": WIRELESS_IDS,
    "ZelkPanOverviewControl": PAN_IDS,
    "ZelkBusPanOverviewControl": BUS_PAN_IDS,
    "ZelkChannelLinkOverviewControl": LINK_IDS,
}

