"""Checks system/functionkeys against the rest of the built tree, per model
that sees the definitions (a ProductName matches by substring):

    python3 -m content.test.check_functionkeys FUNCTIONKEYS_FOLDER SYSTEM_FOLDER

- every definition names a virtual bay of the model, and every button it
  presses is a button of that bay's template; every attribute its place tests
  is an attribute of the template, and the value it expects is one that
  attribute's type reads;
- every step has a condition (a step without one never presses), and every
  StateCheck is "Equal" or "NotEqual"; no name is defined twice;
- where the tree holds the state machines (system/States), every state a
  definition tests or leads to is a state of them;
- the value table "F Key Functions" offers "Not Assigned" first and then
  exactly the defined functions, each once;
- the control bay "Rovudivado 1" of the model has what the keys' engine
  binds: the keys and LEDs "F1" to "F6", the six operation and two scroll
  buttons of the setup screen and "CurrentSetupScreen"; and the model's
  status has "Desk" / "Function Key Setup" with its four attributes of their
  types. The engine does not start without them.
"""

import glob
import os
import sys
import xml.etree.ElementTree as ET

from content import descriptions
from content.test import check_main, check_modeselection
from content.test.check_striplogic import children, text, visible

keys = descriptions.table_module("functionkeysetup", "functionkeys_content")
striplogic = check_modeselection.striplogic

FILE = "functionkeydefinitions.xml"
CONTROL_BAY = "Rovudivado 1"
CHECKS = {"Equal", "NotEqual"}
STATUS = ("Desk", "Function Key Setup")
STATUS_ATTRIBUTES = {"Available Function Names": "StringArray", "F Key Function Assignments": "StringArray",
                     "Selected F Key Index": "Long", "Selected Function Index": "Long"}
ENGINE_BUTTONS = ([f"F{i}" for i in range(1, 7)] +
                  [f"Setup Function Key F{i} Operation" for i in range(1, 7)] +
                  ["Setup Function Key Scroll Function List Up", "Setup Function Key Scroll Function List Down"])
ENGINE_LEDS = [f"F{i}" for i in range(1, 7)]


def attribute_types(system):
    """Per virtual-bay template: its attributes with their type words."""
    result = {}
    for bay in ET.parse(os.path.join(system, "VirtualDesk", "Bays.xml")).getroot():
        attributes = bay.find("Attributes")
        result[bay.findtext("Name")] = {a.findtext("Name"): (a.findtext("Type") or "").lower()
                                        for a in (attributes if attributes is not None else [])}
    return result


def bay_templates(system):
    """Per virtual-bay template: its button and LED names and its attributes with their type words."""
    templates = check_modeselection.bay_templates(system)
    for name, types in attribute_types(system).items():
        templates[name]["Attributes"] = types
    return templates


def readable(type_word, value):
    """Whether the util value library reads the text as a value of that type."""
    try:
        if type_word == "long":
            int(value.strip())
        elif type_word == "double":
            float(value.strip())
        elif type_word != "string":
            return False
    except ValueError:
        return False
    return True


def function_table(system):
    """The string values of "F Key Functions" in entry order, or None."""
    for path in sorted(glob.glob(os.path.join(system, "tables", "*.xml")), reverse=True):
        for table in ET.parse(path).getroot().findall("Table"):
            if table.get("Name") == keys.TABLE:
                return [entry.findtext("StringValue") for entry in table.findall("Entry")]
    return None


def state_names(system):
    """Every state name of the state-machine descriptions, or None without them."""
    folder = os.path.join(system, "States")
    if not os.path.isdir(folder):
        return None
    names = set()
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        for state in ET.parse(path).getroot().iter("State"):
            name = state.findtext("Name")
            if name:
                names.add(name)
    return names


def status_types(system, model):
    """The types of "Desk" / "Function Key Setup"'s attributes in the model's status file."""
    name = "Status_Ke1.xml" if model == "Ke1" and os.path.exists(
        os.path.join(system, "status", "Status_Ke1.xml")) else "Status.xml"
    types = {}
    for category in ET.parse(os.path.join(system, "status", name)).getroot().find("Categories"):
        if not visible(category, model) or category.findtext("Name") != STATUS[0]:
            continue
        for parameter in category.find("Parameters"):
            if visible(parameter, model) and parameter.findtext("Name") == STATUS[1]:
                for attribute in parameter.find("Attributes"):
                    if visible(attribute, model):
                        types[attribute.findtext("Name")] = attribute.findtext("Type")
    return types


def check_engine(system, model, templates, faults):
    bay_type = check_modeselection.model_bays(model)[CONTROL_BAY]
    template = templates.get(bay_type, {"Buttons": set(), "Leds": set(), "Attributes": {}})
    where = f"{model}: the control bay '{CONTROL_BAY}'"
    for button in ENGINE_BUTTONS:
        if button not in template["Buttons"]:
            faults.append(f"{where} lacks the button '{button}' of the function keys")
    for led in ENGINE_LEDS:
        if led not in template["Leds"]:
            faults.append(f"{where} lacks the LED '{led}' of the function keys")
    if "CurrentSetupScreen" not in template["Attributes"]:
        faults.append(f"{where} lacks the attribute 'CurrentSetupScreen'")
    types = status_types(system, model)
    for name, type_word in STATUS_ATTRIBUTES.items():
        if types.get(name) != type_word:
            faults.append(f"{model}: the status '{'/'.join(STATUS)}' lacks the {type_word} '{name}'")


def check_definitions(root, model, templates, states, faults):
    bays = check_modeselection.model_bays(model)
    names = []
    for definition in children(root, "FunctionKeyDefinition", model):
        name = text(definition, "Name", model)
        names.append(name)
        where = f"{model}: {FILE}: '{name}'"
        bay = text(definition, "BayName", model)
        if bay not in bays:
            faults.append(f"{where} names the bay '{bay}' that the model lacks")
            continue
        template = templates[bays[bay]]
        named_states = []
        steps = [s for events in children(definition, "KeyEvents", model) for s in children(events, "KeyEvent", model)]
        for step in steps:
            button = text(step, "ButtonEventName", model)
            if button not in template["Buttons"]:
                faults.append(f"{where} presses the button '{button}' that the bay template '{bays[bay]}' lacks")
            conditions = [c for cs in children(step, "Conditions", model) for c in children(cs, "Condition", model)]
            if not conditions:
                faults.append(f"{where}: the step pressing '{button}' has no condition, so it never presses")
            for condition in conditions:
                if condition.get("StateCheck") not in CHECKS:
                    faults.append(f"{where}: the StateCheck '{condition.get('StateCheck')}' is neither Equal nor "
                                  "NotEqual")
                named_states.append(condition.text or "")
        for post in children(definition, "PostEventConditions", model):
            named_states.append(text(post, "StateName", model) or "")
            for group in children(post, "AttributeConditions", model):
                for condition in children(group, "AttributeCondition", model):
                    attribute = text(condition, "AttributeName", model)
                    value = text(condition, "AttributeValue", model) or ""
                    if attribute not in template["Attributes"]:
                        faults.append(f"{where} tests the attribute '{attribute}' that the bay template "
                                      f"'{bays[bay]}' lacks")
                    elif not readable(template["Attributes"][attribute], value):
                        faults.append(f"{where} expects '{value}' of the attribute '{attribute}', which its type "
                                      f"'{template['Attributes'][attribute]}' does not read")
        if states is not None:
            for state in named_states:
                if state not in states:
                    faults.append(f"{where} names the state '{state}' that system/States lacks")
    for twice in sorted({n for n in names if names.count(n) > 1}):
        faults.append(f"{model}: {FILE}: the function '{twice}' is defined twice")
    return names


def check(folder, system):
    faults = []
    templates = bay_templates(system)
    states = state_names(system)
    root = ET.parse(os.path.join(folder, FILE)).getroot()
    offered = function_table(system)
    if offered is None:
        faults.append(f"tables: the table '{keys.TABLE}' is missing")
    elif offered[:1] != [keys.NOT_ASSIGNED]:
        faults.append(f"tables: '{keys.TABLE}' does not begin with '{keys.NOT_ASSIGNED}'")
    for twice in sorted({n for n in (offered or []) if offered.count(n) > 1}):
        faults.append(f"tables: '{keys.TABLE}' offers '{twice}' twice")
    for model in striplogic.ALL_MODELS:
        check_engine(system, model, templates, faults)
        if not visible(root, model):
            continue
        defined = check_definitions(root, model, templates, states, faults)
        if offered is not None:
            for name in offered[1:]:
                if name not in defined:
                    faults.append(f"{model}: '{keys.TABLE}' offers '{name}', which {FILE} does not define")
            for name in defined:
                if name not in offered:
                    faults.append(f"{model}: {FILE} defines '{name}', which '{keys.TABLE}' does not offer")
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
