"""Writes system/States: the bay state machines of the touch screens, the mute
keys and the preview, built from the tables of plugins/states/config/states_content.py.

    python3 -m content states OUTPUT_FOLDER

One file serves every model (the folder holds no model variants); an element
meant for some models only carries ProductName.
"""

from xml.sax.saxutils import escape, quoteattr

from content import descriptions

content = descriptions.table_module("states", "states_content")

SOURCE = "plugins/states/config/states_content.py"


# --- The machines' rows -----------------------------------------------------------------------------------------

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


class StripIndex:
    """Writes the strip index of the event (its strip's, from 0) into the bay's `attribute`."""

    def __init__(self, attribute):
        self.attribute = attribute


class SelectEffect:
    """Points the bay's `attribute` at the virtual effect named by its `source` attribute."""

    def __init__(self, attribute, source):
        self.attribute, self.source = attribute, source


class SelectBay:
    """Points the bay's `attribute` at the bay itself."""

    def __init__(self, attribute):
        self.attribute = attribute


class ClearEffect:
    """Points the bay's `attribute` at no effect."""

    def __init__(self, attribute):
        self.attribute = attribute


class SelectStrip:
    """Points the bay's `attribute` at the event's strip, or copies the strip's
    attribute `strip_attribute` into it."""

    def __init__(self, attribute, strip_attribute=None):
        self.attribute, self.strip_attribute = attribute, strip_attribute


def touch_cells(mode):
    """The touch cells' mapping: "Strip" on a page drawn per strip, "Bay" on a
    full-width page, whose keys are the bay's own."""
    return [Set("TouchCellMappingMode", mode), SelectBay("TouchCellBay")]


FX_TYPE_STATE = "Menu - FX - Configure FX Type"
FX_CATEGORY_STATE = "Menu - FX - Configure FX Type - Category"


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
    """A machine; `conditions` its bay conditions [(name, attribute, value)], which transitions name."""

    def __init__(self, name, bay_types, default, states, bay_events=(), models=None, conditions=(), strip_events=(),
                 global_events=(), assigned_events=(), strip_conditions=()):
        """`strip_events` are the keys of the bay's own strips, `assigned_events` those of the strips its
        physical strips show; a condition is (name, attribute, value) or (name, attribute, value, whether it
        holds while the attribute differs), `strip_conditions` on the strip of the event."""
        self.name, self.bay_types, self.default = name, list(bay_types), default
        self.states = list(states)
        self.bay_events = list(bay_events)
        self.global_events = list(global_events)
        self.strip_events = list(strip_events)
        self.assigned_events = list(assigned_events)
        self.models = models or content.ALL_MODELS
        self.conditions = list(conditions)
        self.strip_conditions = list(strip_conditions)

    def state_names(self):
        return [s.name for s in self.states]


# --- The control bay's touch screen ----------------------------------------------------------------------------

def key_event(button):
    return Event(button.upper(), [button])


def confirmation_events():
    events = [Event(request, compares=[("ConfirmationRequest", request)])
              for request, _, _ in content.CONFIRMATIONS]
    return events + [key_event(key) for key in content.CONFIRM_KEYS]


def confirmation_states(touch_mode):
    """The confirmation screens of a bay whose touch mode attribute is
    `touch_mode`: entered from any state, left to the state they came from."""
    states = []
    for request, screen, answers in content.CONFIRMATIONS:
        transitions = [Transition(key.upper(), "%", [Set("ConfirmedAction", answer)]) for key, answer in answers]
        transitions.append(Transition("CONFIRMATION CANCEL", "%"))
        states.append(State(screen, entry=[Set("ConfirmedAction", ""), Set(touch_mode, screen)] + touch_cells("Bay"),
                            transitions=transitions))
    return states


def to_confirmation():
    return [Transition(request, screen) for request, screen, _ in content.CONFIRMATIONS]


# --- The clipboard-library screen ------------------------------------------------------------------------------

def library_requests():
    return ([request for request, _ in content.LIBRARY_CONFIRMATIONS] +
            [request for request, _ in content.LIBRARY_KEYBOARDS] + list(content.LIBRARY_NOTICES))


def library_events():
    events = [Event(request, compares=[("ConfirmationRequest", request)]) for request in library_requests()]
    return events + [key_event(key) for key, _ in content.LIBRARY_KEYS]


def to_library_pages():
    """From any state of the control bay: a library page on its request, the
    library screen on its keys (opened for copying to or pasting from it)."""
    opens = [Transition(key.upper(), content.LIBRARY_SCREEN, [Set(content.LIBRARY_STATE, purpose)])
             for key, purpose in content.LIBRARY_KEYS]
    return [Transition(request, request) for request in library_requests()] + opens


def library_states():
    """The library screen and its pages; a page returns to the state it came from."""
    def page(name):
        return [Set("ConfirmedAction", ""), Set("TouchTopLeftMode", name)] + touch_cells("Bay")

    states = [State(content.LIBRARY_SCREEN, "Default Rovudivado",
                    control_screen(content.LIBRARY_SCREEN_MODE) + [Set(content.LIBRARY_OPEN, "1")],
                    [Transition("EXIT", "Default Rovudivado", [Set(content.LIBRARY_OPEN, "0")]),
                     Transition("MENU", "Menu", [Set(content.LIBRARY_OPEN, "0")])] + to_confirmation() +
                    to_library_pages())]
    for request, answer in content.LIBRARY_CONFIRMATIONS:
        states.append(State(request, entry=page(request),
                            transitions=[Transition("CONFIRMATION OK", "%", [Set("ConfirmedAction", answer)]),
                                         Transition("CONFIRMATION CANCEL", "%")]))
    for request, text in content.LIBRARY_KEYBOARDS:
        states.append(State(request, entry=page(request) + [Set("KeyboardInputLongLabel", text)],
                            transitions=[Transition("EXIT", "%", [Set("KeyboardInputLongLabel", "")])]))
    for request in content.LIBRARY_NOTICES:
        states.append(State(request, entry=page(request),
                            transitions=[Transition("CONFIRMATION OK", "%"), Transition("CONFIRMATION CANCEL", "%")]))
    return states


# --- The show menu's questions ------------------------------------------------------------------------------

def show_requests():
    return ([request for request, *_ in content.SHOW_CONFIRMATIONS] +
            [request for request, _ in content.SHOW_KEYBOARDS] + list(content.SHOW_NOTICES))


def show_events():
    return [Event(request, compares=[("ConfirmationRequest", request)]) for request in show_requests()]


def to_show_pages(keep_return=False):
    """A show menu page on its request; from another page the return state
    stays the one the first page came from."""
    returns = "%" if keep_return else None
    return [Transition(request, request, returns=returns) for request in show_requests()]


def show_states():
    """The show menu's pages; a page returns to the state it came from."""
    def page(name):
        return [Set("ConfirmedAction", ""), Set("TouchTopLeftMode", name)] + touch_cells("Bay")

    states = []
    for request, ok, ok_input, cancel, then in content.SHOW_CONFIRMATIONS:
        answers = [Transition("CONFIRMATION OK", then or "%", [Set("ConfirmedAction", ok)],
                              returns="%" if then else None)]
        if ok_input is not None:
            answers.append(Transition("CONFIRMATION OK INPUT", "%", [Set("ConfirmedAction", ok_input)]))
        if cancel is not None:
            word, reopened = cancel
            answers.append(Transition("CONFIRMATION CANCEL", reopened, [Set("ConfirmedAction", word)], returns="%"))
        else:
            answers.append(Transition("CONFIRMATION CANCEL", "%"))
        states.append(State(request, entry=page(request), transitions=answers + to_show_pages(True)))
    for request, text in content.SHOW_KEYBOARDS:
        states.append(State(request, entry=page(request) + [Set("KeyboardInputLongLabel", text)],
                            transitions=[Transition("EXIT", "%", [Set("KeyboardInputLongLabel", "")])] +
                            to_show_pages(True)))
    for request in content.SHOW_NOTICES:
        states.append(State(request, entry=page(request),
                            transitions=[Transition("CONFIRMATION OK", "%"), Transition("CONFIRMATION CANCEL", "%")]))
    return states


# --- The main menu's tabs, the System menu and the power-off page ------------------------------------------------

def tab_keys():
    return [content.MENU_TAB_KEY.format(label) for label, _, _ in content.MENU_TABS]


def to_tabs():
    """From a page that shows the tab row: each tab's page."""
    return [Transition(content.MENU_TAB_KEY.format(label).upper(), state) for label, state, _ in content.MENU_TABS]


def tab_entry(state):
    """The "CurrentMenu" of the tab whose page the state shows."""
    return [Set("CurrentMenu", label) for label, tab_state, _ in content.MENU_TABS if tab_state == state]


def to_power_off():
    return [Transition(content.POWER_KEY.upper(), content.POWER_OFF_STATE)]


def menu_page_states(leave):
    """The System menu's pages and the GPIO, sync, MIDI and ZAZO pages: each shows the tab row, EXIT goes back
    to the main menu; the GPIO page's unit keys choose the I/O unit it shows."""
    categories = [Transition(key.upper(), page) for key, page in content.SYSTEM_CATEGORY_KEYS]
    network = [Transition(key.upper(), page) for key, page in content.NETWORK_PAGE_KEYS]
    network_pages = {page for _, page in content.NETWORK_PAGE_KEYS}
    boxes = [Transition(key.upper(), content.STAGEBOX_PAGE, [Set("SelectedItem", box)])
             for key, box in content.STAGEBOX_KEYS]
    states = []
    for page, mode in content.SYSTEM_PAGES:
        keys = categories + (network if page in network_pages else []) + (
            boxes if page == content.STAGEBOX_PAGE else [])
        states.append(State(page, "Menu", control_screen(mode) + [Set("CurrentMenu", "SYSTEM")],
                            keys + to_tabs() + [Transition("EXIT", "Menu")] + leave))
    # The unit keys stay on the GPIO page (a transition to the page itself keeps its way back).
    units = [Transition(key.upper(), "Menu - GPIO", [Set("CurrentMenuGPIOScreen", unit)])
             for key, unit in content.GPIO_SCREEN_KEYS]
    for _, state, mode in content.MENU_TABS:
        if state.startswith("Menu - ") and not any(state == made.name for made in states) and \
                state not in ("Menu - Show", "Menu - FX - Reverix"):
            keys = units if state == "Menu - GPIO" else []
            states.append(State(state, "Menu", control_screen(mode) + tab_entry(state),
                                keys + to_tabs() + [Transition("EXIT", "Menu")] + leave))
    return states


def power_off_state():
    """The power-off page: entered from any page of the control bay, left to it on cancel."""
    answers = [Transition(content.POWER_OFF_ANSWERS[0][0].upper(), "%",
                          [Set("ConfirmedAction", content.POWER_OFF_ANSWERS[0][1])]),
               Transition(content.POWER_OFF_ANSWERS[1][0].upper(), "%",
                          [Set("ConfirmedAction", content.POWER_OFF_ANSWERS[1][1])], conditions=["Emulation Off"]),
               Transition("CONFIRMATION CANCEL", "%")]
    return State(content.POWER_OFF_STATE, entry=[Set("ConfirmedAction", ""),
                                                 Set("TouchTopLeftMode", content.POWER_OFF_MODE)] +
                 touch_cells("Bay"), transitions=answers)


# --- The cue list's questions ------------------------------------------------------------------------------

def cuelist_events():
    return [key_event(key) for key, *_ in content.CUELIST_CONFIRMATIONS]


def to_cuelist_pages():
    return [Transition(key.upper(), page) for key, page, *_ in content.CUELIST_CONFIRMATIONS]


def cuelist_states():
    """The cue list's question pages, their answer keys the bay's own; a page returns to the state it came
    from. An update question first asks the cue list for its text."""
    states = []
    for _, page, answer, cancel, update in content.CUELIST_CONFIRMATIONS:
        entry = [Set("ConfirmedAction", "")]
        if update:
            entry.append(Set(content.UPDATE_STRING, content.UPDATE_NAME_REQUEST))
        entry += [Set("TouchTopLeftMode", page)] + touch_cells("Bay")
        states.append(State(page, entry=entry, transitions=[
            Transition("CONFIRMATION OK", "%", [Set("ConfirmedAction", answer)]),
            Transition("CONFIRMATION CANCEL", "%", [Set("ConfirmedAction", cancel)] if cancel else [])]))
    return states


def control_screen(mode, mapping="", menu_screen=""):
    """The entry of a control-bay screen state: its touch mode, the touch
    mapping mode of its encoders, the menu screen's mapping mode, its touch
    cells' (the strips' own on the default page, the bay's on every other)."""
    return [Set("TouchTopLeftMode", mode), Set("TouchMappingMode", mapping),
            Set("VirtualStripTouchMappingMode_MenuScreen", menu_screen)] + touch_cells("Bay" if mode else "Strip")


def setup_page_events():
    """The owners' attributes that open and close the setup pages (a bay's keys or the probe write them)."""
    return [Event("STRIP ASSIGNMENT OPENED", compares=[("TouchMode", content.STRIP_ASSIGNMENT)]),
            Event("STRIP ASSIGNMENT CLOSED", compares=[("TouchMode", "")]),
            Event("FUNCTION KEY SETUP OPENED", compares=[("CurrentSetupScreen", content.FUNCTION_KEY_SETUP_SCREEN)])]


CHANNEL_LINK_EVENTS = (("CHANNEL LINK OPENED", "CHANNEL LINK CLOSED"),
                       ("CHANNEL LINK PAGE OPENED", "CHANNEL LINK PAGE CLOSED"))


def channel_link_events(*touch_modes):
    return [event for mode, (opened, closed) in zip(touch_modes, CHANNEL_LINK_EVENTS)
            for event in (Event(opened, compares=[(mode, content.CHANNEL_LINK_MODE)]),
                          Event(closed, compares=[(mode, "")]))]


def channel_link_opened(touch_modes):
    return [opened for (opened, _), _ in zip(CHANNEL_LINK_EVENTS, touch_modes)]


def channel_link_state(parent, touch_modes, entry, leave):
    """The channel link page of a bay whose page follows one of `touch_modes` (its screen the first): each of them
    "Pairing" opens it; EXIT, MENU (where `leave` has it) or one of them emptied leaves it, emptying them all."""
    closed = [Set(mode, "") for mode in touch_modes]
    return State(content.CHANNEL_LINK_STATE, parent,
                 entry + [Set(mode, content.CHANNEL_LINK_MODE) for mode in touch_modes],
                 [Transition("EXIT", parent, closed),
                  Transition([closed_event for (_, closed_event), _ in zip(CHANNEL_LINK_EVENTS, touch_modes)], parent,
                             closed)] +
                 [Transition(t.events, t.to, t.actions + closed) if t.events == ["MENU"] else t for t in leave])


def function_key_setup_state(leave):
    """The function key setup page: MENU or EXIT leave it and close FunctionKeySetup's setup screen."""
    closed = [Set("CurrentSetupScreen", "")]
    return State(content.FUNCTION_KEY_SETUP_STATE, "Default Rovudivado",
                 control_screen(content.FUNCTION_KEY_SETUP_MODE) +
                 [Set("CurrentSetupScreen", content.FUNCTION_KEY_SETUP_SCREEN)],
                 [Transition("EXIT", "Default Rovudivado", closed), Transition("MENU", "Menu", closed)] +
                 [t for t in leave if t.to != "Menu"])


def to_channel_scope():
    return [Transition(content.CHANNEL_SCOPE_KEY.upper(), content.CHANNEL_SCOPE_STATE)]


def channel_scope_state(leave):
    """The channel scope page: its key again or EXIT goes back to the page it came from; every way out ends the
    channel scope model's configuration."""
    off = [Set(content.CHANNEL_SCOPE_ACTIVE, "0")]
    back = [Transition([content.CHANNEL_SCOPE_KEY.upper(), "EXIT"], "%", off)]
    away = [Transition(t.events, t.to, t.actions + off, t.conditions) for t in leave
            if content.CHANNEL_SCOPE_KEY.upper() not in t.events]
    return State(content.CHANNEL_SCOPE_STATE,
                 entry=control_screen(content.CHANNEL_SCOPE_MODE, menu_screen=content.CHANNEL_SCOPE_MODE) +
                 [Set(content.CHANNEL_SCOPE_ACTIVE, "1")], transitions=back + away)


def to_setup_pages():
    return [Transition(key.upper(), state) for key, state, _, _ in content.SETUP_PAGES]


def setup_page_states(leave):
    """The pages the control bay's set-up keys open: the key again or EXIT goes back to the page it came from; on
    every way out the key's lamp goes out and the setup screen the page opened closes."""
    states = []
    for key, name, mode, screen in content.SETUP_PAGES:
        lamp = content.COPYPASTE_LAMP.format(key)
        tactronix = content.SETUP_PAGE_TACTRONIX.get(key)
        off = [Set(lamp, "0")] + ([Set("CurrentSetupScreen", "")] if screen else [])
        off += [Set("TactronixMode", "")] if tactronix else []
        back = [Transition([key.upper(), "EXIT"], "%", off)]
        away = [Transition(t.events, t.to, t.actions + off, t.conditions) for t in leave if key.upper() not in t.events]
        entry = (control_screen(mode) if mode else []) + [Set(lamp, "1")]
        entry += [Set("CurrentSetupScreen", screen)] if screen else []
        entry += [Set("TactronixMode", tactronix)] if tactronix else []
        states.append(State(name, entry=entry, transitions=back + away))
    return states


def to_output_pages():
    return [Transition(content.OUTPUT_PAGES_KEY.upper(), content.OUTPUT_PAGES[0][0])]


def output_pages_states(leave):
    """The control bay's strip assignment: its strip selection, a strip's page key the source page (that strip the
    bay's selected strip, which the page's title names), EXIT back; the key again goes back to the default page and
    every way out ends the strip assignment (its touch mode emptied, the key's lamp out)."""
    (selection, selection_menu), (source, source_menu) = content.OUTPUT_PAGES
    lamp = content.COPYPASTE_LAMP.format(content.OUTPUT_PAGES_KEY)
    unselected = [Set("SelectedStripIndex", "-1")]
    off = [Set("TouchMode", ""), Set("CurrentMenu", ""), Set(lamp, "0")] + unselected
    key = content.OUTPUT_PAGES_KEY.upper()
    away = [Transition(key, "Default Rovudivado", off)]
    away += [Transition(t.events, t.to, t.actions + off, t.conditions) for t in leave if key not in t.events]
    entry = control_screen(content.STRIP_ASSIGNMENT) + [Set("TouchMode", content.STRIP_ASSIGNMENT), Set(lamp, "1")]
    return [State(selection, "Default Rovudivado", entry + [Set("CurrentMenu", selection_menu)],
                  [Transition("STRIP PAGE KEY", source, [StripIndex("SelectedStripIndex")])] + away),
            State(source, selection, [Set("CurrentMenu", source_menu)],
                  [Transition("EXIT", selection, unselected)] + away)]


def rovudivado_machine():
    menu = Transition("MENU", "Menu")
    leave = [menu] + to_confirmation() + to_library_pages() + to_show_pages() + to_power_off() + to_cuelist_pages()
    leave += to_channel_scope() + to_setup_pages() + to_output_pages()
    setup_pages = [Transition("FUNCTION KEY SETUP OPENED", content.FUNCTION_KEY_SETUP_STATE),
                   Transition("CHANNEL LINK OPENED", content.CHANNEL_LINK_STATE)]
    setup_leave = list(leave)
    leave = leave + setup_pages
    select_effect = [Transition(f"SELECT EFFECT {n}", "Menu - FX - Selected", [Set("SelectedItem", str(n))])
                     for n in content.EFFECTS]
    fx_type_keys = [Transition(f"FX TYPE CATEGORY {category.upper()}", FX_CATEGORY_STATE,
                               [Set(content.FX_CATEGORY, category)]) for category in content.FX_CATEGORIES]
    fx_type_keys += [Transition("EXIT", "Menu - FX - Selected"), Transition("MENU FX", "Menu - FX - Reverix")] + leave
    show_geq = [Transition(f"SHOW GEQ SCREEN {screen.upper()}", f"GEQ Function Overview - {screen}")
                for screen in content.GEQ_SCREENS]
    states = [
        State("Default Rovudivado", entry=control_screen(""), transitions=leave),
        State("Menu", "Default Rovudivado", control_screen("Menu") + tab_entry("Menu"),
              [Transition("MENU", "Default Rovudivado"), Transition("EXIT", "Default Rovudivado"),
               Transition("MENU FX", "Menu - FX - Reverix"), Transition("MENU SHOW", "Menu - Show"),
               Transition("SELECT MASTER", "Menu - Master")] + [t for t in to_tabs() if t.to != "Menu"] +
              to_confirmation() + to_library_pages() + to_show_pages() + to_power_off() + to_cuelist_pages() +
              to_channel_scope() + to_setup_pages() + to_output_pages()),
        State("Menu - FX - Reverix", "Menu", control_screen("FX") + tab_entry("Menu - FX - Reverix"),
              select_effect + [Transition("EXIT", "Menu")] + to_tabs() + leave),
        State("Menu - FX", substitute="Menu - FX - Reverix"),
        State("Menu - FX - Selected", "Menu - FX - Reverix",
              [SelectEffect("SelectedVirtualEffect", "SelectedItem")] + control_screen("FX Selected", "Effect"),
              select_effect + [Transition(content.FX_TYPE_KEY.upper(), FX_TYPE_STATE),
                               Transition("MENU FX", "Menu - FX - Reverix"),
                               Transition("EXIT", "Menu - FX - Reverix")] + to_tabs() + leave,
              fallback="Menu - FX - Reverix"),
        State(FX_TYPE_STATE, "Menu - FX - Selected", control_screen(content.FX_TYPE_KEY), fx_type_keys),
        # A category chosen: the page stays as it is (entering the page again
        # would show the unit's own category).
        State(FX_CATEGORY_STATE, FX_TYPE_STATE, transitions=fx_type_keys),
        State("Menu - Master", "Menu", control_screen("Master"),
              show_geq + [Transition("EXIT", "Menu")] + to_tabs() + leave),
        State("Menu - Show", "Menu", control_screen("Show", menu_screen="MainMenu_Show") + tab_entry("Menu - Show"),
              [Transition("EXIT", "Menu")] + to_tabs() + leave),
    ]
    states += menu_page_states(leave)
    states.append(function_key_setup_state(setup_leave))
    states.append(channel_link_state("Default Rovudivado", ["TouchMode"], control_screen(content.CHANNEL_LINK_MODE),
                                     setup_leave))
    states.append(power_off_state())
    states.append(channel_scope_state(leave))
    states += setup_page_states(leave)
    states += output_pages_states(leave)
    for screen in content.GEQ_SCREENS:
        states.append(State(f"GEQ Function Overview - {screen}", "Menu - Master", control_screen("GEQ"),
                            show_geq + [Transition("EXIT", "Menu - Master")] + to_tabs() + leave))
    states += confirmation_states("TouchTopLeftMode")
    states += library_states()
    states += show_states()
    states += cuelist_states()
    keys = ["Menu", "Exit", "Menu FX", "Menu Show", "Select master"] + [f"Select Effect {n}" for n in content.EFFECTS]
    keys += [f"Show GEQ Screen {screen}" for screen in content.GEQ_SCREENS]
    keys += [content.FX_TYPE_KEY] + [f"FX Type Category {category}" for category in content.FX_CATEGORIES]
    keys += tab_keys() + [key for key, _ in content.SYSTEM_CATEGORY_KEYS + content.NETWORK_PAGE_KEYS]
    keys += [key for key, _ in content.STAGEBOX_KEYS + content.GPIO_SCREEN_KEYS] + [content.POWER_KEY]
    keys += [content.CHANNEL_SCOPE_KEY] + [key for key, _, _, _ in content.SETUP_PAGES] + [content.OUTPUT_PAGES_KEY]
    return Machine("TactronixStateMachine", content.CONTROL_BAY_TYPES, "Default Rovudivado", states,
                   [key_event(key) for key in keys] + confirmation_events() + library_events() +
                   show_events() + cuelist_events() + setup_page_events()[2:] + channel_link_events("TouchMode"),
                   conditions=content.BAY_CONDITIONS,
                   strip_events=[Event("STRIP PAGE KEY", content.OUTPUT_PAGE_KEYS)])


# --- The fader bays' touch screens ----------------------------------------------------------------------------


# A fader bay's channel link page shows on its "TouchTopLeftMode"; ChannelGrouping's page of the bay follows that
# mode on a bay of type "Dazedazo" and its "TouchMode" on any other (a Ke1's "DazedazoKe1"): either opens the page,
# which sets both.
FADER_LINK_MODES = ("TouchTopLeftMode", "TouchMode")


def dazedazo_machine():
    """The fader bays' touch screens: the strips' own page, the strip assignment's two pages (opened by the bay's
    touch mode or the control bay's setup screen), the channel link page (on either of `FADER_LINK_MODES`) and
    the confirmation screens."""
    (selection, selection_menu), (source, source_menu) = content.STRIP_ASSIGNMENT_PAGES
    # The source page's title names the strip its page key chose (the bay's selected strip until the page goes).
    unselected = [Set("SelectedStripIndex", "-1")]
    closed = Transition(["STRIP ASSIGNMENT CLOSED", "STRIP ASSIGNMENT SETUP CLOSED"], "Default Dazedazo", unselected)
    states = [State("Default Dazedazo", entry=[Set("TouchMode", "")] + touch_cells("Strip"),
                    transitions=to_confirmation() + [Transition(["STRIP ASSIGNMENT OPENED",
                                                                 "STRIP ASSIGNMENT SETUP OPENED"], selection),
                                                     Transition(channel_link_opened(FADER_LINK_MODES),
                                                                content.CHANNEL_LINK_STATE)]),
              State(selection, "Default Dazedazo", [Set("TouchMode", content.STRIP_ASSIGNMENT),
                                                    Set("CurrentMenu", selection_menu)] + touch_cells("Strip"),
                    [Transition("STRIP PAGE KEY", source, [StripIndex("SelectedStripIndex")]), closed] +
                    to_confirmation()),
              State(source, selection, [Set("CurrentMenu", source_menu)] + touch_cells("Bay"),
                    [Transition("EXIT", selection, unselected), closed] + to_confirmation()),
              channel_link_state("Default Dazedazo", FADER_LINK_MODES, touch_cells("Bay"), to_confirmation())]
    states += confirmation_states("TouchMode")
    return Machine("TactronixStateMachine", content.FADER_BAY_TYPES, "Default Dazedazo", states,
                   confirmation_events() + [key_event("Exit")] + setup_page_events()[:2] +
                   channel_link_events(*FADER_LINK_MODES),
                   strip_events=[Event("STRIP PAGE KEY", content.STRIP_PAGE_KEYS)],
                   global_events=[Event(f"STRIP ASSIGNMENT SETUP {name}",
                                        compares=[(content.CONTROL_SETUP_SCREEN, value)])
                                  for name, value in (("OPENED", content.STRIP_ASSIGNMENT_SETUP_SCREEN),
                                                      ("CLOSED", ""))])


# --- Mute and preview machines ---------------------------------------------------------------------------------

def mute_machines():
    """The fader bays' mute keys stay on their mutes; the control bay's mute
    machine follows the mute-group set-up screen."""
    fader = Machine("FaderMuteStateMachine", content.FADER_BAY_TYPES, "Mute", [State("Mute")])
    control = Machine("FaderMuteStateMachine", content.CONTROL_BAY_TYPES, "Function Keys", [
        State("Function Keys", transitions=[Transition("MUTE SETUP OPENED", "Mute Groups")]),
        State("Mute Groups", "Function Keys", transitions=[Transition("MUTE SETUP CLOSED", "Function Keys")]),
    ], [Event("MUTE SETUP OPENED", compares=[("CurrentSetupScreen", content.MUTE_SETUP_SCREEN)]),
        Event("MUTE SETUP CLOSED", compares=[("CurrentSetupScreen", "")])])
    return [fader, control]


def preview_machine():
    return Machine("PreviewStateMachine", content.CONTROL_BAY_TYPES, "NoPreview", [
        State("NoPreview", entry=[Set(content.PREVIEW_STATE, "Off")], transitions=[Transition("PREVIEW", "Preview")]),
        State("Preview", entry=[Set(content.PREVIEW_STATE, "On")], transitions=[Transition("PREVIEW", "NoPreview")]),
    ], [Event("PREVIEW", ["Preview Mode"])])


def strip_select_machine(bay_types, control):
    """The strip selection of the control bays (`control`) or of the fader bays: a channel strip's select key
    selects its strip on its bay and on the control bay, and the effect inserted on its channel on the control
    bay (none when it has none); while a setup mode has the select keys nothing changes, and while an effect
    page of the control bay shows the rack's unit its selected effect stays."""
    on_control = "" if control else content.CONTROL_BAY
    # The control bay's touch screens bind a strip's fields to the selected effect when the selected strip
    # changes: the effect is chosen first, the strip last.
    if control:
        index, strip = [StripIndex("SelectedStripIndex")], [SelectStrip("SelectedVirtualStrip")]
    else:
        index = [StripIndex("SelectedStripIndex"), SelectStrip("SelectedVirtualStrip"),
                 Set(on_control + "SelectedStripIndex", "-1")]
        strip = [SelectStrip(on_control + "SelectedVirtualStrip")]
    effect = on_control + "SelectedVirtualEffect"
    keep_effect = ["Selection Off"]
    follow = keep_effect + [f"Not {mode}" for mode in content.EFFECT_PAGES]
    conditions = [("Selection Off", content.SELECTION_ACTIVE, "0")] + [
        (f"Not {mode}", on_control + "TouchTopLeftMode", mode, True) for mode in content.EFFECT_PAGES]
    event = "STRIP SELECT"
    state = State(content.STRIP_SELECT_STATE, transitions=[
        # The inserted effect's name is a mixer effect's, which the desk has an effect of.
        Transition(event, content.STRIP_SELECT_STATE,
                   index + [ClearEffect(effect), SelectStrip(content.STRIP_EFFECT, "InsertedEffect"),
                            SelectEffect(effect, content.STRIP_EFFECT)] + strip,
                   conditions=follow + [content.STRIP_HAS_EFFECT[0]]),
        Transition(event, content.STRIP_SELECT_STATE, index + [ClearEffect(effect)] + strip, conditions=follow),
        Transition(event, content.STRIP_SELECT_STATE, index + strip, conditions=keep_effect)])
    return Machine(content.STRIP_SELECT_MACHINE, bay_types, content.STRIP_SELECT_STATE, [state],
                   assigned_events=[Event(event, [content.STRIP_SELECT_KEY])], conditions=conditions,
                   strip_conditions=[content.STRIP_HAS_EFFECT])


def strip_select_machines():
    return [strip_select_machine(content.CONTROL_BAY_TYPES, True), strip_select_machine(content.FADER_BAY_TYPES, False)]


def copypaste_machine():
    """The control bay's COPY and PASTE keys: each enters its mode from the
    other or from neither and leaves it when pressed again; the status
    "State" and the two lamps follow."""
    key_of = {"Copy": "CopyPaste Copy", "Paste": "CopyPaste Paste"}
    states = []
    for name, value, lamp in content.COPYPASTE_MODES:
        entry = [Set(content.COPYPASTE_STATE, value)]
        entry += [Set(content.COPYPASTE_LAMP.format(key), "1" if key == lamp else "0")
                  for key in content.COPYPASTE_KEYS]
        transitions = [Transition(key.upper(), "CopyPaste Off" if key == lamp else key_of[key])
                       for key in content.COPYPASTE_KEYS]
        states.append(State(name, entry=entry, transitions=transitions))
    return Machine("CopyPasteStateMachine", content.CONTROL_BAY_TYPES, "CopyPaste Off", states,
                   [key_event(key) for key in content.COPYPASTE_KEYS])


FILES = {
    "RovudivadoScreenStates.xml": rovudivado_machine,
    "DazedazoScreenStates.xml": dazedazo_machine,
    "FaderMuteStates.xml": mute_machines,
    "PreviewStates.xml": preview_machine,
    "CopyPasteStates.xml": copypaste_machine,
    "StripSelectStates.xml": strip_select_machines,
}


def machines(file_name):
    made = FILES[file_name]()
    return made if isinstance(made, list) else [made]


# --- The files -------------------------------------------------------------------------------------------------

def text(tag, value):
    return f"<{tag}/>" if value == "" else f"<{tag}>{escape(value)}</{tag}>"


def filtered(models):
    return "" if list(models) == content.ALL_MODELS else f" ProductName={quoteattr(','.join(models))}"


def actions(rows, indent):
    lines = [f"{indent}<Actions>"]
    for row in rows:
        if isinstance(row, SelectBay):
            lines.append(f"{indent}  <VirtualBay>{text('Attribute', row.attribute)}</VirtualBay>")
            continue
        if isinstance(row, StripIndex):
            lines.append(f"{indent}  <StripIndex>{text('Attribute', row.attribute)}</StripIndex>")
            continue
        if isinstance(row, ClearEffect):
            lines.append(f"{indent}  <VirtualEffect>{text('Attribute', row.attribute)}"
                         f"{text('InvalidVirtualEffect', '')}</VirtualEffect>")
            continue
        if isinstance(row, SelectStrip):
            copied = "" if row.strip_attribute is None else text("StripAttributeName", row.strip_attribute)
            lines.append(f"{indent}  <VirtualStrip>{text('Attribute', row.attribute)}{copied}</VirtualStrip>")
            continue
        if isinstance(row, SelectEffect):
            lines.append(f"{indent}  <VirtualEffect>{text('Attribute', row.attribute)}"
                         f"{text('SourceAttributeName', row.source)}</VirtualEffect>")
            continue
        lines.append(f"{indent}  <Set>{text('Attribute', row.attribute)}{text('Value', row.value)}</Set>")
    lines.append(f"{indent}</Actions>")
    return lines if rows else [f"{indent}<Actions/>"]


def event(row, indent):
    line = f"{indent}<Event>{text('Name', row.name)}"
    for button in row.buttons:
        if row.values is None:
            line += text("Button", button)
        else:
            line += f"<Button>{text('Name', button)}{text('ButtonCompareValue', '|'.join(map(str, row.values)))}</Button>"
    for attribute, value in row.compares:
        line += f"<AttributeCompare>{text('Attribute', attribute)}{text('Value', value)}</AttributeCompare>"
    return line + "</Event>"


def transition(row, indent):
    i2 = indent + "  "
    lines = [f"{indent}<Transition>",
             f"{i2}<Events>" + "".join(f"<Event>{text('Name', e)}</Event>" for e in row.events) + "</Events>"]
    if row.conditions:
        lines.append(f"{i2}<Conditions>" + "".join(f"<Condition>{text('Name', c)}</Condition>"
                                                    for c in row.conditions) + "</Conditions>")
    if row.actions:
        lines += actions(row.actions, i2)
    lines.append(i2 + text("NewState", row.to))
    lines.append(f"{indent}</Transition>")
    return lines


def state(row, indent):
    i2, i3 = indent + "  ", indent + "    "
    if row.substitute is not None:
        return [f"{indent}<State>{text('Name', row.name)}{text('Substitute', row.substitute)}</State>"]
    lines = [f"{indent}<State>", i2 + text("Name", row.name), i2 + text("Parent", row.parent)]
    if row.fallback:
        lines.append(i2 + text("Fallback", row.fallback))
    lines += actions(row.entry, i2)
    if row.transitions:
        lines.append(f"{i2}<Transitions>")
        for t in row.transitions:
            lines += transition(t, i3)
        lines.append(f"{i2}</Transitions>")
    else:
        lines.append(f"{i2}<Transitions/>")
    lines.append(f"{indent}</State>")
    return lines


def section(tag, events, indent):
    if not events:
        return [f"{indent}<{tag}/>"]
    return [f"{indent}<{tag}>"] + [event(e, indent + "  ") for e in events] + [f"{indent}</{tag}>"]


def conditions(tag, rows, indent):
    if not rows:
        return [f"{indent}<{tag}/>"]
    lines = [f"{indent}<{tag}>"]
    for name, attribute, value, *differs in rows:
        operation = text("Operation", "!=") if differs and differs[0] else ""
        lines.append(f"{indent}  <Condition>{text('Name', name)}<AttributeCompare>{text('Attribute', attribute)}"
                     f"{operation}{text('Value', value)}</AttributeCompare></Condition>")
    return lines + [f"{indent}</{tag}>"]


def machine(row):
    lines = [f"  <StateMachine{filtered(row.models)}>", "    " + text("Name", row.name)]
    lines += ["    " + text("BayType", bay_type) for bay_type in row.bay_types]
    lines += section("GlobalEvents", row.global_events, "    ")
    lines += section("BayEvents", row.bay_events, "    ")
    lines += section("StripEvents", row.assigned_events, "    ")
    lines += section("VirtualStripEvents", row.strip_events, "    ")
    lines += conditions("BayConditions", row.conditions, "    ")
    lines += conditions("StripConditions", row.strip_conditions, "    ")
    lines.append("    <States>")
    lines.append("      " + text("DefaultState", row.default))
    for s in row.states:
        lines += state(s, "      ")
    lines.append("    </States>")
    lines.append("  </StateMachine>")
    return lines


def document(file_name):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated by {SOURCE}; edit the tables, not this file. -->",
             "<!-- Names chosen by this configuration where no other subsystem fixes one:"]
    lines += [f"     {line}" for line in content.CHOSEN]
    lines += ["-->", "<StateMachines>"]
    for row in machines(file_name):
        lines += machine(row)
    lines.append("</StateMachines>")
    return "\n".join(lines) + "\n"


def files():
    return {name: document(name) for name in FILES}


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
