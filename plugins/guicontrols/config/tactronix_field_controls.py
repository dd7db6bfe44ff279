"""The fields of the control bay's Tactronix row that no other table gives,
beside setting_field_controls.py (content/guicontrols_fields.py makes them
from these rows, as the setting fields' value form): the levels, gains, Q and times of
the selected channel's input, equaliser and dynamics, each a knob value
field (ZelkKnobValueOnOffControl: the description, the value in its box, the
section's on/off greying the description), and its switches (48 V, phase,
pad, the shelf keys), each a value field (ZelkValueControl: the description
and the key). All are 100 x 86, one a cell of the row, and read the channel
of the bay's selected strip ("%channel%"). The frequency, ratio, pan, delay,
gate time, gate filter and selection fields the row shows are those of
field_controls.py and setting_field_controls.py.

The row's arrangement is plugins/graphicalui/config/tactronix_screens.py.
"""

CHOSEN = ["the Tactronix row's knob value and value fields of the channel (their names, descriptions and keys' "
          "texts): the input's gain, trim, phase, pad and 48 V, the equaliser bands' gain and Q and the shelf keys, "
          "the gate's threshold and range, the compressor's threshold, times and make-up gain"]

# A level: (name, colour group, description, sub-description, function, parameter, the section's on/off or None).
LEVELS = (
    ("Input Gain", "INP", "GAIN", "", "Input", "Gain", None),
    ("Input Trim", "INP", "TRIM", "", "Input", "Trim", None),
    *((f"EQ {band} Gain", "EQ", "GAIN", band, "Equalizer", f"{band} Gain", "On/Off")
      for band in ("LF", "LMF", "HMF", "HF")),
    *((f"EQ {band} Q", "EQ", "Q", band, "Equalizer", f"{band} Q", "On/Off") for band in ("LF", "LMF", "HMF", "HF")),
    ("Gate Threshold", "DYN", "THRS", "GATE", "Dynamics", "Gate Threshold", "Gate On/Off"),
    ("Gate Range", "DYN", "RANGE", "GATE", "Dynamics", "Gate Range", "Gate On/Off"),
    ("Compressor Threshold", "DYN", "THRS", "COMP", "Compressor/Limiter", "Compressor Threshold",
     "Compressor On/Off"),
    ("Compressor Attack", "DYN", "ATTACK", "COMP", "Compressor/Limiter", "Compressor Attack", "Compressor On/Off"),
    ("Compressor Release", "DYN", "RELEASE", "COMP", "Compressor/Limiter", "Compressor Release", "Compressor On/Off"),
    ("Compressor Makeup Gain", "DYN", "GAIN", "MAKEUP", "Compressor/Limiter", "Makeup Gain", "Compressor On/Off"),
)

# A switch: (name, colour group, description, sub-description, function, parameter, the key's text, whether the
# parameter's "Valid" says the channel has it).
SWITCHES = (
    ("Input Phase", "INP", "PHASE", "", "Input", "Phase", "INV", True),
    ("Input Pad", "INP", "PAD", "", "Input", "Pad", "PAD", True),
    ("Input 48V", "INP", "48V", "", "Input", "48V", "48V", True),
    ("EQ LF Shelf", "EQ", "LF", "SHELF", "Equalizer", "LF Bell/Shelf", "SHELF", False),
    ("EQ HF Shelf", "EQ", "HF", "SHELF", "Equalizer", "HF Bell/Shelf", "SHELF", False),
)


# The value fields' background lists (from images): while the channel lacks the switch, and per colour group.
BACKGROUND_BLANK = "TCX Background Blank"
BACKGROUNDS = {"INP": "Input TCX Background ON"}
