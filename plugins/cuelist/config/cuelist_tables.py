"""The cue list's descriptions as tables: the event kinds of
system/cuelist/Events.xml and the cue descriptions of Cues.xml.

Read by content/cuelist.py, which writes both files (the same for every
model: the one flag only two models have carries a ProductName), and by
content/test/lint_cuelist.py, which checks them against the status, the
mixer and the isolation tables of each model.

An attribute is (name, type word, initial value); the initial value None
writes no "InitialValue" (the plug-in then starts numbers at 0 and texts
empty). A run of scope flags is (prefix, names, initial value, models): one
flag per name, "prefix" followed by the name; a numbered run is (prefix,
first, last, suffix, initial value): "prefix", the number, "suffix". models
None: every model.
"""

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
BUS_DYNAMICS_GATE_MODELS = ("Ke5k", "Ke7k")

# The event kinds other than "SnapshotScope", in file order with it.
SNAPSHOT = ("Snapshot", (
    ("Snapshot", "string", None),
    ("CrossfadeTime", "long", None),
    ("CrossfadeEnable", "long", None),
    ("SwitchPosition", "long", None),
    ("Enable", "long", "1"),
    ("UA Recall Enable", "long", "1"),
    ("UA Snapshot attached", "long", "0"),
    ("UA Device Identity", "string", None),
))
GPI = ("GPI", (("Enable", "long", None), ("Virtual Pin", "long", None)))
GPO = ("GPO", (("Enable", "long", None), ("Virtual Pin", "long", None)))
BLACKOUT = ("Blackout", (("Active", "long", "0"),))
TIME_EVENT = ("TimeEvent", (("Active", "long", "0"), ("TargetCueNumber", "double", "0"), ("AfterSeconds", "double", "0")))
LUMNET = ("Lumnet", (("Active", "long", None), ("Venue Number", "long", "1")))

# The kinds in the order of Events.xml; "SnapshotScope" is the scope flags below.
EVENT_ORDER = ("Snapshot", "SnapshotScope", "GPI", "GPO", "Blackout", "TimeEvent", "Lumnet")
EVENT_KINDS = (SNAPSHOT, GPI, GPO, BLACKOUT, TIME_EVENT, LUMNET)

# The "SnapshotScope" flags, all long, in file order: the scope groups the
# status parameter "Snapshot Scope" shows, then one per scope channel.
SCOPE_GROUP_RUNS = (
    ("Input Input ", ("IN1/2", "GAIN", "TRIM", "FILTERS", "FORMAT", "48V", "PATCH", "LABEL", "DELAY"), "1", None),
    ("Input EQ ", ("EQ",), "1", None),
    ("Input Dynamics ", ("GATE", "DEES", "LIM", "COMP"), "1", None),
    ("Input Bus 1-16 ", ("AUX1 SEND", "AUX2 SEND", "AUX3 SEND", "AUX4 SEND", "AUX5 SEND", "AUX6 SEND", "AUX7 SEND",
                         "AUX8 SEND", "AUX9 SEND", "AUX10 SEND", "AUX11 SEND", "AUX12 SEND", "AUX13 SEND",
                         "AUX14 SEND", "AUX15 SEND", "AUX16 SEND"), "1", None),
    ("Input Bus 17-32 ", ("AUX17 SEND", "AUX18 SEND", "AUX19 SEND", "AUX20 SEND", "AUX21 SEND", "AUX22 SEND",
                          "AUX23 SEND", "AUX24 SEND", "AUX25 SEND", "AUX26 SEND", "AUX27 SEND", "AUX28 SEND",
                          "AUX29 SEND", "AUX30 SEND", "AUX31 SEND", "AUX32 SEND"), "1", None),
    ("Input MISC ", ("PAN LCR", "INSERT", "ZAZO", "DIR", "FADER", "MUTE", "MUTE GROUP", "VCA"), "1", None),
    ("Bus MISC ", ("PAN LCR", "INSERT", "PATCH", "LABEL", "DELAY", "FADER", "MUTE", "MUTE GROUP", "VCA", "EQ"), "1",
     None),
    ("Bus Dynamics ", ("LIM", "COMP"), "1", None),
    ("Bus Dynamics ", ("GATE",), "1", BUS_DYNAMICS_GATE_MODELS),
    ("Bus EQ ", ("EQ", "GEQ"), "1", None),
    ("Effect FX ", ("1", "2", "3", "4", "5", "6", "7", "8"), "1", None),
    ("Effect DEQ ", ("1 DynamicEQ", "2 DynamicEQ", "3 DynamicEQ", "4 DynamicEQ", "5 DynamicEQ", "6 DynamicEQ",
                     "7 DynamicEQ", "8 DynamicEQ", "9 DynamicEQ", "10 DynamicEQ", "11 DynamicEQ", "12 DynamicEQ",
                     "13 DynamicEQ", "14 DynamicEQ", "15 DynamicEQ", "16 DynamicEQ"), "1", None),
    ("Misc ASSIGN ", ("INPUT FDR ASSN", "INPUT FDR PAGE", "OUTPUT FDR ASSN", "OUTPUT FDR PAGE", "TCX ROW ASSN",
                      "TCX ROW PAGE", "FDR ENC ASSN", "FDR ENC PAGE"), "1", None),
    ("VCA VCA ", ("LABEL", "FADER", "ASSIGN"), "1", None),
)
# The scope channels: "Channel " and the channel's name (runs of either form).
SCOPE_CHANNEL_RUNS = (
    ("Channel ", 1, 128, "", "1"),
    ("Channel ", ("Mix L", "Mix C", "Mix R"), "0", None),
    ("Channel ", 1, 64, " Bus", "1"),
    ("Channel ", 1, 16, " VCA", "0"),
)
# The flags' total: 315, 314 where the product filter hides "Bus Dynamics GATE".
SCOPE_FLAG_COUNT = 315

# The status attributes of "Snapshot Scope" that are no flag of a cue: the
# page's own switches and each group's state.
STATUS_ONLY_PREFIX = "SnapScope"
STATUS_ONLY_SUFFIX = "ParameterState"

# The cue descriptions of Cues.xml: name, attributes, events as (name, kind).
# The file names no receive event: every cue has the plug-in's built-in one.
CUES = (
    ("Cue",
     (("Name", "string", None), ("#", "double", None), ("Enabled", "long", None), ("Comment", "string", None),
      ("Index", "long", None), ("MIDITXEventNumbers", "longarray", None)),
     (("Snapshot", "Snapshot"), ("SnapshotScope", "SnapshotScope"), ("GPI", "GPI"), ("GPO", "GPO"),
      ("Lumnet", "Lumnet"), ("Blackout", "Blackout"), ("TimeEvent", "TimeEvent"))),
)

# What the model sets on every cue it makes, of the description "Cue": its
# attributes (name, type word) and the event "Snapshot" with its text.
REQUIRED_CUE_ATTRIBUTES = (("MIDITXEventNumbers", "longarray"), ("Comment", "string"), ("Name", "string"),
                           ("#", "double"), ("Enabled", "long"))
REQUIRED_SNAPSHOT_EVENT = ("Snapshot", "Snapshot", "string")

# The type words the plug-in reads; any other makes no attribute.
TYPE_WORDS = ("double", "long", "string", "itemreference", "doublearray", "longarray", "stringarray")
