"""The bus overview of the fader bays' overview column, beside controls_content.py:
the library "ZelkBusOverviewControl" with its id table and the definitions
"BusOverview 32" (the models whose fader bays show 32 buses) and "BusOverview
24" (those that show 24), both in two rows. Per bus of 1 to 32 the strip's
channel sends its send level, converted to a bar cell with "LevelBusses",
and its send pan, converted to the cells the bar loses with "PanBusses" (odd
buses, the left of a stereo pair) or "InvPanBusses" (even buses); the tables
generator (content/tables.py) writes those tables.
"""

ASSIGN = "Mixer\\Channels\\%channel%\\Functions\\Assign\\"
STRIP = "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\"
ISOLATION = "Isolation\\Trees\\Snapshot\\Channels\\%channel%\\"
BUS_TYPES = "Status\\Categories\\Mixer\\Parameters\\Bus Types\\Attributes\\"
EXPANDED_STEREO = ("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\"
                   "Expanded Stereo Busses Mode")
PRODUCT_NAME = "Status\\Categories\\System Information\\Parameters\\Product Information\\Attributes\\Name"
HIGHEST_LEVEL_CELL = "28"

# The per-bus rows: (first id of buses 1 to 16, first id of buses 17 to 32, value type, meaning).
PER_BUS = ((100, 200, "long", "send level cell"), (500, 600, "long", "send pan valid"),
           (700, 800, "long", "send pan cell"))
# The packed words of two bus groups: (id of buses 1 to 16, meaning, source of buses 1-16 with "{}" for the group).
PACKED = ((2000, "bus copy states", ASSIGN + "Attributes\\Bus On/Off {} Copy"),
          (2002, "bus isolation states", ASSIGN + "Attributes\\Bus On/Off {} IsolationState"),
          (2004, "bus on/off", ASSIGN + "Attributes\\Bus On/Off {} AudioValue"),
          (2006, "bus types: 0 aux, 1 group", BUS_TYPES + "{}"),
          (2008, "pan valid; kept, not drawn", ASSIGN + "Attributes\\Bus Pan {} Valid"))
GROUPS = ("1-16", "17-32")
# (id, bus number, row) of every per-bus id, row the entry of PER_BUS: buses 1 to 16 from its first id, 17 to 32
# from its second.
PER_BUS_ROWS = ([(row[0] + k, k + 1, row) for row in PER_BUS for k in range(16)]
                + [(row[1] + k, k + 17, row) for row in PER_BUS for k in range(16)])
# The definitions: (name, buses, second base line, caption, caption position).
OVERVIEWS = (("BusOverview 32", 32, "BUS Base Line", "BUS Font 32", 71),
             ("BusOverview 24", 24, "BUS Base Line 8", "BUS Font 24", 35))


IDS = ((1, "long", "strip selected: outer border"),
       (2, "long", "buses 1 to 16 selected: inner border"),
       (3, "long", "buses 17 to 32 selected: inner border"),
       (4, "long", "highest aux level cell"),
       (5, "string", "product name; answered false"),
       (6, "long", "channel copy state"),
       (7, "long", "copy state of the assign function; answered false"),
       (10, "long", "bus count"),
       (11, "string", "first base line image list"),
       (12, "string", "second base line image list"),
       (13, "string", "bus count caption image list"),
       (14, "long", "caption position"),
       (15, "long", "expanded stereo buses mode"),
       (16, "long", "non-zero: one row")) + tuple(
    (number, row[2], f"{row[3]} of bus {bus}") for number, bus, row in sorted(PER_BUS_ROWS)) + (
    (1100, "long", "channel isolation state"),
    (1101, "long", "isolation state of the group Bus 1-16"),
    (1102, "long", "isolation state of the group Bus 17-32")) + tuple(
    (number + half, "long", f"{meaning}, buses {GROUPS[half]}") for number, meaning, _ in PACKED for half in (0, 1))
