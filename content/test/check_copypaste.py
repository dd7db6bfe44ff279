"""Checks the built copy configuration against its tables, the mixer, the
virtual desk and the clipboard library types, for every model as the XML
service shows it the files.

    python3 -m content.test.check_copypaste COPYPASTE_FOLDER

The folders Mixer, VirtualDesk, busassign and clipboardlibrarymanagement
beside it are read too. For each model (copypaste_<model>.xml where there is
one, else copypaste.xml, without the elements another model's ProductName
keeps):
- the text is ASCII and the model sees exactly what the tables give it;
- every channel and effect type of the exclusions and of the copy
  configuration is the "Type" of a mixer channel or effect of the model;
  every function named exists on every channel (effect) of that type, every
  parameter in its function (or among the sends "BusAssign" adds to
  "Assign"); a group's parameters and hidden parameters carry "Copy", and
  the attribute a group or parameter watches exists there;
- every "Names" entry is a channel of the type; the related effect, with the
  channel's name for "%channel%", is a mixer effect for every channel of the
  type that gets an element; each contribution's parameter, with every such
  channel's name for "%channel%", is in the function of every channel of the
  contributing type;
- every button is on the virtual strip (effect) of every channel (effect) of
  its type, every touch field among its touch fields;
- every library type is one of clipboardlibrarytypes.xml's; a function's and
  a group's is a part type (no whole-channel type), an effect's an effect
  type; "ClipboardLibraryTypes" lists the library's types in its order.
"""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree

from content import copypaste as generate
from content import descriptions
from content.test import parsed_root
from content.test.check_isolation import Mixer, compare_views, named_children, texts, visible

tables = descriptions.table_module("copypasteclient", "copypaste_tables")


class Desk:
    """Virtual strip (effect) template -> (button names, touch field names)."""

    def __init__(self, system):
        strips = parsed_root(system / "VirtualDesk" / "Strips.xml")
        self.controls = {element.findtext("Name"): (set(texts(element, "Buttons/Button/Name")),
                                                    set(texts(element, "Touches/Touch/Name")))
                         for element in strips.iter() if element.find("Name") is not None and
                         (element.find("Buttons") is not None or element.find("Touches") is not None)}

    def of(self, template):
        return self.controls.get(template, (set(), set()))


class Model:
    """What the checks ask of one model's mixer: item type -> [(template, {function: function type})]."""

    def __init__(self, system, model):
        self.mixer = Mixer(system, model)
        mixers = named_children(parsed_root(system / "Mixer" / "Mixers.xml"), "Mixer")
        effect_templates = named_children(parsed_root(system / "Mixer" / "Effects.xml"), "Effect")
        self.effect_names = {e.findtext("Name") for e in mixers[model].findall("Effects/Effect")}
        self.channels = {}
        for channel_type in {t for _, _, t in self.mixer.channels}:
            self.channels[channel_type] = [(name, self.functions_of(self.mixer.channel_templates[name]))
                                           for name in self.mixer.templates_of(channel_type)]
        self.effects = {effect_type: [(name, self.functions_of(effect_templates[name])) for name in sorted(names)]
                        for effect_type, names in self.mixer.effects.items()}

    @staticmethod
    def functions_of(template):
        return {f.findtext("Name"): f.findtext("Type") for f in template.findall("Functions/Function")}

    def channel_names(self, channel_type):
        return [name for name, _, type_ in self.mixer.channels if type_ == channel_type]

    def parameters(self, function_type, function_name, channel_type):
        """{parameter: parameter type} of the function, or None for an unknown function type."""
        description = self.mixer.functions.get(function_type)
        if description is None:
            return None
        parameters = {p.findtext("Name"): p.findtext("Type") for p in description.findall("Parameters/Parameter")}
        if function_name == "Assign" and channel_type is not None:
            parameters.update(self.mixer.assign.get(channel_type, {}))
        return parameters

    def parameter_attributes(self, parameter_type):
        found = self.mixer.parameters.get(parameter_type)
        return Mixer.attribute_names(found) if found is not None else set()


class Checker:
    def __init__(self, model, view, desk, library_types, faults):
        self.model, self.view, self.desk, self.library_types, self.faults = model, view, desk, library_types, faults

    def fault(self, text):
        self.faults.append(f"{self.model}: {text}")

    def templates(self, kind, item_type, where):
        found = (self.view.channels if kind == "channel" else self.view.effects).get(item_type)
        if not found:
            self.fault(f"{where}: the mixer has no {kind} of type '{item_type}'")
            return []
        return found

    def function_parameters(self, template, functions, name, channel_type, where):
        if name not in functions:
            self.fault(f"{where} on {template}: no function '{name}'")
            return None
        parameters = self.view.parameters(functions[name], name, channel_type)
        if parameters is None:
            self.fault(f"{where} on {template}: no function type '{functions[name]}'")
        return parameters

    def excludes(self, kind, node):
        for item in node:
            item_type = item.findtext("Type")
            where = f"Excludes\\{item_type}"
            for template, functions in self.templates(kind, item_type, where):
                for function in item.findall("Functions/Function"):
                    name = function.findtext("Name")
                    parameters = self.function_parameters(template, functions, name,
                                                          item_type if kind == "channel" else None, where)
                    if parameters is None:
                        continue
                    for parameter in texts(function, "Parameters/Parameter/Name"):
                        if parameter not in parameters:
                            self.fault(f"{where}\\{name} on {template}: no parameter '{parameter}'")

    def library_type(self, text, where, allowed=None, what="library type"):
        if text is None:
            return
        if text not in self.library_types:
            self.fault(f"{where}: '{text}' is no clipboard library type")
        elif allowed is not None and text not in allowed:
            self.fault(f"{where}: '{text}' is no {what}")

    def functions(self, node, template, functions, controls, channel_type, where):
        part_types = set(self.library_types) - {"InputChannel", "OutputChannel", "LRC Master"}
        buttons, touches = controls
        for function in node.findall("Functions/Function"):
            name = function.findtext("Name")
            at = f"{where}\\{name}"
            self.library_type(function.findtext("ClipboardLibraryType"), at, part_types, "part type")
            parameters = self.function_parameters(template, functions, name, channel_type, where)
            if parameters is None:
                continue
            attributes = Mixer.attribute_names(self.view.mixer.functions[functions[name]])
            if "Copy" not in attributes:
                self.fault(f"{at} on {template}: the function has no attribute 'Copy'")
            for group in function.findall("Groups/Group"):
                self.library_type(group.findtext("ClipboardLibraryType"), f"{at}\\group", part_types, "part type")
                for tag, names, what in (("Touch", touches, "touch field"), ("Button", buttons, "button")):
                    control = group.findtext(tag)
                    if control is not None and control not in names:
                        self.fault(f"{at} on {template}: the virtual strip has no {what} '{control}'")
                watched = group.findtext("FunctionAttribute")
                if watched is not None and watched not in attributes:
                    self.fault(f"{at} on {template}: the function has no attribute '{watched}'")
                for parameter in group.findall("Parameters/*"):
                    parameter_name = parameter.findtext("Name")
                    if parameter_name not in parameters:
                        self.fault(f"{at} on {template}: no parameter '{parameter_name}'")
                        continue
                    names = self.view.parameter_attributes(parameters[parameter_name])
                    for wanted in ("Copy", parameter.findtext("ParameterAttributeName")):
                        if wanted is not None and wanted not in names:
                            self.fault(f"{at}\\{parameter_name} on {template}: no attribute '{wanted}'")

    def channel(self, channel):
        channel_type = channel.findtext("Type")
        where = f"Channels\\{channel_type}"
        self.library_type(channel.findtext("ClipboardLibraryType"), where)
        names = self.view.channel_names(channel_type)
        if channel.find("Names") is not None:
            for name in texts(channel, "Names/Name"):
                if name not in names:
                    self.fault(f"{where}: no {channel_type} channel '{name}'")
            names = [n for n in names if n in texts(channel, "Names/Name")]
        button = channel.findtext("Button")
        for template, functions in self.templates("channel", channel_type, where):
            controls = self.desk.of(template)
            if button is not None and button not in controls[0]:
                self.fault(f"{where} on {template}: the virtual strip has no button '{button}'")
            self.functions(channel, template, functions, controls, channel_type, where)
        related = channel.findtext("RelatedEffect/Name")
        if related is not None:
            for name in names:
                effect = generate.replace_first_placeholder(related, name)
                if effect not in self.view.effect_names:
                    self.fault(f"{where}: no effect '{effect}' for channel '{name}'")
        for contribution in channel.findall("ContributingChannels/ContributingChannel"):
            source_type = contribution.findtext("Type")
            for template, functions in self.templates("channel", source_type, f"{where}\\contributions"):
                for function in contribution.findall("ContributingFunctions/ContributingFunction"):
                    function_name = function.findtext("Name")
                    parameters = self.function_parameters(template, functions, function_name, source_type,
                                                          f"{where}\\contributions")
                    if parameters is None:
                        continue
                    for pattern in texts(function, "Parameters/Parameter/Name"):
                        for name in self.view.channel_names(channel_type):
                            parameter = pattern.replace("%channel%", name)
                            if parameter not in parameters:
                                self.fault(f"{where}\\contributions\\{function_name} on {template}: "
                                           f"no parameter '{parameter}'")

    def effect(self, effect):
        effect_type = effect.findtext("Type")
        where = f"Effects\\{effect_type}"
        self.library_type(effect.findtext("ClipboardLibraryType"), where, tables.EFFECT_LIBRARY_TYPES, "effect type")
        for template, functions in self.templates("effect", effect_type, where):
            controls = self.desk.of(template)
            for tag, names, what in (("Button", controls[0], "button"), ("Touch", controls[1], "touch field")):
                control = effect.findtext(tag)
                if control is not None and control not in names:
                    self.fault(f"{where} on {template}: the virtual effect has no {what} '{control}'")
            self.functions(effect, template, functions, controls, None, where)


def library_types(system):
    root = parsed_root(system / "clipboardlibrarymanagement" / "clipboardlibrarytypes.xml")
    return texts(root, "ClipboardLibraryTypes/ClipboardLibraryType/Name")


def check_model(folder, system, model, desk, known_types, faults):
    name = generate.file_of(model)
    path = folder / name
    raw = path.read_bytes()
    if not raw.isascii():
        faults.append(f"{name}: text that is not ASCII")
    seen = visible(ElementTree.fromstring(raw), model)
    buses = next(b for n, models, b in generate.FILES if model in models)
    wanted = visible(ElementTree.fromstring(generate.document(frozenset({model}), buses)), model)
    compare_views(model, name, seen, wanted, faults)
    checker = Checker(model, Model(system, model), desk, known_types, faults)
    if texts(seen, "ClipboardLibraryTypes/ClipboardLibraryType") != list(known_types):
        checker.fault("ClipboardLibraryTypes: not the clipboard library's types in its order")
    checker.excludes("channel", seen.findall("Excludes/Channels/Channel"))
    checker.excludes("effect", seen.findall("Excludes/Effects/Effect"))
    for channel in seen.findall("Channels/Channel"):
        checker.channel(channel)
    for effect in seen.findall("Effects/Effect"):
        checker.effect(effect)


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = pathlib.Path(arguments[0])
    system = folder.parent
    faults = [f"missing: {name}" for name, _, _ in generate.FILES if not (folder / name).is_file()]
    if not faults:
        desk = Desk(system)
        known_types = library_types(system)
        for model in tables.MODELS:
            check_model(folder, system, model, desk, known_types, faults)
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
