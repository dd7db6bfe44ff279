"""Checks the built isolation area against its tables, the mixer and the
virtual desk, for every model as the XML service shows it the files.

    python3 -m content.test.check_isolation ISOLATION_FOLDER

The folders Mixer, VirtualDesk and busassign beside it are read too. For
each model (its own isolation_<model>.xml where there is one, else
isolation.xml, with the elements whose ProductName does not contain the
model's name left out):
- the text is ASCII;
- the model sees exactly what the tables give it, no element meant for
  another model;
- every channel and effect type exists in the model's mixer;
- every function exists on every mixer channel of that type, every
  parameter in that function (or among the assign parameters "BusAssign"
  adds to "Assign"), every function attribute on the function, every
  parameter, valid and link attribute on the parameter, every channel
  attribute and related effect attribute on the channel;
- every group button exists on that type's virtual strip, every effect
  button on the virtual effect.
"""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree

from content import descriptions
from content import isolation as generate_isolation
from content.test import parsed_root

tables = descriptions.table_module("isolation", "isolation_tables")


def visible(element, model):
    """A copy of the element without the children another model's filter hides."""
    copy = ElementTree.Element(element.tag)
    copy.text = (element.text or "").strip()
    for child in element:
        if model in child.get("ProductName", model):
            copy.append(visible(child, model))
    return copy


def canonical(element, path="", out=None):
    out = [] if out is None else out
    here = f"{path}/{element.tag}"
    out.append(f"{here}={element.text or ''}")
    for child in element:
        canonical(child, here, out)
    return out


def compare_views(model, name, seen, wanted, faults):
    """The first element where the model's view of the file differs from what its tables give, as a fault."""
    seen_lines, wanted_lines = canonical(seen), canonical(wanted)
    if seen_lines != wanted_lines:
        first = next((i for i, (a, b) in enumerate(zip(seen_lines, wanted_lines)) if a != b),
                     min(len(seen_lines), len(wanted_lines)))
        shown = seen_lines[first] if first < len(seen_lines) else "(end)"
        faults.append(f"{model}: {name} shows '{shown}' where its tables give "
                      f"'{wanted_lines[first] if first < len(wanted_lines) else '(end)'}'")


def texts(parent, path):
    return [(node.text or "").strip() for node in parent.findall(path)]


def named_children(root, tag):
    return {element.findtext("Name"): element for element in root.findall(tag)}


class Mixer:
    """The model's mixer as its descriptions give it (the files are parsed once for all the models)."""

    def __init__(self, system, model):
        mixers = named_children(parsed_root(system / "Mixer" / "Mixers.xml"), "Mixer")
        self.channel_templates = named_children(parsed_root(system / "Mixer" / "Channels.xml"),
                                                "Channel")
        effect_templates = named_children(parsed_root(system / "Mixer" / "Effects.xml"), "Effect")
        self.functions = named_children(parsed_root(system / "Mixer" / "Functions.xml"), "Function")
        self.parameters = named_children(parsed_root(system / "Mixer" / "Parameters.xml"),
                                         "Parameter")
        mixer = mixers[model]
        self.channels = []  # (name, template, type)
        for channel in mixer.findall("Channels/Channel"):
            template = channel.findtext("Type")
            self.channels.append((channel.findtext("Name"), template,
                                  self.attribute_value(self.channel_templates[template], "Type")))
        self.effects = {}  # type -> templates
        for effect in mixer.findall("Effects/Effect"):
            template = effect.findtext("Type")
            self.effects.setdefault(self.attribute_value(effect_templates[template], "Type"), set()).add(template)
        self.assign = self.assign_parameters(system)

    @staticmethod
    def attribute_value(template, name):
        for attribute in template.findall("Attributes/Attribute"):
            if attribute.findtext("Name") == name:
                return attribute.findtext("Value") or ""
        return None

    @staticmethod
    def attribute_names(template):
        return set(texts(template, "Attributes/Attribute/Name"))

    def templates_of(self, channel_type):
        return sorted({template for _, template, type_ in self.channels if type_ == channel_type})

    def assign_parameters(self, system):
        """Channel type -> {parameter name: parameter type} that BusAssign adds to "Assign"."""
        kinds = {}
        for bus in parsed_root(system / "busassign" / "AssignableBusses.xml").findall("AssignableBus"):
            kinds.setdefault(bus.findtext("Name"), [(p.findtext("Name"), p.findtext("Type"))
                                                     for p in bus.findall("AssignParameters/AssignParameter")])
        added = {}
        console = parsed_root(system / "busassign" / "BusAssign.xml")
        for channel in console.findall("Channels/Channel"):
            names = added.setdefault(channel.findtext("Type"), {})
            for kind in texts(channel, "AssignableBusses/AssignableBus/Type"):
                for bus, _, type_ in self.channels:
                    if type_ == kind:
                        for suffix, parameter_type in kinds.get(kind, []):
                            names[f"{bus} {suffix}"] = parameter_type
        return added


class VirtualDesk:
    def __init__(self, system):
        strips = ElementTree.parse(system / "VirtualDesk" / "Strips.xml").getroot()
        self.buttons = {element.findtext("Name"): set(texts(element, "Buttons/Button/Name"))
                        for element in strips.iter() if element.find("Buttons") is not None and
                        element.find("Name") is not None}


def check_channel(channel, mixer, desk, where, faults):
    type_ = channel.findtext("Type")
    templates = mixer.templates_of(type_)
    if not templates:
        faults.append(f"{where}: the mixer has no channel of type '{type_}'")
        return
    for template_name in templates:
        template = mixer.channel_templates[template_name]
        at = f"{where} on {template_name}"
        functions = {f.findtext("Name"): f.findtext("Type") for f in template.findall("Functions/Function")}
        attributes = mixer.attribute_names(template)
        related = (channel.findtext("RelatedEffectAttributes") or "").split("|")
        for name in [n for n in related if n] + texts(channel, "Attributes/Attribute/Name"):
            if name not in attributes:
                faults.append(f"{at}: the channel has no attribute '{name}'")
        buttons = desk.buttons.get(template_name)
        for group in channel.findall("Groups/Group"):
            button = group.findtext("Button/Name")
            if button is not None and (buttons is None or button not in buttons):
                faults.append(f"{at}: the virtual strip has no button '{button}'")
            for function in group.findall("Functions/Function"):
                check_function(function, functions, mixer, type_, f"{at}\\{group.findtext('Name')}", faults)


def check_function(function, functions, mixer, channel_type, where, faults):
    name = function.findtext("Name")
    at = f"{where}\\{name}"
    if name not in functions:
        faults.append(f"{at}: the channel has no function '{name}'")
        return
    description = mixer.functions.get(functions[name])
    if description is None:
        faults.append(f"{at}: no function type '{functions[name]}'")
        return
    parameters = {p.findtext("Name"): p.findtext("Type") for p in description.findall("Parameters/Parameter")}
    if name == "Assign":
        parameters.update(mixer.assign.get(channel_type, {}))
    function_attributes = mixer.attribute_names(description)
    for group in function.findall("ParameterGroups/ParameterGroup"):
        attribute = group.findtext("FunctionAttribute")
        if attribute and attribute not in function_attributes:
            faults.append(f"{at}: the function has no attribute '{attribute}'")
        for parameter in group.findall("Parameters/Parameter"):
            parameter_name = parameter.findtext("Name")
            if parameter_name not in parameters:
                faults.append(f"{at}: the function has no parameter '{parameter_name}'")
                continue
            parameter_type = mixer.parameters.get(parameters[parameter_name])
            names = mixer.attribute_names(parameter_type) if parameter_type is not None else set()
            for tag in ("ParameterAttribute", "ValidAttributeName", "LinkMixerAttribute"):
                value = parameter.findtext(tag)
                if value and value not in names:
                    faults.append(f"{at}\\{parameter_name}: the parameter has no attribute '{value}'")


def check_model(folder, model, mixer, desk, faults):
    own = folder / f"isolation_{model}.xml"
    path = own if own.is_file() else folder / "isolation.xml"
    raw = path.read_bytes()
    if not raw.isascii():
        faults.append(f"{path.name}: text that is not ASCII")
    seen = visible(ElementTree.fromstring(raw), model)
    wanted = visible(ElementTree.fromstring(generate_isolation.document(frozenset({model}))), model)
    compare_views(model, path.name, seen, wanted, faults)
    for tree in seen.findall("Trees/Tree"):
        where = f"{model}: {tree.findtext('Name')}"
        for channel in tree.findall("Channels/Channel"):
            check_channel(channel, mixer, desk, f"{where}\\{channel.findtext('Type')}", faults)
        for effect in tree.findall("Effects/Effect"):
            type_ = effect.findtext("Type")
            templates = mixer.effects.get(type_)
            if not templates:
                faults.append(f"{where}: the mixer has no effect of type '{type_}'")
                continue
            button = effect.findtext("Button/Name")
            for template in sorted(templates):
                if button is not None and button not in desk.buttons.get(template, set()):
                    faults.append(f"{where}\\{type_}: the virtual effect {template} has no button '{button}'")


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = pathlib.Path(arguments[0])
    system = folder.parent
    faults = []
    for name, _ in generate_isolation.FILES:
        if not (folder / name).is_file():
            faults.append(f"missing: {name}")
    if not faults:
        desk = VirtualDesk(system)
        for model in tables.MODELS:
            check_model(folder, model, Mixer(system, model), desk, faults)
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
