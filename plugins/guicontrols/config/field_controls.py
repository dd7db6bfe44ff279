"""The general fields and the parameter fields, beside controls_content.py
(content/guicontrols_fields.py makes the definitions from these rows): the
labels (ZelkLabelControl), the emulation bay's name (ZelkNameControl), the
on-screen surface's pictures (ZelkBitmapControl), the keys of the solo,
talkback and bus-configuration pages and the two info panels
(ZelkButtonControl), the master screen's "Link Setup" key
(ZelkTouchscreenButtonControl), and the frequency, ratio and pan fields of a
channel (ZelkFrequencyControl, ZelkRatioControl, ZelkPanControl), all 100 x 86.

The control bay's Tactronix row places the frequency, ratio and pan fields
of the selected channel (plugins/graphicalui/config/tactronix_screens.py),
the master processing page the masters' name labels; the others are control
types, bound as their fields are meant to be, for the screens that will
place them. Each library's id table is IDS[library], transcribed from the
library's control class.
"""

CHANNEL = "Mixer\\Channels\\%channel%\\"
FUNCTIONS = CHANNEL + "Functions\\"
ISOLATION = "Isolation\\Trees\\Snapshot\\Channels\\%channel%\\Groups\\"
BAY_LED = "PhysicalDesk\\Bays\\%bayname%\\Leds\\{}\\Attributes\\Value"
STRIP = "PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\"
GENERATOR = "Mixer\\SystemModules\\Generator\\Parameters\\"
LINK_SETUP = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\BusInMaster\\Attributes\\Link Setup Active"

CHOSEN = ["the definitions' names of the label, bitmap, frequency and pan fields and their descriptions",
          "the field pictures' cell counts (GUIFrequency, GUICompressorRatio, GUIWidthControl of "
          "system/tables/GuiTables.xml), the ratio texts and the width's range (0 to 100 per cent)",
          "the keys' states: the control bay's lamps of the solo and talkback keys, the bay's page selections of the "
          "bus-configuration keys and the info panels"]

# --- Id tables ---------------------------------------------------------------------------------------------------

LABEL_IDS = (
    (1, "string", "colour group"),
    (2, "string", "brightness"),
    (3, "long", "active; stored, not drawn"),
    (4, "string", "the text"),
    (5, "string", "font name"),
    (6, "long", "justification: 0 left, 2 right, any other centred"),
)

NAME_IDS = (
    (1, "string", "the name shown"),
    (2, "string", "font name"),
    (3, "string", "text colour when not selected"),
    (4, "string", "text colour when selected"),
    (5, "string", "background colour when not selected"),
    (6, "string", "background colour when selected"),
    (7, "long", "selected: exactly 1"),
)

BITMAP_IDS = (
    (1, "string", "image-list name"),
    (2, "long", "cell index"),
)

BUTTON_IDS = (
    (10, "string", "caption; \"%n%\" divides it into two lines"),
    (11, "string", "small text in the top third"),
    (12, "string", "caption font; empty: \"Touchscreen Button\""),
    (13, "string", "small-text font; empty: \"Touchscreen Button Small\""),
    (20, "long", "state: non-zero pressed"),
)

TOUCHSCREEN_BUTTON_IDS = ((1, "long", "selected: exactly 1"),)

# The frequency field's 23 ids; the ratio field's are the same but for its value (id 7), a text.
FREQUENCY_IDS = (
    (1, "long", "strip number, for alternating brightness"),
    (2, "long", "zebra: non-zero alternates the brightness by the strip number"),
    (3, "string", "colour group"),
    (4, "string", "brightness: \"Bright\" or \"Dark\""),
    (5, "long", "separator: 0 normal, 1 group; stored, not drawn"),
    (6, "long", "the section's on/off: 1 active background, non-zero active description and picture"),
    (7, "double", "frequency in Hz"),
    (8, "long", "picture cell, -1 no picture"),
    (9, "string", "picture list while active"),
    (10, "string", "picture list while not"),
    (11, "string", "description"),
    (12, "string", "sub-description"),
    (13, "long", "switch state, -1 no switch key, 1 on"),
    (14, "string", "switch label when off (an image list with id 20)"),
    (15, "string", "switch label when on (an image list with id 20)"),
    (16, "long", "switch active: 1"),
    (17, "long", "the parameter's copy state: above 0 marked"),
    (18, "long", "the switch's copy state: above 0 marked"),
    (19, "long", "the parameter's isolation state: above 0 marked"),
    (20, "long", "non-zero: the switch from images"),
    (21, "string", "background image list while not active"),
    (22, "string", "background image list while active"),
    (23, "long", "non-zero: the background from images"),
)
RATIO_IDS = tuple((7, "string", "the ratio's text") if row[0] == 7 else row for row in FREQUENCY_IDS)

PAN_IDS = (
    (1, "long", "strip number, for alternating brightness"),
    (2, "long", "zebra: non-zero alternates the brightness by the strip number"),
    (3, "string", "colour group"),
    (4, "long", "the section's on/off: 1 active background, non-zero active description and picture"),
    (5, "string", "the value's text"),
    (6, "long", "picture cell, -1 no picture"),
    (7, "string", "picture list while active"),
    (8, "string", "picture list while not"),
    (9, "string", "description"),
    (10, "string", "sub-description"),
    (11, "long", "switch state, -1 no switch key, 1 on"),
    (12, "string", "switch label when off (an image list with id 19)"),
    (13, "string", "switch label when on (an image list with id 19)"),
    (14, "long", "switch active: 1"),
    (15, "long", "separator; stored, not drawn"),
    (16, "long", "the parameter's copy state: above 0 marked"),
    (17, "long", "the switch's copy state: above 0 marked"),
    (18, "long", "the parameter's isolation state: above 0 marked"),
    (19, "long", "non-zero: the switch from images"),
    (20, "string", "background image list while not active"),
    (21, "string", "background image list while active"),
    (22, "long", "non-zero: the background from images"),
)

IDS = {
    "ZelkLabelControl": LABEL_IDS,
    "ZelkNameControl": NAME_IDS,
    "ZelkBitmapControl": BITMAP_IDS,
    "ZelkButtonControl": BUTTON_IDS,
    "ZelkTouchscreenButtonControl": TOUCHSCREEN_BUTTON_IDS,
    "ZelkFrequencyControl": FREQUENCY_IDS,
    "ZelkRatioControl": RATIO_IDS,
    "ZelkPanControl": PAN_IDS,
}

# --- Definitions -------------------------------------------------------------------------------------------------

# The labels: (name, size, colour group, brightness, the text's attribute path or None, its constant, justification).
LABELS = (
    ("Bus Label", (100, 20), "AUX", "Dark", FUNCTIONS + "Labels\\Parameters\\User\\Attributes\\Text", None, 1),
    ("Mix Assign L", (30, 20), "PAN", "Dark", None, "L", 1),
    ("Mix Assign R", (30, 20), "PAN", "Dark", None, "R", 1),
    ("Mix Assign C", (30, 20), "PAN", "Dark", None, "C", 1),
    # The heads of the master processing page's columns.
    ("Master Name Mix L", (250, 20), "PAN", "Dark", None, "MIX L", 1),
    ("Master Name Mix R", (250, 20), "PAN", "Dark", None, "MIX R", 1),
    ("Master Name Mix C", (250, 20), "PAN", "Dark", None, "MIX C", 1),
)
LABEL_FONT = "LabelControl"

# The emulation bay's name: selected while the bay's emulation screen is chosen.
BAY_NAME = ("Emulation Bay Name", (200, 30), "VirtualDesk\\Bays\\%bayname%\\Attributes\\Name",
            "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Emulation Screen Selected",
            ("Bay Name Control Font", "Black", "Black", "Emulation Window Background", "Emulation Window Indication"))

# The on-screen surface's pictures: (name, size, list, the cell's attribute path or None for cell 0). The
# keys and rotaries "<n>" are the strip's TACTRONIX 1 and 2.
BITMAPS = (
    ("Alu Profile Segment", (100, 12), "Alu Profile Segment", None),
    ("Tactronix Button{1-2}", (40, 20), "Tactronix Button", STRIP + "Buttons\\TACTRONIX %n%\\Attributes\\Value"),
    ("Tactronix Rotary{1-2}", (40, 40), "Tactronix Rotary", STRIP + "Touches\\TACTRONIX %n%\\Attributes\\Value"),
)
BITMAP_TABLE = "TactronixEmulationButton"

# The keys: (name, caption, small text, where its state comes from: ("lamp", name) the control bay's lamp
# (BAY_LED) or ("page", name) the bay's page selection (BAY_PAGE)). The solo and talkback page's keys follow
# the lamp of the key of the same function; the bus-configuration page's keys and the info panels the
# selection of the page they open.
BAY_PAGE = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\{}"
BUTTONS = (
    ("Solo - Input Priority Button", "INPUT%n%PRIORITY", "SOLO", ("lamp", "I/P PRI")),
    ("Solo - Lock Meter Button", "LOCK%n%METER", "SOLO", ("lamp", "LOCK MTR")),
    ("TB Assign Button", "TB%n%ASSIGN", "", ("lamp", "TB ASSN")),
    ("On Off Button", "ON / OFF", "", ("lamp", "ON OFF")),
    ("Solo Sel Button", "SOLO%n%SELECT", "", ("lamp", "SOLO SEL switch function")),
    ("Global Pre Pst Button", "PRE / PST", "AUX", ("lamp", "PRE / PST")),
    ("Pan Button", "PAN", "", ("page", "Pan Selected")),
    ("Setup Button", "SETUP", "", ("page", "Configure Bus Out Patch Selected")),
    ("Type Button", "TYPE", "", ("page", "Busses 1-16 Selected")),
    ("Format Button", "FORMAT", "", ("page", "Configure Channel Pairing Selected")),
    ("Source Selection Button", "SOURCE%n%SELECT", "", ("page", "Configure Generic Patch Selected")),
    ("Matrix Point Button", "MATRIX%n%POINT", "", ("page", "Configure Matrix Input Patch Selected")),
    ("Matrix Pan Button", "MATRIX%n%PAN", "", ("page", "Busses 17-32 Selected")),
    ("Touch Button", "TOUCH", "", ("page", "Configure Channel Label Selected")),
    ("Upper Info Panel", "", "", ("page", "Show ClipboardLibrary")),
    ("Lower Info Panel", "", "", ("page", "Emulation Screen Selected")),
)
BUTTON_SIZE = (100, 60)
INFO_PANEL_FONT = "Info Panel"

# The master screen's "Link Setup" key.
LINK_SETUP_KEY = ("Link Setup", (120, 50))

# The frequency fields: (name, group, description, sub-description, the function and parameter of the
# frequency, the section's on/off (function, parameter), the switch's on/off parameter or None and its
# labels' lists, the picture list, the isolation group and parameter group, the background group).
FREQUENCIES = (
    *((f"Frequency EQ {band}", "EQ", "FREQ", "", "Equalizer", f"{band} Frequency", ("Equalizer", "On/Off"),
       None, None, "EQ Frequency", ("EQ", "EQ"), "EQ") for band in ("LF", "LMF", "HMF", "HF")),
    ("Frequency Locut", "FILTER", "LO", "CUT", "Filters", "HPF Frequency", ("Filters", "HPF On/Off"),
     "HPF On/Off", "Input IN", "Locut Frequency", ("Input", "FILTERS"), "FILTER"),
    ("Frequency Hicut", "FILTER", "HI", "CUT", "Filters", "LPF Frequency", ("Filters", "LPF On/Off"),
     "LPF On/Off", "Input IN", "Hicut Frequency", ("Input", "FILTERS"), "FILTER"),
    ("Frequency Deesser", "DYN", "FREQ", "", "Dynamics", "Deesser Frequency", ("Dynamics", "Deesser On/Off"),
     "Deesser On/Off", "DYN IN", "Deesser Frequency", ("Dynamics", "DEES"), "DYN"),
)
# The oscillator's field reads the signal generator, no channel's.
OSCILLATOR = ("Frequency Oscillator", "OSC", "FREQ", "", "OSC Frequency", "OSC")
FREQUENCY_TABLE = "GUIFrequency"

# The compressor's ratio.
RATIO = ("Compressor Ratio", "DYN", "RATIO", "Compressor/Limiter", "Compressor Ratio", "Compressor On/Off",
         "DYN Ratio", ("Dynamics", "COMP"), "DYN")
RATIO_TABLE = "GUICompressorRatio"

# The pan fields: (name, description, parameter, text table, picture table, picture list).
PANS = (
    ("Pan Field", "PAN", "PanLR", "PanLR", "GUIPanControl", "PAN"),
    ("Balance Field", "BAL", "Balance", "PanLR", "GUIPanControl", "PAN"),
    ("Width Field", "WIDTH", "Width", "GUIWidthControl", "GUIWidthControl", "PAN Width"),
)
PAN_ISOLATION = ("MISC", "PAN LCR")
