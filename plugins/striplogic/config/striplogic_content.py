"""The content of system/striplogic as tables: modes, groups, banks and the
bay mappings of every bank on every model. Shared by the generator and the
lint, so both see one set of rules.

Names that stored shows address ("Default", "Dazedazo", "Dazedazo USER 1" to
"Dazedazo USER 5") stay as they are. The bay mappings are ours:

- the fader bays "Dazedazo 1".."Dazedazo F" show their own virtual bays; bank
  letter j (A=0) shows the inputs from j*N+1 on, N being all fader strips of
  the model, bay after bay; "ALL BUSSES" the buses from 1 on;
- the control bay "Rovudivado 1" shows the VCAs (bank "Rovudivado VCA") or
  the buses from j*C+1 on (banks "Rovudivado A".."E", C its channel strips);
  its master strips and the monitor strip are in the bank "Fixed";
- temporary layers put eight inputs or buses on the control bay's channel
  strips;
- the encoder pages give the touch-screen sections of the control bay the
  buses, "Effects Control Bay" gives the first section the effect units;
- the user banks start empty; the VCA spill bank is empty and ignores the
  strip lock (its bay mappings by the models the spill's tables name); models with fewer than four fader bays keep retained mappings
  of the missing ones in the user banks, so a show carries them across;
- the virtual banks show the letter-A (Pairing 2: B) block with the strips
  of the two following blocks as alternatives.
"""

from collections import namedtuple

# The fader bays the surface driver makes per model, in its order (the control
# bay "Rovudivado 1" exists on every model).
FADER_BAYS = {
    "Ke1": 1, "Ke1k": 1, "De2d": 2, "Ke3k": 3, "Zo4": 3, "Ze4v": 3, "Ke5k": 3,
    "Ta2": 4, "Ru2r": 4, "Di6": 4, "Ta6r": 4, "Ke7k": 4,
}
MAIN_MODELS = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]
ALL_MODELS = ["Ke1"] + MAIN_MODELS
CLASSIC = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Di6", "Ta6r"]
BIG = ["Ke5k", "Ke7k"]
SWITCHING = ["Ze4v"] + BIG

# A status attribute's path, by category, parameter and attribute.
STATUS = "Status\\Categories\\{}\\Parameters\\{}\\Attributes\\{}"
DAZEDAZO_PATH = "Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value"
DAZEDAZO_PATH_ZE4V = "Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank For StripLogic\\Attributes\\Value"
ROVUDIVADO_PATH = "Status\\Categories\\Desk\\Parameters\\Current Rovudivado Bank\\Attributes\\Value"
PAGE_PATH = "Status\\Categories\\Desk\\Parameters\\Active Rovudivado Tactronix Page\\Attributes\\Value"
TEMPORARY_PATH = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer"
ENABLED_PATH = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Enabled channels"

# The fader bays the VCA spill bank maps, by model: "Dazedazo 3" not on Ke1k
# and De2d, "Dazedazo 4" only on the four-bay models. The VCA spill fills
# their virtual strips at run time (the model's fill order is the lint's).
SPILL_BAYS = {
    "Dazedazo 1": MAIN_MODELS,
    "Dazedazo 2": MAIN_MODELS,
    "Dazedazo 3": [m for m in MAIN_MODELS if m not in ("Ke1k", "De2d")],
    "Dazedazo 4": ["Ta2", "Ru2r", "Di6", "Ta6r", "Ke7k"],
}

LETTERS = "ABCDE"

# A bank definition: name, the models it exists on, trigger (path, value or
# None), stack operation and level, whether it supports forward
# compatibility for input channels, and its bay mappings per model as
# (rule, arguments...), a rule of content/striplogic.py:
#   ("page", first)              the encoder page of the buses from first on (0: blank)
#   ("fixed",)                   the control bay's master strips and monitor strip
#   ("input_block", j[, limit])  bank letter j of the inputs (up to limit)
#   ("virtual_block", j[, limit])  the same with the two following blocks as alternatives
#   ("bus_block", first)         the buses from first on
#   ("empty_faders", retain)     empty fader bays (retain: with the missing bays retained)
#   ("spill_bank",)              the VCA spill's empty bays
#   ("rovudivado_vca",)          the VCAs on the control bay
#   ("rovudivado_buses", j)      bank letter j of the buses on the control bay
#   ("temporary", first, bus)    eight inputs or buses from first on the control bay
#   ("effects_bay",)             the effect units on the control bay's first section
#   ("none",)                    no bay mapping
Bank = namedtuple("Bank", "name models path value stack level forward mappings",
                  defaults=(None, None, None, None, False, ("none",)))

_PAGES = (("Page A", "Encoders Page A", 1), ("Page B", "Encoders Page B", 17), ("Blank", "Encoders Blank", 0))
_LETTER_MODELS = {"A": MAIN_MODELS, "B": MAIN_MODELS, "C": MAIN_MODELS,
                  "D": ["Ke1k", "De2d", "Ke3k"] + BIG, "E": ["Ke1k"]}

# Every bank definition of banks.xml in document order.
BANKS = (
    [Bank(bank, MAIN_MODELS, PAGE_PATH, value, mappings=("page", first)) for value, bank, first in _PAGES]
    + [Bank("Fixed", MAIN_MODELS, mappings=("fixed",))]
    + [Bank(f"Dazedazo {letter}", _LETTER_MODELS[letter], DAZEDAZO_PATH, f"Dazedazo {letter}",
            mappings=("input_block", j)) for j, letter in enumerate(LETTERS)]
    + [Bank(name, models, mappings=mappings) for name, models, mappings in (
        ("Zo4 Virtual Bank", ["Zo4"], ("virtual_block", 0)),
        ("Ze4v Virtual Bank", ["Ze4v"], ("virtual_block", 0)),
        ("Ke5k Virtual Bank", ["Ke5k"], ("virtual_block", 0)),
        ("De2d Virtual Bank", ["De2d"], ("virtual_block", 0)),
        ("Ke1k Virtual Bank 1 Pairing", ["Ke1k"], ("virtual_block", 0)),
        ("Ke1k Virtual Bank 2 Pairing", ["Ke1k"], ("virtual_block", 1)),
        ("Ke1k Channel Scope Bank 1", ["Ke1k"], ("input_block", 0)),
        ("Ke1k Channel Scope Bank 2", ["Ke1k"], ("input_block", 1)))]
    + [Bank("Dazedazo ALL BUSSES", MAIN_MODELS, DAZEDAZO_PATH, "Dazedazo ALL BUSSES", mappings=("bus_block", 1))]
    + [Bank(f"Dazedazo USER {n}", MAIN_MODELS, DAZEDAZO_PATH, f"Dazedazo USER {n}",
            mappings=("empty_faders", True)) for n in range(1, 6)]
    + [Bank("Dazedazo VCA Spill", MAIN_MODELS, DAZEDAZO_PATH, "Dazedazo VCA Spill", mappings=("spill_bank",)),
       Bank("Rovudivado VCA", MAIN_MODELS, ROVUDIVADO_PATH, "Rovudivado VCA", mappings=("rovudivado_vca",))]
    + [Bank(f"Rovudivado {letter}", MAIN_MODELS, ROVUDIVADO_PATH, f"Rovudivado {letter}", forward=True,
            mappings=("rovudivado_buses", j)) for j, letter in enumerate(LETTERS)]
    + [Bank(f"Reduced Channel Count Dazedazo {letter}", SWITCHING if letter != "D" else BIG, DAZEDAZO_PATH,
            f"Dazedazo {letter}", mappings=("input_block", j, 64)) for j, letter in enumerate("ABCD")]
    + [Bank("Reduced Channel Count Ze4v Virtual Bank", ["Ze4v"], mappings=("virtual_block", 0, 64)),
       Bank("Reduced Channel Count Ke5k Virtual Bank", ["Ke5k"], mappings=("virtual_block", 0, 64)),
       Bank("Temporary Layer Off", MAIN_MODELS, TEMPORARY_PATH, "", stack="POP")]
    + [Bank(f"Temporary Layer {first}-{first + 7}", MAIN_MODELS if first < 97 else BIG, TEMPORARY_PATH,
            f"{first}-{first + 7}", stack="PUSH", level=1, mappings=("temporary", first, False))
       for first in range(1, 128, 8)]
    + [Bank(f"Temporary Layer Bus {first}-{first + 7}", MAIN_MODELS, TEMPORARY_PATH, f"Bus {first}-{first + 7}",
            stack="PUSH", level=1, mappings=("temporary", first, True)) for first in range(1, 33, 8)]
    + [Bank("Effects Control Bay", MAIN_MODELS, PAGE_PATH, "Effects Page", mappings=("effects_bay",))]
    + [Bank(f"Dazedazo {letter} Ta2", ["Ta2", "Ru2r"], DAZEDAZO_PATH, f"Dazedazo {letter} Ta2",
            mappings=("input_block", j)) for j, letter in enumerate("ABC")])

BANKS_KE1 = (
    [Bank(bank, ["Ke1"], PAGE_PATH, value, mappings=("page", first)) for value, bank, first in _PAGES]
    + [Bank("Fixed", ["Ke1"], mappings=("fixed",))]
    + [Bank(f"Dazedazo {letter}", ["Ke1"], DAZEDAZO_PATH, f"Dazedazo {letter}", mappings=("input_block", j))
       for j, letter in enumerate("ABCD")]
    + [Bank("Dazedazo BUSSES 1-16", ["Ke1"], DAZEDAZO_PATH, "Dazedazo BUSSES 1-16", mappings=("bus_block", 1)),
       Bank("Dazedazo BUSSES 17-32", ["Ke1"], DAZEDAZO_PATH, "Dazedazo BUSSES 17-32", mappings=("bus_block", 17))]
    + [Bank(f"Dazedazo USER {n}", ["Ke1"], DAZEDAZO_PATH, f"Dazedazo USER {n}", mappings=("empty_faders", False))
       for n in range(1, 6)]
    + [Bank("Rovudivado VCA", ["Ke1"], ROVUDIVADO_PATH, "Rovudivado VCA", mappings=("rovudivado_vca",))]
    + [Bank(f"Rovudivado {letter}", ["Ke1"], ROVUDIVADO_PATH, f"Rovudivado {letter}", forward=True,
            mappings=("rovudivado_buses", j)) for j, letter in enumerate(LETTERS)]
    + [Bank("Temporary Layer Off", ["Ke1"], TEMPORARY_PATH, "", stack="POP"),
       Bank("Effects Control Bay", ["Ke1"], PAGE_PATH, "Effects Page", mappings=("effects_bay",))])

# Groups: name, models, persistent, default, [(models, banks)]; a bank is
# (bank name, bank type), or its name alone where it is of its own type.
ENCODERS = [("Page A", "Encoders Page A"), ("Page B", "Encoders Page B"), ("Effects Page", "Effects Control Bay"),
            ("Page Blank", "Encoders Blank")]
ROVUDIVADO = ["Rovudivado VCA"] + [f"Rovudivado {x}" for x in LETTERS]
USERS = [f"Dazedazo USER {n}" for n in range(1, 6)]
# The fixed banks with the temporary layers of the inputs below top and of the buses.
_FIXED = ["Fixed", "Temporary Layer Off"]
_BUS_LAYERS = [f"Temporary Layer Bus {f}-{f + 7}" for f in range(1, 33, 8)]

GROUPS = [
    ("Rovudivado Encoders", CLASSIC, False, "Page A", [(CLASSIC, ENCODERS)]),
    ("Persistent Rovudivado Encoders", SWITCHING, True, "Page A", [(SWITCHING, ENCODERS)]),
    ("Default Rovudivado", CLASSIC, False, "Rovudivado VCA", [(CLASSIC, ROVUDIVADO)]),
    ("Persistent Default Rovudivado", SWITCHING, True, "Rovudivado VCA", [(SWITCHING, ROVUDIVADO)]),
    ("Fixed", CLASSIC, False, "Fixed",
     [(CLASSIC, _FIXED + [f"Temporary Layer {f}-{f + 7}" for f in range(1, 97, 8)] + _BUS_LAYERS[:3]),
      (["Ta2", "Ru2r", "Zo4", "Di6", "Ta6r"], ["Temporary Layer Bus 25-32"])]),
    ("Full Channel Count Fixed", ["Ze4v"], False, "Fixed",
     [(["Ze4v"], _FIXED + [f"Temporary Layer {f}-{f + 7}" for f in range(1, 97, 8)] + _BUS_LAYERS)]),
    ("Full Channel Count Fixed", BIG, False, "Fixed",
     [(BIG, _FIXED + [f"Temporary Layer {f}-{f + 7}" for f in range(1, 129, 8)] + _BUS_LAYERS)]),
    ("Default Dazedazo", CLASSIC, False, "Dazedazo A", [
        (["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Di6", "Ta6r"], ["Dazedazo A", "Dazedazo B", "Dazedazo C"]),
        (["Ke1k", "De2d", "Ke3k"], ["Dazedazo D"]),
        (["Ke1k"], ["Dazedazo E"]),
        (CLASSIC, ["Dazedazo ALL BUSSES"] + USERS),
        (["Ta2", "Ru2r"], ["Dazedazo A Ta2", "Dazedazo B Ta2", "Dazedazo C Ta2"]),
        (["Zo4"], ["Zo4 Virtual Bank"]),
        (["De2d"], ["De2d Virtual Bank"]),
        (["Ke1k"], [("Ke1k Virtual Bank 1", "Ke1k Virtual Bank 1 Pairing"),
                    ("Ke1k Virtual Bank 2", "Ke1k Virtual Bank 2 Pairing"),
                    "Ke1k Channel Scope Bank 1", "Ke1k Channel Scope Bank 2"]),
        (CLASSIC, ["Dazedazo VCA Spill"]),
    ]),
    ("Persistent User Defined Dazedazo", SWITCHING, True, "Dazedazo USER 1",
     [(SWITCHING, USERS + ["Dazedazo VCA Spill"])]),
    ("Full Channel Count Dazedazo Layout", ["Ze4v"], False, "Dazedazo A",
     [(["Ze4v"], [f"Dazedazo {x}" for x in "ABC"] + ["Dazedazo ALL BUSSES", "Ze4v Virtual Bank"])]),
    ("Full Channel Count Dazedazo Layout", BIG, False, "Dazedazo A",
     [(BIG, [f"Dazedazo {x}" for x in "ABC"] + ["Dazedazo D", "Dazedazo ALL BUSSES"]),
      (["Ke5k"], ["Ke5k Virtual Bank"])]),
    ("Reduced Channel Count Fixed", SWITCHING, False, "Fixed",
     [(SWITCHING, _FIXED + [f"Temporary Layer {f}-{f + 7}" for f in range(1, 65, 8)] + _BUS_LAYERS)]),
    ("Reduced Channel Count Dazedazo Layout", ["Ze4v"], False, "Dazedazo A",
     [(["Ze4v"], [(f"Dazedazo {x}", f"Reduced Channel Count Dazedazo {x}") for x in "ABC"]
       + ["Dazedazo ALL BUSSES", ("Ze4v Virtual Bank", "Reduced Channel Count Ze4v Virtual Bank")])]),
    ("Reduced Channel Count Dazedazo Layout", BIG, False, "Dazedazo A",
     [(BIG, [(f"Dazedazo {x}", f"Reduced Channel Count Dazedazo {x}") for x in "ABCD"] + ["Dazedazo ALL BUSSES"]),
      (["Ke5k"], [("Ke5k Virtual Bank", "Reduced Channel Count Ke5k Virtual Bank")])]),
]

GROUPS_KE1 = [
    ("Rovudivado Encoders", ["Ke1"], False, "Page A", [(["Ke1"], ENCODERS)]),
    ("Fixed", ["Ke1"], False, "Fixed", [(["Ke1"], _FIXED)]),
    ("Default Dazedazo", ["Ke1"], False, "Dazedazo A",
     [(["Ke1"], [f"Dazedazo {x}" for x in "ABCD"] + ["Dazedazo BUSSES 1-16", "Dazedazo BUSSES 17-32"] + USERS)]),
    ("Default Rovudivado", ["Ke1"], False, "Rovudivado VCA", [(["Ke1"], ROVUDIVADO)]),
]

DEFAULT_GROUPS = [("Fixed", "Fixed"), ("Dazedazo", "Default Dazedazo"), ("Rovudivado", "Default Rovudivado"),
                  ("Rovudivado Encoders", "Rovudivado Encoders")]
SWITCHING_DEFAULT_GROUPS = [("Fixed", "Full Channel Count Fixed"), ("Dazedazo", "Persistent User Defined Dazedazo"),
                            ("Dazedazo Switchable Channels And Busses Layout", "Full Channel Count Dazedazo Layout"),
                            ("Rovudivado", "Persistent Default Rovudivado"),
                            ("Rovudivado Encoders", "Persistent Rovudivado Encoders")]
REDUCED_GROUPS = [("Fixed", "Reduced Channel Count Fixed"),
                  ("Dazedazo Switchable Channels And Busses Layout", "Reduced Channel Count Dazedazo Layout")]

# Modes: name, models, trigger value or None, groups.
MODES = [
    ("Default", CLASSIC, None, DEFAULT_GROUPS),
    ("Default", BIG, "128", SWITCHING_DEFAULT_GROUPS),
    ("Default", ["Ze4v"], "96", SWITCHING_DEFAULT_GROUPS),
    ("Reduced Channel Count", ["Ze4v"], "64", REDUCED_GROUPS),
    ("Reduced Channel Count", BIG, "64", REDUCED_GROUPS),
]
MODES_KE1 = [("Default", ["Ke1"], None, DEFAULT_GROUPS)]
