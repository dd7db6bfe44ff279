"""Writes the copy configuration from plugins/copypasteclient/config/copypaste_tables.py.

    python3 -m content copypaste OUTPUT_FOLDER

copypaste.xml serves every model but the Ke1; copypaste_Ke1.xml, which the
XML service prefers on a Ke1, serves the Ke1 (its 24 buses give its inputs
other sends and bus pans). The XML service shows an element with a
ProductName only to the models whose name that text contains, and "Ke1" is
contained in "Ke1k": so each file carries only the elements of its models,
with a ProductName where not all of them share the element.
"""

import pathlib
from collections import namedtuple
from xml.sax.saxutils import escape

from content import descriptions

tables = descriptions.table_module("copypasteclient", "copypaste_tables")

# An element kept to some models.
_Only = namedtuple("_Only", "models")

FILES = (("copypaste.xml", tables.NOT_KE1, tables.BUSES), ("copypaste_Ke1.xml", tables.KE1, tables.KE1_BUSES))


def assign_function(buses):
    """The inputs' "Assign": each bus range's sends (on a console of 64 buses with the sends to the buses 32
    above), then LR and LCR."""
    groups = []
    for attribute, first, last in tables.BUS_RANGES:
        numbers = [k for k in range(first, min(last, buses) + 1)]
        if buses > 32:
            numbers += [k + 32 for k in numbers]
        parameters = []
        for k in sorted(numbers):
            parameters.append(tables.P(f"{k} Bus On/Off", tables.BUS_SEND_SWITCH))
            parameters += [tables.P(f"{k} Bus {suffix}") for suffix in tables.BUS_SEND_SUFFIXES]
        groups.append(tables.G(attribute=attribute, parameters=tuple(parameters)))
    return tables.F("Assign", None, tuple(groups) + (tables.ASSIGN_LR, tables.ASSIGN_LCR))


def channels(buses):
    """The channel types the surface copies, for a console of that many buses."""
    return (
        tables.Channel("Input", "InputChannel",
                       tables.INPUT_FUNCTIONS + (assign_function(buses),) + tables.INPUT_FUNCTIONS_AFTER_ASSIGN),
        tables.Channel("Bus", "OutputChannel", tables.BUS_FUNCTIONS, contribution=tables.BUS_CONTRIBUTION,
                       related=tables.RELATED_EFFECT),
        tables.Channel("Master", "LRC Master", (), button=tables.MASTER_BUTTON, names=tables.MASTER_NAMES,
                       related=tables.RELATED_EFFECT),
    )


def channel_excludes(buses):
    """Channel type -> exclusions, with the bus pans of "Assign" up to the last bus."""
    excludes = {}
    for channel_type, rows in tables.CHANNEL_EXCLUDES.items():
        rows = list(rows)
        if channel_type in tables.BUS_PAN_TYPES:
            rows.append(tables.X("Assign", tuple(f"{k} Bus Pan" for k in range(1, buses + 1))))
        excludes[channel_type] = rows
    return excludes


def names_for_screens(buses):
    """(function attributes, buttons, touch fields, parameter attributes) the configuration binds."""
    attributes, buttons, touches, parameter_attributes = set(), set(), set(), set()
    functions = [f for channel in channels(buses) for f in channel.functions]
    functions += [f for effect in tables.EFFECTS for f in effect.functions or ()]
    for function in functions:
        for group in function.groups:
            for name, into in ((group.attribute, attributes), (group.button, buttons), (group.touch, touches)):
                if name is not None:
                    into.add(name)
            parameter_attributes.update(p.attribute for p in group.parameters + group.hidden if p.attribute)
    for channel in channels(buses):
        if channel.button is not None:
            buttons.add(channel.button)
    for effect in tables.EFFECTS:
        if effect.button is not None:
            buttons.add(effect.button)
        if effect.touch is not None:
            touches.add(effect.touch)
    return sorted(attributes), sorted(buttons), sorted(touches), sorted(parameter_attributes)


class Writer(descriptions.ModelLines):
    def __init__(self, models):
        super().__init__(models, tables.MODELS)

    def text(self, indent, tag, value):
        if value is not None:
            self.lines.append(f"{'  ' * indent}<{tag}>{escape(value)}</{tag}>")

    def names(self, indent, tag, child, names):
        self.open(indent, tag)
        for name in names:
            self.lines.append(f"{'  ' * (indent + 1)}<{child}><Name>{escape(name)}</Name></{child}>")
        self.close(indent, tag)

    def excludes(self, indent, tag, child, table, models_of):
        self.open(indent, tag)
        for item_type, rows in table.items():
            only = _Only(models_of.get(item_type))
            if not self.visible(only):
                continue
            self.open(indent + 1, child, only)
            self.text(indent + 2, "Type", item_type)
            self.open(indent + 2, "Functions")
            for row in rows:
                self.open(indent + 3, "Function")
                self.text(indent + 4, "Name", row.function)
                if row.parameters:
                    self.names(indent + 4, "Parameters", "Parameter", row.parameters)
                self.close(indent + 3, "Function")
            self.close(indent + 2, "Functions")
            self.close(indent + 1, child)
        self.close(indent, tag)

    def functions(self, indent, functions):
        self.open(indent, "Functions")
        for function in functions:
            if not self.visible(function):
                continue
            self.open(indent + 1, "Function", function)
            self.text(indent + 2, "Name", function.name)
            self.text(indent + 2, "ClipboardLibraryType", function.library_type)
            self.open(indent + 2, "Groups")
            for group in function.groups:
                if self.visible(group):
                    self.group(indent + 3, group)
            self.close(indent + 2, "Groups")
            self.close(indent + 1, "Function")
        self.close(indent, "Functions")

    def group(self, indent, group):
        self.open(indent, "Group", group)
        self.text(indent + 1, "Touch", group.touch)
        self.text(indent + 1, "Button", group.button)
        self.text(indent + 1, "FunctionAttribute", group.attribute)
        self.text(indent + 1, "ClipboardLibraryType", group.library_type)
        if group.parameters or group.hidden:
            self.open(indent + 1, "Parameters")
            for tag, parameters in (("Parameter", group.parameters), ("HiddenParameter", group.hidden)):
                for p in parameters:
                    attribute = f"<ParameterAttributeName>{escape(p.attribute)}</ParameterAttributeName>" \
                        if p.attribute else ""
                    self.lines.append(f"{'  ' * (indent + 2)}<{tag}><Name>{escape(p.name)}</Name>{attribute}</{tag}>")
            self.close(indent + 1, "Parameters")
        self.close(indent, "Group")

    def channel(self, indent, channel):
        self.open(indent, "Channel")
        self.text(indent + 1, "Type", channel.type)
        self.text(indent + 1, "ClipboardLibraryType", channel.library_type)
        self.text(indent + 1, "Button", channel.button)
        if channel.names is not None:
            self.open(indent + 1, "Names")
            for name in channel.names:
                self.text(indent + 2, "Name", name)
            self.close(indent + 1, "Names")
        self.functions(indent + 1, channel.functions)
        if channel.contribution is not None:
            c = channel.contribution
            self.open(indent + 1, "ContributingChannels")
            self.open(indent + 2, "ContributingChannel")
            self.text(indent + 3, "Type", c.type)
            self.open(indent + 3, "ContributingFunctions")
            self.open(indent + 4, "ContributingFunction")
            self.text(indent + 5, "Name", c.function)
            self.names(indent + 5, "Parameters", "Parameter", c.parameters)
            self.close(indent + 4, "ContributingFunction")
            self.close(indent + 3, "ContributingFunctions")
            self.close(indent + 2, "ContributingChannel")
            self.close(indent + 1, "ContributingChannels")
        if channel.related is not None:
            self.open(indent + 1, "RelatedEffect")
            self.text(indent + 2, "Name", channel.related)
            self.close(indent + 1, "RelatedEffect")
        self.close(indent, "Channel")

    def effect(self, indent, effect):
        self.open(indent, "Effect", effect)
        self.text(indent + 1, "Type", effect.type)
        self.text(indent + 1, "ClipboardLibraryType", effect.library_type)
        self.text(indent + 1, "Button", effect.button)
        self.text(indent + 1, "Touch", effect.touch)
        if effect.functions is not None:
            self.functions(indent + 1, effect.functions)
        self.close(indent, "Effect")


def header(buses):
    attributes, buttons, touches, parameter_attributes = names_for_screens(buses)
    return ["<!-- Generated from plugins/copypasteclient/config/copypaste_tables.py; edit the tables, not this file.",
            "     The copy fields of the channel and effect screens write these names:",
            "     function attributes: " + ", ".join(attributes) + ";",
            "     strip and effect buttons: " + ", ".join(buttons) + ";",
            "     touch fields: " + ", ".join(touches) + ";",
            "     parameter attributes: " + ", ".join(parameter_attributes) + ". -->"]


def document(models, buses):
    writer = Writer(models)
    writer.lines += ['<?xml version="1.0" encoding="utf-8"?>'] + header(buses) + ["<CopyPaste>"]
    writer.open(1, "Excludes")
    writer.excludes(2, "Channels", "Channel", channel_excludes(buses), {})
    writer.excludes(2, "Effects", "Effect", tables.EFFECT_EXCLUDES, tables.EFFECT_EXCLUDE_MODELS)
    writer.close(1, "Excludes")
    writer.open(1, "Channels")
    for channel in channels(buses):
        writer.channel(2, channel)
    writer.close(1, "Channels")
    writer.open(1, "Effects")
    for effect in tables.EFFECTS:
        if writer.visible(effect):
            writer.effect(2, effect)
    writer.close(1, "Effects")
    writer.open(1, "ClipboardLibraryTypes")
    for name in tables.CLIPBOARD_LIBRARY_TYPES:
        writer.text(2, "ClipboardLibraryType", name)
    writer.close(1, "ClipboardLibraryTypes")
    writer.lines.append("</CopyPaste>")
    return "\n".join(writer.lines) + "\n"


def replace_first_placeholder(pattern, name):
    """The pattern with its first "%channel%" made the channel's name (as the client resolves a related effect)."""
    return pattern.replace("%channel%", name, 1)


def file_of(model):
    """The file the XML service gives the model."""
    return next(name for name, models, _ in FILES if model in models)


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    for name, models, buses in FILES:
        text = document(models, buses)
        text.encode("ascii")
        (pathlib.Path(arguments[0]) / name).write_text(text, encoding="utf-8")
