"""The clipboard's configuration as data: content/clipboard.py writes
system/clipboard from it, content/test/check_clipboard.py checks the written
files against every model's mixer.

DEFINITIONS: which attributes the clipboard copies of a parameter, per
(function, parameter); every other parameter copies "Value" and "AudioValue".
LINKS: the surface buttons that paste an entry of the start file.

The start file ClipboardLibrary.xml holds the entries below. A flat entry
names its function (or, for an effect, the effect type whose algorithm
function it sets) and the parameters it sets; the default values of a channel
type are every value a copy of a fresh channel of that type gives, less what
copying a channel onto another never takes (the exclusions of the copy/paste
plug-in: inputs, meters, inserts, patching) and less every parameter that
holds an item reference (a patch point, such as a compressor's key source).
"""

from collections import namedtuple

# ---- Attribute definitions ---------------------------------------------------

Definition = namedtuple("Definition", "function parameter attributes")

MATRIX_ATTRIBUTES = ("Value", "Level", "Mute", "Position", "Pan")

DEFINITIONS = (
    [Definition("Labels", name, ("Text",)) for name in ("User", "Short User", "Background Colour")]
    + [Definition("Matrix Contributions", f"Source {n}", MATRIX_ATTRIBUTES) for n in range(1, 33)]
    + [Definition("Matrix", f"Source {n}", MATRIX_ATTRIBUTES) for n in range(1, 33)])

# ---- The start file's entries --------------------------------------------------

# An entry that sets parameters of one function of the channels of some
# types ("Type" of a mixer channel) to one value.
FunctionFlat = namedtuple("FunctionFlat", "name channel_types function parameters attribute value")

# An entry for an effect type (the mixer's effect template): its "Algorithm",
# and every parameter of the algorithm's function whose name matches the
# pattern (a regular expression, matched whole) set to one value.
EffectFlat = namedtuple("EffectFlat", "name effect_template parameter_pattern attribute value")

# The default values of a channel type (its "Type"): what a copy of a fresh
# channel of that type holds of the attributes named, less the exclusions.
ChannelDefaults = namedtuple("ChannelDefaults", "name channel_type attributes")

ENTRIES = (
    FunctionFlat("EQ Flat", ("Input", "Bus", "Master"), "Equalizer", ("LF Gain", "LMF Gain", "HMF Gain", "HF Gain"),
                 "AudioValue", "0"),
    EffectFlat("GEQ Flat", "GraphicEQ", r"\d+ Band", "AudioValue", "0"),
    ChannelDefaults("InputChannelDefaultValues", "Input", ("Value", "AudioValue")),
)

# ---- Library links -----------------------------------------------------------

# A surface button that pastes an entry of the start file onto the channel of
# its strip (channels of the strip types, "Type" of the mixer channel) or onto
# its effect (effects of the effect types, "Type" of the virtual-desk effect)
# when its "Value" reaches the compare value.
Link = namedtuple("Link", "button compare_value entry strip_types effect_types")

LINKS = (
    Link("EQ flat", 2, "EQ Flat", ("Input", "Bus", "Master"), ()),
    Link("GEQ Flat", 2, "GEQ Flat", (), ("GraphicEQ",)),
)

# ---- What a channel copy never takes (the copy/paste plug-in's tables) -------

EXCLUDED_FUNCTIONS = ("Bus Input", "Channel Sources")

CORVEL_PARAMETERS = (
    "Corvel Patched", "Corvel Available", "Corvel Gain", "Corvel Audio Output Metering", "Corvel RF Level",
    "Corvel RF Level 2", "Corvel RF Diversity 1", "Corvel RF Diversity 2", "Corvel RF Link Quality",
    "Corvel Frequency", "Corvel Battery Level", "Corvel RPT", "Corvel RPT VALID", "Corvel Clip", "Corvel Mute",
    "Corvel TX Off", "Corvel Label", "Corvel Locate", "Corvel Wireless Vendor", "Corvel Active Warning")

EXCLUDED_PARAMETERS = {
    "Input": ("Input1", "Input2", "Selected Input", "Port Type", "Active Gain", "Gain", "Mic Gain", "Line Gain",
              "Mic/Line", "Phase", "Pad", "48V", "HPF", "Input Meter", "Meter") + CORVEL_PARAMETERS,
    "Dynamics": ("Dynamics Key", "Active Dynamics", "Meter", "Gate Meter"),
    "Fader": ("PreFade Meter", "PostFade Meter"),
    "Compressor/Limiter": ("IsPaired", "Meter"),
    "Insert": ("Insert Send", "Insert Return", "Config", "Insert1 On/Off", "Insert2 On/Off", "Insert3 On/Off",
               "GEQ Patch", "Insert3 On/Off Audio", "Insert3 Return Audio"),
    "Pan": ("Active Pan", "PanLR"),
    "Direct Out": ("Direct Out", "Matrix Send"),
    "Bus": ("Format", "Format48", "Out"),
    "Bus Out": ("Bus Out", "Matrix Send"),
    "Solo": ("Patch Source",),
}

# "Assign" takes no bus pan: "1 Bus Pan" up to the console's last bus (24 on
# the Ke1, 64 on the others), which the generator counts from the mixer.
EXCLUDED_ASSIGN_SUFFIX = " Bus Pan"
