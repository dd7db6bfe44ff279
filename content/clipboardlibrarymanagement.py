"""Writes the clipboard libraries' configuration from
plugins/clipboardlibrarymanagement/config/library_tables.py.

    python3 -m content clipboardlibrarymanagement OUTPUT_FOLDER

clipboardlibrarycollections.xml, clipboardlibrariesdefault.xml and
clipboardlibrarytypes.xml, and the delivered default entries below
"DEFAULT LIBRARY/<type>/": one "_FLAT <type>" per type and the presets, each
an entry document of one "Copy Buffer 0" entry written as the clipboard's
start file is (content.clipboard). The values are worked out from the mixer's
own tables, so a default entry follows the mixer when its tables change. One
set serves every model; an entry that differs on a model (the Ke1: its own
input type and 24 buses) is also written as "<entry>_<model>.xml", which the
plug-in installs in its place on that model.

Every file is UTF-8, indented with tabs.
"""

import functools
import pathlib
import re
from xml.sax.saxutils import escape

from content import clipboard, descriptions

tables = descriptions.table_module("clipboardlibrarymanagement", "library_tables")

COLLECTIONS_FILE = "clipboardlibrarycollections.xml"
DEFAULTS_FILE = "clipboardlibrariesdefault.xml"
TYPES_FILE = "clipboardlibrarytypes.xml"
BUFFER_NAME = "Copy Buffer 0"
HEADER = ("<!-- Generated from plugins/clipboardlibrarymanagement/config/library_tables.py; "
          "edit the tables, not this file. -->")


def document(root_children):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', HEADER, "<ClipboardLibraryManagement>"]
    lines += root_children
    lines.append("</ClipboardLibraryManagement>")
    return "\n".join(lines) + "\n"


def element(depth, tag, fields):
    lines = ["\t" * depth + f"<{tag}>"]
    lines += ["\t" * (depth + 1) + f"<{name}>{escape(value)}</{name}>" for name, value in fields]
    lines.append("\t" * depth + f"</{tag}>")
    return lines


def collections_document():
    lines = ["\t<ClipboardLibrariesCollections>"]
    for c in tables.COLLECTIONS:
        lines += element(2, "ClipboardLibrariesCollection",
                         (("Name", c.name), ("Directory", c.directory), ("IsRemovable", c.is_removable),
                          ("CreateDefaultLibrary", c.create_default_library)))
    return document(lines + ["\t</ClipboardLibrariesCollections>"])


def defaults_document():
    lines = ["\t<ClipboardLibraries>"]
    for library in tables.DEFAULT_LIBRARIES:
        lines += element(2, "ClipboardLibrary", (("Name", library.name), ("IsDefault", library.is_default)))
    return document(lines + ["\t</ClipboardLibraries>"])


def types_document():
    lines = ["\t<ClipboardLibraryTypes>"]
    for type_ in tables.TYPES:
        lines += element(2, "ClipboardLibraryType", (("Name", type_.name), ("AttributeValue", type_.name)))
    return document(lines + ["\t</ClipboardLibraryTypes>"])


def parameter_values(mixer, function, parameters, channel_type):
    """(function, parameter, attribute, text) of the copyable parameters
    given, at their fresh values, as a channel copy takes them."""
    values = []
    for parameter, parameter_type in parameters:
        template = mixer.parameter_templates.get(parameter_type)
        if clipboard.excluded(function, parameter, mixer) or template.attribute("Copy") is None:
            continue
        if any(clipboard.NUMBER_WORDS.get(word.lower()) is None and not word.lower().endswith("array")
               for _, word, _ in template.attributes):
            continue
        copied = clipboard.copy_set(function, parameter)
        for name, word, value in template.attributes:
            if name in copied and name in ("Value", "AudioValue"):
                values.append((function, parameter, name, clipboard.fresh_text(word, value)))
    return values


def channel_functions(flat, mixer):
    template = mixer.template_of(flat.channel_type)
    pattern = re.compile(flat.parameter_pattern)
    values = []
    functions = dict(template.entries("Functions"))
    for function in flat.functions:
        if function not in functions:
            continue  # a function the model's channel lacks
        parameters = [(p, t) for p, t in mixer.parameters_of(function, functions[function], flat.channel_type)
                      if pattern.fullmatch(p)]
        values += parameter_values(mixer, function, parameters, flat.channel_type)
    return values


def channel_defaults(flat, mixer):
    entry = clipboard.tables.ChannelDefaults("", flat.channel_type, ("Value", "AudioValue"))
    return clipboard.channel_defaults(entry, mixer)


def effect_function(flat, mixer):
    template = mixer.effect_templates.get(flat.effect_template)
    algorithm = clipboard.Mixer.attribute(template, "Algorithm")
    function = flat.function or algorithm
    function_type = dict(template.entries("Functions"))[function]
    parameters = list(mixer.function_templates.get(function_type).entries("Parameters"))
    values = parameter_values(mixer, function, parameters, None)
    return values + ([("", "", "Algorithm", algorithm)] if algorithm else [])


MAKERS = {"ChannelDefaults": channel_defaults, "ChannelFunctions": channel_functions,
          "EffectFunction": effect_function}


def flat_values(type_, mixer):
    values = MAKERS[type(type_.flat).__name__](type_.flat, mixer)
    # Item values go after the function values, as a reader gives them back.
    return [v for v in values if v[0]] + [v for v in values if not v[0]]


def preset_values(preset, flat):
    wanted = {(parameter, attribute): text for parameter, attribute, text in preset.values}
    found = {(v[1], v[2]) for v in flat}
    missing = sorted(set(wanted) - found)
    if missing:
        raise descriptions.TableError(f"preset {preset.name!r} of {preset.type!r} sets {missing}, which the "
                                      f"type's flat entry lacks")
    return [(f, p, a, wanted.get((p, a), t)) for f, p, a, t in flat]


def model_entries(mixer):
    """{(type, entry name): values} of every default entry on the model's mixer."""
    entries = {}
    flats = {}
    for type_ in tables.TYPES:
        flats[type_.name] = flat_values(type_, mixer)
        entries[(type_.name, tables.FLAT_PREFIX + type_.name)] = flats[type_.name]
    for preset in tables.PRESETS:
        entries[(preset.type, preset.name)] = preset_values(preset, flats[preset.type])
    return entries


def entry_document(values):
    return clipboard.Writer().document([(BUFFER_NAME, values)]).replace(
        "plugins/clipboard/config/clipboard_tables.py", "plugins/clipboardlibrarymanagement/config/library_tables.py")


@functools.lru_cache(maxsize=None)
def files():
    """{relative path: text}: the three files and the default entries of the
    reference model, and each entry that differs on another model as
    "<entry>_<model>.xml" (made once a process; read only)."""
    collections = clipboard.mixer_content.collections()
    per_model = {model.name: model_entries(clipboard.Mixer(collections, model)) for model in clipboard.models()}
    reference = per_model[clipboard.REFERENCE_MODEL]
    library = tables.DEFAULT_LIBRARIES[0].name
    written = {COLLECTIONS_FILE: collections_document(), DEFAULTS_FILE: defaults_document(),
               TYPES_FILE: types_document()}
    for (type_, name), values in reference.items():
        written[f"{library}/{type_}/{name}.xml"] = entry_document(values)
    for model, entries in sorted(per_model.items()):
        for (type_, name), values in entries.items():
            if values != reference[(type_, name)]:
                written[f"{library}/{type_}/{name}_{model}.xml"] = entry_document(values)
    return written


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    try:
        written = files()
    except descriptions.TableError as error:
        raise SystemExit(f"error: {error}")
    for name, text in written.items():
        path = pathlib.Path(arguments[0]) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
