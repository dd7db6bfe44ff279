"""The fonts of the controls library (Fonts.xml): every font the controls
select, by name, as face, size (a negative size is the character height in
pixels), bold and italic. content/controlslibrary.py writes them.

Faces: "Arial" (Liberation Sans through fontconfig) but for the monospaced
lists ("DejaVu Sans Mono"; the MIDI events list is "Arial") and the version and clock texts ("DejaVu Sans").
The sizes, -9 to -18 pixels, let a 100 x 86 field show its description
("Field Description"), value ("Value") and unit ("Value Unit") side by side:
a parameter field's value box is 14 pixels high, as one line of "Value" is.
"""

from collections import namedtuple

Font = namedtuple("Font", "name face size bold italic", defaults=(False,))

# Each face and the family fontconfig must give for it.
FAMILIES = {"Arial": "Liberation Sans", "DejaVu Sans Mono": "DejaVu Sans Mono", "DejaVu Sans": "DejaVu Sans",
            "DejaVu Sans Condensed": "DejaVu Sans"}

FONTS = (
    Font("Confirmation Screen Title", "Arial", -18, True),
    Font("Confirmation Screen Message", "Arial", -14, False),
    Font("Confirmation Screen Button Label", "Arial", -14, True),
    Font("Release State Notice", "Arial", -16, True),
    Font("Brightness Setting Label", "Arial", -13, False),
    Font("Brightness Setting Button", "Arial", -13, True),
    Font("MIDI Devices List", "Arial", -12, False),
    Font("Field Description", "Arial", -12, True),
    Font("Field Sub Description", "Arial", -10, False),
    Font("Knob Description", "Arial", -11, True),
    Font("Menu", "Arial", -13, False),
    Font("Menu Small", "Arial", -11, False),
    Font("Main Menu", "Arial", -15, True),
    Font("Menu Bold", "Arial", -13, True),
    Font("Patch Name", "Arial", -12, False),
    Font("Patch Number", "Arial", -11, True),
    Font("Copyright", "Arial", -10, False),
    Font("Analog Clock Date Time", "DejaVu Sans", -12, False),
    Font("Version", "DejaVu Sans", -11, False),
    Font("System Status Icon Text", "DejaVu Sans Condensed", -8, True),
    Font("System Status Message Text", "Arial", -12, False),
    Font("System Desk Bay Text", "Arial", -12, False),
    Font("System Desk Bay Text Bold", "Arial", -12, True),
    Font("System Q47 Status Text", "Arial", -11, False),
    Font("System LocalIO Card Text", "Arial", -11, False),
    Font("System LocalIO Card Text Bold", "Arial", -11, True),
    Font("System LocalIO Type Text", "Arial", -10, False),
    Font("System LocalIO Revision Text", "Arial", -9, False),
    Font("System Stagebox Card Text", "Arial", -11, False),
    Font("System Stagebox Card Text Bold", "Arial", -11, True),
    Font("System Stagebox Type Text", "Arial", -10, False),
    Font("System Lumnet Status Text", "Arial", -11, False),
    Font("System Messages Header", "Arial", -12, True),
    Font("GPIO On Off", "Arial", -11, True),
    Font("GPIO Labels", "Arial", -11, False),
    Font("System Messages", "DejaVu Sans Mono", -11, False),
    Font("Screen Button Label", "Arial", -12, True),
    Font("Screen Button Label Size 10", "Arial", -10, True),
    Font("ShowList Times", "Arial", -11, False),
    Font("ShowList Names", "Arial", -13, False),
    Font("ShowList Names Size 12", "Arial", -12, False),
    Font("ShowList Names Italic", "Arial", -13, False, True),
    Font("Current Show Name", "Arial", -14, True),
    Font("Value", "Arial", -12, False),
    Font("Value Unit", "Arial", -10, False),
    Font("Value Bold", "Arial", -16, True),
    Font("User Name", "Arial", -13, True),
    Font("Config information", "Arial", -11, False),
    Font("Textcontrol Text", "Arial", -13, False),
    Font("CueList - Lumnet Number", "Arial", -11, True),
    Font("Textcontrol Text smaller", "Arial", -12, False),
    Font("Textcontrol Text Plane Small", "Arial", -11, False),
    Font("Textcontrol Text Bold Small_10", "Arial", -10, True),
    Font("Textcontrol Text Bold Small", "Arial", -11, True),
    Font("Textcontrol Text Plane Small_9", "Arial", -9, False),
    Font("Status Indicator", "Arial", -10, True),
    Font("Function Group", "Arial", -12, True),
    Font("Function Key", "Arial", -11, True),
    Font("InputControl", "Arial", -8, False),
    Font("PanControl", "Arial", -8, False),
    Font("BusControl", "Arial", -8, False),
    Font("TestFont", "Arial", -12, False),
    Font("LabelControl", "Arial", -13, True),
    Font("Channel Label Font", "Arial", -12, True),
    Font("Dynamics Control", "Arial", -10, True),
    Font("2x8MeterControlBusses", "Arial", -10, True),
    Font("2x8MeterControlLabel", "Arial", -9, False),
    Font("8MeterControlLabel", "Arial", -10, False),
    Font("8MeterControlZero", "Arial", -9, False),
    Font("8MeterControlOVL", "Arial", -9, True),
    Font("SourceSelectionControl", "Arial", -12, False),
    Font("RovudivadoSourceSelectionControl", "Arial", -12, False),
    Font("KeyboardControl", "Arial", -16, True),
    Font("SnapshotListControl", "Arial", -12, False),
    Font("CueListControl", "Arial", -12, False),
    Font("CueListHeader", "Arial", -11, True),
    Font("CueListControl Selected", "Arial", -12, True),
    Font("FX Title", "Arial", -14, True),
    Font("FX Type", "Arial", -12, True),
    Font("FX Type Button", "Arial", -12, False),
    Font("FX Type Small", "Arial", -9, False),
    Font("Setup Page Title", "Arial", -16, True),
    Font("Setup Page Standard", "Arial", -11, False),
    Font("Group Name", "Arial", -12, True),
    Font("Emulation Button", "Arial", -10, True),
    Font("Emulation Button Big", "Arial", -9, True),
    Font("Emulation Button Small", "Arial", -9, True),
    Font("Emulation Label Small", "Arial", -9, False),
    Font("Emulation Label", "Arial", -11, False),
    Font("Emulation Label Big", "Arial", -13, True),
    Font("Emulation Display", "Arial", -12, False),
    Font("Bay Name Control Font", "Arial", -14, True),
    Font("Faders Overview Button", "Arial", -8, True),
    # The MIDI events' rows are 12 pixels high and their fields narrow: a
    # time code fits its 68 pixels in the proportional face.
    Font("MIDI EventsList", "Arial", -11, False),
    Font("MIDI EventsList big", "Arial", -12, True),
    Font("Snapshot Scope Font", "Arial", -10, False),
    Font("Offline Editor Fake Button", "Arial", -11, True),
    Font("Date Time", "Arial", -12, False),
    Font("Touchscreen Button Small", "Arial", -11, True),
    Font("Touchscreen Button", "Arial", -13, True),
    Font("Info Panel", "Arial", -12, False),
    Font("Main Menu Time", "Arial", -18, True),
    Font("Main Menu Date", "Arial", -12, False),
)

# The names the controls' Parts give.
NAME_COUNT = 103
