"""The content of system/States as tables: the bay state machines of the
control bay's and the fader bays' touch screens, their mute machines and the
control bay's preview machine, each as states, keys and screens their
rows are built of (content/states.py builds the machines, state, parent,
fallback, entry actions, transitions). Shared by the generator and the lint.

Names chosen here where nothing else fixes one: CHOSEN below (it goes into
the header of each file).
"""

MAIN_MODELS = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]
ALL_MODELS = ["Ke1"] + MAIN_MODELS

CONTROL_BAY_TYPES = ["Rovudivado", "RovudivadoKe1"]
FADER_BAY_TYPES = ["Dazedazo", "DazedazoKe1"]

CHOSEN = [
    'the virtual-bay keys of the confirmation screens "Confirmation OK", "Confirmation OK Input" and '
    '"Confirmation Cancel"',
    'the states "Menu - Master" (after "Select master" in the menu), "Menu - FX" (the same state as '
    '"Menu - FX - Reverix"), "Mute" (fader bays), "Function Keys" and "Mute Groups" (control bay)',
    'the touch modes "Menu", "FX", "FX Selected", "Master", "GEQ", "Show" of "TouchTopLeftMode"',
]

PREVIEW_STATE = "Status\\Categories\\Desk\\Parameters\\Preview Mode\\Attributes\\State"

# --- The control bay's touch screen ----------------------------------------------------------------------------

EFFECTS = range(1, 9)
GEQ_SCREENS = ("MixL", "MixC", "MixR")

# The confirmation protocol: a request written into "ConfirmationRequest" is
# an event of its own name; the state shows its screen, and the answer keys
# write the answer words into "ConfirmedAction" and return.
CONFIRMATIONS = (
    ("Patch Override", "ConfirmPatchOverride", (("Confirmation OK", "Override Patch"),
                                                ("Confirmation OK Input", "Override Input Patch"))),
    ("Insert Override", "ConfirmInsertOverride", (("Confirmation OK", "Override Insert"),)),
)
CONFIRM_KEYS = ("Confirmation OK", "Confirmation OK Input", "Confirmation Cancel")

# --- Mute and preview machines ---------------------------------------------------------------------------------

MUTE_SETUP_SCREEN = "VCA Mute Group"
