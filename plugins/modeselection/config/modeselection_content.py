"""The content of system/ModeSelections as tables: the bay selections, their
selections with selectors, triggers, destinations, signals, suspension and
conditions per model, and the selection link from the fader-bay bank to the
control-bay bank. Shared by the generator and the lint.

A selector's key and LED are the virtual-bay button and LED of one name (its
KEY below); the desks' tables hold them. Names chosen here where nothing else
fixes one: CHOSEN below (it goes into the header of ModeSelections.xml).
"""

from collections import namedtuple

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

DESK = "Status\\Categories\\Desk\\Parameters\\"  # a desk parameter's "Value": DESK + parameter + VALUE
VALUE = "\\Attributes\\Value"
DAZEDAZO_BANK = DESK + "Current Dazedazo Bank" + VALUE
DAZEDAZO_BANK_ZE4V = DESK + "Current Dazedazo Bank For StripLogic" + VALUE
ROVUDIVADO_BANK = DESK + "Current Rovudivado Bank" + VALUE
BANK_CHANGING = DESK + "Bank Changing" + VALUE
BAY_LOCK = DESK + "Bay Lock" + VALUE
TALKBACK = "Mixer\\SystemModules\\Talkback\\Parameters\\Selection\\Attributes\\Text"
TEMPORARY_LAYER = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer"
MATRIX_SOLO = "Status\\Categories\\Solo\\Parameters\\Active Matrix Solo\\Attributes\\Value"

# Models None means every model (ALL_MODELS).
Condition = namedtuple("Condition", "attribute test value models", defaults=(None,))
# A mode: its name, its key (button and LED), the models that have it, whether
# the LED is bound, its name on some models ({models: name} where those
# write another one) and its conditions.
Selector = namedtuple("Selector", "name key models led names conditions", defaults=(None, True, {}, ()))
# A selection: name, kind, trigger, selectors, destinations [(path, models)]
# (None: the trigger on every model), models, signals, the attribute that
# suspends it and the one that locks the suspension, conditions, cancel
# conditions.
Selection = namedtuple("Selection", "name kind trigger selectors destinations models signals suspend lock "
                       "conditions cancel", defaults=(None, None, (), None, None, (), ()))
# A link from one selection to another: its trigger buttons are every name of the trigger selectors.
Link = namedtuple("Link", "name source destination trigger_selectors destinations")
BaySelection = namedtuple("BaySelection", "type selections link models", defaults=(None, None))

FADER_BANKS = (
    [Selector(f"Dazedazo {x}", f"Dazedazo {x}", names={tuple(TA2): f"Dazedazo {x} Ta2"}) for x in "ABC"]
    + [Selector("Dazedazo D", "Dazedazo D", models=["Ke1", "Ke1k", "De2d", "Ke3k"] + BIG),
       Selector("Dazedazo E", "Dazedazo E", models=["Ke1k"]),
       Selector("Dazedazo ALL BUSSES", "Dazedazo ALL BUSSES", models=MAIN_MODELS)]
    + [Selector(name, name, models=["Ke1"]) for name in ("Dazedazo BUSSES 1-16", "Dazedazo BUSSES 17-32")]
    + [Selector(f"Dazedazo USER {n}", f"Dazedazo USER {n}") for n in range(1, 6)])

ROVUDIVADO_BANKS = ["Rovudivado VCA"] + [f"Rovudivado {x}" for x in "ABCDE"]

ROVUDIVADO_MODIFIER = DESK + "Current Rovudivado Tactronix Modifier" + VALUE
ROVUDIVADO_PAGE = DESK + "Current Rovudivado Tactronix Page" + VALUE
DAZEDAZO_MODIFIER = DESK + "Current Dazedazo Tactronix Modifier" + VALUE
TEMPORARY_LAYER_TRIGGER = DESK + "Active Temporary Layer" + VALUE
# The temporary layers: (layer, models).
TEMPORARY_LAYERS = ([(f"{f}-{f + 7}", MAIN_MODELS if f < 97 else BIG) for f in range(1, 128, 8)]
                    + [(f"Bus {f}-{f + 7}", MAIN_MODELS) for f in range(1, 33, 8)])

CONTROL_BAY_SELECTIONS = [
    Selection("Encoder Mode", "Interlock", DESK + "Current Encoder Mode" + VALUE,
              [Selector(mode, f"Encoder Mode {mode}")
               for mode in ("Input Gain", "Gate Thrs", "Pan", "User 1", "User 2")]
              + [Selector("Fast Assn", "Encoder Mode Fast Assn", models=["Ke1"])],
              conditions=[Condition(MATRIX_SOLO, "Equals", "", MAIN_MODELS)]),
    Selection("Mute VCA Display Mode", "Interlock", DESK + "Current VCA Mute Display Mode" + VALUE,
              [Selector(mode, f"Mute VCA Display {mode}") for mode in ("Mute", "VCA 1-8", "VCA 9-16")],
              models=MAIN_MODELS),
    Selection("Talkback Mode", "InterlockCancel", TALKBACK,
              [Selector(f"Preset{n}", f"Talkback Preset {n}") for n in (1, 2, 3)]),
    Selection("Rovudivado Tactronix Modifier", "Interlock", ROVUDIVADO_MODIFIER,
              [Selector(mode, f"Rovudivado Tactronix {mode}") for mode in ("Solo", "Fast Assign")],
              conditions=[Condition(ROVUDIVADO_MODIFIER, "DoesntEqual", "Fast Assign")]),
    Selection("Rovudivado Tactronix Page", "Interlock", ROVUDIVADO_PAGE,
              [Selector(f"Page {x}", f"Tactronix Page {x}") for x in "AB"],
              destinations=[(ROVUDIVADO_PAGE, ALL_MODELS),
                            (DESK + "Active Rovudivado Tactronix Page" + VALUE, ALL_MODELS)]),
    Selection("Dazedazo Tactronix Modifier", "InterlockCancel", DAZEDAZO_MODIFIER,
              [Selector(mode, f"Dazedazo Tactronix {mode}") for mode in ("Solo", "Fast Assign")],
              conditions=[Condition(DAZEDAZO_BANK, "DoesntEqual", "Dazedazo BUSSES 1-16"),
                          Condition(DAZEDAZO_BANK, "DoesntEqual", "Dazedazo BUSSES 17-32")]),
    Selection("Dazedazo Bank", "Interlock", DAZEDAZO_BANK, FADER_BANKS,
              destinations=[(DAZEDAZO_BANK, ALL_MODELS), (DAZEDAZO_BANK_ZE4V, ["Ze4v"])],
              signals=[BANK_CHANGING], suspend=DESK + "Temporary Bank Active" + VALUE, lock=BAY_LOCK),
    Selection("Rovudivado Bank", "Interlock", ROVUDIVADO_BANK, [Selector(n, n) for n in ROVUDIVADO_BANKS],
              destinations=[(ROVUDIVADO_BANK, ALL_MODELS),
                            (DESK + "User Selected Rovudivado Bank" + VALUE, ALL_MODELS)],
              signals=[BANK_CHANGING]),
    Selection("Follow Solo Mode", "InterlockCancel", DESK + "Current Follow Solo" + VALUE,
              [Selector(f"Follow {n}", f"Follow Solo {n}") for n in range(1, 4)]),
    Selection("Temporary Layers", "InterlockCancel", TEMPORARY_LAYER_TRIGGER,
              [Selector(layer, f"Temporary Layer {layer}", models=models, led=False)
               for layer, models in TEMPORARY_LAYERS],
              models=MAIN_MODELS,
              destinations=[(TEMPORARY_LAYER_TRIGGER, MAIN_MODELS), (TEMPORARY_LAYER, MAIN_MODELS)],
              signals=[BANK_CHANGING], cancel=[Condition(BAY_LOCK, "Equals", "0")]),
]

# A fader bank key pressed turns the control bay to its output bank.
BANK_LINK = Link("Link from Input Fader Pages to Output Fader Pages", "Dazedazo Bank", "Rovudivado Bank",
                 FADER_BANKS, ROVUDIVADO_BANKS[1:])

BAY_SELECTIONS = [
    BaySelection("Rovudivado", CONTROL_BAY_SELECTIONS, BANK_LINK),
    BaySelection("DazedazoKe1", [Selection("Matrix Encoder Mode", "Interlock",
                                           DESK + "Current Matrix Encoder Mode" + VALUE,
                                           [Selector(mode, f"Matrix Encoder Mode {mode}", led=False)
                                            for mode in ("Level", "Pan", "Trim")], models=["Ke1"])],
                 models=["Ke1"]),
]
