"""The dynamic part of the map-logic area: "definitions.xml" and the dynamic
entries of "mappings.xml". content/maplogic.py writes both from the tables
below.

A dynamic control of a virtual strip or effect (its "Value" an array with one
element per virtual bay) is bound, element by element, to whatever its
"Destination" or "Source" names; the name is looked up among the definitions
of the channel's or effect's "Type". The names a definition is stored under
are the words the writers of those arrays use: the control-mapping content
(one word per mapping mode and encoder, button or lamp), the pan/balance link
("PanLR", "Balance") and the input-gain link ("Input Trim", "Mic Gain",
"Local Mic Gain", "Ke1 Mic Gain", "Mic Gain SHURE", "Mic Gain SENNHEISER").
The header comment of the written definitions.xml lists every name per type
and kind; the control-mapping content must use those names.

Names chosen here where nothing else fixes one: every definition name other
than the pan and gain names, the fader-halo values and the tables of the
encoder targets.
"""

# An encoder target: the knob, its LED ring and its touch sensor share the
# name. (name, function, parameter, table); the knob and ring use
# "AudioValue", the touch "Touch".
PAN = [("PanLR", "Pan", "PanLR", "PanLR"), ("Balance", "Pan", "Balance", "PanLR")]
INPUT_GAIN = [
    ("Input Trim", "Input", "Trim", "TrimGain"),
    ("Mic Gain", "Input", "Mic Gain", "Gain"),
    ("Local Mic Gain", "Input", "Mic Gain", "Gain"),
    ("Ke1 Mic Gain", "Input", "Mic Gain", "Gain"),
    ("Mic Gain SHURE", "Input", "Gain", "Gain"),
    ("Mic Gain SENNHEISER", "Input", "Gain", "Gain"),
]
EQUALIZER = [row for band in ("LF", "LMF", "HMF", "HF") for row in (
    (f"{band} Gain", "Equalizer", f"{band} Gain", "EQGain"),
    (f"{band} Frequency", "Equalizer", f"{band} Frequency", "Frequency"),
    (f"{band} Q", "Equalizer", f"{band} Q", "Q"),
)]
COMPRESSOR = [
    ("Compressor Threshold", "Compressor/Limiter", "Compressor Threshold", "Threshold"),
    ("Compressor Ratio", "Compressor/Limiter", "Compressor Ratio", "CompressorRatio"),
    ("Makeup Gain", "Compressor/Limiter", "Makeup Gain", "Gain"),
    ("Limiter Threshold", "Compressor/Limiter", "Limiter Threshold", "Threshold"),
]
GATE = [
    ("Gate Threshold", "Dynamics", "Gate Threshold", "Threshold"),
    ("Gate Range", "Dynamics", "Gate Range", "GateRange"),
]
LEVEL = [("Level", "Fader", "Level", "Gain")]
# The sends of a channel to the buses, each parameter named like the bus: the level, and the pan the
# encoder rows' bus-send fields turn for a stereo bus.
SENDS = [("* Bus Send Level", "Assign", "* Bus Send Level", "Gain"), ("* Bus Pan", "Assign", "* Bus Pan", "PanLR")]

# A switch: the button toggles it, the lamp shows it. (name, function,
# parameter, attribute, button link type, lamp link type).
MUTE = [("Mute", "Fader", "Mute", "Value", "Button", "Led")]
SWITCHES = [
    ("EQ On/Off", "Equalizer", "On/Off", "AudioValue", "Button", "Led"),
    ("Compressor On/Off", "Compressor/Limiter", "Compressor On/Off", "AudioValue", "Button", "Led"),
    ("Limiter On/Off", "Compressor/Limiter", "Limiter On/Off", "AudioValue", "Button", "Led"),
    ("Insert On/Off", "Insert", "On/Off", "AudioValue", "Button", "Led"),
    ("Delay On/Off", "Delay", "On/Off", "AudioValue", "Button", "Led"),
]
INPUT_SWITCHES = [
    ("Gate On/Off", "Dynamics", "Gate On/Off", "AudioValue", "Button", "Led"),
    ("Phase", "Input", "Phase", "AudioValue", "ValidButton", "ValidLed"),
    ("48V", "Input", "48V", "AudioValue", "ValidButton", "ValidLed"),
    ("Pan On/Off", "Pan", "On/Off", "AudioValue", "Button", "Led"),
]
# The bus keys: a press goes to the bus on/off link's "Control" as it is;
# the lamp shows the bus on by the channel itself.
BUS_KEYS = [("* Bus On/Off", "Assign", "* Bus On/Off", "Control", "ValidButtonDirect", "Led")]
BUS_LAMP_ATTRIBUTE = "Led State"

# Fader-halo colours a fader strip shows while its faders are sends.
HALOS = [("AUX Send", 9), ("Group Send", 5), ("Matrix Send", 6), ("Mute", 1)]

# Per type: (encoder targets, switches, faders and motors, halos).
STRIP_DEFINITIONS = [
    ("Input", PAN + INPUT_GAIN + EQUALIZER + COMPRESSOR + GATE + LEVEL + SENDS,
     MUTE + SWITCHES + INPUT_SWITCHES + BUS_KEYS, LEVEL, HALOS),
    ("Bus", PAN + EQUALIZER + COMPRESSOR + LEVEL, MUTE + SWITCHES, LEVEL, HALOS),
    ("Master", EQUALIZER + COMPRESSOR + LEVEL, MUTE + SWITCHES, LEVEL, HALOS),
    ("Matrix", [], [], [], [("Matrix Send", 6)]),
    ("Monitor", [("Solo Trim", "Monitor Control", "Solo Trim", "TrimGain")], [], [], []),
    ("VCA", LEVEL, MUTE, LEVEL, HALOS),
]
GEQ = "Graphic EQ +15/-15"
# The effects unit's type: content/maplogic.py adds a knob target "<algorithm> <parameter>" for every parameter of
# every algorithm of the unit (the fields of its algorithm pages turn them).
EFFECTS_UNIT = "Reverix"
EFFECT_DEFINITIONS = [
    ("Reverix", [], [
        ("Tap", "Tap Tempo", "Tap", "AudioValue", "ButtonDirect", "Led"),
    ], [], []),
    ("DynamicEQ", [], [
        (f"DEQ{band} On/Off", "DynamicEQ", f"DEQ{band} On/Off", "AudioValue", "Button", "Led") for band in range(1, 5)
    ] + [("DynamicEQ On/Off", "DynamicEQ", "On/Off", "AudioValue", "Button", "Led")], [], []),
    # A band of the graphic equaliser: "12 Band" moves the parameter "12 Band".
    ("Graphic EQ", [("* Band", GEQ, "* Band", "GEQ Gain"), ("Q", GEQ, "Q", "Q")], [],
     [("* Band", GEQ, "* Band", "GEQ Gain")], []),
]

# The dynamic entries of mappings.xml: every touch-screen element of the
# strips and effects that have them, the pan and gain controls, the fader
# halo of the fader strips, the monitor's solo trim.
TOUCH_SCREEN = [row for n in range(1, 17) for row in (
    ("Button", f"Tactronix Button {n}", "DynamicButton"),
    ("Knob", f"Tactronix Knob {n}", "DynamicKnob"),
    ("Touch", f"Tactronix Knob {n}", "DynamicTouch"),
)]
PAN_CONTROLS = [("Knob", "PanBal", "DynamicKnob"), ("LedRing", "PanBal", "DynamicLedRing"),
                ("Touch", "PanBal", "DynamicTouch")]
GAIN_CONTROLS = [("Knob", "Input Gain", "DynamicKnob"), ("LedRing", "Input Gain", "DynamicLedRing"),
                 ("Touch", "Input Gain", "DynamicTouch")]
HALO = [("FaderHalo", "FaderHalo", "DynamicFaderHalo")]
STRIP_DYNAMIC = {
    "Input": TOUCH_SCREEN + PAN_CONTROLS + GAIN_CONTROLS + HALO,
    "Bus": TOUCH_SCREEN + PAN_CONTROLS + HALO,
    "Master": TOUCH_SCREEN + HALO,
    "VCA": TOUCH_SCREEN + HALO,
    "Matrix": TOUCH_SCREEN,
    "Monitor": [("Knob", "Solo Trim", "DynamicKnob")],
}
EFFECT_DYNAMIC = {"Reverix": TOUCH_SCREEN, "DynamicEQ": TOUCH_SCREEN, "Graphic EQ": TOUCH_SCREEN}

