"""The ZAZO part of the content lint: what the plug-in "ZAZO" looks up by name
in the shipped tree of each model it runs on (Ke7k, Ke5k, Ke3k, De2d, Ke1k).

Per model: every input channel has the functions "ZAZO", "Insert", "Channel
Sources" and "Labels" with the parameters the plug-in reads and writes, each
with its value attribute of the type it copies ("AudioValue", or "Text" of the
labels); the mixer has as many effects "<n> ZAZO Group" of "Type" "ZAZO Group"
as the model allows groups (four on the Ke5k and Ke7k, else two), each with
its group switch, response time and the seven attributes of each of its 16
slots; the status file the model reads has the show and snapshot values and
the product name the plug-in takes at start and each group's four attendee
attributes; every virtual bay has "TactronixMode" and "SelectedStripIndex".
"""

import os
import xml.etree.ElementTree as ElementTree

GROUPS = {"Ke7k": 4, "Ke5k": 4, "Ke3k": 2, "De2d": 2, "Ke1k": 2}
SLOTS = 16

# (function, parameter, attribute, type word) of an input channel.
CHANNEL = [("ZAZO", name, "AudioValue", "long") for name in
           ("On/Off", "Valid", "Assign", "ShowAssignBut", "Selected ZAZO Group", "Assigned ZAZO Group")] + \
          [("ZAZO", name, "AudioValue", "double") for name in ("Calibration", "Weight", "GainMeter")] + \
          [("Insert", name, "AudioValue", "long") for name in
           ("Insert1 On/Off", "Insert2 On/Off", "Insert3 On/Off", "Insert Return", "Insert3 On/Off Audio",
            "Insert3 Return Audio")] + \
          [("Insert", name, "AudioValue", "double") for name in ("Trim", "Trim3 Audio")] + \
          [("Channel Sources", "Insert3 Send", "AudioValue", "long"),
           ("Labels", "User", "Text", "string"), ("Labels", "Fixed", "Text", "string")]

# (function, parameter, attribute, type word) of a ZAZO group effect.
GROUP = [("ZAZO Group", "On/Off", "AudioValue", "long"), ("ZAZO Group", "ResponseTime", "AudioValue", "double")]
for _n in range(1, SLOTS + 1):
    GROUP += [("ZAZO Group", f"{_n} Owner", "Text", "string"), ("ZAZO Group", f"{_n} On/Off", "AudioValue", "long"),
              ("ZAZO Group", f"{_n} Weight", "AudioValue", "double"),
              ("ZAZO Group", f"{_n} Cal", "AudioValue", "double"),
              ("ZAZO Group", f"{_n} zAzo Gain", "AudioValue", "double"),
              ("Effect Sources", f"{_n} Out", "AudioValue", "long"),
              ("Effect Inputs", f"{_n} Inp", "AudioValue", "long")]

# (category, parameter, attribute, type) of the status values read at start.
STATUS = [("System Information", "Product Information", "Name", "String"),
          ("Show", "Current Show", "IsLoading", "Long"),
          ("Show", "Copy Show", "Value", "String"),
          ("Snapshot", "Snapshot Scope", "Input MISC ZAZO", "Long")]
ATTENDEES = (("AttendeesKeys", "StringArray"), ("Attendees", "StringArray"), ("OnOff", "LongArray"),
             ("InfoText", "String"))
BAY_ATTRIBUTES = ("TactronixMode", "SelectedStripIndex")


def kind_of(lint, template):
    attribute = template.attribute("Type") if template is not None else None
    return attribute[2] if attribute else None


def missing_values(lint, owner, wanted):
    """The (function, parameter, attribute, word) of wanted that the channel or effect template lacks."""
    functions = dict(owner.entries("Functions"))
    missing = []
    for function, parameter, attribute, word in wanted:
        function_template = lint.functions.get(functions.get(function, ""))
        parameters = dict(function_template.entries("Parameters")) if function_template is not None else {}
        parameter_template = lint.parameters.get(parameters.get(parameter, ""))
        found = parameter_template.attribute(attribute) if parameter_template is not None else None
        if found is None or found[1].lower() != word:
            missing.append(f"{function}/{parameter}/{attribute} ({word})")
    return missing


def for_model(element, model):
    products = element.get("ProductName")
    return products is None or model in products


def status_of(lint, model):
    """{(category, parameter, attribute): type} of the status file the model reads."""
    name = "Status_Ke1.xml" if model == "Ke1" else "Status.xml"
    path = os.path.join(lint.system, "status", name)
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        lint.fail(f"status/{name}: cannot be read: {error}")
        return {}
    have = {}
    for category in root.findall("Categories/Category"):
        for parameter in category.findall("Parameters/Parameter"):
            if not for_model(parameter, model):
                continue
            for attribute in parameter.findall("Attributes/Attribute"):
                if for_model(attribute, model):
                    key = (category.findtext("Name"), parameter.findtext("Name"), attribute.findtext("Name"))
                    have.setdefault(key, attribute.findtext("Type"))
    return have


def check_model(lint, model):
    inputs = [(name, type_name) for name, type_name in model.entries("Channels")
              if kind_of(lint, lint.channels.get(type_name)) == "Input"]
    if not inputs:
        lint.fail(f"Mixer/Mixers.xml: '{model.name}' has no input channel for ZAZO")
    for type_name in sorted({type_name for _, type_name in inputs}):
        template = lint.channels.get(type_name)
        missing = missing_values(lint, template, CHANNEL) if template is not None else []
        if missing:
            lint.fail(f"Mixer/Channels.xml: input '{type_name}' of '{model.name}' lacks what ZAZO reads: "
                      f"{', '.join(missing)}")
    groups = [(name, type_name) for name, type_name in model.entries("Effects")
              if kind_of(lint, lint.effects.get(type_name)) == "ZAZO Group"]
    expected = [f"{n} ZAZO Group" for n in range(1, GROUPS[model.name] + 1)]
    if [name for name, _ in groups] != expected:
        lint.fail(f"Mixer/Mixers.xml: '{model.name}' has the ZAZO groups {[name for name, _ in groups]}, "
                  f"expected {expected}")
    for type_name in sorted({type_name for _, type_name in groups}):
        missing = missing_values(lint, lint.effects.get(type_name), GROUP)
        if missing:
            lint.fail(f"Mixer/Effects.xml: '{type_name}' lacks what ZAZO reads: {', '.join(missing[:4])}"
                      f"{' ...' if len(missing) > 4 else ''} ({len(missing)} in all)")
    have = status_of(lint, model.name)
    wanted = list(STATUS) + [("ZAZO", f"{n} ZAZO Group", attribute, word)
                             for n in range(1, GROUPS[model.name] + 1) for attribute, word in ATTENDEES]
    for category, parameter, attribute, word in wanted:
        if have.get((category, parameter, attribute)) != word:
            lint.fail(f"status: {model.name} lacks {category}\\{parameter}\\{attribute} ({word}) that ZAZO uses "
                      f"(found {have.get((category, parameter, attribute))})")


def zazo(lint):
    """Runs the ZAZO checks on a Lint (after lint.mixer() and lint.desks())."""
    for model in lint.mixers.templates:
        if model.name in GROUPS:
            check_model(lint, model)
    for bay in lint.vbays.templates:
        names = {attribute[0] for attribute in bay.attributes}
        for attribute in BAY_ATTRIBUTES:
            if attribute not in names:
                lint.fail(f"VirtualDesk/Bays.xml: bay '{bay.name}' lacks the attribute '{attribute}' ZAZO watches")
