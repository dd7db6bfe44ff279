"""Writes the clipboard's configuration from plugins/clipboard/config/clipboard_tables.py.

    python3 -m content clipboard OUTPUT_FOLDER

ClipboardEntryAttributeDefinitions.xml and ClipboardLibraryLinks.xml (the
surface buttons that paste a start entry) serve every model. ClipboardLibrary.xml
holds the clipboard's start entries for every model whose entries are those of
the Di6; a model whose entries differ (the Ke1: its own input type, 24 buses)
gets ClipboardLibrary_<model>.xml, which the XML service prefers there. The
entries are worked out from the mixer's own tables (content.mixer) and the
assign parameters the bus assignment adds (content.busassign), so a default
value follows the mixer when its tables change.

Both files are UTF-8, indented with tabs.
"""

import functools
import pathlib
import re
from xml.sax.saxutils import escape

from content import busassign, descriptions
from content import mixer as mixer_content

tables = descriptions.table_module("clipboard", "clipboard_tables")

DEFINITIONS_FILE = "ClipboardEntryAttributeDefinitions.xml"
LINKS_FILE = "ClipboardLibraryLinks.xml"
LIBRARY_FILE = "ClipboardLibrary.xml"
# The model whose entries the shared ClipboardLibrary.xml holds.
REFERENCE_MODEL = "Di6"

NUMBER_WORDS = {"long": "long", "double": "double", "string": "string"}


class Mixer:
    """One model's mixer as its tables build it: channel templates by channel,
    the function, parameter and effect templates, and the assign parameters
    the bus assignment adds per channel type."""

    def __init__(self, collections, model):
        self.channel_templates = collections["Channels.xml"]
        self.function_templates = collections["Functions.xml"]
        self.parameter_templates = collections["Parameters.xml"]
        self.effect_templates = collections["Effects.xml"]
        self.model = model
        self.channels = [(name, template, self.attribute(self.channel_templates.get(template), "Type"))
                         for name, template in model.channels()]

    @staticmethod
    def attribute(template, name):
        found = template.attribute(name) if template is not None else None
        return None if found is None or found[2] is None else found[2]

    def template_of(self, channel_type):
        """The channel template of the model's channels of that type (they share one)."""
        templates = {template for _, template, type_ in self.channels if type_ == channel_type}
        if len(templates) != 1:
            raise descriptions.TableError(f"{self.model.name}: channels of type {channel_type!r} have the "
                                          f"templates {sorted(templates)}, expected one")
        return self.channel_templates.get(templates.pop())

    def assign_parameters(self, channel_type):
        """(name, parameter type) that the bus assignment adds to "Assign", in its order."""
        kinds = dict(busassign.ASSIGNABLE_BUSSES)
        added = []
        for type_, named in busassign.CHANNELS:
            if type_ != channel_type:
                continue
            for kind in named:
                for bus, _, bus_type in self.channels:
                    if bus_type == kind:
                        added += [(f"{bus} {suffix}", parameter_type) for suffix, parameter_type in kinds[kind]]
        return added

    def parameters_of(self, function_name, function_type, channel_type):
        parameters = list(self.function_templates.get(function_type).entries("Parameters"))
        if function_name == "Assign":
            parameters += self.assign_parameters(channel_type)
        return parameters

    def bus_count(self):
        return sum(1 for _, _, type_ in self.channels if type_ == "Bus")


def fresh_text(word, value):
    """The stored text of a fresh attribute of the type word and table value,
    as the clipboard writes it: long in decimal, double with six significant
    digits, string as it is, anything else (item references, arrays) empty."""
    kind = NUMBER_WORDS.get(word.lower())
    if kind == "long":
        match = re.match(r"\s*([+-]?\d+)", value or "")
        return str(int(match.group(1))) if match else "0"
    if kind == "double":
        return "%g" % float(value or 0)
    if kind == "string":
        return value or ""
    return ""


def copy_set(function, parameter):
    for definition in tables.DEFINITIONS:
        if (definition.function, definition.parameter) == (function, parameter):
            return definition.attributes
    return ("Value", "AudioValue")


def excluded(function, parameter, mixer):
    if parameter in tables.EXCLUDED_PARAMETERS.get(function, ()):
        return True
    if function == "Assign" and parameter.endswith(tables.EXCLUDED_ASSIGN_SUFFIX):
        number = parameter[:-len(tables.EXCLUDED_ASSIGN_SUFFIX)]
        return number.isdigit() and 1 <= int(number) <= mixer.bus_count()
    return False


def channel_defaults(entry, mixer):
    """(function, parameter, attribute, text) of every value a copy of a fresh
    channel of the type gives (every copy mark set), of the entry's attribute
    names, less what a channel copy never takes and less the patch points."""
    values = []
    template = mixer.template_of(entry.channel_type)
    for function, function_type in template.entries("Functions"):
        function_template = mixer.function_templates.get(function_type)
        if function in tables.EXCLUDED_FUNCTIONS or function_template.attribute("Copy") is None:
            continue
        for parameter, parameter_type in mixer.parameters_of(function, function_type, entry.channel_type):
            parameter_template = mixer.parameter_templates.get(parameter_type)
            if excluded(function, parameter, mixer) or parameter_template.attribute("Copy") is None:
                continue
            # A parameter that holds a reference is a patch point (a key
            # source): patching is no default value.
            if any(NUMBER_WORDS.get(word.lower()) is None and not word.lower().endswith("array")
                   for _, word, _ in parameter_template.attributes):
                continue
            copied = copy_set(function, parameter)
            for name, word, value in parameter_template.attributes:
                if name in copied and name in entry.attributes:
                    values.append((function, parameter, name, fresh_text(word, value)))
    return values


def function_flat(entry, mixer):
    return [(entry.function, parameter, entry.attribute, entry.value) for parameter in entry.parameters]


def effect_flat(entry, mixer):
    """The algorithm's band values, then the algorithm itself (an item value)."""
    template = mixer.effect_templates.get(entry.effect_template)
    algorithm = Mixer.attribute(template, "Algorithm")
    function_type = dict(template.entries("Functions"))[algorithm]
    pattern = re.compile(entry.parameter_pattern)
    values = [(algorithm, parameter, entry.attribute, entry.value)
              for parameter, _ in mixer.function_templates.get(function_type).entries("Parameters")
              if pattern.fullmatch(parameter)]
    return values + [("", "", "Algorithm", algorithm)]


MAKERS = {"FunctionFlat": function_flat, "EffectFlat": effect_flat, "ChannelDefaults": channel_defaults}


def entry_values(entry, mixer):
    return MAKERS[type(entry).__name__](entry, mixer)


class Writer:
    """The entry document, grouped by change as the clipboard's writer groups
    its values, indented with tabs."""

    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="UTF-8"?>']

    def text(self, depth, tag, value):
        self.lines.append("\t" * depth + (f"<{tag}>{escape(value)}</{tag}>" if value else f"<{tag}/>"))

    def open(self, depth, tag):
        self.lines.append("\t" * depth + f"<{tag}>")

    def close(self, depth, tag):
        self.lines.append("\t" * depth + f"</{tag}>")

    def attribute(self, depth, name, value):
        self.open(depth, "Attribute")
        self.text(depth + 1, "Name", name)
        self.text(depth + 1, "Value", value)
        self.close(depth, "Attribute")

    def entry(self, name, values):
        """Function values (a non-empty function) under Functions, the item
        values under the entry's own Attributes."""
        self.open(2, "ClipboardEntry")
        self.text(3, "Name", name)
        functions = [value for value in values if value[0]]
        if not functions:
            self.lines.append("\t" * 3 + "<Functions/>")
        else:
            self.open(3, "Functions")
            index = 0
            while index < len(functions):
                function = functions[index][0]
                self.open(4, "Function")
                self.text(5, "Name", function)
                self.open(5, "Parameters")
                while index < len(functions) and functions[index][0] == function:
                    parameter = functions[index][1]
                    self.open(6, "Parameter")
                    self.text(7, "Name", parameter)
                    self.open(7, "Attributes")
                    while (index < len(functions) and functions[index][0] == function
                           and functions[index][1] == parameter):
                        self.attribute(8, functions[index][2], functions[index][3])
                        index += 1
                    self.close(7, "Attributes")
                    self.close(6, "Parameter")
                self.close(5, "Parameters")
                self.close(4, "Function")
            self.close(3, "Functions")
        items = [value for value in values if not value[0]]
        if not items:
            self.lines.append("\t" * 3 + "<Attributes/>")
        else:
            self.open(3, "Attributes")
            for _, _, name, value in items:
                self.attribute(4, name, value)
            self.close(3, "Attributes")
        self.close(2, "ClipboardEntry")

    def document(self, entries):
        self.lines.append("<!-- Generated from plugins/clipboard/config/clipboard_tables.py and the mixer's "
                          "tables; edit the tables, not this file. -->")
        self.open(0, "ClipboardLibrary")
        self.open(1, "ClipboardEntries")
        for name, values in entries:
            self.entry(name, values)
        self.close(1, "ClipboardEntries")
        self.close(0, "ClipboardLibrary")
        return "\n".join(self.lines) + "\n"


def library_entries(mixer):
    """(name, values) of every start entry on the model's mixer, in table order."""
    entries = []
    for entry in tables.ENTRIES:
        values = entry_values(entry, mixer)
        # The writer puts the item values after the function values: keep
        # the order in which a reader gives them back.
        entries.append((entry.name, [v for v in values if v[0]] + [v for v in values if not v[0]]))
    return entries


def definitions_document():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Generated from plugins/clipboard/config/clipboard_tables.py; edit the tables, not this file. -->",
             "<ClipboardEntryAttributeDefinitions>"]
    for definition in tables.DEFINITIONS:
        lines += ["\t<ClipboardEntryAttributeDefinition>",
                  f"\t\t<Function>{escape(definition.function)}</Function>",
                  f"\t\t<Parameter>{escape(definition.parameter)}</Parameter>",
                  "\t\t<Attributes>"]
        lines += [f"\t\t\t<Attribute>{escape(name)}</Attribute>" for name in definition.attributes]
        lines += ["\t\t</Attributes>", "\t</ClipboardEntryAttributeDefinition>"]
    lines.append("</ClipboardEntryAttributeDefinitions>")
    return "\n".join(lines) + "\n"


def links_document():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Generated from plugins/clipboard/config/clipboard_tables.py; edit the tables, not this file. -->",
             "<ClipboardLibraryLinks>"]
    for link in tables.LINKS:
        lines += ["\t<ClipboardLibraryLink>", "\t\t<Button>", f"\t\t\t<Name>{escape(link.button)}</Name>"]
        if link.compare_value is not None:
            lines.append(f"\t\t\t<ButtonCompareValue>{link.compare_value}</ButtonCompareValue>")
        lines += ["\t\t</Button>", "\t\t<ClipboardEntry>", f"\t\t\t<Name>{escape(link.entry)}</Name>",
                  "\t\t</ClipboardEntry>"]
        for element, types in (("StripTypes", link.strip_types), ("EffectTypes", link.effect_types)):
            if types:
                lines.append(f"\t\t<{element}>")
                lines += [f"\t\t\t<Name>{escape(name)}</Name>" for name in types]
                lines.append(f"\t\t</{element}>")
        lines.append("\t</ClipboardLibraryLink>")
    lines.append("</ClipboardLibraryLinks>")
    return "\n".join(lines) + "\n"


def models():
    return mixer_content.read_models()


def model_entries():
    """{model name: its start entries}."""
    collections = mixer_content.collections()
    return {model.name: library_entries(Mixer(collections, model)) for model in models()}


@functools.lru_cache(maxsize=None)
def files():
    """{file name: text}: the definitions, the shared library and a library
    of each model whose entries differ from the reference model's (made once
    a process; read only)."""
    entries = model_entries()
    reference = entries[REFERENCE_MODEL]
    written = {DEFINITIONS_FILE: definitions_document(), LIBRARY_FILE: Writer().document(reference),
               LINKS_FILE: links_document()}
    for model, own in entries.items():
        if own != reference:
            written[f"ClipboardLibrary_{model}.xml"] = Writer().document(own)
    return written


def library_file_of(model):
    """The start file the XML service gives the model."""
    own = f"ClipboardLibrary_{model}.xml"
    return own if own in files() else LIBRARY_FILE


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    try:
        written = files()
    except descriptions.TableError as error:
        raise SystemExit(f"error: {error}")
    for name, text in written.items():
        (pathlib.Path(arguments[0]) / name).write_text(text, encoding="utf-8")
