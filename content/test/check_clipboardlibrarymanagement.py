"""Checks the built clipboard library area against its tables and every
model's mixer, as the plug-in installs the default entries on each model.

    python3 -m content.test.check_clipboardlibrarymanagement AREA_FOLDER

The folder Mixer and busassign beside it are read too.
- The area holds exactly the files the tables give, each as they give it.
- Every default entry's file name begins with "_".
- Per model, in the entry file the model installs ("<entry>_<model>.xml"
  where there is one): every value names a function, parameter and attribute
  that every mixer channel of the channel type its library type copies has
  (for an effect type, every mixer effect of that type); a value of no
  function names an attribute of the channel or effect itself. A type may
  copy what some models lack (the dynamic EQ), not what every model lacks.
"""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree

from content import clipboardlibrarymanagement as generate
from content import descriptions
from content.test import files_as_given, parsed_root
from content.test.check_clipboard import Effects, check_value, entry_values, targets
from content.test.check_isolation import Mixer, named_children

tables = descriptions.table_module("clipboardlibrarymanagement", "library_tables")
clipboard_tables = descriptions.table_module("clipboard", "clipboard_tables")


def target_entry(type_):
    """The clipboard entry form check_clipboard's targets() reads."""
    flat = type_.flat
    if type(flat).__name__ == "EffectFunction":
        return clipboard_tables.EffectFlat(type_.name, flat.effect_template, "", "", "")
    return clipboard_tables.ChannelDefaults(type_.name, flat.channel_type, ())


def installed(folder, model):
    """{(type, entry): path} of the entry files the plug-in installs on the model."""
    library = folder / tables.DEFAULT_LIBRARIES[0].name
    picked = {}
    for type_ in tables.TYPES:
        names = {path.stem for path in (library / type_.name).glob("*.xml")}
        for name in sorted(names):
            base, _, suffix = name.rpartition("_")
            if base and base in names:
                continue  # a model's variant of another entry
            own = f"{name}_{model}"
            picked[(type_.name, name)] = library / type_.name / f"{own if own in names else name}.xml"
    return picked


def check_model(folder, system, model, faults, present):
    mixer = Mixer(system, model)
    effects = Effects(system, model)
    effect_templates = named_children(parsed_root(system / "Mixer" / "Effects.xml"), "Effect")
    kinds = {type_.name: type_ for type_ in tables.TYPES}
    for (type_name, name), path in sorted(installed(folder, model).items()):
        where = f"{model}: {path.relative_to(folder)}"
        if not name.startswith("_"):
            faults.append(f"{where}: a default entry's name begins with '_'")
        found, _ = targets(target_entry(kinds[type_name]), mixer, effects, effect_templates)
        if found:
            present.add(type_name)
        elements = ElementTree.parse(path).getroot().findall("ClipboardEntries/ClipboardEntry")
        if len(elements) != 1:
            faults.append(f"{where}: {len(elements)} entries, expected one copy buffer")
        for element in elements:
            for value in entry_values(element):
                for target in found:
                    check_value(value, target, mixer, where, faults)


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = pathlib.Path(arguments[0])
    system = folder.parent
    faults = files_as_given(folder, generate.files())
    if not any(fault.startswith("missing: ") for fault in faults):
        # A type may copy what some models lack (the dynamic EQ), never what all do.
        present = set()
        for model in (model.name for model in generate.clipboard.models()):
            check_model(folder, system, model, faults, present)
        for type_ in tables.TYPES:
            if type_.name not in present:
                faults.append(f"{type_.name}: no model's mixer has what the type copies")
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
