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

import os

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS_TSV = os.path.join(HERE, "..", "..", "mixer", "config", "models.tsv")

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

STATUS = "Status\\Categories\\{}\\Parameters\\{}\\Attributes\\{}"
DAZEDAZO_PATH = STATUS.format("Desk", "Current Dazedazo Bank", "Value")
DAZEDAZO_PATH_ZE4V = STATUS.format("Desk", "Current Dazedazo Bank For StripLogic", "Value")
ROVUDIVADO_PATH = STATUS.format("Desk", "Current Rovudivado Bank", "Value")
PAGE_PATH = STATUS.format("Desk", "Active Rovudivado Tactronix Page", "Value")
TEMPORARY_PATH = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer"
ENABLED_PATH = STATUS.format("System Information", "Core", "Enabled channels")


class Model:
    def __init__(self, name, inputs, buses, vcas, units):
        self.name, self.inputs, self.buses, self.vcas, self.units = name, inputs, buses, vcas, units
        self.ke1 = name == "Ke1"
        self.fader_bays = FADER_BAYS[name]
        self.strips = 16 if self.ke1 else 8          # per fader bay
        self.control_strips = 16 if self.ke1 else 8  # channel strips of the control bay
        self.sections = ["TACTRONIX 1"] if self.ke1 else ["TACTRONIX 1", "TACTRONIX 2"]


def read_models():
    models = {}
    with open(MODELS_TSV, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            c = line.rstrip("\n").split("\t")
            models[c[0]] = Model(c[0], int(c[1]), int(c[3]), int(c[7]), int(c[8]))
    return models


class Strip:
    def __init__(self, physical, virtual="", alternatives=(), retained=False):
        self.physical, self.virtual, self.alternatives, self.retained = physical, virtual, list(alternatives), retained


class BayMapping:
    def __init__(self, physical, virtual, strips=(), sections=(), effects=(), retained=False, ignore_lock=False):
        self.physical, self.virtual = physical, virtual
        self.strips, self.sections, self.effects = list(strips), list(sections), list(effects)
        self.retained, self.ignore_lock = retained, ignore_lock


class Bank:
    """A bank definition: name, trigger (path, value or None), stack, flags, and
    the models it exists on."""

    def __init__(self, name, models, path=None, value=None, stack=None, level=None, forward=False, mappings=None):
        self.name, self.models, self.path, self.value = name, models, path, value
        self.stack, self.level, self.forward = stack, level, forward
        self.mappings = mappings  # function(model) -> [BayMapping]


def fader_names(model):
    return [f"Dazedazo {i}" for i in range(1, model.fader_bays + 1)]


def numbered(model, first, limit, name):
    """The fader bays with strip k (0-based over all fader strips) showing
    name(first + k) while first + k <= limit."""
    result = []
    for b, bay in enumerate(fader_names(model)):
        strips = []
        for s in range(model.strips):
            n = first + b * model.strips + s
            strips.append(Strip(f"Strip {s + 1}", name(n) if n <= limit else ""))
        result.append(BayMapping(bay, bay, strips))
    return result


def input_block(j, limit=None):
    def mappings(model):
        n = model.fader_bays * model.strips
        return numbered(model, j * n + 1, min(model.inputs, limit or model.inputs), str)
    return mappings


def virtual_block(j, limit=None):
    def mappings(model):
        n = model.fader_bays * model.strips
        top = min(model.inputs, limit or model.inputs)
        result = numbered(model, j * n + 1, top, str)
        for bay in result:
            for strip in bay.strips:
                if strip.virtual:
                    k = int(strip.virtual)
                    strip.alternatives = [str(k + a * n) for a in (1, 2) if k + a * n <= top]
        return result
    return mappings


def bus_block(first):
    def mappings(model):
        return numbered(model, first, model.buses, lambda n: f"{n} Bus")
    return mappings


def empty_faders(retain, ignore_lock=False):
    def mappings(model):
        result = [BayMapping(b, b, [Strip(f"Strip {s + 1}") for s in range(model.strips)], ignore_lock=ignore_lock)
                  for b in fader_names(model)]
        if retain and not model.ke1:
            for i in range(model.fader_bays + 1, 5):
                result.append(BayMapping(f"Dazedazo {i}", f"Dazedazo {i}",
                                         [Strip(f"Strip {s + 1}") for s in range(8)], retained=True))
        return result
    return mappings


# The fader bays the VCA spill bank maps, by model: "Dazedazo 3" not on Ke1k
# and De2d, "Dazedazo 4" only on the four-bay models. The VCA spill fills
# their virtual strips at run time (the model's fill order is the lint's).
SPILL_BAYS = {
    "Dazedazo 1": MAIN_MODELS,
    "Dazedazo 2": MAIN_MODELS,
    "Dazedazo 3": [m for m in MAIN_MODELS if m not in ("Ke1k", "De2d")],
    "Dazedazo 4": ["Ta2", "Ru2r", "Di6", "Ta6r", "Ke7k"],
}


def spill_bank(model):
    """The bay mappings of "Dazedazo VCA Spill": eight empty strips each,
    ignoring the strip lock; one of a fader bay the model lacks is kept for
    shows of other models (retained)."""
    result = []
    for bay, models in SPILL_BAYS.items():
        if model.name in models:
            result.append(BayMapping(bay, bay, [Strip(f"Strip {s + 1}") for s in range(8)], ignore_lock=True,
                                     retained=bay not in fader_names(model)))
    return result


def control(strips=(), sections=(), effects=()):
    return [BayMapping("Rovudivado 1", "Rovudivado 1", strips, sections, effects)]


def rovudivado_vca(model):
    return control([Strip(f"Strip {s + 1}", f"{s + 1} VCA" if s < model.vcas else "")
                    for s in range(model.control_strips)])


def rovudivado_buses(j):
    def mappings(model):
        c = model.control_strips
        return control([Strip(f"Strip {s + 1}", f"{j * c + s + 1} Bus" if j * c + s < model.buses else "")
                        for s in range(c)])
    return mappings


def fixed(model):
    c = model.control_strips
    masters = [Strip(f"Strip {c + 1 + i}", name) for i, name in enumerate(["Mix L", "Mix R", "Mix C"])]
    return control(masters + [Strip("Monitor", "Monitor")])


def temporary(first, bus):
    def mappings(model):
        return control([Strip(f"Strip {s + 1}", f"{first + s} Bus" if bus else str(first + s)) for s in range(8)])
    return mappings


def page(first):
    def mappings(model):
        c = model.control_strips
        sections = []
        for s in range(c):
            for t, section in enumerate(model.sections):
                n = first + t * c + s if first else 0
                sections.append((f"Strip {s + 1}", section, f"{n} Bus" if first and n <= model.buses else ""))
        return control(sections=sections)
    return mappings


def effects_bay(model):
    c = model.control_strips
    return control(effects=[(f"Strip {s + 1}", "TACTRONIX 1", str(s + 1) if s < model.units else "")
                            for s in range(c)])


LETTERS = "ABCDE"


def banks():
    """Every bank definition of banks.xml in document order."""
    result = []
    for value, bank, fn in (("Page A", "Encoders Page A", page(1)), ("Page B", "Encoders Page B", page(17)),
                            ("Blank", "Encoders Blank", page(0))):
        result.append(Bank(bank, MAIN_MODELS, PAGE_PATH, value, mappings=fn))
    result.append(Bank("Fixed", MAIN_MODELS, mappings=fixed))
    letters = {"A": MAIN_MODELS, "B": MAIN_MODELS, "C": MAIN_MODELS,
               "D": ["Ke1k", "De2d", "Ke3k"] + BIG, "E": ["Ke1k"]}
    for j, letter in enumerate(LETTERS):
        result.append(Bank(f"Dazedazo {letter}", letters[letter], DAZEDAZO_PATH, f"Dazedazo {letter}",
                           mappings=input_block(j)))
    for name, models, fn in (("Zo4 Virtual Bank", ["Zo4"], virtual_block(0)),
                             ("Ze4v Virtual Bank", ["Ze4v"], virtual_block(0)),
                             ("Ke5k Virtual Bank", ["Ke5k"], virtual_block(0)),
                             ("De2d Virtual Bank", ["De2d"], virtual_block(0)),
                             ("Ke1k Virtual Bank 1 Pairing", ["Ke1k"], virtual_block(0)),
                             ("Ke1k Virtual Bank 2 Pairing", ["Ke1k"], virtual_block(1)),
                             ("Ke1k Channel Scope Bank 1", ["Ke1k"], input_block(0)),
                             ("Ke1k Channel Scope Bank 2", ["Ke1k"], input_block(1))):
        result.append(Bank(name, models, mappings=fn))
    result.append(Bank("Dazedazo ALL BUSSES", MAIN_MODELS, DAZEDAZO_PATH, "Dazedazo ALL BUSSES", mappings=bus_block(1)))
    for n in range(1, 6):
        result.append(Bank(f"Dazedazo USER {n}", MAIN_MODELS, DAZEDAZO_PATH, f"Dazedazo USER {n}",
                           mappings=empty_faders(True)))
    result.append(Bank("Dazedazo VCA Spill", MAIN_MODELS, DAZEDAZO_PATH, "Dazedazo VCA Spill", mappings=spill_bank))
    result.append(Bank("Rovudivado VCA", MAIN_MODELS, ROVUDIVADO_PATH, "Rovudivado VCA", mappings=rovudivado_vca))
    for j, letter in enumerate(LETTERS):
        result.append(Bank(f"Rovudivado {letter}", MAIN_MODELS, ROVUDIVADO_PATH, f"Rovudivado {letter}",
                           forward=True, mappings=rovudivado_buses(j)))
    for j, letter in enumerate("ABCD"):
        result.append(Bank(f"Reduced Channel Count Dazedazo {letter}", SWITCHING if letter != "D" else BIG,
                           DAZEDAZO_PATH, f"Dazedazo {letter}", mappings=input_block(j, 64)))
    result.append(Bank("Reduced Channel Count Ze4v Virtual Bank", ["Ze4v"], mappings=virtual_block(0, 64)))
    result.append(Bank("Reduced Channel Count Ke5k Virtual Bank", ["Ke5k"], mappings=virtual_block(0, 64)))
    result.append(Bank("Temporary Layer Off", MAIN_MODELS, TEMPORARY_PATH, "", stack="POP", mappings=lambda m: []))
    for first in range(1, 128, 8):
        models = MAIN_MODELS if first < 97 else BIG
        result.append(Bank(f"Temporary Layer {first}-{first + 7}", models, TEMPORARY_PATH, f"{first}-{first + 7}",
                           stack="PUSH", level=1, mappings=temporary(first, False)))
    for first in range(1, 33, 8):
        result.append(Bank(f"Temporary Layer Bus {first}-{first + 7}", MAIN_MODELS, TEMPORARY_PATH,
                           f"Bus {first}-{first + 7}", stack="PUSH", level=1, mappings=temporary(first, True)))
    result.append(Bank("Effects Control Bay", MAIN_MODELS, PAGE_PATH, "Effects Page", mappings=effects_bay))
    for letter in "ABC":
        j = "ABC".index(letter)
        result.append(Bank(f"Dazedazo {letter} Ta2", ["Ta2", "Ru2r"], DAZEDAZO_PATH, f"Dazedazo {letter} Ta2",
                           mappings=input_block(j)))
    return result


def banks_ke1():
    result = []
    for value, bank, fn in (("Page A", "Encoders Page A", page(1)), ("Page B", "Encoders Page B", page(17)),
                            ("Blank", "Encoders Blank", page(0))):
        result.append(Bank(bank, ["Ke1"], PAGE_PATH, value, mappings=fn))
    result.append(Bank("Fixed", ["Ke1"], mappings=fixed))
    for j, letter in enumerate("ABCD"):
        result.append(Bank(f"Dazedazo {letter}", ["Ke1"], DAZEDAZO_PATH, f"Dazedazo {letter}", mappings=input_block(j)))
    result.append(Bank("Dazedazo BUSSES 1-16", ["Ke1"], DAZEDAZO_PATH, "Dazedazo BUSSES 1-16", mappings=bus_block(1)))
    result.append(Bank("Dazedazo BUSSES 17-32", ["Ke1"], DAZEDAZO_PATH, "Dazedazo BUSSES 17-32",
                       mappings=bus_block(17)))
    for n in range(1, 6):
        result.append(Bank(f"Dazedazo USER {n}", ["Ke1"], DAZEDAZO_PATH, f"Dazedazo USER {n}",
                           mappings=empty_faders(False)))
    result.append(Bank("Rovudivado VCA", ["Ke1"], ROVUDIVADO_PATH, "Rovudivado VCA", mappings=rovudivado_vca))
    for j, letter in enumerate(LETTERS):
        result.append(Bank(f"Rovudivado {letter}", ["Ke1"], ROVUDIVADO_PATH, f"Rovudivado {letter}", forward=True,
                           mappings=rovudivado_buses(j)))
    result.append(Bank("Temporary Layer Off", ["Ke1"], TEMPORARY_PATH, "", stack="POP", mappings=lambda m: []))
    result.append(Bank("Effects Control Bay", ["Ke1"], PAGE_PATH, "Effects Page", mappings=effects_bay))
    return result


# Groups: name, models, persistent, default, [(bank name, bank type)].
def _same(*names):
    return [(n, n) for n in names]


ENCODERS = [("Page A", "Encoders Page A"), ("Page B", "Encoders Page B"), ("Effects Page", "Effects Control Bay"),
            ("Page Blank", "Encoders Blank")]
ROVUDIVADO = _same("Rovudivado VCA", *[f"Rovudivado {x}" for x in LETTERS])
USERS = _same(*[f"Dazedazo USER {n}" for n in range(1, 6)])


def temporaries(top, bus_25=True):
    names = ["Fixed", "Temporary Layer Off"] + [f"Temporary Layer {f}-{f + 7}" for f in range(1, top, 8)]
    names += [f"Temporary Layer Bus {f}-{f + 7}" for f in range(1, 33 if bus_25 else 25, 8)]
    return _same(*names)


def groups():
    classic_fixed = _same("Fixed", "Temporary Layer Off", *[f"Temporary Layer {f}-{f + 7}" for f in range(1, 97, 8)],
                          *[f"Temporary Layer Bus {f}-{f + 7}" for f in range(1, 25, 8)])
    default_dazedazo = [
        (["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Di6", "Ta6r"],
         _same("Dazedazo A", "Dazedazo B", "Dazedazo C")),
        (["Ke1k", "De2d", "Ke3k"], _same("Dazedazo D")),
        (["Ke1k"], _same("Dazedazo E")),
        (CLASSIC, _same("Dazedazo ALL BUSSES") + USERS),
        (["Ta2", "Ru2r"], _same("Dazedazo A Ta2", "Dazedazo B Ta2", "Dazedazo C Ta2")),
        (["Zo4"], _same("Zo4 Virtual Bank")),
        (["De2d"], _same("De2d Virtual Bank")),
        (["Ke1k"], [("Ke1k Virtual Bank 1", "Ke1k Virtual Bank 1 Pairing"),
                    ("Ke1k Virtual Bank 2", "Ke1k Virtual Bank 2 Pairing")]
         + _same("Ke1k Channel Scope Bank 1", "Ke1k Channel Scope Bank 2")),
        (CLASSIC, _same("Dazedazo VCA Spill")),
    ]
    letters = [f"Dazedazo {x}" for x in "ABC"]
    return [
        ("Rovudivado Encoders", CLASSIC, False, "Page A", [(CLASSIC, ENCODERS)]),
        ("Persistent Rovudivado Encoders", SWITCHING, True, "Page A", [(SWITCHING, ENCODERS)]),
        ("Default Rovudivado", CLASSIC, False, "Rovudivado VCA", [(CLASSIC, ROVUDIVADO)]),
        ("Persistent Default Rovudivado", SWITCHING, True, "Rovudivado VCA", [(SWITCHING, ROVUDIVADO)]),
        ("Fixed", CLASSIC, False, "Fixed",
         [(CLASSIC, classic_fixed), (["Ta2", "Ru2r", "Zo4", "Di6", "Ta6r"], _same("Temporary Layer Bus 25-32"))]),
        ("Full Channel Count Fixed", ["Ze4v"], False, "Fixed", [(["Ze4v"], temporaries(97))]),
        ("Full Channel Count Fixed", BIG, False, "Fixed", [(BIG, temporaries(129))]),
        ("Default Dazedazo", CLASSIC, False, "Dazedazo A", default_dazedazo),
        ("Persistent User Defined Dazedazo", SWITCHING, True, "Dazedazo USER 1",
         [(SWITCHING, USERS + _same("Dazedazo VCA Spill"))]),
        ("Full Channel Count Dazedazo Layout", ["Ze4v"], False, "Dazedazo A",
         [(["Ze4v"], _same(*letters, "Dazedazo ALL BUSSES", "Ze4v Virtual Bank"))]),
        ("Full Channel Count Dazedazo Layout", BIG, False, "Dazedazo A",
         [(BIG, _same(*letters, "Dazedazo D", "Dazedazo ALL BUSSES")), (["Ke5k"], _same("Ke5k Virtual Bank"))]),
        ("Reduced Channel Count Fixed", SWITCHING, False, "Fixed", [(SWITCHING, temporaries(65))]),
        ("Reduced Channel Count Dazedazo Layout", ["Ze4v"], False, "Dazedazo A",
         [(["Ze4v"], [(f"Dazedazo {x}", f"Reduced Channel Count Dazedazo {x}") for x in "ABC"]
           + _same("Dazedazo ALL BUSSES") + [("Ze4v Virtual Bank", "Reduced Channel Count Ze4v Virtual Bank")])]),
        ("Reduced Channel Count Dazedazo Layout", BIG, False, "Dazedazo A",
         [(BIG, [(f"Dazedazo {x}", f"Reduced Channel Count Dazedazo {x}") for x in "ABCD"]
           + _same("Dazedazo ALL BUSSES")),
          (["Ke5k"], [("Ke5k Virtual Bank", "Reduced Channel Count Ke5k Virtual Bank")])]),
    ]


def groups_ke1():
    return [
        ("Rovudivado Encoders", ["Ke1"], False, "Page A", [(["Ke1"], ENCODERS)]),
        ("Fixed", ["Ke1"], False, "Fixed", [(["Ke1"], _same("Fixed", "Temporary Layer Off"))]),
        ("Default Dazedazo", ["Ke1"], False, "Dazedazo A",
         [(["Ke1"], _same(*[f"Dazedazo {x}" for x in "ABCD"], "Dazedazo BUSSES 1-16", "Dazedazo BUSSES 17-32")
           + USERS)]),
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


def modes():
    """Mode name, models, trigger value or None, groups."""
    return [
        ("Default", CLASSIC, None, DEFAULT_GROUPS),
        ("Default", BIG, "128", SWITCHING_DEFAULT_GROUPS),
        ("Default", ["Ze4v"], "96", SWITCHING_DEFAULT_GROUPS),
        ("Reduced Channel Count", ["Ze4v"], "64", REDUCED_GROUPS),
        ("Reduced Channel Count", BIG, "64", REDUCED_GROUPS),
    ]


def modes_ke1():
    return [("Default", ["Ke1"], None, DEFAULT_GROUPS)]
