"""Checks the built clipboard area against its tables and every model's mixer,
as the XML service shows the files to each model.

    python3 -m content.test.check_clipboard CLIPBOARD_FOLDER

The folders Mixer and busassign beside it are read too.
- The area holds exactly the files the tables give, each as they give it
  (ClipboardLibrary_<model>.xml only for a model whose entries differ).
- The attribute definitions name no (function, parameter) pair twice, and
  each pair's function, parameter and attributes exist on the channels of at
  least one model (the Ke1's matrix has 16 sources, so its copies of sources
  17 to 32 name nothing there and copy nothing).
- Per model, in the start file the model reads: every value of an entry names
  a function, parameter and attribute that every mixer channel of the types
  the entry is for has (for an effect entry, every mixer effect of its type);
  a value of no function names an attribute of the channel or effect itself.
- Per model, every library link's entry is in its start file, every strip type
  is the "Type" of a mixer channel and every effect type the "Type" of a
  virtual-desk effect, and the link's button is on the virtual strip of every
  channel of a strip type and on every virtual effect of an effect type.

The folder VirtualDesk beside it is read too.
"""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree

from content import clipboard as generate_clipboard
from content import descriptions
from content.test import files_as_given, parsed_root
from content.test.check_isolation import Mixer, named_children, visible

tables = descriptions.table_module("clipboard", "clipboard_tables")


class Effects:
    """The model's effect templates: type -> [(template name, {function: function type}, attribute names)]."""

    def __init__(self, system, model):
        mixers = named_children(parsed_root(system / "Mixer" / "Mixers.xml"), "Mixer")
        templates = named_children(parsed_root(system / "Mixer" / "Effects.xml"), "Effect")
        self.by_type = {}
        for name in sorted({effect.findtext("Type") for effect in mixers[model].findall("Effects/Effect")}):
            template = templates[name]
            functions = {f.findtext("Name"): f.findtext("Type") for f in template.findall("Functions/Function")}
            self.by_type.setdefault(Mixer.attribute_value(template, "Type"), []).append(
                (name, functions, Mixer.attribute_names(template)))


def targets(entry, mixer, effects, effect_templates):
    """(what, {function: function type}, item attribute names, channel type or None) of every item the entry is for."""
    if type(entry).__name__ == "EffectFlat":
        effect_type = Mixer.attribute_value(effect_templates[entry.effect_template], "Type")
        return [(f"effect {name}", functions, attributes, None)
                for name, functions, attributes in effects.by_type.get(effect_type, [])], [effect_type]
    types = entry.channel_types if type(entry).__name__ == "FunctionFlat" else (entry.channel_type,)
    found = []
    for channel_type in types:
        for template_name in mixer.templates_of(channel_type):
            template = mixer.channel_templates[template_name]
            functions = {f.findtext("Name"): f.findtext("Type") for f in template.findall("Functions/Function")}
            found.append((f"channel {template_name}", functions, Mixer.attribute_names(template), channel_type))
    return found, types


def parameter_types(mixer, function_type, function_name, channel_type):
    description = mixer.functions.get(function_type)
    if description is None:
        return None
    parameters = {p.findtext("Name"): p.findtext("Type") for p in description.findall("Parameters/Parameter")}
    if function_name == "Assign" and channel_type is not None:
        parameters.update(mixer.assign.get(channel_type, {}))
    return parameters


def entry_values(element):
    """(function, parameter, attribute) of every value of an entry element, item values with an empty function."""
    values = []
    for function in element.findall("Functions/Function"):
        for parameter in function.findall("Parameters/Parameter"):
            for attribute in parameter.findall("Attributes/Attribute"):
                values.append((function.findtext("Name") or "", parameter.findtext("Name") or "",
                               attribute.findtext("Name") or ""))
    for attribute in element.findall("Attributes/Attribute"):
        values.append(("", "", attribute.findtext("Name") or ""))
    return values


def check_value(value, target, mixer, where, faults):
    function, parameter, attribute = value
    what, functions, item_attributes, channel_type = target
    at = f"{where} on {what}"
    if not function:
        if attribute not in item_attributes:
            faults.append(f"{at}: no attribute '{attribute}' of the item itself")
        return
    if function not in functions:
        faults.append(f"{at}: no function '{function}'")
        return
    parameters = parameter_types(mixer, functions[function], function, channel_type)
    if parameters is None or parameter not in parameters:
        faults.append(f"{at}\\{function}: no parameter '{parameter}'")
        return
    parameter_type = mixer.parameters.get(parameters[parameter])
    if parameter_type is None or attribute not in Mixer.attribute_names(parameter_type):
        faults.append(f"{at}\\{function}\\{parameter}: no attribute '{attribute}'")


def check_model(folder, system, model, faults):
    name = generate_clipboard.library_file_of(model)
    path = folder / name
    mixer = Mixer(system, model)
    effects = Effects(system, model)
    effect_templates = named_children(parsed_root(system / "Mixer" / "Effects.xml"), "Effect")
    seen = visible(ElementTree.parse(path).getroot(), model)
    elements = {}
    for element in seen.findall("ClipboardEntries/ClipboardEntry"):
        elements.setdefault(element.findtext("Name"), element)
    check_links(folder, system, model, elements, faults)
    for entry in tables.ENTRIES:
        where = f"{model}: {name}: {entry.name}"
        element = elements.get(entry.name)
        if element is None:
            faults.append(f"{where}: no such entry")
            continue
        found, types = targets(entry, mixer, effects, effect_templates)
        if not found:
            faults.append(f"{where}: the mixer has nothing of the types {', '.join(types)}")
        for value in entry_values(element):
            for target in found:
                check_value(value, target, mixer, where, faults)


class VirtualTemplates:
    """The virtual desk's strip and effect templates (named like the mixer's
    channel and effect templates): name -> (its "Type", its button names)."""

    def __init__(self, system):
        self.templates = {}
        for template in parsed_root(system / "VirtualDesk" / "Strips.xml").findall("VirtualStrip"):
            buttons = {button.findtext("Name") for button in template.findall("Buttons/Button")}
            self.templates[template.findtext("Name")] = (Mixer.attribute_value(template, "Type"), buttons)


def check_links(folder, system, model, entries, faults):
    mixer = Mixer(system, model)
    desk = VirtualTemplates(system)
    mixers = named_children(parsed_root(system / "Mixer" / "Mixers.xml"), "Mixer")
    effect_templates = sorted({effect.findtext("Type") for effect in mixers[model].findall("Effects/Effect")})
    links = parsed_root(folder / generate_clipboard.LINKS_FILE)
    for link in links.findall("ClipboardLibraryLink"):
        button = link.findtext("Button/Name")
        entry = link.findtext("ClipboardEntry/Name")
        where = f"{model}: {generate_clipboard.LINKS_FILE}: {button}"
        if entry not in entries:
            faults.append(f"{where}: no entry '{entry}' in {generate_clipboard.library_file_of(model)}")
        for strip_type in [n.text or "" for n in link.findall("StripTypes/Name")]:
            templates = mixer.templates_of(strip_type)
            if not templates:
                faults.append(f"{where}: the mixer has no channel of type '{strip_type}'")
            for template in templates:
                if button not in desk.templates.get(template, (None, set()))[1]:
                    faults.append(f"{where}: the virtual strip {template} has no button '{button}'")
        for effect_type in [n.text or "" for n in link.findall("EffectTypes/Name")]:
            matching = [t for t in effect_templates if desk.templates.get(t, (None,))[0] == effect_type]
            if not matching:
                faults.append(f"{where}: no virtual effect of type '{effect_type}'")
            for template in matching:
                if button not in desk.templates[template][1]:
                    faults.append(f"{where}: the virtual effect {template} has no button '{button}'")


def check_definitions(folder, system, models, faults):
    seen = set()
    root = parsed_root(folder / generate_clipboard.DEFINITIONS_FILE)
    mixers = [Mixer(system, model) for model in models]
    for definition in root.findall("ClipboardEntryAttributeDefinition"):
        function, parameter = definition.findtext("Function"), definition.findtext("Parameter")
        attributes = [a.text or "" for a in definition.findall("Attributes/Attribute")]
        if (function, parameter) in seen:
            faults.append(f"definitions: ({function}, {parameter}) is defined twice")
        seen.add((function, parameter))
        if not any(defines(mixer, function, parameter, attributes) for mixer in mixers):
            faults.append(f"definitions: no channel of any model has {function}\\{parameter} with the attributes "
                          f"{', '.join(attributes)}")


def defines(mixer, function, parameter, attributes):
    """Whether some channel of the model has the parameter with every attribute."""
    for _, template_name, channel_type in mixer.channels:
        template = mixer.channel_templates[template_name]
        for entry in template.findall("Functions/Function"):
            if entry.findtext("Name") != function:
                continue
            parameters = parameter_types(mixer, entry.findtext("Type"), function, channel_type) or {}
            parameter_type = mixer.parameters.get(parameters.get(parameter))
            if parameter_type is not None and set(attributes) <= Mixer.attribute_names(parameter_type):
                return True
    return False


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = pathlib.Path(arguments[0])
    system = folder.parent
    faults = files_as_given(folder, generate_clipboard.files())
    if not any(fault.startswith("missing: ") for fault in faults):
        models = [model.name for model in generate_clipboard.models()]
        check_definitions(folder, system, models, faults)
        for model in models:
            check_model(folder, system, model, faults)
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
