"""The signaling part of the content lint: what the plug-in "Signaling" reads
of the shipped tree (system/signaling/Signaling.xml, the tables, the status,
the control bay).

Every table the plug-in and its functions name exists ("GPIFunctions",
"GPOFunctions", "GPIOEdge", "GPIOPolarity", "GPIOTime" and every
ParameterTable); the functions of each section are exactly the names of its
functions table, each once, each of type "Long" or "Double"; on every model
each function's path resolves for every index of its parameter table: a
mixer path on the model's channels (the external mute of an input's fader
mute is the one attribute map logic adds at its start), a path of the control
bay "Rovudivado 1" on its template, a virtual pin on the pins of the pin
tables. Every status file declares the GPIO lists and edit rows the plug-in
writes; the control bay has "CurrentMenuGPIOScreen" and the eight list keys.
"""

import glob
import os
import xml.etree.ElementTree as ElementTree

from content.test.check_modeselection import model_bays, striplogic
from content.test.lint_labels import parameter_attribute_type, status_declares
from content.test.lint_stripassignment import Resolver

FILE = os.path.join("signaling", "Signaling.xml")
KINDS = ("GPI", "GPO")
LOCATIONS = ("Local I/O", "Stagebox")
SCREEN_TABLES = ("GPIOEdge", "GPIOPolarity", "GPIOTime")
PLACEHOLDER = "%Parameter%"
# Attributes the running system adds to the mixer's descriptions before any
# port can be edited: (channel kind, function, parameter, attribute).
ADDED_AT_START = {("Input", "Fader", "Mute", "External Mute")}
LIST_COLUMNS = [("On/Off", "LongArray"), ("Function", "StringArray"), ("Parameter", "StringArray"),
                ("Polarity", "StringArray"), ("Time", "LongArray"), ("Edge", "StringArray"), ("Pin", "StringArray"),
                ("Status", "LongArray"), ("CurrentSelection", "Long")]
EDIT_ROW = ([(name, "Long") for name in ("On/Off", "Function", "Parameter", "Polarity", "Time", "Edge", "Pin")] +
            [(name, "String") for name in ("FunctionString", "ParameterString", "PolarityString", "EdgeString",
                                           "PinString")])
PIN_TABLES = {"Pin In ": "Signaling Assignable GPI Parameters", "Pin Out ": "Signaling Assignable GPO Parameters"}


def channel_kind(lint, type_name):
    channel = lint.channels.get(type_name)
    kind = channel.attribute("Type") if channel else None
    return kind[2] if kind else None


def mixer_resolves(lint, model, path):
    parts = path.split("\\")
    if len(parts) != 9 or parts[1] != "Channels" or parts[3] != "Functions" or parts[5] != "Parameters" or \
            parts[7] != "Attributes":
        return False
    mixer = lint.mixers.get(model)
    type_name = dict(mixer.entries("Channels")).get(parts[2]) if mixer else None
    channel = lint.channels.get(type_name or "")
    if channel is None:
        return False
    if (channel_kind(lint, type_name), parts[4], parts[6], parts[8]) in ADDED_AT_START and \
            parameter_attribute_type(lint, channel, parts[4], parts[6], "AudioValue") is not None:
        return True
    return parameter_attribute_type(lint, channel, parts[4], parts[6], parts[8]) is not None


def pin_resolves(tables, path):
    parts = path.split("\\")
    if len(parts) != 5 or parts[1] != "Assignables" or parts[3:] != ["Attributes", "Value"]:
        return False
    for prefix, table in PIN_TABLES.items():
        if parts[2].startswith(prefix):
            return parts[2][len(prefix):] in {text for _, text in tables.get(table, [])}
    return False


def known_models(lint):
    """The models of the mixer descriptions whose bays the lint knows (an unknown one is the mixer lint's finding)."""
    return [model for model in sorted(lint.mixers.names()) if model in striplogic.FADER_BAYS]


def resolves(lint, model, tables, path):
    first = path.split("\\", 1)[0]
    if first == "Mixer":
        return mixer_resolves(lint, model, path)
    if first == "VirtualDesk":
        return Resolver(lint, model_bays(model)).resolves(path)
    if first == "GPIO":
        return pin_resolves(tables, path)
    return False


def check_functions(lint, tables, root):
    for kind in KINDS:
        offered = [text for _, text in tables.get(f"{kind}Functions", []) if text]
        functions = root.findall(f"{kind}/Functions/Function") if root is not None else []
        names = [f.findtext("Name") for f in functions]
        for twice in sorted({n for n in names if names.count(n) > 1}):
            lint.fail(f"{FILE}: {kind} defines '{twice}' twice")
        for name in offered:
            if name not in names:
                lint.fail(f"{FILE}: {kind} lacks the function '{name}' that '{kind}Functions' offers")
        for function in functions:
            name = function.findtext("Name")
            where = f"{FILE}: {kind} '{name}'"
            if name not in offered:
                lint.fail(f"{where} is not offered by '{kind}Functions'")
            if function.findtext("Type") not in ("Long", "Double"):
                lint.fail(f"{where} has the type '{function.findtext('Type')}', neither Long nor Double")
            table = function.findtext("ParameterTable")
            if table not in tables:
                lint.fail(f"{where} names the parameter table '{table}' that the tables folder lacks")
                continue
            path = function.findtext("Path") or ""
            texts = [text for _, text in tables[table]]
            for model in known_models(lint):
                for index, text in enumerate(texts):
                    resolved = path.replace(PLACEHOLDER, text or "", 1)
                    if not resolves(lint, model, tables, resolved):
                        lint.fail(f"{where}: on {model} the path '{resolved}' (parameter {index}) finds nothing")
                        break


def check_status(lint):
    for path in sorted(glob.glob(os.path.join(lint.system, "status", "Status*.xml"))):
        wanted = [(("GPIO", f"{kind} {location}", column), word) for kind in KINDS for location in LOCATIONS
                  for column, word in LIST_COLUMNS]
        wanted += [(("GPIO", f"{kind} Controls", name), word) for kind in KINDS for name, word in EDIT_ROW]
        for names, word in wanted:
            if not status_declares(path, names, word):
                lint.fail(f"status/{os.path.basename(path)}: lacks the {word} '{'/'.join(names)}' the GPIO lists use")


def check_control_bay(lint):
    for model in known_models(lint):
        resolver = Resolver(lint, model_bays(model))
        bay = "VirtualDesk\\Bays\\Rovudivado 1\\"
        wanted = [bay + "Attributes\\CurrentMenuGPIOScreen"]
        wanted += [f"{bay}Buttons\\{kind} {location} {key}\\Attributes\\Value"
                   for kind in KINDS for location in LOCATIONS for key in ("Up", "Down")]
        for path in wanted:
            if not resolver.resolves(path):
                lint.fail(f"VirtualDesk: on {model} the GPIO lists' '{path}' finds nothing")


def signaling(lint, tables):
    """Runs the signaling checks on a Lint (after lint.mixer() and lint.desks()), with the tables
    lint.read_tables() gives."""
    for name in SCREEN_TABLES + tuple(f"{kind}Functions" for kind in KINDS):
        if name not in tables:
            lint.fail(f"tables: the table '{name}' of the GPIO screen is missing")
    path = os.path.join(lint.system, FILE)
    root = None
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        lint.fail(f"{FILE}: cannot be read: {error}")
    check_functions(lint, tables, root)
    check_status(lint)
    check_control_bay(lint)
