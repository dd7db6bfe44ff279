"""The isolation configuration as tables: recall trees, channel and effect
types, groups, functions, parameter groups and parameters, scopes.

Read by content/isolation.py (which writes isolation.xml and
isolation_Ke1.xml) and by content/test/check_isolation.py (which compares each model's
view of the written files with these tables and checks every name against the
mixer and the virtual desk).

Every element may carry a set of models (`models=`); without one it serves
every model. Names are ASCII.

The automation names the automation description must offer (the group
names, then the item names isolation parameters give as
"AutomationItemNameGroup" and "AutomationItemNameParameter") are gathered
from these tables by content/isolation.py, which writes them into the files'
header.
"""

from collections import namedtuple

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
KE1 = frozenset({"Ke1"})
NOT_KE1 = frozenset(MODELS) - KE1
DYNAMIC_EQ_MODELS = frozenset({"Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"})
BUS_DYNAMICS_MODELS = frozenset({"Ke5k", "Ke7k"})

# A parameter. automation: None (absent: the parameter's own name) or a text
# ("" writes an empty element).
P = namedtuple("P", "name automation attribute valid link", defaults=(None, None, None, None))
# A parameter group, a function, a group of functions.
PG = namedtuple("PG", "name function_attribute parameters models", defaults=(None,))
F = namedtuple("F", "name automation parameter_groups models", defaults=(None,))
G = namedtuple("G", "name button functions models", defaults=(None,))
Channel = namedtuple("Channel", "type automation_group groups link related attributes", defaults=(None, (), ()))
Effect = namedtuple("Effect", "type automation_group button models", defaults=(None,))
# A scope: name, type and its groups, each (group, parameter-group names, {name: models} of the names meant
# for some models only); a scope uses names only.
Scope = namedtuple("Scope", "name type groups")
Tree = namedtuple("Tree", "name channels scopes effects")


# --- Parameter groups and functions used in several places -------------------------------------------------------

LABEL = PG("LABEL", "Isolate Label", [P(name) for name in ("User", "Short User", "Background Colour")])
LABEL_NO_AUTOMATION = PG("LABEL", "Isolate Label",
                         [P(name, "") for name in ("User", "Short User", "Background Colour")])
INSERT = PG("INSERT", "Isolate Insert", [P("On/Off", "Insert On/Off"), P("Position", "Insert Position"),
                                         P("Trim", "Insert Trim"), P("Config", "Selected Insert")])
DELAY = PG("DELAY", "Isolate Delay", [P("On/Off", "Delay On/Off"), P("Time", "Delay Time")])

# The two "Fader" functions of a "MISC" group; buses and inputs link their
# level and mute to the mixer's "AutoMode".
FADER_FUNCTIONS = [F("Fader", None, [PG("FADER", None, [P("Level", "Fader", "Isolate")])]),
                   F("Fader", None, [PG("MUTE", None, [P("Mute", None, "Isolate")])])]
LINKED_FADER_FUNCTIONS = [F("Fader", None, [PG("FADER", None, [P("Level", "Fader", "Isolate", link="AutoMode")])]),
                          F("Fader", None, [PG("MUTE", None, [P("Mute", None, "Isolate", link="AutoMode")])])]
VCA_MUTE_MASTERS = [F("VCA Mute Masters", None, [PG("VCA", None, [P("VCA Assign", None, "Isolate")])]),
                    F("VCA Mute Masters", None, [PG("MUTE GROUP", None, [P("Mute Group Assign", None, "Isolate")])])]
PAN_FUNCTIONS = [F("Pan", None, [PG("PAN LCR", "Isolate Pan LCR", [P("On/Off", "Pan On/Off"), P("PanLR"),
                                                                   P("Balance"), P("PanMode"), P("Width")])]),
                 F("Assign", None, [PG("PAN LCR", None, [P("Mix LR On/Off", "Mix LR"), P("Mix C On/Off", "Mix C")])])]
# The functions of a master's or bus's "MISC" group before its fader functions.
OUTPUT_MISC_FUNCTIONS = [F("Insert", "Pan", [INSERT]),
                         F("Delay", "Pan", [DELAY]),
                         F("Bus Out", None, [PG("EQ", "Isolate HPF", [P("HPF On/Off"), P("HPF Frequency")]),
                                             PG("PATCH", "Isolate Bus Out", [P("Bus Out")]),
                                             PG("DELAY", None, [P("Phase")])])]

# The equaliser: "On/Off" (named "EQ On/Off" in the automation of masters and
# buses), then each band's switch, gain, Q and frequency, the LF and HF bands'
# bell/shelf switch.
_EQ_BANDS = ([P(f"LF {name}") for name in ("On/Off", "Gain", "Q", "Frequency")] + [P("LF Bell/Shelf")]
             + [P(f"{band} {name}") for band in ("LMF", "HMF", "HF") for name in ("On/Off", "Gain", "Q", "Frequency")]
             + [P("HF Bell/Shelf")])
EQ_GROUP = G("EQ", "EqualizerIsolationSelection",
             [F("Equalizer", None, [PG("EQ", None, [P("On/Off")] + _EQ_BANDS)])])
OUTPUT_EQ_GROUP = G("EQ", "EqualizerIsolationSelection",
                    [F("Equalizer", None, [PG("EQ", None, [P("On/Off", "EQ On/Off")] + _EQ_BANDS)])])

GATE = PG("GATE", "Isolate Gate", [P(name) for name in (
    "Gate On/Off", "Gate INV", "Gate Threshold", "Gate Range", "Gate Attack", "Gate Hold", "Gate Release",
    "HPF Frequency", "LPF Frequency", "Ext Key", "Filters On/Off", "Dynamics Key")])
DEESSER = [PG("DEES", "Isolate Deesser", [P(name) for name in (
    "Deesser On/Off", "Deesser Sensitivity", "Deesser Frequency", "Deesser Range", "Deesser Q")]),
           PG("GATE/DEES", "Isolate Gate/Deesser", [P("Gate/Deesser")])]
COMPRESSOR_LIMITER = F("Compressor/Limiter", "Dynamics", [
    PG("COMP", "Isolate Compressor", [P(name) for name in (
        "Compressor On/Off", "Compressor Ratio", "Compressor Threshold", "Compressor Attack",
        "Compressor Release", "Makeup Gain", "Auto Makeup On/Off")]),
    PG("LIM", "Isolate Limiter", [P(name) for name in (
        "Limiter On/Off", "Limiter Threshold", "Limiter Attack", "Limiter Release")])])
# The dynamics of each channel type: the inputs' gate with its de-esser, the buses' gate on the models with bus
# dynamics, the masters' compressor and limiter alone.
DYNAMICS_GROUPS = {
    "Input": G("Dynamics", "DynamicsIsolationSelection", [F("Dynamics", None, [GATE] + DEESSER), COMPRESSOR_LIMITER]),
    "Bus": G("Dynamics", "DynamicsIsolationSelection",
             [F("Dynamics", None, [GATE], models=BUS_DYNAMICS_MODELS), COMPRESSOR_LIMITER]),
    "Master": G("Dynamics", "DynamicsIsolationSelection", [COMPRESSOR_LIMITER]),
}
ALWAYS_ISOLATE = G("ALWAYS ISOLATE", None,
                   [F("Insert", "Pan", [PG("INSERT SEND", None, [P("Insert Send", "Insert Send")])])])

# The send of an input to bus k: its switch (the isolation's "Isolate Bus") and the rest of the send.
BUS_SEND_PARAMETERS = ("Aux On/Off", "Group On/Off", "Send Level", "Position", "Point Position", "Pan")
# "Bus 1-16" and "Bus 17-32" of inputs: (name, button, first bus, last bus). The Ke1 (24 buses) has AUX1 to
# AUX24 with its own bus; the other models (64 buses) also the bus k + 32.
BUS_GROUPS = (("Bus 1-16", "Bus1..16IsolationSelection", 1, 16), ("Bus 17-32", "Bus17..32IsolationSelection", 17, 32))
KE1_BUSES = 24

# The VCA's bus assignment: buses 1 to 32, on the Ke1 its 24 buses.
VCA_ASSIGN = [
    F("Assign", None, [PG("ASSIGN", "Isolate Assign", [P(f"{n} Bus {what}", "") for n in range(1, 25)
                                                       for what in ("On/Off", "Send Level")])], models=KE1),
    F("Assign", None, [PG("ASSIGN", "Isolate Assign", [P(f"{n} Bus {what}", "") for n in range(1, 33)
                                                       for what in ("On/Off", "Send Level")])], models=NOT_KE1),
]


# --- Channels -----------------------------------------------------------------------------------------------------

VCA_CHANNEL = Channel("VCA", "VCA Channels", [G("VCA", None, [
    F("Labels", None, [LABEL_NO_AUTOMATION]),
    F("Fader", None, [PG("FADER", "Isolate Fader", [P("Level", ""), P("Mute", "")])])] + VCA_ASSIGN)])

MASTER_CHANNEL = Channel("Master", "Masters", [
    OUTPUT_EQ_GROUP, DYNAMICS_GROUPS["Master"],
    G("MISC", "PanIsolationSelection", OUTPUT_MISC_FUNCTIONS + [F("Labels", None, [LABEL_NO_AUTOMATION])]
      + FADER_FUNCTIONS),
    ALWAYS_ISOLATE], related=("EffectToDisplay", "DEQToDisplay", "GEQ"))

BUS_CHANNEL = Channel("Bus", "Busses", [
    OUTPUT_EQ_GROUP, DYNAMICS_GROUPS["Bus"],
    G("MISC", "PanIsolationSelection",
      PAN_FUNCTIONS + OUTPUT_MISC_FUNCTIONS + [F("Labels", None, [LABEL])] + LINKED_FADER_FUNCTIONS
      + VCA_MUTE_MASTERS),
    ALWAYS_ISOLATE],
    related=("EffectToDisplay", "DEQToDisplay", "GEQ"), attributes=("Mute Group Assign", "VCA Assign"))

INPUT_GROUP = G("Input", "InputIsolationSelection", [
    F("Labels", None, [LABEL_NO_AUTOMATION]),
    F("Input", None, [
        PG("IN1/2", "Isolate IN1/2", [P("Input Select")]),
        PG("PATCH", "Isolate Patch", [P("Input1"), P("Input2"), P("Osc Select")]),
        PG("GAIN", "Isolate Gain", [P("Gain"), P("Mic Gain", "Gain"), P("Line Gain", "Gain"), P("Mic/Line"),
                                    P("Phase"), P("Pad"), P("HPF")]),
        PG("48V", "Isolate 48V", [P("48V")]),
        PG("TRIM", "Isolate Trim", [P("Trim")]),
        PG("FORMAT", "Isolate Format", [P("Format", valid="Valid")])]),
    F("Filters", "Input", [PG("FILTERS", "Isolate Filters", [P("HPF On/Off"), P("HPF Frequency"),
                                                             P("LPF On/Off"), P("LPF Frequency")])]),
    F("Delay", "Input", [DELAY])])
INPUT_MISC = G("MISC", "PanIsolationSelection", PAN_FUNCTIONS + [
    F("Insert", "Pan", [INSERT]),
    # The Ke1 has no ZAZO groups, and its inputs no function "ZAZO".
    F("ZAZO", "ZAZO", models=NOT_KE1, parameter_groups=[PG("ZAZO", "Isolate ZAZO", [
        P("On/Off", "ZAZO On/Off"), P("Weight", "ZAZO Weight"), P("Calibration", "ZAZO Calibration"),
        P("Assigned ZAZO Group", "ZAZO Assigned ZAZO Group")])]),
    F("Direct Out", "Pan", [PG("DIR", "Isolate Direct Out", [
        P("On/Off", "Direct Out On/Off"), P("Position", "Direct Out Position"),
        P("Gain", "Direct Out Gain", link="AutoMode"), P("Direct Out")])])] + LINKED_FADER_FUNCTIONS
    + VCA_MUTE_MASTERS)
# The input channel's groups; its bus groups (BUS_GROUPS) stand between its dynamics and its "MISC".
INPUT_GROUPS_BEFORE_BUSES = [INPUT_GROUP, EQ_GROUP, DYNAMICS_GROUPS["Input"]]
INPUT_GROUPS_AFTER_BUSES = [INPUT_MISC, ALWAYS_ISOLATE]
INPUT_CHANNEL = ("Input", "Input Channels", ("EffectToDisplay", "DEQToDisplay"), ("Mute Group Assign", "VCA Assign"))


# --- Scopes and trees ---------------------------------------------------------------------------------------------

SNAPSHOT_SCOPES = [
    Scope("Input", "Input", [
        ("ALWAYS ISOLATE", ["INSERT SEND"], {}),
        ("Input", ["IN1/2", "GAIN", "TRIM", "FILTERS", "FORMAT", "48V", "PATCH", "LABEL", "DELAY"], {}),
        ("EQ", ["EQ"], {}),
        ("Dynamics", ["COMP", "LIM", "GATE", "DEES", "GATE/DEES"], {}),
        ("Bus 1-16", [f"AUX{k} SEND" for k in range(1, 17)], {}),
        ("Bus 17-32", [f"AUX{k} SEND" for k in range(17, 33)], {}),
        ("MISC", ["PAN LCR", "INSERT", "DIR", "FADER", "MUTE", "VCA", "MUTE GROUP", "ZAZO"], {})]),
    Scope("Bus", "Bus", [
        ("ALWAYS ISOLATE", ["INSERT SEND"], {}),
        ("MISC", ["PAN LCR", "INSERT", "PATCH", "DELAY", "LABEL", "EQ", "FADER", "MUTE", "MUTE GROUP", "VCA"], {}),
        ("EQ", ["EQ", "GEQ"], {}),
        ("Dynamics", ["COMP", "LIM", "GATE"], {"GATE": BUS_DYNAMICS_MODELS})]),
    Scope("Master", "Bus", [("ALWAYS ISOLATE", ["INSERT SEND"], {})]),
    Scope("VCA", "VCA", [("VCA", ["LABEL", "FADER", "ASSIGN"], {})]),
    Scope("Misc", "Misc", [
        ("FX", [f"FX{n}" for n in range(1, 9)], {}),
        ("ASSIGN", ["INPUT FDR ASSN", "INPUT FDR PAGE", "OUTPUT FDR ASSN", "OUTPUT FDR PAGE",
                    "TCX ROW ASSN", "TCX ROW PAGE", "FDR ENC ASSN", "FDR ENC PAGE"], {})])]

SNAPSHOT_EFFECTS = [
    Effect("Graphic EQ", "Graphic EQ", "GEQIsolateSelection"),
    Effect("Reverix", "Reverix Effects", "EffectIsolateSelection"),
    Effect("DynamicEQ", "DynamicEQ Effects", "DynamicEQIsolateSelection", models=DYNAMIC_EQ_MODELS),
]

_SHOW_MISC = G("MISC", "PanIsolationSelection", [F("Insert", "Pan", [INSERT])])
SHOW_TREE = Tree("Show", [
    Channel("Bus", "Audio Settings", [], link="Snapshot"),
    Channel("Input", "Input Channels", [_SHOW_MISC], link="Snapshot"),
    Channel("Master", "Masters", [_SHOW_MISC], link="Snapshot")], [], [])
