"""The static automation's files, which content/staticautomation.py writes
into system/staticautomation.

DIRECTORIES: each snapshot level's folder, relative to the data folder, in
the order Directories.xml lists them (backslashes, as the show folders are
named everywhere). The static automation uses the Config folder; the show
management reads the others.

PRODUCT_NAMES: the model whose product file a model's shows hold; a model
not listed keeps its own name.

DEFAULT_VALUES: per level, in file order, the clipboard entries pasted onto
the mixer channels before the level is loaded: each set names the entry and
the channel "Type" it is pasted onto (None: every channel). A level with no
set is listed all the same.
"""

from collections import namedtuple

Directory = namedtuple("Directory", "level directory")

DIRECTORIES = (
    Directory("Config", "Shows"),
    Directory("Show", "Shows\\Show1"),
    Directory("Snapshot", "Shows\\Show1\\Snapshots"),
    Directory("SnapshotScope", "Shows\\Show1\\Snapshots"),
)

ProductName = namedtuple("ProductName", "name map_to")

PRODUCT_NAMES = (
    ProductName("Ke1k", "Ke1"),
    ProductName("Ta2", "Di6"),
    ProductName("Ru2r", "Di6"),
    ProductName("De2d", "Ke1"),
    ProductName("Zo4", "Di6"),
    ProductName("Ze4v", "Zo4"),
    ProductName("Ke5k", "Ke3k"),
    ProductName("Ta6r", "Di6"),
    ProductName("Ke7k", "Di6"),
)

DefaultValueSet = namedtuple("DefaultValueSet", "channel_type clipboard_entry_name")
DefaultValueLevel = namedtuple("DefaultValueLevel", "name sets")

DEFAULT_VALUES = (
    DefaultValueLevel("Config", ()),
    DefaultValueLevel("Show", (DefaultValueSet("Input", "InputChannelDefaultValues"),)),
    DefaultValueLevel("Snapshot", ()),
    DefaultValueLevel("SnapshotScope", ()),
)

# The status attributes the snapshot control resolves at its start (a missing
# one fails the plug-in's start), with their types, on every model:
# (category, parameter, attribute, type).
SNAPSHOT_CONTROL_STATUS = (
    ("Snapshot", "Cue List", "Current Index", "Long"),
    ("Snapshot", "Cue List", "Cue Snapshot Names", "StringArray"),
    ("Snapshot", "Cue List", "UA Snapshot Completed OK", "Long"),
    ("Snapshot", "Snapshot List", "Selected Snapshot Name", "String"),
    ("Snapshot", "Protection Enabled", "Value", "Long"),
    ("Snapshot", "Snapshot Being Recalled", "Value", "Long"),
    ("Snapshot", "First Snapshot Applied", "Value", "Long"),
    ("Snapshot", "Cue Global Controls", "Desk Snap Global", "Long"),
    ("Snapshot", "Cue Global Controls", "Start Apply Changes", "Long"),
    ("Snapshot", "Cue Global Controls", "Global Filter Load", "Long"),
    ("Show", "Current Show", "Value", "String"),
    ("Show", "Current Show", "IsLoading", "Long"),
    ("Show", "Current Show", "IsReadOnly", "Long"),
    ("Show", "Current Show", "SaveAsClicked", "Long"),
    ("Show", "Current Show", "SaveInReadableFormat", "Long"),
    ("Show", "Copy Show", "Value", "String"),
    ("Show", "Default Show", "Value", "String"),
    ("Show", "Show Save In Progress", "Value", "Long"),
    ("Files", "Progress", "Value", "Double"),
    ("System Information", "Core", "Status", "Long"),
    ("System Information", "Core", "DSP Capacity Level", "Long"),
    ("System Information", "Core", "DSP Capacity Level Set", "Long"),
    ("Desk", "Lock Desk", "Value", "Long"),
)
