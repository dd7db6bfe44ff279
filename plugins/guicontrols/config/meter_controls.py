"""The meter bank fields, beside controls_content.py
(content/guicontrols_meters.py makes the definitions from these rows): the
2 x 8 channel meters (Zelk2x8MeterControl) and the 8-bus meters
(Zelk8MeterControl), and the larger models' input meters
(ZelkInputMeterControlKex000) and bus meters (ZelkMixMeterControlKex000);
the wireless microphone level fields (ZelkWirelessMicLevelControl) of the
three receiver systems, from the receiver's parameters of the channel's
input.

No shipped screen places them: they are control types, bound as their fields
are meant to be, for the meter pages that will place them. Each library's id
table is IDS[library], transcribed from its control class. The meters read
the virtual strips' meters the Metering plug-in writes (a count of lit
segments and the held peak's segment), the rows' highlights the control
bay's "Meters ... Selected", the stereo buses' split the core's expanded
stereo-bus mode.
"""

BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
STRIP_METER = "VirtualDesk\\Strips\\{}\\Meters\\{}\\Attributes\\{}"
CHANNEL = "Mixer\\Channels\\{}\\"
CORE = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\"
EXPANDED_STEREO = CORE + "Expanded Stereo Busses Mode"

CHOSEN = ["the meter banks' definitions: \"2x8Meter\" and \"2x8Meter1\" to \"2x8Meter4\" show the channels 1 to 80 "
          "sixteen at a time, \"2x8Meter4Zo4\" the Zo4's channels 81 to 96, rows lettered A, B, C ... by the meter "
          "layer; \"Mix 1 - 8\" to \"Mix 25 - 32\" the buses 1 to 32, their partners the buses 32 higher; the Ke5k's and "
          "Ke7k's input meters \"InputMeters6x8 1-48\", \"InputMeters6x8 49-96\" and \"InputMeters2x8 113-128\" (dark rim), "
          "\"InputMeters4x8 97-128\" and \"InputMeters3x8 1-24\" (white rim) and "
          "their bus meters \"FullHeightMix 1 - 8\" ... and \"ReducedHeightMix 1 - 8\" ...",
          "the wireless level fields' descriptions (GAIN, BATT, RF), pictures (Wireless Gain, Wireless Battery "
          "Level) and which receivers show two antennas (Corvel, Shure) or the link quality (Sennheiser)"]

# --- Id tables ---------------------------------------------------------------------------------------------------

METER_2X8_IDS = ((1, "row A selected"), (2, "row B selected"), (3, "row C selected"),
                 (4, "non-zero: three compact rows"),
                 (5, "string", "layer letter of row A"), (6, "string", "layer letter of row B"),
                 (7, "string", "layer letter of row C")) + tuple(
    (first + 10 * row + m, *kind)
    for first, kind in ((10, ("long", "level (lit segments)")), (40, ("string", "label")),
                        (70, ("long", "peak segment")), (100, ("long", "link type")),
                        (130, ("long", "1: overload lit")))
    for row in range(3) for m in range(8)) + ((158, "non-zero: white background"),)

BUS_METER_IDS = ((1, "exactly 1: the bank selected"), (2, "string", "the bank's name"),
                 (3, "1: expanded stereo-bus mode")) + tuple(
    (first + b, "long", meaning)
    for first, meaning in ((10, "level of the bus"), (20, "level of the partner"), (30, "peak of the bus"),
                           (40, "peak of the partner"), (50, "bus type: 0 aux, 1 group, 2 matrix"),
                           (60, "bus type of the partner"), (70, "width: 0 none, 1 mono, 2 stereo"),
                           (80, "1: overload of the bus"), (90, "1: overload of the partner"),
                           (100, "gain reduction of the bus"), (110, "gain reduction of the partner"))
    for b in range(8))

INPUT_METER_IDS = ((1, "rows of the layout: 2, 3, 4 or 6"), (2, "rows drawn, 0: as many as the layout's"),
                   (3, "string", "the console's product name"), (4, "frame style 0 to 3")) + tuple(
    (10 + r, "long", f"row {r + 1} selected") for r in range(6)) + tuple(
    (20 + r, "string", f"layer letter of row {r + 1}") for r in range(6)) + tuple(
    (first + 10 * r + m, kind, meaning)
    for first, kind, meaning in ((100, "long", "level (lit segments)"), (200, "string", "label"),
                                 (300, "long", "link type: 3 or 4 a bracket"), (400, "long", "peak segment"))
    for r in range(6) for m in range(8))

MIX_METER_IDS = tuple((3, "long", "non-zero: full height") if row[0] == 3 else row for row in BUS_METER_IDS[:3]) + (
    (4, "long", "1: expanded stereo-bus mode"),) + BUS_METER_IDS[3:]

WIRELESS_IDS = (
    (1, "strip number, for alternating brightness"), (2, "zebra: non-zero alternates the brightness"),
    (3, "string", "colour group"), (4, "string", "brightness"), (5, "separator; kept"), (6, "the field's on/off"),
    (7, "level value type: 0 long, 1 double, 2 text, -1 none"), (8, "the level as a long"),
    (9, "double", "the level as a double"), (10, "picture cell, -1 no picture"),
    (11, "string", "picture list while active"), (12, "string", "picture list while not"),
    (13, "string", "description"), (14, "string", "sub-description"), (15, "string", "unit"),
    (16, "switch state, -1 no switch"), (17, "exactly 1: the switch drawn"),
    (18, "string", "switch label or list when off"), (19, "string", "switch label or list when on"),
    (20, "string", "function-group label"), (21, "switch active"), (22, "equaliser band; kept"),
    (23, "last selected band; kept"), (24, "the parameter's copy state"), (25, "the switch's copy state"),
    (26, "the parameter's isolation state"), (27, "kept"), (28, "string", "brand logo list"),
    (29, "exactly 1: the encoder's black patch"), (30, "non-zero: the device disabled"),
    (31, "exactly 1: the value's sign"), (32, "non-zero: the switch from images"),
    (33, "string", "background list while active"), (34, "string", "background list while not"),
    (35, "non-zero: the background from images"), (36, "brand logo x"), (37, "brand logo y"),
    (38, "string", "the level as a text"), (39, "exactly 1: the RF meter"), (40, "string", "kept"), (41, "kept"),
    (42, "non-zero: the transmitter off"), (43, "RF level of antenna A, dBm"), (44, "exactly 1: two antennas"),
    (45, "RF level of antenna B, dBm"), (46, "exactly 1: the link quality"), (47, "link quality 0 to 255"),
    (48, "string", "the transmitter's frequency"), (49, "exactly 1: the frequency and name"),
    (50, "exactly 1: antenna A active"), (51, "exactly 1: antenna B active"),
    (52, "string", "the transmitter's name"), (53, "string", "the receiver's warning"),
    (54, "exactly 1: the audio level bar"), (55, "audio level, dB (-50 to 0)"))

IDS = {"Zelk2x8MeterControl": METER_2X8_IDS, "Zelk8MeterControl": BUS_METER_IDS,
       "ZelkInputMeterControlKex000": INPUT_METER_IDS, "ZelkMixMeterControlKex000": MIX_METER_IDS,
       "ZelkWirelessMicLevelControl": WIRELESS_IDS}

# --- Definitions -------------------------------------------------------------------------------------------------

# The 2 x 8 banks: (name, first channel, models or None for every model); row A the first eight channels, row B
# the next eight, each row's letter and highlight by its meter layer (layer n: channels 8n - 7 to 8n).
BANKS_2X8 = (("2x8Meter", 1, None), ("2x8Meter1", 17, None), ("2x8Meter2", 33, None), ("2x8Meter3", 49, None),
             ("2x8Meter4", 65, None), ("2x8Meter4Zo4", 81, ("Zo4",)))
LAYER_LETTERS = "ABCDEFGHIJKLMNOP"
SIZE_2X8 = (200, 155)

# The strip meters a channel meter reads.
LEVEL = ("Gui Meter", "Value")
PEAK = ("Gui Meter", "Peak")
INPUT_OVERLOAD = ("Overload Meter", "Value")
BUS_OVERLOAD = ("Gui Overload Meter", "Value")
REDUCTION = ("Grm Meter", "Value")

# The 8-bus banks: (name, first bus); the partner of bus n is bus n + 32 (the Ke1's buses end at 24: its
# partners and its buses 25 to 32 are in unbound.tsv).
BANKS_8 = (("Mix 1 - 8", 1), ("Mix 9 - 16", 9), ("Mix 17 - 24", 17), ("Mix 25 - 32", 25))
PARTNER_OFFSET = 32
SIZE_8 = (150, 150)

# The larger models' meters.
KEX000_MODELS = ("Ke5k", "Ke7k")
PRODUCT_NAME = "Status\\Categories\\System Information\\Parameters\\Product Information\\Attributes\\Name"
# The input meters: (name, rows, first channel, frame style, size).
INPUT_METERS = (("InputMeters6x8 1-48", 6, 1, 0, (200, 305)), ("InputMeters6x8 49-96", 6, 49, 0, (200, 305)),
                ("InputMeters4x8 97-128", 4, 97, 1, (200, 205)), ("InputMeters3x8 1-24", 3, 1, 1, (200, 155)),
                ("InputMeters2x8 113-128", 2, 113, 0, (200, 155)))
# The bus meters' two heights: (name prefix, id 3, size).
MIX_HEIGHTS = (("FullHeight", "1", (150, 150)), ("ReducedHeight", "0", (150, 100)))

# The wireless level fields, of the input section of the strip's channel.
INPUT = "Mixer\\Channels\\%channel%\\Functions\\Input\\Parameters\\"
WIRELESS_SIZE = (100, 86)
# The receiver systems: (vendor word of the names, logo list, gain table, two antennas, link quality shown).
RECEIVERS = (("Corvel", "Corvel Logo", "CorvelWirelessGainLevel", True, False),
             ("SHURE", "SHURE Logo", "WirelessMicGainLevel", True, False),
             ("SENNHEISER", "SENNHEISER Logo", "WirelessMicGainLevel", False, True))
GAIN_NAMES = {"Corvel": "Corvel Mic Gain", "SHURE": "Wireless Mic Gain SHURE",
              "SENNHEISER": "Wireless Mic Gain SENNHEISER"}
RF_NAMES = {"Corvel": "Corvel RF Level", "SHURE": "SHURE RF Level", "SENNHEISER": "SENNHEISER RF Level"}
BATTERY_NAME = "Corvel Battery Level"
# The receiver's parameters the fields read: (id, parameter) of the RF level fields.
RF_ROWS = ((42, "Corvel TX Off"), (43, "Corvel RF Level"), (45, "Corvel RF Level 2"), (47, "Corvel RF Link Quality"),
           (48, "Corvel Frequency"), (50, "Corvel RF Diversity 1"), (51, "Corvel RF Diversity 2"),
           (52, "Corvel Label"), (53, "Corvel Active Warning"), (55, "Corvel Audio Output Metering"))
