"""The signaling content: the functions a GPI or GPO port can be given, the
value tables of the GPIO screen and the functions' parameter table.

content/signaling.py writes system/signaling/Signaling.xml from FUNCTIONS;
content/tables.py writes the value tables of TABLES into the tables area
(SignalingTables.xml). Every function takes its parameter from the table
"Signaling Channel Parameters" (the numbers of the channels every model has,
"1" to "64"), but for the virtual pins, which take the pin tables of the
tables area; a function whose target is one attribute of the console (a key,
a LED, the monitor's dim) names no "%Parameter%" and ignores it.
"""

from collections import namedtuple

CHANNEL_PARAMETERS = "Signaling Channel Parameters"
# Every model has the input channels "1" to "64" (the Ke1 exactly these).
CHANNEL_COUNT = 64
PARAMETER = "%Parameter%"


# The virtual pins' own parameter tables (hand-written in the tables area,
# read by the plug-in "GPIO" for its pins "Pin In 1" ... "Pin Out 80").
PIN_PARAMETERS = {"In": "Signaling Assignable GPI Parameters", "Out": "Signaling Assignable GPO Parameters"}


# A function: its name, its target's type and path, the values it sets on and
# off, the table its parameter is taken from.
Function = namedtuple("Function", "name type path on off parameter_table", defaults=(CHANNEL_PARAMETERS,))

# The targets: a channel fader's parameter (by the channel of "%Parameter%"),
# a key or LED of the control bay, a virtual pin, the monitor's dim.
CHANNEL = "Mixer\\Channels\\%Parameter%\\Functions\\Fader\\Parameters\\"
KEY = "VirtualDesk\\Bays\\Rovudivado 1\\"
PIN = "GPIO\\Assignables\\Pin "
VALUE = "\\Attributes\\Value"
MONITOR_DIM = "Mixer\\Channels\\Monitor\\Functions\\MonitorA\\Parameters\\Dim\\Attributes\\AudioValue"

# A key function presses (1) and releases (0) a key of the control bay; a
# LED function lights one.
FUNCTIONS = {
    "GPI": [
        Function("CH MUTE", "Long", CHANNEL + "Mute\\Attributes\\External Mute", 1, 0),
        Function("F KEY LED", "Long", KEY + "Leds\\F1" + VALUE, 1, 0),
        Function("TB INPUT", "Long", KEY + "Buttons\\Talkback Preset 1" + VALUE, 1, 0),
        Function("DIM MON", "Double", MONITOR_DIM, -20.0, 0.0),
        Function("VIRTUAL GPI", "Long", PIN + "In %Parameter%" + VALUE, 1, 0, PIN_PARAMETERS["In"]),
        Function("LAST CUE", "Long", KEY + "Buttons\\Last Cue" + VALUE, 1, 0),
        Function("NEXT CUE", "Long", KEY + "Buttons\\Next Cue" + VALUE, 1, 0),
        Function("CUE UP", "Long", KEY + "Buttons\\Cue Up" + VALUE, 1, 0),
        Function("CUE DOWN", "Long", KEY + "Buttons\\Cue Down" + VALUE, 1, 0),
        Function("RECALL CUE", "Long", KEY + "Buttons\\Recall Cue" + VALUE, 1, 0),
        Function("UNDO SNAP", "Long", KEY + "Buttons\\Undo Snapshot" + VALUE, 1, 0),
    ],
    "GPO": [
        # The contact closes while the fader is at or above -85 dB.
        Function("FDR START", "Double", CHANNEL + "Level\\Attributes\\AudioValue", -85.0, -88.0),
        Function("F KEY", "Long", KEY + "Buttons\\F1" + VALUE, 1, 0),
        Function("TB OUTPUT", "Long", KEY + "Leds\\Talkback Preset 1" + VALUE, 1, 0),
        Function("VIRTUAL GPO", "Long", PIN + "Out %Parameter%" + VALUE, 1, 0, PIN_PARAMETERS["Out"]),
        Function("CH MUTE", "Long", CHANNEL + "Mute\\Attributes\\AudioValue", 1, 0),
    ],
}

# Value tables: name -> (rule, [(value, text)]); a text None leaves the entry
# without display string.
TABLES = {
    "GPIFunctions": ("The functions a GPI port can be given; 0 gives none.",
                     [(0, "")] + [(i + 1, f.name) for i, f in enumerate(FUNCTIONS["GPI"])]),
    "GPOFunctions": ("The functions a GPO port can be given; 0 gives none.",
                     [(0, "")] + [(i + 1, f.name) for i, f in enumerate(FUNCTIONS["GPO"])]),
    "GPIOEdge": ("The contact changes a GPIO port reacts to.", [(0, "Rising"), (1, "Falling"), (2, "Both")]),
    "GPIOPolarity": ("The polarity of a GPIO port that reacts to both edges.", [(0, "Negative"), (1, "Positive")]),
    CHANNEL_PARAMETERS: ("The parameter of a signaling function: the channel it acts on, by name.",
                         [(i, str(i + 1)) for i in range(CHANNEL_COUNT)]),
    "GPIOTime": ("The pulse length of a GPO port in ms: 0 (the contact stays) to 500 in steps of 10.",
                 [(t, None) for t in range(0, 501, 10)]),
}
