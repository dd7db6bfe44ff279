"""The control definitions of system/controls, one file per control library
(content/guicontrols.py writes them, content/test/check_guicontrols.py checks
them). Per library: IDS, the property ids its control class understands
(id, value type, meaning; a row (id, meaning) is a long), as the library's
control class gives them; and
CONTROLS, its definitions: name (a name range "{first-last}" reads the
definition once per number), default size, properties and the control type's
own attributes.

A property: (id, source) with source one of
  Const(type word, value)            a constant ("String", "Long", "LongArray", ...)
  Path(attribute path)               an attribute path template
  PerModel(((models, source), ...))  one of those per model group, as ProductName alternatives in
                                     file order (the product filter admits an element whose list
                                     contains the model's name, so "Ke1" also sees a list naming
                                     "Ke1k": a group of Ke1 alone comes first)
and optional conversion (table, type), touch-screen element and products (the
models whose configuration holds the property). A definition with products is
seen by those models only (its ProductName).

The definitions the table modules beside this one give, and those built
from the rows below (the blanks, the sync set-up, the strip assignment's
selections, the list screens, the overviews, the channel scope and ZAZO
pages), content/guicontrols_pages.py and content/guicontrols_fields.py make
and content/guicontrols.py gathers.
"""

from collections import namedtuple

MODELS = ("Ta2", "Ru2r", "Ke1", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")

Const = namedtuple("Const", "type value")
PerModel = namedtuple("PerModel", "alternatives")  # ((models, Const or Path), ...) in file order
Path = namedtuple("Path", "path")
Property = namedtuple("Property", "id source conversion element products", defaults=(None, None, None))
Attribute = namedtuple("Attribute", "name type value")
Control = namedtuple("Control", "name size properties attributes elements products", defaults=((), (), None))
Library = namedtuple("Library", "ids controls")


# Names chosen here where nothing else fixes them (the colour groups and
# brightness of the blank fields).
CHOSEN = ["the colour group and brightness of each blank field"]

BLANK_IDS = (
    (1, "long", "strip number"),
    (2, "long", "zebra: non-zero colours by the strip number's parity"),
    (3, "string", "colour group"),
    (4, "string", "brightness suffix"),
    (5, "long", "separator"),
    (6, "long", "active: 1 = active"),
    (7, "string", "first background image list"),
    (8, "long", "non-zero: background from images"),
    (9, "string", "second background image list"),
    (10, "long", "non-zero: choose between the two lists by brightness"),
    (11, "string", "the control's own definition name"),
)


# The blank fields of ZelkBlankControl: (name, colour group, brightness,
# active); a blank's own definition name is its id 11.
BLANKS = (
    ("Empty", "GREY", "Dark", True),
    # The place-holders of a strip without channel and of a strip type
    # the control does not serve: blank, never active.
    ("Empty{NoChannel}", "GREY", "Dark", False),
    ("Empty{InvalidStripType}", "GREY", "Dark", False),
    ("Grey Blank", "GREY", "Bright", True),
    ("Bus Blank", "AUX", "Dark", True),
    ("Deesser Blank", "DYN", "Dark", True),
    ("Pan Blank", "INP", "Dark", True),
    ("EQ Blank", "EQ", "Dark", True),
    ("Menu Blank", "MENU", "Dark", True),
    ("Matrix Blank", "MTX", "Dark", True),
    ("GEQ Blank", "EQ", "Bright", True),
    ("GEQ Blank 2", "EQ", "Dark", True),
    ("FX Blank", "SETTING", "Bright", True),
    ("Setting Blank", "SETTING", "Dark", True),
    ("Empty Black Blank", "MENU", "Black", True),
    ("Empty Pattern Blank", "GREY", "Dark", True),
)


THUMBNAIL_IDS = (
    (1, "longarray", "window handles that can be shown"),
    (2, "long", "which of the windows"),
    (3, "longarray", "part of the window shown: left, top, right, bottom"),
    (4, "long", "column number"),
    (5, "long", "column count"),
    (6, "long", "column width"),
    (99, "any", "redraw trigger; answered false"),
)

CHANNEL_LINK_IDS = (
    (1, "stringarray", "button captions, by channel index"),
    (2, "longarray", "1: the channel can be linked"),
    (3, "longarray", "1: the channel is currently linked"),
    (4, "longarray", "link types; kept, not drawn"),
    (5, "long", "direction; kept, not drawn"),
    (6, "long", "row count"),
    (7, "long", "expanded channel mode"),
    (8, "long", "strip count per bay (columns)"),
    (9, "string", "product name"),
)

CHANNEL_LINK = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\ChannelLink\\Attributes\\"

BRIGHTNESS = "Status\\Categories\\Desk\\Parameters\\Brightness Settings\\Attributes\\"
CHOOSE_BRIGHTNESS_IDS = (
    (1, "long", "index of the highlighted setting button"),
    (2, "stringarray", "captions of the setting buttons"),
    (3, "long", "1 draws the SETUP button pressed"),
)

FUNCTION_KEYS = "Status\\Categories\\Desk\\Parameters\\Function Key Setup\\Attributes\\"
FUNCTION_KEY_SETUP_IDS = (
    (1, "stringarray", "function names"),
    (2, "stringarray", "function key assignments; kept, not drawn"),
    (3, "long", "selected function key, 0 to 5"),
    (4, "long", "selected entry of the function list"),
)

VCA_SETUP_IDS = ((1, "string", "selected VCA or mute master: page form and master name"),) + tuple(
    (number, "long", meaning) for number, meaning in (
        (2, "VCA page All"), (3, "VCA page None"), (4, "VCA page lower Set to 0dB"),
        (5, "VCA page upper Set to 0dB"), (6, "mute page All"), (7, "mute page None"),
        (8, "aux VCA enabled; kept, not drawn"), (9, "VCA page All ON"), (10, "VCA page All OFF"),
        (11, "isolate label; kept"), (12, "isolate fader; kept"), (13, "isolate assign; kept"),
        (14, "VCA label isolation; kept"), (15, "VCA fader isolation; kept"), (16, "VCA assign isolation; kept")))

BAY_BUTTON = "VirtualDesk\\Bays\\%bayname%\\Buttons\\"
CHANNEL = "Mixer\\Channels\\%channel%\\"

SYNC_SETUP_IDS = (
    (1, "long", "index of the highlighted sample-rate button"),
    (2, "long", "sync source: 0 or less internal, n external source n - 1"),
    (3, "stringarray", "sample-rate captions"),
    (4, "stringarray", "sync source captions"),
    (5, "stringarray", "internal/external captions"),
    (6, "string", "product name"),
    (7, "long", "greater than 0 highlights the second Dante button"),
    (8, "stringarray", "Dante mode captions"),
)

CORE_INFORMATION = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\"
PRODUCT_NAME = "Status\\Categories\\System Information\\Parameters\\Product Information\\Attributes\\Name"
DANTE_MODELS = ("Ke1k", "De2d", "Ke3k")
NOT_DANTE = tuple(m for m in MODELS if m not in DANTE_MODELS)
HIGH_RATE_MODELS = ("Ke5k", "Ke7k")
SINGLE_RATE = tuple(m for m in MODELS if m not in HIGH_RATE_MODELS)


# The two definitions of "SyncSetup", by the models each serves (the other
# models' definition comes after the first: a lookup by name takes the first
# the model sees); a source that differs among a definition's models is
# chosen by ProductName.
SYNC_SETUPS = (("Ke1", "Ta2", "Ru2r", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"), DANTE_MODELS)
DANTE_MASTER = "Status\\Categories\\Core\\Parameters\\DanteMasterSlaveSelector\\Attributes\\Value"


TALKBACK_OSC_IDS = (
    (1, "long", "generator mode: 0 sine, 1 white noise, 2 pink noise"),
    (2, "long", "1 lights OSC to Bus"),
    (3, "long", "1 lights OSC to TB"),
    (4, "long", "sections shown when exactly 1"),
)
GENERATOR = "Mixer\\SystemModules\\Generator\\Parameters\\"

SOURCE_SELECTION_IDS = (
    (1, "long", "selected strip index"),
    (2, "string", "selected user"),
    (3, "long", "selected source button"),
    (4, "long", "selected tab"),
    (5, "long", "index of the tab's first source"),
    (6, "long", "number of sources on the tab"),
    (7, "long", "number shown for the first source"),
    (10, "stringarray", "tab names"),
    (11, "stringarray", "source names"),
    (12, "longarray", "colour schemes"),
    (13, "string", "bay name"),
)
SCREEN_BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
SOURCE_SCREEN = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\StripAssignmentSourceSelection\\Attributes\\"
VIRTUAL_BAY = "VirtualDesk\\Bays\\%bayname%\\Attributes\\"


# The source selection's definitions: the page, and the same for a strip of
# a user bank without a channel.
SOURCE_SELECTIONS = ("StripAssignmentSourceSelectionControl", "StripAssignmentSourceSelectionControl{NoChannel}")


STRIP_SELECTION_IDS = (
    (1, "string", "product name"),
    (2, "long", "strip in bay"),
    (10, "stringarray", "button labels"),
    (11, "longarray", "colour schemes"),
)


# The strip selection of a user page's strip, its attributes those of the
# screen bay's strip: library -> (definition, path step "Strip %strip%" or
# "Strip %n%").
STRIP_SELECTIONS = {
    "ZelkDazedazoStripAssignmentStripSelectionControl": ("DazedazoStripAssignmentStripSelectionControl",
                                                         "Strip %strip%"),
    "ZelkRovudivadoStripAssignmentStripSelectionControl": ("RovudivadoStripAssignmentStripSelectionControl{1-8}",
                                                           "Strip %n%"),
}


KEYBOARD_IDS = (
    (1, "long", "key collection whose captions are shown, 0 to 2"),
    (2, "long", "1 draws the caps key pressed"),
    (3, "long", "label with the input focus: 0 left, 1 right"),
    (4, "string", "text of the left box"),
    (5, "string", "text of the right box"),
    (7, "long", "cursor position in characters of the focused label"),
    (8, "longarray", "pressed state per key index"),
    (9, "string", "caption in front of the left box"),
    (10, "string", "caption in front of the right box; empty: one label"),
    (11, "long", "left box shown selected"),
    (12, "long", "right box shown selected"),
    (13, "string", "decimal number of the selected colour swatch"),
    (14, "string", "not empty: the colour row is shown"),
    (20, "stringarray", "captions of key collection 0"),
    (21, "stringarray", "captions of key collection 1"),
    (22, "stringarray", "captions of key collection 2"),
)
KEYBOARD_SCREEN = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\Keyboard\\Attributes\\"

SYSTEM_INFORMATION = "Status\\Categories\\System Information\\Parameters\\"
DESK_STATUS_IDS = (
    (1, "stringarray", "bay types"),
    (2, "stringarray", "bay states"),
    (3, "stringarray", "bay revisions"),
    (4, "long", "CPU temperature"),
    (5, "long", "system temperature"),
    (6, "string", "product name"),
    (7, "long", "show temperatures"),
)
NETWORK_ADDRESS_IDS = (
    (1, "long", "active category index of the system pages"),
    (11, "long", "Lumnet enabled"),
    (12, "long", "network status"),
    (13, "string", "MAC address"),
    (14, "string", "IP address"),
    (15, "string", "subnet mask"),
)
MIRRORING_STATUS_IDS = (
    (1, "long", "active category index of the system pages"),
    (11, "long", "mirroring enabled"),
    (12, "long", "mirroring connected"),
    (13, "long", "node id"),
    (14, "string", "IP address"),
)
LUMNET_INFORMATION = SYSTEM_INFORMATION + "Lumnet\\Attributes\\"

NETWORK_STATUS_IDS = ((1, "long", "active category index of the system pages"),)

LOCAL_IO_STATUS_IDS = (
    (1, "stringarray", "card types"),
    (2, "stringarray", "card states"),
    (3, "longarray", "card inputs"),
    (4, "longarray", "card outputs"),
    (5, "longarray", "card widths"),
    (6, "longarray", "power supplies"),
    (7, "long", "digital voltage"),
    (8, "long", "analog voltage"),
    (9, "long", "communication"),
    (10, "string", "GPIO type"),
    (11, "string", "GPIO state"),
    (12, "long", "GPIO inputs"),
    (13, "long", "GPIO outputs"),
    (14, "long", "GPIO width"),
    (15, "long", "fan"),
    (16, "stringarray", "core card types"),
    (17, "stringarray", "core card states"),
    (18, "longarray", "core card revisions"),
    (19, "string", "product name"),
    (20, "long", "1: the Ke1 layout"),
)
LOCAL_IO = SYSTEM_INFORMATION + "Local I/O\\Attributes\\"
# The rows a stage box and the local I/O share: (id, attribute name).
IO_ROWS = tuple(enumerate((
    "Card Types", "Card States", "Card Inputs", "Card Outputs", "Card Width", "Power Supplies", "Voltage Digital",
    "Voltage Analog", "Communication", "GPIO Type", "GPIO State", "GPIO Inputs", "GPIO Outputs", "GPIO Width",
    "Fan"), start=1))

STAGEBOX_STATUS_IDS = LOCAL_IO_STATUS_IDS[:15] + tuple(
    (16 + k, "long", f"status of stage box {k + 1}") for k in range(6)) + (
    (22, "string", "the bay's selected item: the stage box shown"),
    (23, "string", "product name"),
    (24, "long", "offline-editor mode"),
)
# The stage box the bay selected ("%selecteditem%" is the bay's selected item).
SELECTED_STAGEBOX = SYSTEM_INFORMATION + "%selecteditem% Stagebox\\Attributes\\"
OFFLINE_MODE = "Status\\Categories\\Offline Editor\\Parameters\\Status\\Attributes\\Mode"

ZAZO_STATUS_IDS = tuple((1 + k, "stringarray", f"attendee names of group {k + 1}") for k in range(4)) + tuple(
    (5 + k, "longarray", f"attendees on or off in group {k + 1}") for k in range(4)) + (
    (9, "long", "group count"),) + tuple(
    (10 + k, "long", f"group {k + 1} on") for k in range(4)) + tuple(
    (14 + k, "string", f"information text of group {k + 1}") for k in range(4))
# Group n's status attributes and its switch ("{}" the group's number).
ZAZO_GROUP = "Status\\Categories\\ZAZO\\Parameters\\{} ZAZO Group\\Attributes\\"
ZAZO_ON = "Mixer\\Effects\\{} ZAZO Group\\Functions\\ZAZO Group\\Parameters\\On/Off\\Attributes\\AudioValue"
# The ZAZO page's definitions: (models, the number of groups their configuration gives: 0, 2 or 4); Ke1 (in
# the first) is part of "Ke1k" (in the second): a lookup by name takes the first the model sees.
ZAZO_PAGES = ((("Ke1", "Ta2", "Ru2r", "Zo4", "Ze4v", "Di6", "Ta6r"), 0), (("Ke1k", "De2d", "Ke3k"), 2),
              (("Ke5k", "Ke7k"), 4))

MESSAGES_IDS = (
    (1, "stringarray", "column keys"),
    (2, "stringarray", "column headings"),
    (3, "longarray", "column widths"),
    (4, "stringarray", "column alignments"),
    (5, "stringarray", "the messages"),
    (6, "long", "current message index"),
    (7, "long", "1: follow the newest message"),
    (8, "long", "non-zero: tall, word-wrapped rows"),
    (9, "stringarray", "first button's captions"),
    (10, "string", "second button's caption; kept"),
)
MESSAGE_LOG = SYSTEM_INFORMATION + "MessageLog\\Attributes\\"

MIDI = "Status\\Categories\\MIDI\\Parameters\\"
MIDI_EVENTS = (
    (1, "stringarray", "DeviceNames"), (2, "stringarray", "MessageTypes"), (3, "longarray", "ValueOnes"),
    (4, "longarray", "ValueTwos"), (5, "longarray", "Enabled"), (7, "stringarray", "DeviceIDs"),
    (8, "doublearray", "CueNumbers"), (9, "longarray", "TCHours"), (10, "longarray", "TCMinutes"),
    (11, "longarray", "TCSeconds"), (12, "longarray", "TCFrames"), (13, "stringarray", "OutPorts"))
MIDI_EVENTS_LIST_IDS = tuple(sorted(MIDI_EVENTS + ((6, "long", "current event number"),)))
MIDI_DEVICES = (
    (2, "string", "EditPageType"), (3, "stringarray", "DeviceListIn"), (4, "stringarray", "DeviceNameListIn"),
    (5, "stringarray", "DeviceListOut"), (6, "stringarray", "DeviceNameListOut"), (7, "long", "DeviceListInIndex"),
    (8, "long", "DeviceListOutIndex"), (9, "stringarray", "DeviceIDList"), (10, "stringarray", "DeviceIDNameList"),
    (11, "long", "DeviceIDListIndex"))
MIDI_DEVICE_CONFIG_IDS = ((1, "longarray", "column widths"),) + MIDI_DEVICES

CUE_LIST = "Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\"
CUE_GLOBAL = "Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\"
SNAPSHOT_LIST = "Status\\Categories\\Snapshot\\Parameters\\Snapshot List\\Attributes\\"
CUE_LIST_SCREEN = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\CueList\\Attributes\\"
UA_STATE = "Status\\Categories\\UA Info\\Parameters\\UA Device\\Attributes\\State"
# The list screens: one property per row (id, value type, source); a source
# is a constant or a path whose two-letter prefix word stands for its folder.
# The rows of the cue list screen: a source of the form "CL ..." or "CG ..."
# names a cue list or cue global attribute. The cue
# list publishes its LumNet rows as "Lumnet Events" and "Lumnet Venue Numbers".
CUE_LIST_ROWS = (
    (1, "stringarray", "CL Cue Names"), (2, "doublearray", "CL Cue Numbers"),
    (3, "stringarray", "CL Cue Snapshot Names"), (4, "long", "CL Current Index"),
    (5, "stringarray", SNAPSHOT_LIST + "Values"), (6, "long", SNAPSHOT_LIST + "Current Index"),
    (7, "long", CUE_LIST_SCREEN + "Edit Mode Active"),
    (8, "longarray", Const("LongArray", "75|140|74|38|70")),
    (9, "stringarray", Const("StringArray", "Cue #|Cue List||Desk|MIDI|GPIO/Misc")),
    (10, "longarray", Const("LongArray", "215|74|38|70")),
    (11, "stringarray", Const("StringArray", "Cue List|Desk|MIDI|GPIO/Misc")),
    (12, "stringarray", CUE_LIST_SCREEN + "Cue LumNet Events"), (13, "string", VIRTUAL_BAY + "TactronixMode"),
    (14, "stringarray", "CL Cue Comments"), (15, "longarray", "CL Selected Cues"), (16, "long", "CL Touch Move"),
    (17, "long", "CL Touch Shift"), (18, "long", "CG Show Time Code"), (19, "long", "CG Cues Global"),
    (20, "long", "CG Desk Snap Global"), (21, "long", "CG Midi Global"), (22, "long", "CG Gpio Global"),
    (23, "longarray", "CL Snapshot Events"), (24, "longarray", "CL Gpi Events"), (25, "longarray", "CL Gpo Events"),
    (26, "longarray", "CL Lumnet Events"), (27, "longarray", "CL Blackout Events"),
    (28, "longarray", "CL Lumnet Venue Numbers"), (29, "longarray", "CL Active Cues"),
    (30, "long", "CL Last Recalled Cue"), (31, "stringarray", "CL Midi Time Codes"),
    (32, "long", "CG SelectionIsMoved"), (33, "longarray", "CL Midi In Events"),
    (34, "longarray", "CL Midi Out Events"), (35, "long", MIDI + "Devices\\Attributes\\GlobalRXEnabled"),
    (36, "long", MIDI + "Devices\\Attributes\\GlobalTXChannelEnabled"), (37, "longarray", "CL Xfade Events"),
    (38, "longarray", "CL Xfade Times"), (39, "longarray", "CL UA Snapshot Recall Enable Events"),
    (40, "longarray", "CL UA Snapshot Saved Events"), (41, "long", UA_STATE))


CLIPBOARD = "Status\\Categories\\Clipboard Library\\Parameters\\"
CLIPBOARD_ROWS = (
    (1, "longarray", Const("LongArray", "{170|118}")),
    (2, "stringarray", "CL ClipboardLibraries Local\\Attributes\\Value"),
    (3, "long", "CL ClipboardLibraryIndex Local\\Attributes\\Value"),
    (4, "string", "CL CurrentWorkingDirectory\\Attributes\\CurrentClipboardLibrary"),
    (5, "string", "CL CurrentWorkingDirectory\\Attributes\\CurrentClipboardLibraryType"),
    (6, "string", "CL Show External Storage\\Attributes\\Value"),
    (7, "stringarray", "CL ClipboardLibraries External\\Attributes\\Value"),
    (8, "long", "CL ClipboardLibraryIndex External\\Attributes\\Value"),
    (9, "long", "CL NumberOfUsbVolumes\\Attributes\\Value"),
    (10, "long", "CL CurrentlySelectedUsbVolume\\Attributes\\Value"),
    (11, "double", "CL FreeSpace Local\\Attributes\\Value"),
    (12, "double", "CL FreeSpace External\\Attributes\\Value"),
    (13, "string", "CL ClipboardLibraryMenuLevel\\Attributes\\Value"),
    (14, "string", "CL ClipboardLibraryState\\Attributes\\Value"),
    (15, "string", "CL ClipboardLibraryUserInstruction\\Attributes\\Value"),
    (16, "string", "CL ShowSelectButtonLocal\\Attributes\\Value"),
    (17, "string", "CL ShowSelectButtonExternal\\Attributes\\Value"),
    (18, "string", "CL CopyItemStrings\\Attributes\\NewCopyItemName"),
    (19, "string", "CL ClipboardLibraryMenuLevel External\\Attributes\\Value"),
    (20, "string", "CL CurrentWorkingDirectory External\\Attributes\\CurrentClipboardLibrary"),
    (21, "string", "CL CurrentWorkingDirectory External\\Attributes\\CurrentClipboardLibraryType"),
    (22, "string", "CL CopyItemStrings\\Attributes\\ItemInCopyBuffer"))

SHOW = "Status\\Categories\\Show\\Parameters\\"
SHOW_SCREEN = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\ShowOverview\\Attributes\\"
SHOW_OVERVIEW_ROWS = (
    (1, "longarray", Const("LongArray", "{180|128}")), (2, "stringarray", "SH Shows\\Attributes\\Value"),
    (3, "long", "SH ShowIndex\\Attributes\\Value"), (4, "string", "SH Current Show\\Attributes\\Value"),
    (5, "long", "SO Display Defaults"), (6, "long", "SH Number of DefaultShows\\Attributes\\Value"),
    (7, "string", VIRTUAL_BAY + "Display Ext Storage"), (8, "stringarray", "SO ShowsExternal"),
    (9, "long", "SO ShowIndexExternal"), (10, "long", "SO NumberOfUsbVolumes"),
    (11, "long", "SO CurrentlySelectedUsbVolume"), (12, "double", "SO LocalFreeSpace"),
    (13, "double", "SO ExternalFreeSpace"), (14, "long", "SO ExportExcPressed"),
    (15, "long", "SH Button Presses\\Attributes\\Import"), (16, "long", "SH Button Presses\\Attributes\\Export"),
    (17, "string", "SO CurrentlySelectedUsbVolumeName"))


# The GPIO page, once per I/O unit: (definition, the unit's type constant (id 1), the word of its status
# parameters "GPI <word>" and "GPO <word>"); the inputs' columns are ids 5 to 12, the outputs' 13 to 20, in the
# order of GPIO_COLUMNS, their "CurrentSelection" 21 and 22.
GPIO = "Status\\Categories\\GPIO\\Parameters\\"
GPIO_SCREENS = (("GPIOScreen Local", "Local", "Local I/O"), ("GPIOScreen Stagebox", "Stagebox", "Stagebox"))
GPIO_COLUMNS = (("longarray", "On/Off"), ("longarray", "Status"), ("stringarray", "Function"),
                ("stringarray", "Parameter"), ("stringarray", "Polarity"), ("longarray", "Time"),
                ("stringarray", "Edge"), ("stringarray", "Pin"))

# The constants both GPIO definitions give: the column titles (2), widths (3) and alignments (4).
GPIO_CONSTANTS = ((2, "stringarray", Const("StringArray", "{Pin|Status|Function|Parameter|Polarity|Time|Edge}")),
                  (3, "longarray", Const("LongArray", "{120|60|155|80|80|60|60}")),
                  (4, "stringarray", Const("StringArray", "{center|center|center|center|center|center|center}")))


# library -> (definition, size, rows, {prefix word: folder}); a library's id table is its rows', a constant's
# meaning "constant".
LIST_SCREENS = {
    "ZelkCueListScreenControl": ("CueListScreen", (525, 300), CUE_LIST_ROWS, {"CL": CUE_LIST, "CG": CUE_GLOBAL}),
    "ZelkClipboardLibraryScreenControl": ("Clipboard Library Screen Control", (800, 300), CLIPBOARD_ROWS,
                                          {"CL": CLIPBOARD}),
    "ZelkShowOverviewControl": ("ShowOverview", (800, 245), SHOW_OVERVIEW_ROWS, {"SH": SHOW, "SO": SHOW_SCREEN}),
}

# The system status overview: ids 1 to 13 of both libraries.
STATUS_OVERVIEW_ROWS = (
    (1, "long", SYSTEM_INFORMATION + "Desk\\Attributes\\Status"),
    (2, "long", SYSTEM_INFORMATION + "Local I/O\\Attributes\\Status")) + tuple(
    (3 + k, "long", SYSTEM_INFORMATION + f"{k + 1} Stagebox\\Attributes\\Status") for k in range(6)) + (
    (9, "long", SYSTEM_INFORMATION + "Lumnet\\Attributes\\Status"),
    (10, "long", MESSAGE_LOG + "Unread Messages"),
    (11, "stringarray", MESSAGE_LOG + "Messages"),
    (12, "long", OFFLINE_MODE),
    (13, "string", CUE_LIST + "Selected Cue Comment"))
STATUS_OVERVIEW_IDS = STATUS_OVERVIEW_ROWS + (
    (14, "string", "product name"), (15, "long", "UA device state"))
STATUS_OVERVIEW_KEX000_IDS = STATUS_OVERVIEW_ROWS + (
    (14, "long", "in reduced height, 1 shows the text line instead of the boxes"),
    (15, "long", "UA device state"), (16, "string", "product name"), (17, "long", "non-zero: full height"))
CUE_COMMENTS = CUE_LIST + "Display Cue Comments In Status Overview"
# The status overviews: library -> (ids, definitions (name, size, cue_comments, full_height, products)); the base
# control has neither cue_comments nor full_height, the Kex000 control those sources of ids 14 and 17.
STATUS_OVERVIEWS = {
    "ZelkSystemStatusOverviewControl": (STATUS_OVERVIEW_IDS, (
        ("SystemStatusOverview", (200, 45), None, None, ("Ta2", "Zo4", "Di6", "Ke1")),
    )),
    # The definition of Ke1k, De2d and Ke3k names no products: a list naming
    # Ke1k would be seen by Ke1 too (the filter admits by part of the name).
    "ZelkSystemStatusOverviewControlKex000": (STATUS_OVERVIEW_KEX000_IDS, (
        ("SystemStatusOverviewKe1kDe2dKe3k", (200, 22), Path(CUE_COMMENTS), Const("Long", "0"), None),
        ("ReducedHeightSystemStatusOverviewKe5kKe7k", (200, 22), Path(CUE_COMMENTS), Const("Long", "0"),
         ("Ke5k", "Ke7k")),
        ("FullHeightSystemStatusOverviewKe5kKe7k", (200, 22), Const("Long", "0"), Const("Long", "1"),
         ("Ke5k", "Ke7k")),
        ("SystemStatusOverviewRu2rZe4vTa6r", (200, 45), Const("Long", "0"), Const("Long", "1"),
         ("Ru2r", "Ze4v", "Ta6r")),
    )),
}


CUE_LIST_OVERVIEW_ROWS = (
    (1, "stringarray", "CL Cue Names"), (2, "doublearray", "CL Cue Numbers"), (3, "longarray", "CL Active Cues"),
    (4, "long", "CL Current Index"), (5, "long", "CL Last Recalled Cue"), (6, "long", "CG Cues Global"))
CUE_LIST_OVERVIEW_KEX000_IDS = CUE_LIST_OVERVIEW_ROWS + ((7, "long", "non-zero: full height, five rows"),)
# The cue list overviews: library -> (ids, definitions (name, size, full_height, products)), a list screen of
# CUE_LIST_OVERVIEW_ROWS; the base control has no full_height, the Kex000 control its constant at id 7.
CUE_LIST_OVERVIEWS = {
    "ZelkCueListOverviewControl": (CUE_LIST_OVERVIEW_ROWS, (
        ("CueListOverview", (200, 80), None, ("Ta2", "Zo4", "Di6", "Ke1")),
    )),
    "ZelkCueListOverviewControlKex000": (CUE_LIST_OVERVIEW_KEX000_IDS, (
        ("CueListOverviewKe1kDe2dKe3k", (200, 53), "0", None),
        ("ReducedHeightCueListOverviewKe5kKe7k", (200, 53), "0", ("Ke5k", "Ke7k")),
        ("FullHeightCueListOverviewKe5kKe7k", (200, 80), "1", ("Ke5k", "Ke7k")),
        ("CueListOverviewRu2rZe4vTa6r", (200, 80), "1", ("Ru2r", "Ze4v", "Ta6r")),
    )),
}


CHANNEL_SCOPE = "Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\"
SNAPSHOT_SCOPE = "Status\\Categories\\Snapshot\\Parameters\\Snapshot Scope\\Attributes\\"
# (id, value type, source) of the channel scope pages; a bare name is an
# attribute of the channel scope.
CHANNEL_SCOPE_ROWS = (
    (1, "long", "SelectedBay"), (2, "stringarray", "ChannelNames"), (3, "stringarray", "BusNames"),
    (4, "longarray", "LinkedChannels"), (5, "longarray", "LinkedBusses"), (6, "long", "BayCount"),
    (7, "stringarray", "Layers"), (8, "longarray", "LinkedChannels"), (9, "string", "SelectedBayType"),
    (10, "longarray", "CurrentBaySelectedChannels"), (11, "longarray", "CurrentBaySelectedBusses"),
    (12, "stringarray", "VCANames"), (13, "longarray", "CurrentBayBusTypes"))
CHANNEL_SCOPE_IDS = CHANNEL_SCOPE_ROWS + (
    (14, "long", "expanded channel mode"), (15, "string", "product name"),
    (16, "longarray", "enabled bank count per bay"), (17, "long", "VCA label scope flag"),
    (18, "long", "VCA fader scope flag"), (19, "long", "VCA assign scope flag"))
CHANNEL_SCOPE_KE1_IDS = CHANNEL_SCOPE_ROWS + (
    (15, "string", "product name"), (16, "long", "selected sub-page"))
# The channel scope pages: (models, source of the layer names, id 7). Ke1 places a page of its own
# (CHANNEL_SCOPE_KE1, its rows with those of CHANNEL_SCOPE_ROWS). The Ke1k names its four layers in a definition
# after the others' (Ke1 sees both: the first wins).
CHANNEL_SCOPES = ((tuple(m for m in MODELS if m != "Ke1k"), Path(CHANNEL_SCOPE + "Layers")),
                  (("Ke1k",), Const("StringArray", "{A|B|C|D}")))
CHANNEL_SCOPE_KE1 = Control("ChannelScopeConfigScreenControlKe1", (800, 300), (
    Property(15, Path(PRODUCT_NAME)),
    Property(16, Path(CHANNEL_SCOPE + "SelectedBaySubPage")),
), products=("Ke1",))


PHYSICAL_STRIP = "PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\"
DISPLAY_MODE = "Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\"
# (id, value type, element of the physical strip) of the fader overview.
FADER_OVERVIEW_ROWS = (
    (1, "long", "Leds\\F"), (2, "long", "Leds\\ISO"), (3, "string", "Displays\\CHANNEL LABEL"),
    (4, "long", "Leds\\PRE"), (5, "long", "Leds\\ON green"), (6, "long", "Leds\\ON red"),
    (7, "long", "Leds\\MUTE SAFE"), (8, "long", "Leds\\SOLO SEL blue"), (9, "long", "Leds\\SOLO SEL yellow")) + tuple(
    (10 + k, "long", f"Leds\\VCA {k + 1} blue") for k in range(8)) + tuple(
    (18 + k, "long", f"Leds\\VCA {k + 1} red") for k in range(8)) + (
    (26, "long", "FaderHalos\\FADER HALO"), (27, "long", "Motors\\FADER"))
FADER_OVERVIEW_IDS = FADER_OVERVIEW_ROWS + (
    (28, "long", "USB ID of the bay"), (29, "long", "faders emulation visible"), (30, "long", "emulation bay index"),
    (31, "long", "strip index"))


LIBRARIES = {
    "ZelkChannelLinkScreenControl": Library(CHANNEL_LINK_IDS, (
        Control("ChannelLinkScreen", (800, 300), (
            Property(1, Path(CHANNEL_LINK + "Labels")),
            Property(2, Path(CHANNEL_LINK + "Possible")),
            Property(3, Path(CHANNEL_LINK + "Current")),
            Property(4, Path(CHANNEL_LINK + "LinkType")),
            Property(5, Path(CHANNEL_LINK + "Direction")),
            Property(6, PerModel((
                (("Ke1", "Ke1k", "De2d", "Ke3k"), Const("Long", "4")),
                (("Ta2", "Ru2r", "Zo4", "Di6", "Ta6r"), Const("Long", "3")),
                (("Ze4v", "Ke5k", "Ke7k"),
                 Path("Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\"
                      "Highest Bank Count Across All Bays"))))),
            Property(7, PerModel((
                (("Ke1",), Const("Long", "0")),
                (("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"), Const("Long", "1")),
                (("Ta2", "Ru2r", "Zo4", "Ze4v", "Di6", "Ta6r"),
                 Path("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\"
                      "Expanded Channel Mode"))))),
            Property(8, PerModel(((("Ke1",), Const("Long", "16")),
                                  (tuple(m for m in MODELS if m != "Ke1"), Const("Long", "8"))))),
            Property(9, Path("Status\\Categories\\System Information\\Parameters\\Product Information\\"
                             "Attributes\\Name")),
        )),
    )),
    "ZelkThumbnailControl": Library(THUMBNAIL_IDS, (
        Control("TouchScreenThumbnail", (160, 62), (
            Property(1, Path("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Window Handles")),
            Property(2, Const("Long", "0")),
            # Ke1 first: the product filter admits an element whose list
            # contains the model's name, and "Ke1" is part of "Ke1k".
            Property(3, PerModel(((("Ke1",), Const("LongArray", "0|0|1600|525")),
                                  (tuple(m for m in MODELS if m != "Ke1"), Const("LongArray", "0|0|800|307"))))),
            Property(99, Path("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Toggle Redraw")),
        ), (Attribute("RefreshFactor", "Long", "5"),)),
    )),
    "ZelkChooseBrightnessControl": Library(CHOOSE_BRIGHTNESS_IDS, (
        Control("ChooseBrightness", (200, 245), (
            Property(1, Path(BRIGHTNESS + "Current Setting")),
            Property(2, Const("StringArray", "{HIGH|MID|LOW}")),
            Property(3, Path(BRIGHTNESS + "SettingsButton")),
        )),
    )),
    "ZelkFunctionKeySetupScreenControl": Library(FUNCTION_KEY_SETUP_IDS, (
        Control("FunctionKeySetupScreenControl", (800, 300), (
            Property(1, Path(FUNCTION_KEYS + "Available Function Names")),
            Property(2, Path(FUNCTION_KEYS + "F Key Function Assignments")),
            Property(3, Path(FUNCTION_KEYS + "Selected F Key Index")),
            Property(4, Path(FUNCTION_KEYS + "Selected Function Index")),
        )),
    )),
    "ZelkVcaSetupScreenControl": Library(VCA_SETUP_IDS, (
        Control("MuteVcaInformation", (800, 300), (
            Property(1, Path("Status\\Categories\\Setup\\Parameters\\Selected VCA Mute Master\\Attributes\\Value")),
        ) + tuple(Property(number, Path(f"{BAY_BUTTON}{button}\\Attributes\\Value")) for number, button in (
            (2, "VCA Select All Input Channels"), (3, "VCA Deselect All Input Channels"),
            (4, "Set VCA Aux Master Values To 0dB"), (5, "Set VCA Master To 0dB"),
            (6, "Mute Group Select All Input Channels"), (7, "Mute Group Deselect All Input Channels"),
            (9, "Aux VCA Enabled All"), (10, "Aux VCA Enabled None"))) + tuple(
            Property(number, Path(CHANNEL + rest)) for number, rest in (
                (8, "Attributes\\Aux VCA Enabled"), (11, "Functions\\Labels\\Attributes\\Isolate Label"),
                (12, "Functions\\Fader\\Attributes\\Isolate Fader"),
                (13, "Functions\\Assign\\Attributes\\Isolate Assign"), (14, "Attributes\\VCA Label ISO"),
                (15, "Attributes\\VCA Fader ISO"), (16, "Attributes\\VCA Assign ISO")))),
    )),
    "ZelkTalkbackOscScreenControl": Library(TALKBACK_OSC_IDS, (
        Control("TalkbackOscScreen", (800, 300), (
            Property(1, Path(GENERATOR + "Mode\\Attributes\\AudioValue")),
            Property(2, Path(GENERATOR + "Route to Busses\\Attributes\\AudioValue")),
            Property(3, Path(GENERATOR + "Route to Talkback\\Attributes\\AudioValue")),
            Property(4, Const("Long", "0")),
        )),
    )),
    "ZelkKeyboardControl": Library(KEYBOARD_IDS, (
        Control("Keyboard", (800, 300), tuple(
            Property(number, Path(VIRTUAL_BAY + name)) for number, name in (
                (1, "KeyboardCurrentModifier"), (2, "KeyboardCapsActive"), (3, "KeyboardTabActive"),
                (7, "KeyboardCursorIndex"), (8, "KeyboardCurrentlyPressedButtons"),
                (11, "KeyboardLeftStringSelected"), (12, "KeyboardRightStringSelected"),
                (14, "KeyboardInputLongLabelBackgroundColour"), (20, "KeyCollection0"), (21, "KeyCollection1"),
                (22, "KeyCollection2"))) + (
            Property(13, Path("Mixer\\Channels\\%channel%\\Functions\\Labels\\Parameters\\Background Colour\\"
                              "Attributes\\Text")),) + tuple(
            Property(number, Path(KEYBOARD_SCREEN + name)) for number, name in (
                (4, "Long Label"), (5, "Short Label"), (9, "Left Label Tag"), (10, "Right Label Tag")))),
    )),
    "ZelkDeskStatusScreenControl": Library(DESK_STATUS_IDS, (
        Control("DeskStatusScreen", (800, 245), (
            Property(1, Path(SYSTEM_INFORMATION + "Desk\\Attributes\\Bay Types")),
            Property(2, Path(SYSTEM_INFORMATION + "Desk\\Attributes\\Bay States")),
            Property(3, Path(SYSTEM_INFORMATION + "Desk\\Attributes\\Bay Revisions")),
            Property(4, Path(SYSTEM_INFORMATION + "Desk Mainboard\\Attributes\\CPU Temperature")),
            Property(5, Path(SYSTEM_INFORMATION + "Desk Mainboard\\Attributes\\System Temperature")),
            Property(6, Path(PRODUCT_NAME)),
            # The temperatures are read on Ta2, Zo4 and Di6 only.
            Property(7, PerModel(((tuple(m for m in MODELS if m not in ("Ta2", "Zo4", "Di6")), Const("Long", "0")),
                                  (("Ta2", "Zo4", "Di6"), Const("Long", "1"))))),
        )),
    )),
    "ZelkNetworkAddressStatusScreenControl": Library(NETWORK_ADDRESS_IDS, (
        Control("NetworkAddressStatusScreen", (800, 245), (
            Property(1, Const("Long", "0")),
            Property(11, Path("Status\\Categories\\Lumnet\\Parameters\\Enabled\\Attributes\\Value")),
            Property(12, Path(LUMNET_INFORMATION + "Status")),
            Property(13, Path(LUMNET_INFORMATION + "MAC address")),
            Property(14, Path(LUMNET_INFORMATION + "IP address")),
            Property(15, Path(LUMNET_INFORMATION + "Subnet mask")),
        )),
    )),
    "ZelkMirroringStatusScreenControl": Library(MIRRORING_STATUS_IDS, (
        Control("MirroringStatusScreen", (800, 245), (
            Property(1, Const("Long", "3")),
            Property(11, Path("Status\\Categories\\Mirroring\\Parameters\\Status\\Attributes\\Enabled")),
            Property(12, Path("Status\\Categories\\Mirroring\\Parameters\\Status\\Attributes\\Connected")),
            Property(13, Path("Status\\Categories\\Mirroring\\Parameters\\Network\\Attributes\\NodeId")),
            Property(14, Path(LUMNET_INFORMATION + "IP address")),
        )),
    )),
    "ZelkNetworkStatusScreenControl": Library(NETWORK_STATUS_IDS, (
        Control("QuillboxStatusScreen", (800, 245), (Property(1, Const("Long", "2")),)),
        # The wireless page shows the page column with "Wireless Mic" lit;
        # its device list has no control library.
        Control("WirelessStatusScreen", (800, 245), (Property(1, Const("Long", "1")),)),
    )),
    "ZelkLocalIOStatusScreenControl": Library(LOCAL_IO_STATUS_IDS, (
        Control("LocalIOStatusScreen", (800, 245), tuple(
            Property(number, Path(LOCAL_IO + name)) for number, name in IO_ROWS) + tuple(
            Property(number, Path(SYSTEM_INFORMATION + "Core\\Attributes\\" + name)) for number, name in (
                (16, "Card Types"), (17, "Card States"), (18, "Card Revisions"))) + (
            Property(19, Path(PRODUCT_NAME)),
            Property(20, PerModel(((("Ke1",), Const("Long", "1")),
                                   (tuple(m for m in MODELS if m != "Ke1"), Const("Long", "0"))))),
        )),
    )),
    "ZelkStageboxStatusScreenControl": Library(STAGEBOX_STATUS_IDS, (
        Control("StageboxStatusScreen", (800, 245), tuple(
            Property(number, Path(SELECTED_STAGEBOX + name)) for number, name in IO_ROWS) + tuple(
            Property(16 + k, Path(SYSTEM_INFORMATION + f"{k + 1} Stagebox\\Attributes\\Status")) for k in range(6)) + (
            Property(22, Path(VIRTUAL_BAY + "SelectedItem")),
            Property(23, Path(PRODUCT_NAME)),
            Property(24, Path(OFFLINE_MODE)),
        )),
    )),
    "ZelkMessagesScreenControl": Library(MESSAGES_IDS, (
        Control("MessagesScreen", (800, 245), (
            Property(1, Const("StringArray", "{tim|cat|typ|msg}")),
            Property(2, Const("StringArray", "{Time|Category|Type|Message}")),
            Property(3, Const("LongArray", "{120|100|80|315}")),
            Property(4, Const("StringArray", "{middle|middle|middle|left}")),
            Property(5, Path(MESSAGE_LOG + "Messages")),
            Property(6, Path(MESSAGE_LOG + "Current Index")),
            Property(7, Path(MESSAGE_LOG + "Draw Most Recent")),
            Property(8, Path(MESSAGE_LOG + "Expanded")),
            Property(9, Const("StringArray", "{Compact|Expand}")),
            Property(10, Const("String", "Clear")),
        )),
    )),
    "ZelkMIDIEventsListControl": Library(MIDI_EVENTS_LIST_IDS, (
        Control("MIDIEventsListControl", (275, 300), tuple(
            Property(number, Path(MIDI + ("CurrentEvent\\Attributes\\EventNumberLong" if number == 6
                                          else "Events\\Attributes\\" + name)))
            for number, _, name in MIDI_EVENTS_LIST_IDS)),
    )),
    "ZelkMIDIDeviceConfigControl": Library(MIDI_DEVICE_CONFIG_IDS, (
        Control("MIDIDeviceConfigControl", (800, 245), (Property(1, Const("LongArray", "{100|170}")),) + tuple(
            Property(number, Path(MIDI + "Devices\\Attributes\\" + name)) for number, _, name in MIDI_DEVICES)),
    )),
    "ZelkFaderOverviewControl": Library(FADER_OVERVIEW_IDS, (
        Control("FaderOverview", (20, 86), tuple(
            Property(number, Path(PHYSICAL_STRIP + element + "\\Attributes\\Value"))
            for number, _, element in FADER_OVERVIEW_ROWS) + (
            Property(28, Path("PhysicalDesk\\Bays\\%bayname%\\Attributes\\USB ID")),
            Property(29, Path(DISPLAY_MODE + "FadersEmulationVisible")),
            Property(30, Path(DISPLAY_MODE + "EmulationBayIndex")),
            Property(31, Const("StripIndex", "")),
        )),
    )),
}
