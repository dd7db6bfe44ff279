"""The selection part of the content lint: what the plug-in "Selection" reads
of the shipped tree.

Every channel of every model whose kind the select keys pick (input, bus, VCA,
master, matrix) has a strip template with a button and an LED "Select": the
service pairs each virtual strip's select key and lamp with the mixer channel
of the same position. Every status file declares "Desk" / "Selection Active" /
"Value" as a Long: the plug-in does not start without it.
"""

import glob
import os
import xml.etree.ElementTree as ElementTree

SELECT_KINDS = {"Input", "Bus", "VCA", "Master", "Matrix"}
ACTIVE = ("Desk", "Selection Active", "Value")


def channel_kind(lint, type_name):
    template = lint.channels.get(type_name)
    attribute = template.attribute("Type") if template is not None else None
    return attribute[2] if attribute else type_name


def bus_types(lint):
    """(model, channel name, type name, channel template) of every channel type of "Type" "Bus" the models use,
    once each, with the first model and channel that use it."""
    checked = set()
    for model in lint.mixers.templates:
        for name, type_name in model.entries("Channels"):
            channel = lint.channels.get(type_name)
            if channel_kind(lint, type_name) != "Bus" or channel is None or type_name in checked:
                continue
            checked.add(type_name)
            yield model, name, type_name, channel


def named(parent, tag, name):
    for child in parent.iter(tag):
        if child.findtext("Name") == name:
            return child
    return None


def status_declares_active(path):
    root = ElementTree.parse(path).getroot()
    category = named(root, "Category", ACTIVE[0])
    parameter = named(category, "Parameter", ACTIVE[1]) if category is not None else None
    attribute = named(parameter, "Attribute", ACTIVE[2]) if parameter is not None else None
    return attribute is not None and attribute.findtext("Type") == "Long"


def selection(lint):
    """Runs the selection checks on a Lint (after lint.mixer() and lint.desks())."""
    for model in lint.mixers.templates:
        for name, type_name in model.entries("Channels"):
            if channel_kind(lint, type_name) not in SELECT_KINDS:
                continue
            strip = lint.vstrips.get(type_name)
            if strip is None:
                continue  # reported by the desk lint
            for kind in ("Buttons", "Leds"):
                if "Select" not in {control for control, _ in strip.entries(kind)}:
                    lint.fail(f"VirtualDesk/Strips.xml: '{type_name}' of '{model.name}' channel '{name}' lacks the "
                              f"{kind[:-1].lower()} 'Select' the select keys need")
    files = sorted(glob.glob(os.path.join(lint.system, "status", "Status*.xml")))
    if not files:
        lint.fail("status: no Status.xml, so no 'Selection Active'")
    for path in files:
        if not status_declares_active(path):
            lint.fail(f"status/{os.path.basename(path)}: lacks the Long '{'/'.join(ACTIVE)}' that Selection needs")
