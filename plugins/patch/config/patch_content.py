"""The tables of system/patch: patch point types, the console patches of the
mixer, the pool entry types and pools, and the default patch per model.

Names the code relies on: the types "Input1", "Input2", "Direct Out", "Bus Out",
"Bus Matrix Send", "Insert Send", "Insert Return", "Reverix Input",
"Reverix Output", "DynamicEQ Input", "DynamicEQ Output", "Monitor Source",
"MonitorA Output", "MonitorHP Output", "Utility Output", "Bus Input",
"Talkback Mic", "Lumnet Corvel" and the six I/O types; the pools "Insert Pool",
"InsertSend Pool", "Monitor Sources", "Tielines", "TielinesOutput".
"""

LOCAL, STAGEBOX, MADI = "Input Local", "Input StageBox", "Input MADI"
OUT_LOCAL, OUT_STAGEBOX, OUT_MADI = "Output Local", "Output StageBox", "Output MADI"
IO_TYPES = (LOCAL, STAGEBOX, MADI, OUT_LOCAL, OUT_STAGEBOX, OUT_MADI)
INPUTS = [LOCAL, STAGEBOX, MADI]
OUTPUTS = [OUT_LOCAL, OUT_STAGEBOX, OUT_MADI]
OUT_SOURCES = ["Direct Out", "Bus Out", "Matrix Out", "Insert Send", "MonitorA Output"]
INPUT_CONTROLS = ["Port Type", "Mic/Line", "Gain", "Mic Gain", "Line Gain", "48V", "HPF", "Pad", "Corvel Patched",
                  "Corvel Gain"]

# Patch point types: (name, label, direction, naming rule, possible connections, extras).
# Extras: "controls", "trigger" (name, value), "selections" [(value, function, parameter)],
# "selection_control", "exclusive".
TYPES = [
    # Targets.
    ("Input1", "Input 1", "Target", "Channel", INPUTS, {"controls": INPUT_CONTROLS, "trigger": ("Input Select", 0)}),
    ("Input2", "Input 2", "Target", "Channel", INPUTS, {"controls": INPUT_CONTROLS, "trigger": ("Input Select", 1)}),
    ("Insert Return", "Insert Return", "Target", "Channel", INPUTS + ["Reverix Output", "DynamicEQ Output"], {}),
    ("Bus Input", "Bus Input", "Target", "Channel", INPUTS + ["Bus Out"], {}),
    ("Reverix Input", "Reverix In", "Target", "Effect", ["Insert Send", "Direct Out", "Bus Out"], {}),
    ("DynamicEQ Input", "DynamicEQ In", "Target", "DynamicEQ", ["Insert Send"], {}),
    ("Graphic EQ Input", "Graphic EQ In", "Target", "DynamicEQ", ["Insert Send", "Bus Out"], {}),
    ("Monitor Source", "Monitor Source", "Target", "Patch", ["Bus Out"], {}),
    ("MonitorB Source", "Monitor B Source", "Target", "Patch", ["Bus Out"], {}),
    ("MonitorHP Source", "Headphone Source", "Target", "Patch", ["Bus Out"], {}),
    (OUT_LOCAL, "Local", "Target", "Patch", OUT_SOURCES, {}),
    (OUT_STAGEBOX, "StageBox", "Target", "Patch", OUT_SOURCES, {}),
    (OUT_MADI, "MADI", "Target", "Patch", OUT_SOURCES, {}),
    ("Talkback Mic", "Talkback Mic", "Target", "Patch", [LOCAL, STAGEBOX], {}),
    ("Talkback Input", "Talkback In", "Target", "Patch", INPUTS + ["Generator Output"], {}),
    ("Talkback Return", "Talkback Return", "Target", "Patch", INPUTS, {}),
    ("Cascade Input", "Cascade In", "Target", "Patch", INPUTS, {}),
    ("Dynamics Key", "Dynamics Key", "Target", "ChannelPatch", [LOCAL, "Direct Out", "Bus Out"], {}),
    ("Compressor Key", "Compressor Key", "Target", "ChannelPatch", [LOCAL, "Direct Out", "Bus Out"], {}),
    ("Lumnet Corvel", "Corvel", "Target", "LumnetPatch", [LOCAL, STAGEBOX],
     {"controls": ["Corvel Patched", "Corvel Gain"]}),
    # Sources.
    (LOCAL, "Local", "Source", "Patch", ["Input1", "Input2", "Insert Return", "Bus Input", OUT_LOCAL], {}),
    (STAGEBOX, "StageBox", "Source", "Patch", ["Input1", "Input2", "Insert Return", "Bus Input", OUT_LOCAL], {}),
    (MADI, "MADI", "Source", "Patch", ["Input1", "Input2", "Insert Return", "Bus Input", OUT_LOCAL], {}),
    ("Direct Out", "Direct Out", "Source", "Channel", OUTPUTS + ["Reverix Input"], {}),
    ("Bus Out", "Bus Out", "Source", "Channel", OUTPUTS + ["Bus Input", "Monitor Source"], {}),
    ("Insert Send", "Insert Send", "Source", "Channel", OUTPUTS + ["Reverix Input", "DynamicEQ Input"], {}),
    ("Reverix Output", "Reverix Out", "Source", "Effect", ["Insert Return", "Input1", OUT_LOCAL],
     {"exclusive": ["Insert Return"]}),
    ("DynamicEQ Output", "DynamicEQ Out", "Source", "DynamicEQ", ["Insert Return"], {"exclusive": ["Insert Return"]}),
    ("Graphic EQ Output", "Graphic EQ Out", "Source", "DynamicEQ", ["Insert Return"],
     {"exclusive": ["Insert Return"]}),
    ("Matrix Out", "Matrix Out", "Source", "Channel", OUTPUTS, {}),
    ("Generator Output", "Oscillator", "Source", "Patch", OUTPUTS + ["Talkback Input"], {}),
    ("Talkback Output", "Talkback Out", "Source", "Patch", OUTPUTS, {}),
    ("Cascade Output", "Cascade Out", "Source", "Patch", OUTPUTS, {}),
    ("MonitorA Output", "Monitor A", "Source", "Patch", OUTPUTS, {}),
    ("MonitorHP Output", "Headphones", "Source", "Patch", OUTPUTS, {}),
    ("Utility Output", "Utility", "Source", "Patch", OUTPUTS, {}),
    # Selective sources and the selective target.
    ("Channel Matrix Send", "Channel Matrix Send", "SelectiveSource", "Channel", ["Matrix Input"],
     {"selections": [(0, "Direct Out", "Matrix Send"), (1, "Direct Out", "Direct Out")]}),
    ("Bus Matrix Send", "Bus Matrix Send", "SelectiveSource", "Channel", ["Matrix Input"],
     {"selections": [(0, "Bus Out", "Matrix Send"), (2, "Bus Out", "Bus Out"), (3, "Bus Out", "Bus Out")]}),
    ("Matrix Input", "Matrix Input", "SelectiveTarget", "ChannelPatch", ["Channel Matrix Send", "Bus Matrix Send", LOCAL],
     {"selection_control": "Position"}),
]

# The console patches, per channel type: function -> ([(parameter, type)], [grouped parameters]).
# A function name "Name@Models" carries a ProductName filter.
CHANNELS = {
    "Input": {
        "Input": ([("Input1", "Input1"), ("Input2", "Input2")], []),
        "Dynamics": ([("Dynamics Key", "Dynamics Key")], []),
        "Compressor/Limiter": ([("Compressor Key", "Compressor Key")], []),
        "Insert": ([("Insert Send", "Insert Send"), ("Insert Return", "Insert Return")], []),
        "Direct Out": ([("Direct Out", "Direct Out"), ("Matrix Send", "Channel Matrix Send")], []),
    },
    "Bus": {
        "Bus Input": ([("Bus Input", "Bus Input")], []),
        "Dynamics@Ke5k,Ke7k": ([("Dynamics Key", "Dynamics Key")], []),
        "Insert": ([("Insert Send", "Insert Send"), ("Insert Return", "Insert Return")], []),
        "Bus Out": ([("Bus Out", "Bus Out"), ("Matrix Send", "Bus Matrix Send")], []),
    },
    "Master": {
        "Bus Input": ([("Bus Input", "Bus Input")], []),
        "Insert": ([("Insert Send", "Insert Send"), ("Insert Return", "Insert Return")], []),
        "Bus Out": ([("Bus Out", "Bus Out"), ("Matrix Send", "Bus Matrix Send")], []),
    },
    "Solo Bus": {
        "Bus Out": ([("Bus Out", "Bus Out")], []),
    },
    "Monitor": {
        "MonitorA": ([(f"Source {p}", "Monitor Source") for p in "LRC"], []),
        "MonitorB": ([(f"Source {p}", "MonitorB Source") for p in "LR"], []),
        "MonitorHP": ([(f"Source {p}", "MonitorHP Source") for p in "LR"], []),
    },
    "Matrix": {
        "Matrix": ([(f"Source {n}", "Matrix Input") for n in range(1, 33)] + [("Out", "Matrix Out")]
                   + [("Oscillator Source", "Matrix Input"), ("Talkback Source", "Matrix Input")], []),
    },
}
EFFECTS = {
    "Reverix": {
        "Effect Inputs": ([("Left", "Reverix Input"), ("Right", "Reverix Input")], ["Left", "Right"]),
        "Effect Sources": ([("Left", "Reverix Output"), ("Right", "Reverix Output")], ["Left", "Right"]),
    },
    "DynamicEQ": {
        "Effect Inputs": ([("Input", "DynamicEQ Input")], []),
        "Effect Sources": ([("Output", "DynamicEQ Output")], []),
    },
    "Graphic EQ": {
        "Effect Inputs": ([("Input", "Graphic EQ Input")], []),
        "Effect Sources": ([("Output", "Graphic EQ Output")], []),
    },
}
CASCADE = [(f"Bus Input {n}", "Cascade Input") for n in range(1, 33)] + \
    [(f"Bus Input {s}", "Cascade Input") for s in ("L", "R", "C", "Solo L", "Solo R")] + \
    [(f"Bus Output {n}", "Cascade Output") for n in range(1, 33)] + \
    [(f"Bus Output {s}", "Cascade Output") for s in ("L", "R", "C", "Solo L", "Solo R")]
SYSTEM_MODULES = {
    "Generator": [("Generator L", "Generator Output"), ("Generator R", "Generator Output")],
    "Talkback": [("Talkback Mic", "Talkback Mic"), ("Talkback Input", "Talkback Input"),
                 ("External Talkback", "Talkback Input"), ("Return Talkback Input", "Talkback Return"),
                 ("Talkback Out", "Talkback Output"), ("Return Talkback Out", "Talkback Output")],
    "Cascade": CASCADE,
}

# Pool entry types: name -> ([(point, direction, patch type, initial value)], [(attribute, type)]).
BOOKING = [("Label", "string"), ("Type", "string"), ("Used", "long")]
INSERT_ATTRIBUTES = BOOKING + [("Link", "long"), ("InsertNumber", "long"), ("DeviceName", "string")]
# The user sources of the monitor pool: "Config" marks them, "Connected Label" names what is patched to them.
USER_SOURCE = BOOKING + [("Config", "long"), ("Connected Label", "string")]
MONITOR = {"L": "Bus Out\\Mix L", "R": "Bus Out\\Mix R", "C": "Bus Out\\Mix C"}
ENTRY_TYPES = [
    ("Insert", [("Send", "Output", "Insert Send", ""), ("Return", "Input", "Insert Return", "")], INSERT_ATTRIBUTES),
    ("InsertSend", [("Send", "Output", "Insert Send", "")], INSERT_ATTRIBUTES),
    ("Tieline", [("Output", "Output", OUT_LOCAL, ""), ("Input", "Input", LOCAL, "")], BOOKING),
    ("TielineOutput", [("Output", "Output", OUT_LOCAL, "")], BOOKING),
    ("Monitor Source LCR", [(p, "Input", "Bus Out", MONITOR[p]) for p in "LRC"], BOOKING),
    ("Monitor Source LR", [(p, "Input", "Bus Out", MONITOR[p]) for p in "LR"], BOOKING),
    ("Monitor Source C", [("C", "Input", "Bus Out", "")], BOOKING),
    ("Monitor Source LCR+C", [(p, "Input", "Bus Out", MONITOR[p]) for p in "LRC"], BOOKING),
    ("Monitor Source LR+C", [(p, "Input", "Bus Out", MONITOR[p]) for p in "LR"] +
     [("C", "Input", "Bus Out", MONITOR["C"])], BOOKING),
    ("Monitor Source USER A", [("L", "Input", "Bus Out", ""), ("R", "Input", "Bus Out", "")], USER_SOURCE),
    ("Monitor Source USER B", [("L", "Input", "Bus Out", ""), ("R", "Input", "Bus Out", "")], USER_SOURCE),
    ("Effect", [("In Left", "Input", "Reverix Input", "Reverix Input\\RVX %selecteditem%|LEFT"),
                ("In Right", "Input", "Reverix Input", "Reverix Input\\RVX %selecteditem%|RIGHT"),
                ("Out Left", "Output", "Reverix Output", "Reverix Output\\RVX %selecteditem%|LEFT"),
                ("Out Right", "Output", "Reverix Output", "Reverix Output\\RVX %selecteditem%|RIGHT")],
     INSERT_ATTRIBUTES),
    ("DynamicEQ", [("Send", "Input", "DynamicEQ Input", "DynamicEQ Input\\%selecteditem% DynamicEQ"),
                   ("Return", "Output", "DynamicEQ Output", "DynamicEQ Output\\%selecteditem% DynamicEQ")],
     INSERT_ATTRIBUTES),
]
MONITOR_SOURCES = [("LCR", "Monitor Source LCR"), ("LR", "Monitor Source LR"), ("C", "Monitor Source C"),
                   ("LCR+C", "Monitor Source LCR+C"), ("LR+C", "Monitor Source LR+C"),
                   ("USER A", "Monitor Source USER A"), ("USER B", "Monitor Source USER B")]
INSERT_NUMBERS = list(range(1, 25)) + list(range(49, 89))
TIELINES = 128

# The default patch of each model names the ports of the model's default card
# set (plugins/q47simulation/config), as the IO tree names them; the first
# outputs among them feed the monitor, headphone and utility outputs.
# The monitor, headphone and utility outputs: (element of the port, source type, source point, label, output
# number among the card set's outputs).
MONITOR_OUTPUTS = [
    ("DefaultMonitorTarget", "MonitorA Output", "Out L", "MON A|L", 1),
    ("DefaultMonitorTarget", "MonitorA Output", "Out R", "MON A|R", 2),
    ("HeadphoneTarget", "MonitorHP Output", "Out L", "PH|L", 3),
    ("HeadphoneTarget", "MonitorHP Output", "Out R", "PH|R", 4),
    ("Target", "Utility Output", "Out 1", "UTIL|1", 5),
]

# The Ke1 reads its own console patches: its inputs have no compressor key and
# its matrices 16 sources.
KE1_ABSENT = {("Input", "Compressor/Limiter", "Compressor Key")} | \
    {("Matrix", "Matrix", f"Source {n}") for n in range(17, 33)}
