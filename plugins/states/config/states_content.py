"""The content of system/States as tables: the bay state machines of the
control bay's and the fader bays' touch screens, their mute machines and the
control bay's preview machine, each as compact rows (state, parent,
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

STATUS = "Status\\Categories\\{}\\Parameters\\{}\\Attributes\\{}"
PREVIEW_STATE = STATUS.format("Desk", "Preview Mode", "State")


# --- Rows ------------------------------------------------------------------------------------------------------


class Event:
    """A named event: bay keys (their "Value" changing to 1, or to one of
    `values`), or bay attributes compared with a value."""

    def __init__(self, name, buttons=(), values=None, compares=()):
        self.name = name
        self.buttons = list(buttons)
        self.values = values
        self.compares = list(compares)


class Set:
    def __init__(self, attribute, value):
        self.attribute, self.value = attribute, value


class Transition:
    """On one of `events` (all `conditions` holding) run `actions` and go to
    `to` ("%" for the return state); `returns` sets the return state."""

    def __init__(self, events, to, actions=(), conditions=(), returns=None):
        self.events = [events] if isinstance(events, str) else list(events)
        self.to = to
        self.actions = list(actions)
        self.conditions = list(conditions)
        if returns is not None:
            self.actions.append(Set("%", returns))


class State:
    def __init__(self, name, parent="", entry=(), transitions=(), fallback="", substitute=None):
        self.name, self.parent, self.fallback = name, parent, fallback
        self.entry = list(entry)
        self.transitions = list(transitions)
        self.substitute = substitute


class Machine:
    def __init__(self, name, bay_types, default, states, bay_events=(), models=None):
        self.name, self.bay_types, self.default = name, list(bay_types), default
        self.states = list(states)
        self.bay_events = list(bay_events)
        self.models = models or ALL_MODELS

    def state_names(self):
        return [s.name for s in self.states]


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


def key_event(button):
    return Event(button.upper(), [button])


def confirmation_events():
    events = [Event(request, compares=[("ConfirmationRequest", request)]) for request, _, _ in CONFIRMATIONS]
    return events + [key_event(key) for key in CONFIRM_KEYS]


def confirmation_states(touch_mode):
    """The confirmation screens of a bay whose touch mode attribute is
    `touch_mode`: entered from any state, left to the state they came from."""
    states = []
    for request, screen, answers in CONFIRMATIONS:
        transitions = [Transition(key.upper(), "%", [Set("ConfirmedAction", answer)]) for key, answer in answers]
        transitions.append(Transition("CONFIRMATION CANCEL", "%"))
        states.append(State(screen, entry=[Set("ConfirmedAction", ""), Set(touch_mode, screen)],
                            transitions=transitions))
    return states


def to_confirmation():
    return [Transition(request, screen) for request, screen, _ in CONFIRMATIONS]


def control_screen(mode, mapping="", menu_screen=""):
    """The entry of a control-bay screen state: its touch mode, the touch
    mapping mode of its encoders, the menu screen's mapping mode."""
    return [Set("TouchTopLeftMode", mode), Set("TouchMappingMode", mapping),
            Set("VirtualStripTouchMappingMode_MenuScreen", menu_screen)]


def rovudivado_machine():
    menu = Transition("MENU", "Menu")
    leave = [menu] + to_confirmation()
    select_effect = [Transition(f"SELECT EFFECT {n}", "Menu - FX - Selected", [Set("SelectedItem", str(n))])
                     for n in EFFECTS]
    show_geq = [Transition(f"SHOW GEQ SCREEN {screen.upper()}", f"GEQ Function Overview - {screen}")
                for screen in GEQ_SCREENS]
    states = [
        State("Default Rovudivado", entry=control_screen(""), transitions=leave),
        State("Menu", "Default Rovudivado", control_screen("Menu"),
              [Transition("MENU", "Default Rovudivado"), Transition("EXIT", "Default Rovudivado"),
               Transition("MENU FX", "Menu - FX - Reverix"), Transition("MENU SHOW", "Menu - Show"),
               Transition("SELECT MASTER", "Menu - Master")] + to_confirmation()),
        State("Menu - FX - Reverix", "Menu", control_screen("FX"),
              select_effect + [Transition("EXIT", "Menu")] + leave),
        State("Menu - FX", substitute="Menu - FX - Reverix"),
        State("Menu - FX - Selected", "Menu - FX - Reverix", control_screen("FX Selected", "Effect"),
              select_effect + [Transition("MENU FX", "Menu - FX - Reverix"),
                               Transition("EXIT", "Menu - FX - Reverix")] + leave),
        State("Menu - Master", "Menu", control_screen("Master"), show_geq + [Transition("EXIT", "Menu")] + leave),
        State("Menu - Show", "Menu", control_screen("Show", menu_screen="MainMenu_Show"),
              [Transition("EXIT", "Menu")] + leave),
    ]
    for screen in GEQ_SCREENS:
        states.append(State(f"GEQ Function Overview - {screen}", "Menu - Master", control_screen("GEQ"),
                            show_geq + [Transition("EXIT", "Menu - Master")] + leave))
    states += confirmation_states("TouchTopLeftMode")
    keys = ["Menu", "Exit", "Menu FX", "Menu Show", "Select master"] + [f"Select Effect {n}" for n in EFFECTS]
    keys += [f"Show GEQ Screen {screen}" for screen in GEQ_SCREENS]
    return Machine("TactronixStateMachine", CONTROL_BAY_TYPES, "Default Rovudivado", states,
                   [key_event(key) for key in keys] + confirmation_events())


# --- The fader bays' touch screens ----------------------------------------------------------------------------


def dazedazo_machine():
    states = [State("Default Dazedazo", entry=[Set("TouchMode", "")], transitions=to_confirmation())]
    states += confirmation_states("TouchMode")
    return Machine("TactronixStateMachine", FADER_BAY_TYPES, "Default Dazedazo", states, confirmation_events())


# --- Mute and preview machines ---------------------------------------------------------------------------------

MUTE_SETUP_SCREEN = "VCA Mute Group"


def mute_machines():
    """The fader bays' mute keys stay on their mutes; the control bay's mute
    machine follows the mute-group set-up screen."""
    fader = Machine("FaderMuteStateMachine", FADER_BAY_TYPES, "Mute", [State("Mute")])
    control = Machine("FaderMuteStateMachine", CONTROL_BAY_TYPES, "Function Keys", [
        State("Function Keys", transitions=[Transition("MUTE SETUP OPENED", "Mute Groups")]),
        State("Mute Groups", "Function Keys", transitions=[Transition("MUTE SETUP CLOSED", "Function Keys")]),
    ], [Event("MUTE SETUP OPENED", compares=[("CurrentSetupScreen", MUTE_SETUP_SCREEN)]),
        Event("MUTE SETUP CLOSED", compares=[("CurrentSetupScreen", "")])])
    return [fader, control]


def preview_machine():
    return Machine("PreviewStateMachine", CONTROL_BAY_TYPES, "NoPreview", [
        State("NoPreview", entry=[Set(PREVIEW_STATE, "Off")], transitions=[Transition("PREVIEW", "Preview")]),
        State("Preview", entry=[Set(PREVIEW_STATE, "On")], transitions=[Transition("PREVIEW", "NoPreview")]),
    ], [Event("PREVIEW", ["Preview Mode"])])


FILES = {
    "RovudivadoScreenStates.xml": rovudivado_machine,
    "DazedazoScreenStates.xml": dazedazo_machine,
    "FaderMuteStates.xml": mute_machines,
    "PreviewStates.xml": preview_machine,
}


def machines(file_name):
    made = FILES[file_name]()
    return made if isinstance(made, list) else [made]
