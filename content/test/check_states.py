"""Checks system/States against itself and the rest of the built tree, per model:

    python3 -m content.test.check_states STATES_FOLDER SYSTEM_FOLDER

- the folder holds no model variant ("<name>_<model>.xml"), which the Xml
  service would read in place of its base file and once more on its own;
- every state a machine names (default state, new state, fallback, return
  state, substitute) is a state of that machine; a substitute follows its
  state; "%attribute%" names a string attribute of every bay of the machine;
- a state whose entry can fail (a Check, a strip or effect taken from a bay
  attribute or from the event) has a Fallback;
- every transition's event is an event of the machine;
- a button compared with one value compares with -1, 1 or 2; a Check is of
  one of the three kinds;
- per model, on every bay the machine applies to: the bay template declares
  the machine's attribute (others read it from their start); every button is one of the
  bay template's, every relative attribute one of its attributes, every full
  path resolves (status paths in the model's status tree, virtual-bay
  attributes on the bay template, a touch-screen bay's own, strip and
  screen attributes in the screen table for the bay type), and a value
  written into a mapping mode control is a mode of a mapping group that the
  control chooses, or empty;
- the control bay's screen machine holds the states the function keys walk,
  the clipboard-library screen and a page for every request the library
  presenters write, a page for every request of the show menu, a page for
  every question of the cue list (opened by the pulse of its key from some
  state, its OK writing the answer word the cue list acts on), and both
  screen machines the confirmation screens and the channel link page (the
  control bay's the function key setup page, the fader bays' the strip
  assignment's two pages); the fader bays' machine
  starts in "Default Dazedazo", the control bay's in "Default Rovudivado".
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

from content import descriptions
from content.test import check_main
from content.test.check_modeselection import bay_templates, model_bays
from content.test.check_striplogic import children, status_paths, text
from content.test.lint_screenlogic import GUI_BAY_PREFIX, gui_bay_resolves, screen_table

states_content = descriptions.table_module("states", "states_content")

# States other configurations walk or test by name.
FUNCTION_KEY_STATES = ["Menu", "Menu - FX", "Menu - FX - Reverix", "Menu - FX - Selected",
                       "GEQ Function Overview - MixL", "GEQ Function Overview - MixC", "GEQ Function Overview - MixR",
                       "Menu - Show"]
# The pages of the clipboard-library screen: one per request key the library
# presenters write.
LIBRARY_PAGES = [request for request, _ in states_content.LIBRARY_CONFIRMATIONS] + \
    [request for request, _ in states_content.LIBRARY_KEYBOARDS] + list(states_content.LIBRARY_NOTICES)
# The show menu's pages: one per request the show menu writes.
SHOW_PAGES = [request for request, *_ in states_content.SHOW_CONFIRMATIONS] + \
    [request for request, _ in states_content.SHOW_KEYBOARDS] + list(states_content.SHOW_NOTICES)
# The cue list's question pages: one per confirmation key it pulses.
CUELIST_PAGES = [page for _, page, *_ in states_content.CUELIST_CONFIRMATIONS]
REQUIRED_STATES = {
    ("TactronixStateMachine", "Rovudivado"): ["Default Rovudivado", "ConfirmPatchOverride", "ConfirmInsertOverride"]
    + FUNCTION_KEY_STATES + [states_content.LIBRARY_SCREEN] + LIBRARY_PAGES + SHOW_PAGES + CUELIST_PAGES
    + [states_content.FUNCTION_KEY_SETUP_STATE, states_content.CHANNEL_LINK_STATE],
    ("TactronixStateMachine", "Dazedazo"): ["Default Dazedazo", "ConfirmPatchOverride", "ConfirmInsertOverride",
                                            states_content.CHANNEL_LINK_STATE]
    + [state for state, _ in states_content.STRIP_ASSIGNMENT_PAGES],
    ("PreviewStateMachine", "Rovudivado"): ["NoPreview", "Preview"],
}
DEFAULT_STATES = {("TactronixStateMachine", "Rovudivado"): "Default Rovudivado",
                  ("TactronixStateMachine", "Dazedazo"): "Default Dazedazo"}
CHECK_KINDS = ("StripHasAssignedChannel", "StripType", "StripHasEffect")
MODEL_VARIANT = re.compile(r"_(" + "|".join(states_content.ALL_MODELS) + r")\.xml$", re.IGNORECASE)


def mapping_modes(system):
    """Per mode control (a virtual-bay attribute): the modes of the groups it chooses."""
    modes = {}
    for group in ET.parse(os.path.join(system, "ControlMapping", "mappinggroups.xml")).getroot():
        controls = [a.findtext("Value") for a in group.iter("Attribute")
                    if a.findtext("Name") in ("ModeControl", "StripModeControl")]
        names = {m.findtext("Name") for m in group.iter("MappingMode")}
        for control in controls:
            modes.setdefault(control, set()).update(names)
    return modes


def can_fail(actions):
    for action in actions:
        if action.tag == "Check":
            return True
        if action.tag == "VirtualStrip" and action.find("InvalidVirtualStrip") is None and \
                action.find("SourceAttribute") is None:
            return True
        if action.tag == "VirtualEffect" and action.find("InvalidVirtualEffect") is None and \
                action.find("SourceAttributeName") is not None:
            return True
    return False


def event_sections(machine, model):
    for tag in ("GlobalEvents", "BayEvents", "GlobalBayEvents", "StripEvents", "GlobalStripEvents",
                "VirtualStripEvents"):
        for section in children(machine, tag, model):
            yield tag, section


def check_machine(name, machine, model, faults):
    """The machine on its own: state names, fallbacks, events, compare values, checks."""
    states = {}
    events = set()
    for tag, section in event_sections(machine, model):
        for event in children(section, "Event", model):
            events.add(text(event, "Name", model))
            for button in children(event, "Button", model):
                values = text(button, "ButtonCompareValue", model)
                if values is None:
                    continue
                parsed = [v for v in values.split("|") if re.fullmatch(r"\s*-?\d+\s*", v)]
                if len(parsed) == 1 and int(parsed[0]) not in (-1, 1, 2):
                    faults.append(f"{name}: the button '{text(button, 'Name', model)}' compares with {values}, "
                                  f"which no event handler takes")
    named = []
    for block in children(machine, "States", model):
        default = text(block, "DefaultState", model)
        named.append(("the default state", default))
        for state in children(block, "State", model):
            state_name = text(state, "Name", model)
            substitute = text(state, "Substitute", model)
            if substitute is not None:
                if substitute not in states:
                    faults.append(f"{name}: the state '{state_name}' substitutes '{substitute}' before it is described")
                states[state_name] = True
                continue
            states[state_name] = True
            owner = f"the state '{state_name}'"
            fallback = text(state, "Fallback", model)
            if fallback is not None:
                named.append((f"{owner}'s fallback", fallback))
            lists = [(owner, children(state, "Actions", model))]
            entry = [a for actions in children(state, "Actions", model) for a in actions]
            if can_fail(entry) and fallback is None:
                faults.append(f"{name}: {owner} can fail its entry and has no Fallback")
            for transitions in children(state, "Transitions", model):
                for transition in children(transitions, "Transition", model):
                    for group in children(transition, "Events", model):
                        for event in children(group, "Event", model):
                            if text(event, "Name", model) not in events:
                                faults.append(f"{name}: {owner} waits for the event '{text(event, 'Name', model)}', "
                                              f"which the machine does not raise")
                    target = text(transition, "NewState", model) or ""
                    if "%" not in target:
                        named.append((f"{owner}'s transition", target))
                    lists.append((f"{owner}'s transition", children(transition, "Actions", model)))
            for where, found in lists:
                for actions in found:
                    for action in actions:
                        if action.tag == "Set" and text(action, "Attribute", model) == "%":
                            value = text(action, "Value", model) or ""
                            if value != "%":
                                named.append((f"{where}'s return state", value))
                        if action.tag == "Check" and text(action, "Type", model) not in CHECK_KINDS:
                            faults.append(f"{name}: {where} has a Check of the kind "
                                          f"'{text(action, 'Type', model)}'")
    for where, state_name in named:
        if state_name not in states:
            faults.append(f"{name}: {where} '{state_name}' is no state of the machine")
    return states


def check_cuelist_questions(name, machine, model, faults):
    """Each cue-list question is opened by the pulse of its key from some
    state, and its page's OK writes the answer word the cue list acts on."""
    events = {}
    for _, section in event_sections(machine, model):
        for event in children(section, "Event", model):
            buttons = [text(b, "Name", model) if b.find("Name") is not None else b.text
                       for b in children(event, "Button", model)]
            events[text(event, "Name", model)] = buttons
    opened = set()
    answers = {}
    cancels = {}
    for block in children(machine, "States", model):
        for state in children(block, "State", model):
            state_name = text(state, "Name", model)
            for transitions in children(state, "Transitions", model):
                for transition in children(transitions, "Transition", model):
                    names = [text(e, "Name", model) for g in children(transition, "Events", model)
                             for e in children(g, "Event", model)]
                    target = text(transition, "NewState", model) or ""
                    for event in names:
                        for key in events.get(event, []):
                            opened.add((key, target))
                    for key, found in (("CONFIRMATION OK", answers), ("CONFIRMATION CANCEL", cancels)):
                        if key not in names:
                            continue
                        for actions in children(transition, "Actions", model):
                            for action in actions:
                                if action.tag == "Set" and text(action, "Attribute", model) == "ConfirmedAction":
                                    found.setdefault(state_name, set()).add(text(action, "Value", model))
    asks_name = set()
    for block in children(machine, "States", model):
        for state in children(block, "State", model):
            for actions in children(state, "Actions", model):
                for action in actions:
                    if action.tag == "Set" and text(action, "Attribute", model) == states_content.UPDATE_STRING \
                            and text(action, "Value", model) == states_content.UPDATE_NAME_REQUEST:
                        asks_name.add(text(state, "Name", model))
    for key, page, answer, cancel, update in states_content.CUELIST_CONFIRMATIONS:
        if update and page not in asks_name:
            faults.append(f"{name}: the question '{page}' does not ask for '{states_content.UPDATE_NAME_REQUEST}' "
                          f"before '{page}' is shown")
        if (key, page) not in opened:
            faults.append(f"{name}: no state opens the question '{page}' on the key '{key}'")
        if answer not in answers.get(page, set()):
            faults.append(f"{name}: the question '{page}' does not answer '{answer}', which the cue list acts on")
        if cancel and cancel not in cancels.get(page, set()):
            faults.append(f"{name}: the question '{page}' does not answer '{cancel}' on cancel, which the cue list "
                          "acts on")


def check_model(folder, system, model, templates, modes, faults):
    statuses = status_paths(system, model)
    bays = model_bays(model)
    screens, gui_attributes = screen_table()

    def resolves(path, template):
        if "\\" not in path:
            return path in templates[template]["Attributes"]
        if path.startswith(GUI_BAY_PREFIX):
            return gui_bay_resolves(path, template, screens, gui_attributes)
        if path.startswith("Status\\"):
            return path in statuses
        parts = path.split("\\")
        if len(parts) == 5 and parts[:2] == ["VirtualDesk", "Bays"] and parts[3] == "Attributes":
            return parts[2] in bays and parts[4] in templates[bays[parts[2]]]["Attributes"]
        # A key's or a lamp's value on a bay of the model.
        if (len(parts) == 7 and parts[:2] == ["VirtualDesk", "Bays"] and parts[3] in ("Buttons", "Leds")
                and parts[5:] == ["Attributes", "Value"]):
            return parts[2] in bays and parts[4] in templates[bays[parts[2]]][parts[3]]
        return False

    for file_name in sorted(os.listdir(folder)):
        if not file_name.lower().endswith(".xml"):
            continue
        root = ET.parse(os.path.join(folder, file_name)).getroot()
        if root.tag != "StateMachines":
            continue
        for machine in children(root, "StateMachine", model):
            name = f"{model}: {file_name}: '{text(machine, 'Name', model)}'"
            machine_name = text(machine, "Name", model)
            types = [t.text or "" for t in machine.findall("BayType")]
            applied = sorted({template for template in bays.values() if template in types})
            states = check_machine(name, machine, model, faults)
            for (required_name, family), required in REQUIRED_STATES.items():
                if machine_name == required_name and any(t.startswith(family) for t in types):
                    missing = [s for s in required if s not in states]
                    if missing:
                        faults.append(f"{name}: the states {missing} are missing")
                    default = DEFAULT_STATES.get((required_name, family))
                    start = [text(b, "DefaultState", model) for b in children(machine, "States", model)]
                    if default is not None and start != [default]:
                        faults.append(f"{name}: it starts in {start}, not in '{default}'")
                    if (required_name, family) == ("TactronixStateMachine", "Rovudivado"):
                        check_cuelist_questions(name, machine, model, faults)
            for template in applied:
                where = f"{name} on the bay template '{template}'"
                if machine_name not in templates[template]["Attributes"]:
                    faults.append(f"{where}: the bay template does not declare the machine's attribute "
                                  f"'{machine_name}', which other plug-ins read")
                for tag, section in event_sections(machine, model):
                    for event in children(section, "Event", model):
                        for button in children(event, "Button", model):
                            key = text(button, "Name", model) if button.find("Name") is not None else button.text
                            if tag == "GlobalEvents" or tag in ("StripEvents", "GlobalStripEvents",
                                                                "VirtualStripEvents"):
                                continue
                            if key not in templates[template]["Buttons"]:
                                faults.append(f"{where}: the button '{key}' is not on the bay")
                if machine_name == "TactronixStateMachine" and template in states_content.CONTROL_BAY_TYPES:
                    for key in states_content.LIBRARY_BUTTONS:
                        if key not in templates[template]["Buttons"]:
                            faults.append(f"{where}: the clipboard-library button '{key}' is not on the bay")
                        for compare in children(event, "AttributeCompare", model):
                            attribute = text(compare, "Attribute", model) or ""
                            if not resolves(attribute, template):
                                faults.append(f"{where}: the event attribute '{attribute}' does not resolve")
                for conditions in children(machine, "BayConditions", model):
                    for condition in children(conditions, "Condition", model):
                        for compare in children(condition, "AttributeCompare", model):
                            attribute = text(compare, "Attribute", model) or ""
                            if not resolves(attribute, template):
                                faults.append(f"{where}: the condition attribute '{attribute}' does not resolve")
                for action in machine.iter():
                    if action.tag not in ("Set", "StripIndex", "VirtualStrip", "VirtualBay", "VirtualEffect"):
                        continue
                    target = text(action, "Attribute", model) or ""
                    if target == "%":
                        continue
                    if not resolves(target, template):
                        faults.append(f"{where}: the attribute '{target}' written does not resolve")
                    value = text(action, "Value", model)
                    if action.tag == "Set" and target in modes and value not in modes[target] | {None, ""}:
                        faults.append(f"{where}: '{value}' written into '{target}' is no mapping mode it chooses")
                    for source in ("FromAttribute", "SourceAttribute", "SourceAttributeName"):
                        named = text(action, source, model)
                        if named is not None and not resolves(named, template):
                            faults.append(f"{where}: the {source} '{named}' does not resolve")
                for states_block in children(machine, "States", model):
                    for state in children(states_block, "State", model):
                        for transitions in children(state, "Transitions", model):
                            for transition in children(transitions, "Transition", model):
                                target = text(transition, "NewState", model) or ""
                                if len(target) > 2 and target.startswith("%") and target.endswith("%") and \
                                        target[1:-1] not in templates[template]["Attributes"]:
                                    faults.append(f"{where}: '{target}' names no attribute of the bay")


def check(folder, system):
    faults = []
    for file_name in sorted(os.listdir(folder)):
        if MODEL_VARIANT.search(file_name):
            faults.append(f"{file_name}: a model variant in system/States")
    templates = bay_templates(system)
    modes = mapping_modes(system)
    for model in states_content.ALL_MODELS:
        check_model(folder, system, model, templates, modes, faults)
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
