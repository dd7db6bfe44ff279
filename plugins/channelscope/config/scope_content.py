"""The content of system/scope as tables: the bay types and bays of the
channel scope (baytypes.xml, bays.xml and their Ke1 variants) and the groups
of the snapshot-scope page (scope.xml). Shared by the generator and the
check, so both see one set of rules.

Bank names are those of the strip-logic content (plugins/striplogic/config):
the fader bays show the letter banks of the fader-bay group (on Ze4v, Ke5k
and Ke7k the group "Dazedazo Switchable Channels And Busses Layout") and its
"ALL BUSSES" bank; a virtual bay shows the model's virtual bank and the
control bay's bus banks; the control bay shows the VCAs and stands for the
masters with "Mix L"; the busses bay shows the control bay's bus banks. A
model has at most five bays (the status arrays "Bay1..." to "Bay5...").
"""

from collections import namedtuple

MAIN_MODELS = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]
FADER_BAYS = {"Ke1": 1, "Ke1k": 1, "De2d": 2, "Ke3k": 3, "Zo4": 3, "Ze4v": 3, "Ke5k": 3,
              "Ta2": 4, "Ru2r": 4, "Di6": 4, "Ta6r": 4, "Ke7k": 4}
VIRTUAL_BAY_MODELS = ["De2d", "Zo4", "Ze4v", "Ke5k"]
MOST_BAYS = 5
# Where the control bay stands among a model's bays (1 is the first): the
# scope field draws the control bay's column there and the scope page takes
# the layer count for that bay; the fader bays stand around it in their order.
CONTROL_BAY_PLACE = {"Ta2": 4, "Ru2r": 4, "Di6": 4, "Ta6r": 4, "Ke7k": 4, "Ke1k": 3, "Ke3k": 3, "Zo4": 3, "Ze4v": 3,
                     "Ke5k": 3, "De2d": 2}
# How many bays a model has where it is not MOST_BAYS: a model short of them
# with its fader, virtual and control bays gets the busses bay before the
# control bay is placed. The Ke1k's field draws a fourth column for a second
# virtual bay of its own, which the Ke1k does not have here.
BAY_COUNT = {"De2d": 4, "Ke1k": 3}


# A bay type: its name and models, then its channel banks, bus banks and
# master channels, each (bank, models): models None means every model of the file.
BayType = namedtuple("BayType", "name models channel_banks bus_banks masters", defaults=((), (), ()))

ROVUDIVADO_BUSES = [(f"Rovudivado {x}", None) for x in "ABCD"]

# The bay types of baytypes.xml (every model but Ke1), in file order.
BAY_TYPES = (
    [BayType("Dazedazo", MAIN_MODELS,
             [("Dazedazo A", None), ("Dazedazo B", None), ("Dazedazo C", None),
              ("Dazedazo D", ["Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"]), ("Dazedazo E", ["Ke1k"])],
             [("Dazedazo ALL BUSSES", None)]),
     BayType("Rovudivado", MAIN_MODELS, (), [("Rovudivado VCA", None)], [("Mix L", None)])]
    + [BayType(f"{model} Virtual Bay", [model], [(f"{model} Virtual Bank", None)], ROVUDIVADO_BUSES)
       for model in VIRTUAL_BAY_MODELS]
    + [BayType("Bussesbay", MAIN_MODELS, (), ROVUDIVADO_BUSES)])

# The bay types of baytypes_Ke1.xml.
BAY_TYPES_KE1 = [
    BayType("DazedazoKe1", ["Ke1"], [(f"Dazedazo {x}", None) for x in "ABCD"],
            [("Dazedazo BUSSES 1-16", None), ("Dazedazo BUSSES 17-32", None)]),
    BayType("RovudivadoKe1", ["Ke1"], (), [("Rovudivado VCA", None)], [("Mix L", None)]),
]

# The bays of a model, in order (the global bay index is the position): its
# fader bays "Dazedazo 1".. of the type "Dazedazo", its virtual bay where it
# has one and "Bussesbay" while it has fewer than its BAY_COUNT (else
# MOST_BAYS), with "Rovudivado 1" at its CONTROL_BAY_PLACE among them; the
# Ke1's own two.
BAYS_KE1 = [("Dazedazo 1", "DazedazoKe1", 0), ("Rovudivado 1", "RovudivadoKe1", 0)]


# The snapshot-scope groups in page order: (type, group, items, additional).
# The status attributes are "<type> <group> <item>" of "Snapshot Scope"; an
# item meant for some models only is (item, models).
DYNAMIC_EQ_MODELS = ["Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"]
BUS_GATE_MODELS = ["Ke5k", "Ke7k"]

SCOPE_GROUPS = [
    ("Input", "Input", ["IN1/2", "GAIN", "TRIM", "FILTERS", "FORMAT", "48V", "PATCH", "LABEL", "DELAY"], None),
    ("Input", "EQ", ["EQ"], None),
    ("Input", "Dynamics", ["GATE", "DEES", "LIM", "COMP"], None),
    ("Input", "Bus 1-16", [f"AUX{k} SEND" for k in range(1, 17)], None),
    ("Input", "Bus 17-32", [f"AUX{k} SEND" for k in range(17, 33)], None),
    ("Input", "MISC", ["PAN LCR", "INSERT", "ZAZO", "DIR", "FADER", "MUTE", "VCA", "MUTE GROUP"], None),
    ("Bus", "MISC", ["PAN LCR", "INSERT", "PATCH", "LABEL", "DELAY", "VCA", "MUTE GROUP", "FADER", "MUTE"],
     None),
    ("Bus", "EQ", ["EQ", "GEQ"], None),
    ("Bus", "Dynamics", [("GATE", BUS_GATE_MODELS), "LIM", "COMP"], None),
    ("Effect", "FX", [str(n) for n in range(1, 9)], None),
    ("Effect", "DEQ", [(f"{n} DynamicEQ", DYNAMIC_EQ_MODELS) for n in range(1, 17)], None),
    ("Misc", "ASSIGN", ["INPUT FDR ASSN", "INPUT FDR PAGE", "OUTPUT FDR ASSN", "OUTPUT FDR PAGE",
                        "TCX ROW ASSN", "TCX ROW PAGE", "FDR ENC ASSN", "FDR ENC PAGE"], None),
    ("VCA", "VCA", ["LABEL", "FADER", "ASSIGN"], None),
]

# The page's buttons on "Rovudivado 1" in id order (id - 1 is the group it
# toggles); "SnapScope - DEQ" only on the dynamic-EQ models.
SNAPSCOPE_BUTTONS = ["SnapScope - Input", "SnapScope - Input EQ", "SnapScope - Input Dynamics",
                     "SnapScope - Input Bus1-16", "SnapScope - Input Bus17-32", "SnapScope - Input MISC",
                     "SnapScope - Output MISC", "SnapScope - Output EQ", "SnapScope - Output Dynamics",
                     "SnapScope - FX", "SnapScope - DEQ", "SnapScope - STRIP ASSIGN"]
# The channel-scope buttons of "Rovudivado 1": the most a model needs of the
# numbered ones (bays, channels of the first bay's layers per sub page, buses
# of a layer).
CHANNEL_SCOPE_BUTTONS = (
    [f"ChannelScope Select Bay {i}" for i in range(1, MOST_BAYS + 1)]
    + ["ChannelScope Select A-B", "ChannelScope Select C-D", "ChannelScope Select VCA Master"]
    + [f"ChannelScope Select Channel {k}" for k in range(1, 41)]
    + ["ChannelScope Select AllChannels", "ChannelScope Select NoneChannels"]
    + [f"ChannelScope Select Bus {i}" for i in range(1, 17)]
    + ["ChannelScope Select AllBusses", "ChannelScope Select NoneBusses", "ChannelScope Select AllOnAllBays",
       "ChannelScope Select NoneOnAllBays", "Select master"])
