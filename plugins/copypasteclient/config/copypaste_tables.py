"""The copy configuration as tables: what a copy of a channel or an effect
never marks, the channel and effect types the surface copies with their
functions, copy groups and parameters, and the clipboard library types.

Read by content/copypaste.py (which writes copypaste.xml and
copypaste_Ke1.xml) and by content/test/check_copypaste.py (which compares each
model's view of the written files with these tables and checks every name
against the mixer, the virtual desk and the library types).

Every function, group and effect may carry a set of models (`models=`);
without one it serves every model. A group is bound to exactly one of a
touch field, a strip button or a long attribute of its function (looked for
in that order), or to none (a plain group). A parameter may name the
attribute that selects it on its own (`attribute`, written
"ParameterAttributeName"); "%channel%" in a contribution stands for the bus
being copied. Names are ASCII.
"""

from collections import namedtuple

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
KE1 = frozenset({"Ke1"})
NOT_KE1 = frozenset(MODELS) - KE1
DYNAMIC_EQ_MODELS = frozenset({"Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"})
BUS_DYNAMICS_MODELS = frozenset({"Ke5k", "Ke7k"})
KE1_BUSES = 24
BUSES = 64

P = namedtuple("P", "name attribute", defaults=(None,))
# A group: its binding (touch, button or function attribute), library type,
# parameters and hidden parameters (marked with the group, not counted).
G = namedtuple("G", "touch button attribute library_type parameters hidden models",
               defaults=(None, None, None, None, (), (), None))
F = namedtuple("F", "name library_type groups models", defaults=(None,))
Contribution = namedtuple("Contribution", "type function parameters")
Channel = namedtuple("Channel", "type library_type functions button names contribution related",
                     defaults=(None, None, None, None))
Effect = namedtuple("Effect", "type library_type button touch functions models", defaults=(None, None, None))
# An exclusion: a function never marked by a copy, or (with parameters) the
# parameters of a function never marked.
X = namedtuple("X", "function parameters", defaults=((),))


# --- What a copy never marks ------------------------------------------------------------------------------------

# What a bus and a master share; the inputs' insert and meters are the same.
_INSERT = X("Insert", ("Insert Send", "Insert Return", "Config", "Insert1 On/Off", "Insert2 On/Off", "Insert3 On/Off",
                       "GEQ Patch", "Insert3 On/Off Audio", "Insert3 Return Audio"))
_FADER = X("Fader", ("Pre Fader Meter", "After Fader Meter"))
_COMPRESSOR = X("Compressor/Limiter", ("IsPaired", "Meter"))
_PAN = X("Pan", ("Active Pan", "PanLR"))
_SOLO = X("Solo", ("Patch Source",))
_OUTPUT = (X("Bus Input"), X("Channel Sources"), X("Bus", ("Format", "Format48", "Out")),
           X("Bus Out", ("Bus Out", "Matrix Send")), _FADER, _COMPRESSOR, _INSERT)

# By channel type; "Assign" also excludes "1 Bus Pan" up to the model's last bus (content/copypaste.py).
CHANNEL_EXCLUDES = {
    "Input": (
        X("Input", ("Input1", "Input2", "Selected Input", "Port Type", "Active Gain", "Gain", "Mic Gain", "Line Gain",
                    "Mic/Line", "Phase", "Pad", "48V", "HPF", "Input Meter", "Meter", "Corvel Patched",
                    "Corvel Available", "Corvel Gain", "Corvel Audio Output Metering", "Corvel RF Level",
                    "Corvel RF Level 2", "Corvel RF Diversity 1", "Corvel RF Diversity 2", "Corvel RF Link Quality",
                    "Corvel Frequency", "Corvel Battery Level", "Corvel RPT", "Corvel RPT VALID", "Corvel Clip",
                    "Corvel Mute", "Corvel TX Off", "Corvel Label", "Corvel Locate", "Corvel Active Warning")),
        X("Dynamics", ("Dynamics Key", "Active Dynamics", "Meter", "Gate Meter")),
        _FADER,
        _COMPRESSOR,
        _INSERT,
        _PAN,
        X("Direct Out", ("Direct Out", "Matrix Send")),
        _SOLO,
        X("Channel Sources"),
    ),
    "Bus": _OUTPUT + (_PAN, _SOLO),
    "Master": _OUTPUT + (_SOLO,),
}
# The channel types whose "Assign" holds the bus pans ("<n> Bus Pan").
BUS_PAN_TYPES = ("Input",)

# By mixer effect type ("Type" of the mixer effect).
EFFECT_EXCLUDES = {
    effect_type: (X("Effect Sources"), X("Effect Inputs"))
    for effect_type in ("Reverix", "Graphic EQ", "DynamicEQ")
}
# The effect types of some models only.
EFFECT_EXCLUDE_MODELS = {"DynamicEQ": DYNAMIC_EQ_MODELS}


# --- Channels -----------------------------------------------------------------------------------------------------

_EQ = ([P("On/Off")]
       + [P(f"{band} {name}") for band in ("LF", "LMF", "HMF", "HF") for name in ("On/Off", "Gain", "Q", "Frequency")]
       + [P("LF Bell/Shelf"), P("HF Bell/Shelf")])
EQUALIZER = F("Equalizer", "EQ", (G(attribute="Copy Equalizer", parameters=tuple(_EQ),
                                    hidden=(P("Last Selected Band"),)),))

_GATE = tuple(P(f"Gate {name}") for name in ("On/Off", "INV", "Threshold", "Range", "Attack", "Hold", "Release")) + (
    P("HPF Frequency"), P("LPF Frequency"), P("Filters On/Off"))
_DEESSER = tuple(P(f"Deesser {name}") for name in ("On/Off", "Sensitivity", "Frequency", "Range", "Q"))
INPUT_DYNAMICS = F("Dynamics", "Dynamics", (
    G(attribute="Copy Gate", library_type="Gate", parameters=_GATE, hidden=(P("Ext Key"), P("Gate/Deesser"))),
    G(attribute="Copy Deesser", library_type="Deesser", parameters=_DEESSER),
))
BUS_DYNAMICS = F("Dynamics", "Dynamics", (
    G(attribute="Copy Gate", library_type="Gate", parameters=_GATE, hidden=(P("Ext Key"),)),
), models=BUS_DYNAMICS_MODELS)

COMPRESSOR_LIMITER = F("Compressor/Limiter", None, (
    G(attribute="Copy Compressor", library_type="Compressor",
      parameters=tuple(P(f"Compressor {name}") for name in ("On/Off", "Ratio", "Threshold", "Attack", "Release"))
      + (P("Makeup Gain"), P("Auto Makeup On/Off"))),
    G(attribute="Copy Limiter", library_type="Limiter",
      parameters=tuple(P(f"Limiter {name}") for name in ("On/Off", "Threshold", "Attack", "Release"))),
))

LABELS = F("Labels", None, (G(attribute="Copy Channel Label",
                              parameters=(P("User"), P("Short User"), P("Background Colour"))),))
FILTERS = F("Filters", "Misc", (G(attribute="Copy Input Filters", parameters=(
    P("HPF On/Off"), P("HPF Frequency"), P("LPF On/Off"), P("LPF Frequency"), P("Filter Slope"))),))
FADER = F("Fader", None, (G(attribute="Copy Fader Mute", parameters=(P("Level"), P("Mute"))),))
DELAY = F("Delay", "Misc", (G(attribute="Copy Delay", parameters=(P("On/Off"), P("Time"))),))
PAN = F("Pan", "Misc", (
    G(attribute="Copy Pan Value", parameters=(P("Balance"), P("Width"))),
    G(attribute="Copy Pan Mode", parameters=(P("On/Off"), P("PanMode"))),
))
BUS_OUT = F("Bus Out", None, (
    G(attribute="Copy HPF", parameters=(P("HPF On/Off"), P("HPF Frequency"))),
    G(attribute="Copy Phase", parameters=(P("Phase"),)),
))
GROUP_MASTERS = F("VCA Mute Masters", None, (G(attribute="Copy Group Masters",
                                               parameters=(P("VCA Assign"), P("Mute Group Assign"))),))

# An input's sends to a bus, as BusAssign names them after the bus; the
# switch selects the send on its own and is kept out of the links.
# (The bus pans stay out, as a whole copy leaves them.)
BUS_SEND_SUFFIXES = ("Aux On/Off", "Group On/Off", "Send Level", "Position", "Point Position")
BUS_SEND_SWITCH = "Copy Bus"
# The assign groups: the two bus ranges of the function's switches (on the
# models of 64 buses each range also takes the sends to the buses 32 above),
# LR and LCR.
BUS_RANGES = (("Bus On/Off 1-16 Copy", 1, 16), ("Bus On/Off 17-32 Copy", 17, 32))
ASSIGN_LR = G(attribute="Copy LR", parameters=(P("Mix LR On/Off"), P("Mix L On/Off", "Copy Bus"),
                                               P("Mix R On/Off", "Copy Bus")))
ASSIGN_LCR = G(attribute="Copy LCR", parameters=(P("Mix C On/Off", "Copy Bus"),))

# The bus copy's contributions: each input's "Assign" sends to the bus.
BUS_CONTRIBUTION = Contribution("Input", "Assign", ("%channel% On/Off",) + tuple(
    f"%channel% {suffix}" for suffix in BUS_SEND_SUFFIXES + ("Pan",)))

RELATED_EFFECT = "%channel% Graphic Equalizer"
MASTER_NAMES = ("Mix L",)
MASTER_BUTTON = "MasterSelect"

# Input functions before and after "Assign" (whose groups content/copypaste.py makes per bus count).
INPUT_FUNCTIONS = (LABELS, FILTERS, FADER, EQUALIZER, INPUT_DYNAMICS, COMPRESSOR_LIMITER, DELAY, PAN)
INPUT_FUNCTIONS_AFTER_ASSIGN = (GROUP_MASTERS,)
BUS_FUNCTIONS = (LABELS, EQUALIZER, BUS_DYNAMICS, COMPRESSOR_LIMITER, FADER, DELAY, PAN, BUS_OUT, GROUP_MASTERS)


# --- Effects -------------------------------------------------------------------------------------------------------

EFFECT_BUTTON = "EffectCopySelection"
EFFECTS = (
    Effect("Reverix", "FX", EFFECT_BUTTON, EFFECT_BUTTON),
    # The graphic EQ's and the dynamic EQ's algorithm function, marked whole by a plain group.
    Effect("Graphic EQ", "GEQ", EFFECT_BUTTON, None, (F("Graphic EQ +15/-15", "GEQ", (G(),)),)),
    Effect("DynamicEQ", "DEQ", EFFECT_BUTTON, None, (F("DynamicEQ", "DEQ", (G(),)),), models=DYNAMIC_EQ_MODELS),
)


# --- Library types (written for the library screens; the client reads the ones above) -----------------------------

# Those of the clipboard library's table, in its order.
CLIPBOARD_LIBRARY_TYPES = ("InputChannel", "EQ", "Dynamics", "Gate", "Deesser", "Compressor", "Limiter", "GEQ", "FX",
                           "DEQ", "Misc", "OutputChannel", "LRC Master")
# The part types the client knows before it reads the configuration, its
# effect types and the effect type related to a whole channel's type.
PART_TYPES = ("Misc",)
EFFECT_LIBRARY_TYPES = ("FX", "GEQ", "DEQ")
RELATED_EFFECT_TYPES = {"LRC Master": "GEQ", "OutputChannel": "GEQ"}
