"""The control mapping as tables: per bay type the strips by strip type, the
mapping groups of each strip and of the bay, their modes, their controls and,
per control, one mapping per mapping key. content/controlmapping.py writes
the 25 description files from them.

A group lists only controls the physical bay or strip has, and a mapping's
"To" names a virtual control of the same kind that map logic links (the
strips' "Level", "Mute", "Select", "Iso", "Solo", "VCA Assign n", "Mute Group
Assign n", "Channel Label", "FaderHalo", the meters, the dynamic "PanBal",
"Input Gain", "Tactronix Knob n" and "Tactronix Button n", the input's "n Bus
Send Level", the monitor's "Solo Trim" and "Monitor Level"; the bay keys and
lamps of the control bay). An empty "To" leaves the control without target;
an absent one ("Ignore") leaves its target as it was.

Names chosen here where nothing else fixes one: CHOSEN below (it goes into
the header of mappinggroups.xml). content/controlmapping.py builds the groups of
each strip type and of the control bay from these rows.
"""

from collections import namedtuple

# The ten control kinds: the group's list element, its entry element, the
# control file, the mapping file and their elements.
KINDS = ("Buttons", "Knobs", "Leds", "Faders", "Meters", "Motors", "Touches", "Displays", "LedRings", "FaderHalos")
ELEMENT = {"Buttons": "Button", "Knobs": "Knob", "Leds": "Led", "Faders": "Fader", "Meters": "Meter",
           "Motors": "Motor", "Touches": "Touch", "Displays": "Display", "LedRings": "LedRing",
           "FaderHalos": "FaderHalo"}

CHOSEN = [
    'the control bay\'s virtual keys and lamps "Copy" and "Paste" (the physical "COPY" and "PASTE"), which the '
    'copy/paste machine of the States plug-in follows',
    'strip groups "Fader", "Fader Halo", "Mute", "Solo Select", "Isolate", "VCA Lamps", "Meter", "Display", '
    '"Encoder", "Tactronix", "Select" (the own groups of the bay strips), "Monitor"',
    'control-bay groups "Master Section" beside "Tactronix", "Virtual Strip Touch", "Solo Select Bus", '
    '"Follow Output Solo", "Fader Mute"',
    'the strip group "Touch Cells" of the touch cells with its modes "Strip" (the strip\'s own remap keys) and '
    '"Bay" (the bay\'s keys "TACTRONIX TOUCH s cRR"; keys "Touch 1"..), chosen by the bay\'s "TouchCellMappingMode" '
    'on its bay "TouchCellBay"; Ke1\'s control-bay group "Right Touch Cells"',
    'mode controls (virtual-bay attributes) "EncoderMappingMode", "FaderHaloMappingMode", "VCALampMappingMode", '
    '"DisplayMappingMode"; "FaderHaloColour" names the halo colour the mode "Colour" shows',
    'the modes and mapping keys of every group ("Page 1".., "Effect 1".., "Link 1".., "Send 1"..)',
]

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")


# --- the strips -------------------------------------------------------------------------------------------------

# What the physical strips of one bay family have: the strips per bay, the
# touch-screen sections of a channel strip, the encoder, the rows of touch
# cells ("TACTRONIX TOUCH cRR": four columns of 25 pixels a strip).
Surface = namedtuple("Surface", "strips sections encoder touch_rows")

FADER_BAY = Surface(8, ["TACTRONIX 1", "TACTRONIX 2"], True, 12)
FADER_BAY_KE1 = Surface(16, ["TACTRONIX 1"], True, 18)
CONTROL_BAY = Surface(8, ["TACTRONIX 1", "TACTRONIX 2"], False, 12)
CONTROL_BAY_KE1 = Surface(16, ["TACTRONIX 1"], False, 18)
TOUCH_COLUMNS = 4
# Ke1's control bay: its own two columns of cells right of the strips ("RIGHT TACTRONIX TOUCH cRR").
RIGHT_TOUCH = ("RIGHT TACTRONIX TOUCH ", 2, 18)

# The meter each channel type shows on the strip's level meter.
LEVEL_METER = {"Input": "Mono Meter", "Bus": "Stereo Meter", "Matrix": "Stereo Meter", "Master": "Stereo Meter"}
OVERLOAD_METER = {"Input": "Overload Meter", "Bus": "Overload Meter", "Matrix": "Overload Meter"}
HAS_LEVEL = {"Input", "Bus", "VCA", "Master"}
HAS_MUTE = {"Input", "Bus", "VCA"}
HAS_VCA_LAMPS = {"Input", "Bus"}
HAS_PAN = {"Input", "Bus"}
STRIP_MODE_TYPES = ("Input", "Bus", "VCA", "Matrix")

# The sends of the encoder's two send pages.
SEND_KEYS = [[f"Send {n}" for n in range(1, 9)], [f"Send {n}" for n in range(9, 17)]]


# --- the control bay's own groups ------------------------------------------------------------------------------

# (key, plain, on the cue list, on the recall-and-update page)
SNAPSHOT_KEYS = (("STORE", "Store Snapshot", "CueList - Update Cue", "Update Snapshot"),
                 ("RECALL", "Recall Cue", "Recall Cue", "Recall Cue"),
                 ("LAST", "Last Cue", "Last Cue", "Last Cue"), ("NEXT", "Next Cue", "Next Cue", "Next Cue"),
                 ("UP", "Cue Up", "CueList - Cue Up", "Cue Up"), ("DOWN", "Cue Down", "CueList - Cue Down", "Cue Down"))
# The lamps of the snapshot keys (the virtual bay lights the cue-list keys with the plain ones).
SNAPSHOT_LAMPS = {"Store Snapshot": "Store Snapshot", "Update Snapshot": "Store Snapshot",
                  "CueList - Update Cue": "Store Snapshot",
                  "Recall Cue": "Recall Cue", "Last Cue": "Last Cue", "Next Cue": "Next Cue",
                  "Cue Up": "Cue Up", "CueList - Cue Up": "Cue Up", "Cue Down": "Cue Down",
                  "CueList - Cue Down": "Cue Down"}


# The monitor source keys of the control bay: studio ("A" keys "MonitorA")
# and its selectors.
MONITOR_KEYS = (("A", ("LCR", "C", "USER A", "USER B")), ("B", ("LR", "C", "USER A", "USER B")),
                ("HP", ("LR", "C", "USER A", "USER B")))

# The set-up keys of the control bay whose pages the control bay's states open, and their lamps, lit while the
# page is open: (surface key and lamp, virtual key and lamp).
SETUP_PAGE_KEYS = (("SETUP talkback / osc", "Talkback Osc Setup"), ("SETUP mute vca groups", "Mute VCA Groups Setup"),
                   ("SETUP input fader pages", "Input Fader Pages Setup"), ("SETUP fader pages", "Fader Pages Setup"),
                   ("SETUP monitoring", "Monitoring Page"))
# The keys and lamps of the group "Master Section", each with one meaning: (key or lamp, target).
MASTER_KEYS = (("MENU", "Menu"), ("POWER ON", "Power Off"), ("F5", "F5"), ("F6", "F6"), ("GANG", "Gang"), ("SEL master", "Select master"),
               ("UNDO edit", "Undo"), ("COPY", "Copy"), ("PASTE", "Paste"),
               ("SETUP snapshot control", "ChannelScope Setup")) + SETUP_PAGE_KEYS
MASTER_LAMPS = (("F5", "F5"), ("F6", "F6"), ("UNDO edit", "Undo"), ("SOLO CLEAR", "Solo Clear"), ("COPY", "Copy"),
                ("PASTE", "Paste")) + SETUP_PAGE_KEYS
# The bank keys and their lamps: the fader-bay banks (input fader pages) and
# the control-bay banks, whose selections are the mode selection's; the
# monitor source keys press the studios' selectors, whose lamps the
# selections light.
BANK_KEYS = ([(f"{x} input fader pages", f"Dazedazo {x}") for x in "ABCD"]
             + [(f"USER {n} input fader pages", f"Dazedazo USER {n}") for n in range(1, 6)]
             + [(x, f"Rovudivado {x}") for x in "ABCDE"] + [("VCA", "Rovudivado VCA")]
             + [(f"MNTR {studio} {selector}", f"Monitor{studio} {selector}") for studio, selectors in MONITOR_KEYS
                for selector in selectors])


# --- bays and models -------------------------------------------------------------------------------------------

# The bay types of a model's surface: the Ke1's, every other model's.
MODEL_BAYS = {"Ke1": ["DazedazoKe1", "RovudivadoKe1"], "": ["Dazedazo", "Rovudivado"]}
