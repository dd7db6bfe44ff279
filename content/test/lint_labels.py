"""The labels part of the content lint: what the plug-in "Labels" reads of the
shipped tree.

On every model, every channel of a kind the labels know has the function
"Labels" with "Fixed", "User", "Short User", "Inherited" and "Background
Colour", each a string "Text". Inputs have in their function "Input" what the
inherited label follows: "Input1" and "Input2" (an item reference "Value" and a
long "AudioValue"), "Input Select", "Osc Select" and "Corvel Patched" (long
"AudioValue"), "Corvel Label" (string "AudioValue"). Buses and masters have
"Bus" / "Type" (long "AudioValue"), a long "Width" and the item reference "Last
Attached Channel". The strip template of every kind but the solo bus has the
display "Channel Label" with a string "Value". Every status file declares
"System Information" / "Core" / "Expanded Stereo Busses Mode" as a Long: the
plug-in does not start without it.
"""

import glob
import os

from content.test import parsed_root
from content.test.lint_selection import channel_kind, named

LABELS = ("Fixed", "User", "Short User", "Inherited", "Background Colour")
# (function, parameter, attribute, type word) a kind reads besides its labels.
READ = {
    "Input": [("Input", "Input1", "Value", "itemreference"), ("Input", "Input1", "AudioValue", "long"),
              ("Input", "Input2", "Value", "itemreference"), ("Input", "Input2", "AudioValue", "long"),
              ("Input", "Input Select", "AudioValue", "long"), ("Input", "Osc Select", "AudioValue", "long"),
              ("Input", "Corvel Patched", "AudioValue", "long"), ("Input", "Corvel Label", "AudioValue", "string")],
    "Bus": [("Bus", "Type", "AudioValue", "long")],
    "Master": [("Bus", "Type", "AudioValue", "long")],
    "VCA": [],
    "Matrix": [],
    "Solo Bus": [],
}
# Channel attributes a kind reads: (name, type word).
CHANNEL_ATTRIBUTES = {"Bus": [("Width", "long"), ("Last Attached Channel", "itemreference")],
                      "Master": [("Width", "long"), ("Last Attached Channel", "itemreference")]}
EXPANDED = ("System Information", "Core", "Expanded Stereo Busses Mode")


def entry_type(template, list_element, name):
    for entry, type_name in template.entries(list_element) if template else []:
        if entry == name:
            return type_name
    return None


def parameter_attribute_type(lint, channel, function, parameter, attribute):
    """The type word of the attribute, or None when the channel template lacks it on the way."""
    function_template = lint.functions.get(entry_type(channel, "Functions", function) or "")
    parameter_template = lint.parameters.get(entry_type(function_template, "Parameters", parameter) or "")
    found = parameter_template.attribute(attribute) if parameter_template else None
    return found[1].lower() if found else None


def status_declares(path, names, type_word):
    root = parsed_root(path)
    category = named(root, "Category", names[0])
    parameter = named(category, "Parameter", names[1]) if category is not None else None
    attribute = named(parameter, "Attribute", names[2]) if parameter is not None else None
    return attribute is not None and attribute.findtext("Type") == type_word


def check_status_values(lint, values, user):
    """Every status file declares each ((category, parameter, attribute), type) of values; user names who reads them."""
    files = sorted(glob.glob(os.path.join(lint.system, "status", "Status*.xml")))
    if not files:
        lint.fail(f"status: no Status.xml for {user}'s status values")
    for path in files:
        for names, word in values:
            if not status_declares(path, names, word):
                lint.fail(f"status/{os.path.basename(path)}: lacks the {word} '{'/'.join(names)}' {user} uses")


def labels(lint):
    """Runs the labels checks on a Lint (after lint.mixer() and lint.desks())."""
    checked = set()
    for model in lint.mixers.templates:
        for name, type_name in model.entries("Channels"):
            kind = channel_kind(lint, type_name)
            if kind not in READ or type_name in checked:
                continue
            checked.add(type_name)
            where = f"Mixer/Channels.xml: '{type_name}' ('{model.name}' channel '{name}')"
            channel = lint.channels.get(type_name)
            if channel is None:
                continue  # reported by the mixer lint
            wanted = [("Labels", label, "Text", "string") for label in LABELS] + READ[kind]
            for function, parameter, attribute, word in wanted:
                found = parameter_attribute_type(lint, channel, function, parameter, attribute)
                if found != word:
                    lint.fail(f"{where} lacks the {word} '{function}/{parameter}/{attribute}' the labels read")
            for attribute, word in CHANNEL_ATTRIBUTES.get(kind, []):
                found = channel.attribute(attribute)
                if found is None or found[1].lower() != word:
                    lint.fail(f"{where} lacks the {word} attribute '{attribute}' the labels read")
            if kind == "Solo Bus":
                continue
            strip = lint.vstrips.get(type_name)
            display = lint.vcontrols["Displays"].get(entry_type(strip, "Displays", "Channel Label") or "")
            value = display.attribute("Value") if display else None
            if value is None or value[1].lower() != "string":
                lint.fail(f"VirtualDesk/Strips.xml: '{type_name}' lacks the display 'Channel Label' with a "
                          "string 'Value' that shows the short label")
    files = sorted(glob.glob(os.path.join(lint.system, "status", "Status*.xml")))
    for path in files:
        if not status_declares(path, EXPANDED, "Long"):
            lint.fail(f"status/{os.path.basename(path)}: lacks the Long '{'/'.join(EXPANDED)}' that Labels needs")
