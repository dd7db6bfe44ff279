"""The automation description as tables: which attributes of the other
plug-ins' trees each automation tree (level) holds, and how each is recalled.

Read by content/automation.py, which writes AutomationDescription_<model>.xml
for each model from these tables, the mixer's tables (channels, functions,
parameters), the isolation tables (the automation item names) and the cue
list's tables (the cue's attributes and events). Data only.
"""

from collections import namedtuple

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")

# The trees in file order.
TREES = ("Config", "Show", "Product", "Snapshot", "CueList", "GlobalFilter")

# A declared attribute: name, kind ("Type"), crossfade ("" none).
A = namedtuple("A", "name type crossfade", defaults=("",))
# A path into a status parameter: group, category, parameter, attributes.
StatusPath = namedtuple("StatusPath", "group category parameter attributes")

# "Config": console settings that outlive a show; "Current Show" last, so
# that the show it names loads after the rest is applied.
CONFIG = (
    StatusPath("Auto Backup", "Snapshot", "Auto Backup", (A("Timeout", "StaticNoIsolation"),)),
    StatusPath("Auto Backup", "Snapshot", "Auto Backup Enabled", (A("Value", "StaticNoIsolation"),)),
    StatusPath("Show List", "Show", "Local Show List Sorting Mode", (A("Value", "StaticNoIsolation"),)),
    StatusPath("Show List", "Show", "External Show List Sorting Mode", (A("Value", "StaticNoIsolation"),)),
    StatusPath("Show List", "Show", "Current Show", (A("SaveInReadableFormat", "StaticNoIsolation"),)),
    StatusPath("Brightness", "Desk", "Brightness Settings", (A("Current Setting", "StaticNoIsolation"),)),
)
# The brightness levels kept with the configuration: each level of each part.
BRIGHTNESS_LEVELS = ("High", "Mid", "Low")
BRIGHTNESS_PARTS = ("Led", "Led Meter", "Illumination", "TFT", "LCD", "Sideframe")
CURRENT_SHOW = StatusPath("Current Show", "Show", "Current Show", (A("Value", "StaticNoIsolation"),))

# The kind and crossfade of a mixer parameter's value by the type word of
# the attribute kept (a level fades, a switch jumps in the window); the
# first of these names the parameter has is kept ("Current": the insert's
# selected configuration).
VALUE_ATTRIBUTES = ("Value", "AudioValue", "Text", "Current")
KIND_BY_WORD = {
    "double": ("Static", "Level"),
    "long": ("Static", "Switch"),
    "string": ("Static", ""),
    "itemreference": ("TargetPatch", ""),
}
# A mute (a parameter with "Safe") is recalled as a mute.
MUTE = ("Mute", "Switch")

# The automation groups of the channel types the isolation configuration
# does not describe: group, mixer channel type, the functions kept.
OTHER_CHANNELS = (("Matrix Channels", "Matrix", ("Labels", "Fader", "Equalizer", "Delay")),)

# The functions a channel type keeps whole, with every parameter the mixer
# gives it, where the isolation configuration names parameters the mixer's
# function does not have (the VCA's "Assign").
WHOLE_FUNCTIONS = {"VCA": ("Assign",)}

# The channel attributes the isolation client links (its AutomationLink).
CHANNEL_ATTRIBUTES = ("VCA Assign", "Mute Group Assign")

# "Show": the patching of the tie lines and of the inserts, as their pools'
# points name the patch points they stand for.
PATCH_POOLS = (("Patch Settings", ("Tielines", "TielinesOutput")),
               ("Patch Settings Insert", ("Insert Pool", "InsertSend Pool")))
POOL_POINT_ATTRIBUTES = (A("PatchPoint", "TargetPatch"),)
# "Show": the patching of the I/O outputs, kept where their patch points keep
# it, on each output port of each card ("OP:" begins an output's name, "IP:"
# an input's), for as long as the card is there.
OUTPUT_PATCH = ("Patch Settings", "IO\\Cards", "Ports\\*OP:",
                (A("Value", "TargetPatch"), A("Value61", "TargetPatch")))
# "Show": the user keys' assignments; the group is there on every model,
# the Ke1 has no such keys.
TRIGGER_BUTTON = StatusPath("Trigger Button", "Desk", "Mode Selection Link",
                            (A("Assigned Trigger Button VCA Encoder", "Static"),
                             A("Assigned Trigger Button Per Encoder", "Static")))
# The bus labels "Audio Settings" keeps per bus: the label texts.
BUS_LABEL_ITEM = "BusLabel"

# "Snapshot" and "Show": the strip logic's item.
STRIP_LOGIC_GROUP = "StripLogic"
STRIP_LOGIC_ATTRIBUTES = (A("Current Mode", "StaticNoIsolation"),)
# Its children: the fader-strip assignments of the input bays (the user
# banks of the fader bays) and of the output bay (the control bay's output
# pages), the virtual strip each strip mapping of those banks shows in every
# mode and group.
STRIP_ASSIGNMENTS = (
    ("INPUT FDR ASSN", tuple(f"Dazedazo USER {n}" for n in range(1, 6)), (A("VirtualStrip", "Static"),)),
    ("OUTPUT FDR ASSN", tuple(f"Rovudivado {x}" for x in "ABCDE"),
     (A("VirtualStrip", "Static"), A("VirtualStrip61", "Static"))),
)

# "Product": the console's own I/O, its cards as the I/O system reports them
# and on each card every port's settings: the value of each control the port
# definitions of the IO and GPIO trees give a port (gain, phantom power, pad,
# filter, ...; a GPIO contact's function and timing), not the port's "Port
# Type" nor the wireless receivers' readings, which the receiver reports.
PRODUCT = (("IO Cards", "IO\\Cards"), ("GPIO Cards", "GPIO\\Cards"))
# A card's ports, and the attribute of a port's setting control kept. A
# setting is a dynamic update: a card that comes (or comes back) after the
# show loaded takes its settings from the show (crossfade by the value's
# word, as for the mixer's parameters).
CARD_PORTS = "Ports\\*"
CONTROL_VALUE = "AudioValue"
PORT_SETTING_KIND = "DynamicUpdate"

# "CueList": the cue count first (its reaction makes the cues), then the
# cues, then the switches of the cue list.
CUE_COUNT = StatusPath("Cue List", "Snapshot", "Cue List", (A("Stored Cues", "StaticNoIsolation"),))
CUES_GROUP = "Cues"
CUES_ROOT = "CueList\\Cues"
CUE_SEND_EVENTS = "MIDITXEvents"
CUE_SEND_EVENT_ATTRIBUTES = ("EventNr", "DeviceName", "DeviceIDName", "OutPort", "DeviceID", "CardIndex", "PortIndex",
                             "Channel", "MessageType", "Value1", "Value2", "CueNumber", "TCHours", "TCMinutes",
                             "TCSeconds", "TCFrames", "Enabled", "SysExString")
CUE_GLOBAL_CONTROLS = ("Cues Global", "Desk Snap Global", "Midi Global", "Gpio Global", "Lumnet Global",
                       "Time Gang", "Show Time Code", "Trim Mode", "Cue Enable")

# "GlobalFilter": the isolation switches of each level of the isolation trees.
ISOLATION_LEVELS = (("Channels", ("AutoMode", "Scope", "IsolationState", "IsolationMode")),
                    ("Groups", ("AutoMode", "Scope", "IsolationState")),
                    ("ParameterGroups", ("AutoMode", "Scope", "IsolationState")),
                    ("Parameters", ("AutoMode", "Scope", "IsolationState")))
ISOLATION_GLOBAL = ("Global Isolation", "INPUT FDR ASSN", "OUTPUT FDR ASSN", "TIE LINES")
