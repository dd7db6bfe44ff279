"""The bus overview of the fader bays' overview column, for controls_content.py:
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

def per_bus_rows():
    """(id, bus number, row) of every per-bus id, row the entry of PER_BUS: buses 1 to 16 from its first id,
    17 to 32 from its second."""
    return [(first + k, k + 1, row) for row in PER_BUS for first in row[:1] for k in range(16)] + [
        (second + k, k + 17, row) for row in PER_BUS for second in row[1:2] for k in range(16)]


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
    (number, row[2], f"{row[3]} of bus {bus}") for number, bus, row in sorted(per_bus_rows())) + (
    (1100, "long", "channel isolation state"),
    (1101, "long", "isolation state of the group Bus 1-16"),
    (1102, "long", "isolation state of the group Bus 17-32")) + tuple(
    (number + half, "long", f"{meaning}, buses {GROUPS[half]}") for number, meaning, _ in PACKED for half in (0, 1))


def libraries(kit):
    """{library: Library} with the tuples and helpers of controls_content.py in kit (by their names)."""
    prop, path, const = kit["Property"], kit["path"], kit["const"]
    level, valid, _ = PER_BUS

    def bus_row(number, bus, row):
        parameter = ASSIGN + f"Parameters\\{bus} Bus "
        if row is level:
            return prop(number, path(parameter + "Send Level\\Attributes\\Value"), ("LevelBusses", "ValueToIndex"))
        if row is valid:
            return prop(number, path(parameter + "Pan\\Attributes\\Valid"))
        table = "PanBusses" if bus % 2 else "InvPanBusses"
        return prop(number, path(parameter + "Pan\\Attributes\\AudioValue"), (table, "ValueToImageIndex"))

    def overview(name, buses, base_line, caption, position):
        rows = (
            prop(1, path(STRIP + "Strip Selected")),
            prop(2, path(STRIP + "Busses 1-16 Selected")),
            prop(3, path(STRIP + "Busses 17-32 Selected")),
            prop(4, const("Long", HIGHEST_LEVEL_CELL)),
            prop(5, path(PRODUCT_NAME)),
            prop(6, path("Mixer\\Channels\\%channel%\\Attributes\\Copy")),
            prop(7, path(ASSIGN + "Attributes\\Copy")),
            prop(10, const("Long", str(buses))),
            prop(11, const("String", "BUS Base Line")),
            prop(12, const("String", base_line)),
            prop(13, const("String", caption)),
            prop(14, const("Long", str(position))),
            prop(15, path(EXPANDED_STEREO)),
            prop(16, const("Long", "0")),
        ) + tuple(bus_row(*entry) for entry in sorted(per_bus_rows(), key=lambda entry: entry[0])) + (
            prop(1100, path(ISOLATION + "Attributes\\IsolationState")),
            prop(1101, path(ISOLATION + "Groups\\Bus 1-16\\Attributes\\IsolationState")),
            prop(1102, path(ISOLATION + "Groups\\Bus 17-32\\Attributes\\IsolationState")),
        ) + tuple(prop(number + half, path(source.format(GROUPS[half])))
                  for number, _, source in PACKED for half in (0, 1))
        return kit["Control"](name, (100, 97), rows)

    return {"ZelkBusOverviewControl": kit["Library"](IDS, (
        overview("BusOverview 32", 32, "BUS Base Line", "BUS Font 32", 71),
        overview("BusOverview 24", 24, "BUS Base Line 8", "BUS Font 24", 35),
    ))}
