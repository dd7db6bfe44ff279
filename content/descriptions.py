"""Template tables and the description files the tree factory reads.

The generators of the mixer, the two desks and the control mapping keep their
content in template tables, plain text beside the plug-in that owns the area,
and write description files from them. A template table reads:

    # a comment
    ! a name this configuration chose (goes into the file's header)
    collection Parameters Parameter     the file's collection and template element
    file Buttons.xml  Buttons  Button   or, in a table of several files, one
                                        file's name, collection and template element
    = Switch                            a template
    @ AudioValue<TAB>long<TAB>1          an attribute entry: name, type word, value
                                        (a value written "" is the empty text)
    > Parameters Parameter              a child list: list element, entry element
    Fixed<TAB>String                    a child entry: name, type
    < Functions                         insert every entry of the named block
    : block Functions                   starts a reusable block of entries (ends at
    :                                   the next ": ..." line or template)

A name or type may hold one counted range "{1..32}" (or "{01..12}" with the
width kept); the line is repeated for each number, the same number replacing
every range of the line. Fields are separated by a tab or by two or more blanks.
"""

import importlib
import os
import re
import sys
import types
from xml.sax.saxutils import escape

from content import ROOT

RANGE = re.compile(r"\{(\d+)\.\.(\d+)\}")
FIELDS = re.compile(r"\t+| {2,}")


def config(plugin, name):
    """The path of a table kept beside its plug-in: plugins/<plugin>/config/<name>."""
    return str(ROOT / "plugins" / plugin / "config" / name)


TABLES_OF = "content.tables_of"  # the package of the table modules, one package per plug-in below it


def table_module(plugin, name):
    """A table kept as Python data beside its plug-in
    (plugins/<plugin>/config/<name>.py), loaded once. The plug-in's config
    folder is a package of its own, so a table module takes what it shares
    with another beside it by a relative import (from .name import ...)."""
    return _package_table(plugin, ROOT / "plugins" / plugin / "config", name)


CONTROL_TABLES_OF = "content.control_tables_of"  # the same for the control libraries' tables


def control_table_module(library, name):
    """A table kept as Python data beside its control library
    (controls/<library>/config/<name>.py), loaded once; its folder is a
    package as a plug-in's is."""
    return _package_table(library, ROOT / "controls" / library / "config", name, CONTROL_TABLES_OF)


def _package_table(owner, folder, name, root=TABLES_OF):
    package = f"{root}.{owner}"
    if root not in sys.modules:
        sys.modules[root] = types.ModuleType(root)
        sys.modules[root].__path__ = []
    if package not in sys.modules:
        module = types.ModuleType(package)
        module.__path__ = [str(folder)]
        sys.modules[package] = module
    return importlib.import_module(f"{package}.{name}")


def table_rows(path, columns):
    """(line number, fields) of every line of a tab-separated table that is
    neither empty nor a comment; a line without exactly `columns` fields is a
    TableError naming the table's file and line."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != columns:
                raise TableError(f"{os.path.basename(path)}:{number}: expected {columns} columns")
            rows.append((number, fields))
    return rows


def expand(line):
    """The lines a table line stands for, its counted ranges expanded: every
    occurrence of one range takes the same number; different ranges multiply,
    the first one outermost ("{1..2} {1..2}" is "1 1", "1 2", "2 1", "2 2")."""
    match = RANGE.search(line)
    if not match:
        return [line]
    first, last = match.group(1), match.group(2)
    width = len(first) if first.startswith("0") and len(first) > 1 else 0
    lines = []
    for number in range(int(first), int(last) + 1):
        text = str(number).zfill(width)
        lines += expand(RANGE.sub(lambda m: text if m.group(0) == match.group(0) else m.group(0), line))
    return lines


class Template:
    def __init__(self, name):
        self.name = name
        self.lists = []  # [(list element, entry element, [(name, type)])]
        self.attributes = []  # [(name, type word, value or None)]

    def add_list(self, list_element, entry_element):
        for existing in self.lists:
            if existing[0] == list_element:
                return existing[2]
        entries = []
        self.lists.append((list_element, entry_element, entries))
        return entries

    def entries(self, list_element):
        for element, _, entries in self.lists:
            if element == list_element:
                return entries
        return []

    def attribute(self, name):
        for attribute in self.attributes:
            if attribute[0] == name:
                return attribute
        return None


class Collection:
    """One description file: a collection element of template elements."""

    def __init__(self, element="", template_element=""):
        self.element = element
        self.template_element = template_element
        self.templates = []
        self.chosen = []  # names chosen by this configuration, for the header

    def add(self, name):
        template = Template(name)
        self.templates.append(template)
        return template

    def get(self, name):
        for template in self.templates:
            if template.name == name:
                return template
        return None

    def names(self):
        return [template.name for template in self.templates]


class TableError(Exception):
    pass


def attribute_entry(fields):
    """(name, type word, value or None); a value written "" is the empty text."""
    value = fields[2] if len(fields) == 3 else None
    return (fields[0], fields[1], "" if value == '""' else value)


def feed(template, entries, line, blocks, where, depth):
    """Adds one table line (an attribute, a list start, an entry or a block)
    to the template; returns the list that later entries go to."""
    if depth > 20:
        raise TableError(f"{where}: blocks insert each other without end")
    if line.startswith("< "):
        name = line[2:].strip()
        if name not in blocks:
            raise TableError(f"{where}: no block '{name}'")
        for text in blocks[name]:
            entries = feed(template, entries, text, blocks, where, depth + 1)
        return entries
    for text in expand(line):
        if text.startswith("> "):
            parts = text[2:].split()
            if len(parts) != 2:
                raise TableError(f"{where}: a list wants a list element and an entry element")
            entries = template.add_list(parts[0], parts[1])
        elif text.startswith("@ "):
            fields = FIELDS.split(text[2:].strip())
            if len(fields) not in (2, 3):
                raise TableError(f"{where}: an attribute wants a name, a type word and maybe a value")
            template.attributes.append(attribute_entry(fields))
        else:
            if entries is None:
                raise TableError(f"{where}: an entry outside any list")
            fields = FIELDS.split(text.strip())
            if len(fields) != 2:
                raise TableError(f"{where}: an entry wants a name and a type: {text!r}")
            entries.append((fields[0], fields[1]))
    return entries


def read_table(path, blocks=None):
    """Reads a template table into a Collection. Blocks are shared between
    tables when the caller passes the same dictionary."""
    files = read_tables(path, blocks)
    if list(files) != [""]:
        raise TableError(f"{path}: a table of one collection has no 'file' lines")
    return files[""]


def read_tables(path, blocks=None):
    """Reads a table of several files: each "file NAME COLLECTION TEMPLATE"
    line starts the collection of one file. A table without such lines holds
    one collection under the name ""."""
    files = {}
    collection = Collection()
    files[""] = collection
    blocks = {} if blocks is None else blocks
    template = None
    entries = None
    block = None
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            line = raw.rstrip("\n")
            where = f"{os.path.basename(path)}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("! "):
                collection.chosen += expand(line[2:].strip())
                continue
            if line.startswith("file "):
                parts = FIELDS.split(line[5:].strip())
                if len(parts) != 3:
                    raise TableError(f"{where}: 'file' wants a file name, a collection and a template element")
                if "" in files and not files[""].templates and not files[""].element:
                    chosen = files.pop("").chosen
                else:
                    chosen = []
                collection = Collection(parts[1], parts[2])
                collection.chosen = chosen
                files[parts[0]] = collection
                template = entries = block = None
                continue
            if line.startswith("collection "):
                parts = line.split()
                if len(parts) != 3:
                    raise TableError(f"{where}: 'collection' wants a collection and a template element")
                collection.element, collection.template_element = parts[1], parts[2]
                continue
            if line.strip() == ":":
                block = None
                continue
            if line.startswith(": "):
                name = line[2:].strip()
                name = name[len("block "):].strip() if name.startswith("block ") else name
                block = blocks.setdefault(name, [])
                template = entries = None
                continue
            if line.startswith("= "):
                template = collection.add(line[2:].strip())
                entries = block = None
                continue
            if block is not None:
                block.append(line)
                continue
            if template is None:
                raise TableError(f"{where}: an entry outside any template")
            entries = feed(template, entries, line, blocks, where, 0)
    for name, read in files.items():
        if not read.element:
            raise TableError(f"{path}: no 'collection' line")
    return files


def document(collection, source, list_order=None):
    """The XML text of a collection. list_order fixes the order of the child
    lists inside every template (lists not named there follow in their own
    order)."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated by {source}; edit the tables, not this file. -->"]
    if collection.chosen:
        lines.append("<!-- Names chosen by this configuration where no other subsystem fixes one:")
        lines += [f"     {escape(name).replace('--', '- -')}" for name in collection.chosen]
        lines.append("-->")
    lines.append(f"<{collection.element}>")
    t = collection.template_element
    for template in collection.templates:
        lines.append(f"  <{t}>")
        lines.append(f"    <Name>{escape(template.name)}</Name>")
        lists = list(template.lists)
        if list_order:
            rank = {name: index for index, name in enumerate(list_order)}
            lists.sort(key=lambda item: rank.get(item[0], len(rank)))
        for list_element, entry_element, entries in lists:
            lines.append(f"    <{list_element}>")
            for name, type_name in entries:
                lines.append(f"      <{entry_element}><Name>{escape(name)}</Name><Type>{escape(type_name)}</Type></{entry_element}>")
            lines.append(f"    </{list_element}>")
        if template.attributes:
            lines.append("    <Attributes>")
            for name, word, value in template.attributes:
                text = f"<Name>{escape(name)}</Name><Type>{escape(word)}</Type>"
                if value is not None:
                    text += f"<Value>{escape(value)}</Value>"
                lines.append(f"      <Attribute>{text}</Attribute>")
            lines.append("    </Attributes>")
        lines.append(f"  </{t}>")
    lines.append(f"</{collection.element}>")
    return "\n".join(lines) + "\n"


def documents(files, source, list_order=None):
    """{file name: XML text} of {file name: Collection}, each as document
    writes it."""
    return {name: document(collection, source, list_order) for name, collection in files.items()}


# The lists of the ten control kinds of a desk template (bay, strip, effect),
# in the order the desk descriptions write them.
CONTROL_LISTS = ("Buttons", "Leds", "LedRings", "Knobs", "Faders", "Motors", "Touches", "FaderHalos", "Meters",
                 "Displays")


class TableArea:
    """An area written whole from one table of several files ("file" lines)
    in a plug-in's config/: collections() reads it, generate() gives
    {file name: XML text}."""

    def __init__(self, plugin, table, source, list_order=None):
        self.path = config(plugin, table)
        self.source, self.list_order = source, list_order

    def collections(self):
        files = read_tables(self.path)
        files.pop("", None)
        return files

    def generate(self):
        return documents(self.collections(), self.source, self.list_order)


# The definition files of the I/O and GPIO areas (written element by element,
# not from template tables).

def definitions_header(source):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            f"<!-- Generated by {source}; do not edit. -->\n")


def controls_xml(header, controls):
    """The control definitions: {name, [(attribute, type word)]} in order."""
    lines = [header, "<Controls>\n"]
    for name, attributes in controls:
        lines.append(f"  <Control>\n    <Name>{escape(str(name))}</Name>\n    <Attributes>\n")
        for attribute, word in attributes:
            lines.append(f"      <Attribute>\n        <Name>{escape(str(attribute))}</Name>\n"
                         f"        <Type>{escape(str(word))}</Type>\n      </Attribute>\n")
        lines.append("    </Attributes>\n  </Control>\n")
    lines.append("</Controls>\n")
    return "".join(lines)


def port_xml(name, type_name, label, direction, controls, width=None):
    """One port definition; controls are (name, control definition)."""
    lines = [f"  <Port>\n    <Name>{escape(str(name))}</Name>\n    <Type>{escape(str(type_name))}</Type>\n"
             f"    <TypeLabel>{escape(str(label))}</TypeLabel>\n    <Direction>{escape(str(direction))}</Direction>\n"]
    if width is not None:
        lines.append(f"    <Width>{width}</Width>\n")
    lines.append("    <Controls>\n")
    for control, definition in controls:
        lines.append(f"      <Control>\n        <Name>{escape(str(control))}</Name>\n"
                     f"        <Type>{escape(str(definition))}</Type>\n      </Control>\n")
    lines.append("    </Controls>\n  </Port>\n")
    return "".join(lines)


def write_files(folder, files):
    """Writes {file name: text} into the folder and removes every other .xml
    file there, so that no stale description survives."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.lower().endswith(".xml") and name not in files:
            os.remove(os.path.join(folder, name))
    for name, text in files.items():
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8") as existing:
                if existing.read() == text:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8") as output:
            output.write(text)


def read_description(path, collection_element, template_element):
    """Reads a written description file back: {template name: Template}, in
    file order, as the tree factory sees it (Name first, lists, Attributes)."""
    import xml.etree.ElementTree as ElementTree
    root = ElementTree.parse(path).getroot()
    if root.tag != collection_element:
        raise TableError(f"{path}: root element {root.tag}, expected {collection_element}")
    collection = Collection(collection_element, template_element)
    for element in root:
        if element.tag != template_element:
            continue
        name = element.findtext("Name", default="")
        template = collection.add(name)
        for child in element:
            if child.tag == "Name":
                continue
            if child.tag == "Attributes":
                for attribute in child:
                    template.attributes.append((attribute.findtext("Name", ""), attribute.findtext("Type", ""),
                                                attribute.findtext("Value")))
                continue
            entries = template.add_list(child.tag, "")
            for entry in child:
                entries.append((entry.findtext("Name", ""), entry.findtext("Type", "")))
    return collection


def main_for(generate, usage, arguments):
    """Command line of a generator: OUTPUT_FOLDER, or --check OUTPUT_FOLDER
    (fails when the folder differs from what the tables give)."""
    check = arguments[:1] == ["--check"]
    if check:
        arguments = arguments[1:]
    if len(arguments) != 1:
        raise SystemExit(usage)
    try:
        files = generate()
    except TableError as error:
        raise SystemExit(f"error: {error}")
    folder = arguments[0]
    if check:
        stale = []
        for name, text in files.items():
            try:
                with open(os.path.join(folder, name), encoding="utf-8") as existing:
                    if existing.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        if stale:
            raise SystemExit(f"out of date in {folder}: " + ", ".join(stale))
        return
    write_files(folder, files)


class ModelLines:
    """The lines of an XML file that serves several models (models, a set of
    names, out of all_models in their order): an element meant for some
    models only carries a ProductName naming those of the file's models, the
    XML service showing it only to a model whose name that text contains."""

    def __init__(self, models, all_models):
        self.models = models
        self.all_models = all_models
        self.lines = []

    def visible(self, element):
        return element.models is None or bool(element.models & self.models)

    def open(self, indent, tag, element=None):
        products = ""
        if element is not None and element.models is not None and not self.models <= element.models:
            names = [m for m in self.all_models if m in element.models and m in self.models]
            products = f' ProductName="{",".join(names)}"'
        self.lines.append(f"{'  ' * indent}<{tag}{products}>")

    def close(self, indent, tag):
        self.lines.append(f"{'  ' * indent}</{tag}>")
