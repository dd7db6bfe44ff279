"""The content of system/ModeSelections as tables: the bay selections, their
selections with selectors, triggers, destinations, signals, suspension and
conditions per model, and the selection link from the fader-bay bank to the
control-bay bank. Shared by the generator and the lint.

A selector's key and LED are the virtual-bay button and LED of one name (its
KEY below); the desks' tables hold them. Names chosen here where nothing else
fixes one: CHOSEN below (it goes into the header of ModeSelections.xml).
"""

MAIN_MODELS = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]
ALL_MODELS = ["Ke1"] + MAIN_MODELS
BIG = ["Ke5k", "Ke7k"]
TA2 = ["Ta2", "Ru2r"]

CHOSEN = [
    'the keys and LEDs of the selectors: the bank keys are named like their banks ("Dazedazo B", "Rovudivado VCA"), '
    'the others "Encoder Mode <mode>", "Mute VCA Display <mode>", "Talkback <mode>", "Rovudivado Tactronix <mode>", '
    '"Tactronix Page A"/"B", "Dazedazo Tactronix <mode>", "Follow Solo <n>", "Temporary Layer <layer>", '
    '"Matrix Encoder Mode <mode>"',
    'the modes "Mute", "VCA 1-8", "VCA 9-16" (mute/VCA display), "Preset1".."Preset3" (talkback, the talkback selections the talkback plug-in reads), '
    '"Follow 1".."Follow 3" (follow solo), "Level", "Pan", "Trim" (matrix encoder), "Solo" and "Fast Assign" '
    '(the fader-bay Tactronix modifier)',
]

STATUS = "Status\\Categories\\{}\\Parameters\\{}\\Attributes\\{}"


def desk(parameter):
    return STATUS.format("Desk", parameter, "Value")


DAZEDAZO_BANK = desk("Current Dazedazo Bank")
DAZEDAZO_BANK_ZE4V = desk("Current Dazedazo Bank For StripLogic")
ROVUDIVADO_BANK = desk("Current Rovudivado Bank")
BANK_CHANGING = desk("Bank Changing")
BAY_LOCK = desk("Bay Lock")
TALKBACK = "Mixer\\SystemModules\\Talkback\\Parameters\\Selection\\Attributes\\Text"
TEMPORARY_LAYER = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer"
MATRIX_SOLO = STATUS.format("Solo", "Active Matrix Solo", "Value")


class Condition:
    def __init__(self, attribute, test, value, models=None):
        self.attribute, self.test, self.value = attribute, test, value
        self.models = models or ALL_MODELS


class Selector:
    """A mode: its name per model ({models: name} where some models write
    another one), its key (button and LED), whether the LED is bound."""

    def __init__(self, name, key, models=None, led=True, names=None, conditions=()):
        self.name, self.key, self.led = name, key, led
        self.models = models or ALL_MODELS
        self.names = names or {}
        self.conditions = list(conditions)

    def name_for(self, model):
        for models, name in self.names.items():
            if model in models:
                return name
        return self.name


class Selection:
    def __init__(self, name, kind, trigger, selectors, destinations=None, models=None, signals=(), suspend=None,
                 lock=None, conditions=(), cancel=()):
        self.name, self.kind, self.trigger, self.selectors = name, kind, trigger, selectors
        # [(path, models)]; by default the trigger on every model
        self.destinations = destinations or [(trigger, ALL_MODELS)]
        self.models = models or ALL_MODELS
        self.signals, self.suspend, self.lock = list(signals), suspend, lock
        self.conditions, self.cancel = list(conditions), list(cancel)


class Link:
    def __init__(self, name, source, destination, triggers, destinations):
        self.name, self.source, self.destination = name, source, destination
        self.triggers, self.destinations = triggers, destinations


class BaySelection:
    def __init__(self, type_, selections, link=None, models=None):
        self.type, self.selections, self.link = type_, selections, link
        self.models = models or ALL_MODELS


def _keys(prefix, modes, **options):
    return [Selector(mode, f"{prefix} {mode}", **options) for mode in modes]


def encoder_mode():
    selectors = _keys("Encoder Mode", ["Input Gain", "Gate Thrs", "Pan", "User 1", "User 2"])
    selectors.append(Selector("Fast Assn", "Encoder Mode Fast Assn", models=["Ke1"]))
    return Selection("Encoder Mode", "Interlock", desk("Current Encoder Mode"), selectors,
                     conditions=[Condition(MATRIX_SOLO, "Equals", "", MAIN_MODELS)])


def fader_banks():
    bank = "Dazedazo {}"
    selectors = [Selector(bank.format(x), bank.format(x), names={tuple(TA2): f"Dazedazo {x} Ta2"}) for x in "ABC"]
    selectors.append(Selector("Dazedazo D", "Dazedazo D", models=["Ke1", "Ke1k", "De2d", "Ke3k"] + BIG))
    selectors.append(Selector("Dazedazo E", "Dazedazo E", models=["Ke1k"]))
    selectors.append(Selector("Dazedazo ALL BUSSES", "Dazedazo ALL BUSSES", models=MAIN_MODELS))
    selectors += [Selector(name, name, models=["Ke1"]) for name in ("Dazedazo BUSSES 1-16", "Dazedazo BUSSES 17-32")]
    selectors += [Selector(f"Dazedazo USER {n}", f"Dazedazo USER {n}") for n in range(1, 6)]
    return selectors


def dazedazo_bank():
    return Selection("Dazedazo Bank", "Interlock", DAZEDAZO_BANK, fader_banks(),
                     destinations=[(DAZEDAZO_BANK, ALL_MODELS), (DAZEDAZO_BANK_ZE4V, ["Ze4v"])],
                     signals=[BANK_CHANGING], suspend=desk("Temporary Bank Active"), lock=BAY_LOCK)


ROVUDIVADO_BANKS = ["Rovudivado VCA"] + [f"Rovudivado {x}" for x in "ABCDE"]


def rovudivado_bank():
    return Selection("Rovudivado Bank", "Interlock", ROVUDIVADO_BANK, [Selector(n, n) for n in ROVUDIVADO_BANKS],
                     destinations=[(ROVUDIVADO_BANK, ALL_MODELS), (desk("User Selected Rovudivado Bank"), ALL_MODELS)],
                     signals=[BANK_CHANGING])


def temporary_layers():
    layers = [(f"{f}-{f + 7}", MAIN_MODELS if f < 97 else BIG) for f in range(1, 128, 8)]
    layers += [(f"Bus {f}-{f + 7}", MAIN_MODELS) for f in range(1, 33, 8)]
    selectors = [Selector(layer, f"Temporary Layer {layer}", models=models, led=False) for layer, models in layers]
    trigger = desk("Active Temporary Layer")
    return Selection("Temporary Layers", "InterlockCancel", trigger, selectors, models=MAIN_MODELS,
                     destinations=[(trigger, MAIN_MODELS), (TEMPORARY_LAYER, MAIN_MODELS)],
                     signals=[BANK_CHANGING], cancel=[Condition(BAY_LOCK, "Equals", "0")])


def control_bay_selections():
    modifier = desk("Current Rovudivado Tactronix Modifier")
    page = desk("Current Rovudivado Tactronix Page")
    fader_modifier = desk("Current Dazedazo Tactronix Modifier")
    return [
        encoder_mode(),
        Selection("Mute VCA Display Mode", "Interlock", desk("Current VCA Mute Display Mode"),
                  _keys("Mute VCA Display", ["Mute", "VCA 1-8", "VCA 9-16"]), models=MAIN_MODELS),
        Selection("Talkback Mode", "InterlockCancel", TALKBACK,
                  [Selector(f"Preset{n}", f"Talkback Preset {n}") for n in (1, 2, 3)]),
        Selection("Rovudivado Tactronix Modifier", "Interlock", modifier,
                  _keys("Rovudivado Tactronix", ["Solo", "Fast Assign"]),
                  conditions=[Condition(modifier, "DoesntEqual", "Fast Assign")]),
        Selection("Rovudivado Tactronix Page", "Interlock", page,
                  [Selector(f"Page {x}", f"Tactronix Page {x}") for x in "AB"],
                  destinations=[(page, ALL_MODELS), (desk("Active Rovudivado Tactronix Page"), ALL_MODELS)]),
        Selection("Dazedazo Tactronix Modifier", "InterlockCancel", fader_modifier,
                  _keys("Dazedazo Tactronix", ["Solo", "Fast Assign"]),
                  conditions=[Condition(DAZEDAZO_BANK, "DoesntEqual", "Dazedazo BUSSES 1-16"),
                              Condition(DAZEDAZO_BANK, "DoesntEqual", "Dazedazo BUSSES 17-32")]),
        dazedazo_bank(),
        rovudivado_bank(),
        Selection("Follow Solo Mode", "InterlockCancel", desk("Current Follow Solo"),
                  [Selector(f"Follow {n}", f"Follow Solo {n}") for n in range(1, 4)]),
        temporary_layers(),
    ]


def bank_link():
    triggers = []
    for selector in fader_banks():
        for name in [selector.name] + list(selector.names.values()):
            if name not in triggers:
                triggers.append(name)
    return Link("Link from Input Fader Pages to Output Fader Pages", "Dazedazo Bank", "Rovudivado Bank", triggers,
                ROVUDIVADO_BANKS[1:])


def bay_selections():
    matrix = Selection("Matrix Encoder Mode", "Interlock", desk("Current Matrix Encoder Mode"),
                       _keys("Matrix Encoder Mode", ["Level", "Pan", "Trim"], led=False), models=["Ke1"])
    return [BaySelection("Rovudivado", control_bay_selections(), bank_link()),
            BaySelection("DazedazoKe1", [matrix], models=["Ke1"])]


def keys(bay_type):
    """The virtual-bay buttons and LEDs the selectors of a bay template use:
    ({button}, {led}), every model together."""
    buttons, leds = set(), set()
    for bay in bay_selections():
        if bay.type not in bay_type:
            continue
        for selection in bay.selections:
            for selector in selection.selectors:
                buttons.add(selector.key)
                if selector.led:
                    leds.add(selector.key)
    return buttons, leds
