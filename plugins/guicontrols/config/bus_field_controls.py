"""The bus fields of the encoder rows, beside controls_content.py (content/guicontrols_fields.py
makes them from these rows): the library "ZelkBusControl" with its id table and its four families
over the buses, each a name range whose "%n%" is the bus: "Bus{1-32}" (the bus's on key),
"BusTalkAssign{1-32}" ("TB ASN"), "BusSolo{1-32}" ("SOLO") and "BusFastAssign{1-32}" ("SEL"). A
family reaches bus 24 on the models with 24 buses and bus 32 on the others (two definitions: buses 1
to 24 for every model, 25 to 32 for the 32-bus models).

Each field shows the bus's user and short names, its fader level with the group's level knob (the
level's cell by "GUIBusSendLevel", the knob the bus sends show) and its key. No shipped screen
places them yet.
"""

BUS = "Mixer\\Channels\\%n% Bus\\"
LEVEL_CELLS = "GUIBusSendLevel"
CHOSEN = ["the bus field's level cells (GUIBusSendLevel, the bus-send knob's table: the fader table "
          "\"Gain\" holds no picture index)"]
# The models by their bus count.
MODELS_24 = ("Ke3k", "De2d", "Ke1k", "Ke1")
MODELS_32 = ("Ta2", "Ru2r", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")

IDS = (
    (1, "long", "strip number; -1 none"),
    (2, "long", "zebra: non-zero alternates the brightness"),
    (3, "long", "the bus's mute: 0 active"),
    (4, "long", "on key: the mute, -1 no on key"),
    (5, "long", "talkback assign, -1 none"),
    (6, "long", "solo, -1 none"),
    (7, "double", "fader level in dB"),
    (8, "long", "cell of the level picture, -1 none"),
    (9, "string", "bus number; kept, no effect"),
    (10, "long", "bus type: 0 aux, 1 group, 2 matrix"),
    (11, "long", "bus width: 0 none"),
    (13, "long", "switch active (1); not fed"),
    (14, "long", "fast assign, -1 none"),
    (15, "long", "level copy state; not fed"),
    (16, "long", "key copy state; not fed"),
    (17, "string", "short user name"),
    (18, "string", "user name: the description"),
    (19, "string", "key image list when off"),
    (20, "string", "key image list when on"),
    (21, "long", "non-zero: the key from images"),
    (22, "string", "background image list when off"),
    (23, "string", "background image list when on"),
    (24, "long", "non-zero: the background from images"),
    (25, "string", "the family's name; kept"),
)

# The families: (name, key id, the key's parameter of the bus channel, its key lists off and on).
FAMILIES = (
    ("Bus", 4, "Fader\\Parameters\\Mute", "TCX AUX SEND OFF", "TCX AUX SEND ON"),
    ("BusTalkAssign", 5, "Talkback/Osc\\Parameters\\Talkback Assign", "TCX Bus Send TB ASSIGN Button Deselect",
     "TCX Bus Send TB ASSIGN Button Select"),
    ("BusSolo", 6, "Solo\\Parameters\\On/Off", "TCX Bus Send SOLO Button Deselect", "TCX Bus Send SOLO Button Select"),
    ("BusFastAssign", 14, "Bus\\Parameters\\Fast Assign", "TCX Bus Send SEL Button Deselect",
     "TCX Bus Send SEL Button Select"),
)
# The ranges of buses: (first, last, the models that have them; None every model).
RANGES = ((1, 24, None), (25, 32, MODELS_32))
