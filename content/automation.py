"""Writes system/automation from the tables of plugins/automation/config:

    AutomationDescription_<model>.xml  what each automation tree (level) of
                            the model holds: from automation_tables.py, the
                            mixer's tables, the isolation tables (the
                            automation item names) and the cue list's tables;
                            one file per model (the XML service prefers the
                            model's file), so no ProductName filter is used
    MissedHash_<model>.xml  the missed-hash map of each model that reads one
                            (MissedHash_Ke5k.xml, MissedHash_Ke7k.xml), from
                            missed_hashes.py; there is no plain MissedHash.xml

    python3 -m content automation OUTPUT_FOLDER
"""

import os
from xml.sax.saxutils import escape

from content import busassign, cuelist, descriptions, gpio, isolation, mixer
from content import io as io_definitions

tables = descriptions.table_module("automation", "missed_hashes")
description = descriptions.table_module("automation", "automation_tables")

SOURCE = "plugins/automation/config/missed_hashes.py"
DESCRIPTION_SOURCE = "plugins/automation/config/automation_tables.py"

# The isolation channel types and the mixer channel types they stand for.
ISOLATION_TYPES = {"Input": ("Input", "InputKe1"), "Bus": ("Bus", "BusKex000"), "Master": ("Master",),
                   "VCA": ("VCA",)}


def entries(pairs):
    return [f"    <MissedHash><SourceHash>{escape(old)}</SourceHash><TargetHash>{escape(new)}</TargetHash></MissedHash>"
            for old, new in pairs]


def missed_hash(model):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated from {SOURCE}; edit the tables, not this file. -->",
             "<MissedHashes>"]
    for element, pairs in (("InputMissedHash", tables.INPUT[model]), ("OutputMissedHash", tables.OUTPUT[model])):
        if pairs:
            lines += [f"  <{element}>"] + entries(pairs) + [f"  </{element}>"]
        else:
            lines.append(f"  <{element}/>")
    lines.append("</MissedHashes>")
    return "\n".join(lines) + "\n"


# --- the mixer as its tables describe it

class MixerTypes:
    """The mixer's channel, function and parameter types: which parameters a
    channel's function has and which attributes each carries."""

    def __init__(self):
        read = mixer.collections()
        self.channels = {t.name: t for t in read["Channels.xml"].templates}
        self.effects = {t.name: t for t in read["Effects.xml"].templates}
        self.functions = {t.name: t for t in read["Functions.xml"].templates}
        self.parameters = {t.name: t for t in read["Parameters.xml"].templates}
        self.models = {m.name: m for m in mixer.read_models()}

    @staticmethod
    def listed(template, element):
        for list_element, _, rows in template.lists:
            if list_element == element:
                return rows
        return []

    def functions_of(self, template):
        """{function name: function type} of a channel or effect template."""
        return dict(self.listed(template, "Functions"))

    def parameters_of(self, function_type):
        return dict(self.listed(self.functions[function_type], "Parameters"))

    def attributes_of(self, parameter_type):
        return {name: word.lower() for name, word, _ in self.parameters[parameter_type].attributes}

    @staticmethod
    def type_of(template):
        return next((value for name, _, value in template.attributes if name == "Type"), None)

    def assign_parameters(self, model, template):
        """{parameter: parameter type} the bus assignment adds to the "Assign" function of a channel of the
        template on the model: "<bus> <suffix>" for every channel of each kind of bus its type is assigned to."""
        return {name: parameter_type for names, parameter_type in self.assign_families(model, template)
                for name in names}

    def assign_families(self, model, template):
        """[([parameter], parameter type)]: the parameters the bus assignment adds, one family per kind of bus
        and suffix (every "<n> Bus Send Level" of the model, for instance), in the order they are added."""
        kinds = dict(busassign.CHANNELS).get(self.type_of(template), [])
        suffixes = dict(busassign.ASSIGNABLE_BUSSES)
        families = []
        for kind in kinds:
            busses = [name for name, other in self.models[model].channels()
                      if self.type_of(self.channels[other]) == kind]
            for suffix, parameter_type in suffixes[kind]:
                if busses:
                    families.append(([f"{name} {suffix}" for name in busses], parameter_type))
        return families


def value_of(attributes):
    """(attribute, kind, crossfade) of a parameter's kept value; None for a parameter without one."""
    for name in description.VALUE_ATTRIBUTES:
        word = attributes.get(name)
        if word is None:
            continue
        if name == "Value" and word != "itemreference":
            continue
        if "Safe" in attributes:
            return (name,) + description.MUTE
        return (name,) + description.KIND_BY_WORD.get(word, ("Static", ""))
    return None


# --- the writer

class Writer:
    def __init__(self):
        self.lines = []

    def add(self, depth, text):
        self.lines.append("  " * depth + text)

    def attribute(self, depth, name, kind, crossfade=""):
        fade = f"<Crossfade>{escape(crossfade)}</Crossfade>" if crossfade else ""
        self.add(depth, f"<AutomatedAttribute><Name>{escape(name)}</Name><Type>{escape(kind)}</Type>{fade}"
                        "</AutomatedAttribute>")

    def path(self, group, root_kind=None, root=None, body=()):
        self.add(3, "<Path>")
        self.add(4, f"<GroupName>{escape(group)}</GroupName>")
        if root_kind is not None:
            self.add(4, f"<{root_kind}>{escape(root)}</{root_kind}>")
        for line in body:
            self.add(4, line)
        self.add(3, "</Path>")


def element(tag, text):
    return f"<{tag}>{escape(text)}</{tag}>"


def declared(name, kind, crossfade=""):
    fade = element("Crossfade", crossfade) if crossfade else ""
    return f"<AutomatedAttribute>{element('Name', name)}{element('Type', kind)}{fade}</AutomatedAttribute>"


def sub_item(root, name, body, depth=0):
    """The lines of a SubItem with Root (and Name, unless None)."""
    pad = "  " * depth
    named = element("Name", name) if name is not None else ""
    if len(body) == 1 and not body[0].startswith("<SubItem"):
        return [f"{pad}<SubItem>{element('Root', root)}{named}{body[0]}</SubItem>"]
    return ([f"{pad}<SubItem>{element('Root', root)}{named}"] + [f"{pad}  {line}" for line in body]
            + [f"{pad}</SubItem>"])


def status_path(writer, row):
    writer.path(row.group, "Root", f"Status\\Categories\\{row.category}\\Parameters\\{row.parameter}",
                [declared(a.name, a.type, a.crossfade) for a in row.attributes])


def config_tree(writer):
    for row in description.CONFIG:
        status_path(writer, row)
    levels = [declared(f"{level} {part}", "StaticNoIsolation")
              for level in description.BRIGHTNESS_LEVELS for part in description.BRIGHTNESS_PARTS]
    writer.path("Brightness", "Root", "Status\\Categories\\Desk\\Parameters\\Brightness Settings", levels)
    status_path(writer, description.CURRENT_SHOW)


def visible(element_, model):
    return element_.models is None or model in element_.models


def channel_functions(channel, model):
    """[(mixer function, function item name, [(mixer parameter, parameter item name or "")])] of an isolation
    channel on the model, in the isolation configuration's order."""
    rows = []
    for group in channel.groups:
        if not visible(group, model):
            continue
        for function in group.functions:
            if not visible(function, model):
                continue
            parameters = []
            for pg in function.parameter_groups:
                if not visible(pg, model):
                    continue
                for p in pg.parameters:
                    parameters.append((p.name, p.name if p.automation is None else p.automation))
            rows.append((function.name, function.automation or function.name, parameters))
    return rows


def common_tail(names):
    """The longest text every name ends with."""
    return os.path.commonprefix([name[::-1] for name in names])[::-1]


def families_by_pattern(entries, params, families):
    """{parameter: (pattern, [parameter])} for the assignment families that one search can name: every member
    kept in an item of its own name with one declaration, and the members the only parameters of the function
    whose names contain the family's common tail (an item search's last element "*<text>" keeps the names
    containing the text; "*" as the sub-item's name names each item after its parameter)."""
    kept = {parameter: (item, value) for parameter, item, value in entries}
    grouped = {}
    for names, _ in families:
        tail = common_tail(names)
        if len(names) < 2 or not tail.strip():
            continue
        if any(kept.get(name, (None,))[0] != name for name in names):
            continue
        if len({kept[name][1] for name in names}) != 1:
            continue
        if {p for p in params if tail in p} != set(names):
            continue
        for name in names:
            grouped[name] = ("*" + tail, names)
    return grouped


def function_items(types, template, functions, whole=(), assigned=None, families=()):
    """The SubItem lines of a channel: one item per function automation name, below it one per parameter
    automation name (a parameter with an empty name sits in the function's item). Functions and parameters the
    channel's type lacks are left out; a function named in whole keeps every parameter of the mixer's function,
    each in its function's item. assigned: the parameters the bus assignment adds to its "Assign" function;
    families: the same parameters by kind of bus and suffix, each family named by one search where it can be."""
    present = types.functions_of(template)
    merged = {}
    for function, item, parameters in functions:
        merged.setdefault((function, item), []).extend(parameters)
    by_item = {}
    order = []
    for (function, item), parameters in merged.items():
        function_type = present.get(function)
        if function_type is None:
            continue
        params = types.parameters_of(function_type)
        grouped = {}
        if function in whole:
            parameters = [(p, "") for p in params]
        elif function == "Assign" and assigned:
            params = {**params, **assigned}
        entries = []
        for parameter, parameter_item in parameters:
            parameter_type = params.get(parameter)
            if parameter_type is None:
                continue
            value = value_of(types.attributes_of(parameter_type))
            if value is None:
                continue
            entries.append((parameter, parameter_item, value))
        if function == "Assign" and assigned and function not in whole:
            grouped = families_by_pattern(entries, params, families)
        lines = []
        written = set()
        for parameter, parameter_item, value in entries:
            body = [declared(*value)]
            if parameter in grouped:
                pattern, names = grouped[parameter]
                if pattern not in written:
                    written.add(pattern)
                    lines += sub_item(f"Parameters\\{pattern}", "*", body)
                continue
            lines += sub_item(f"Parameters\\{parameter}", parameter_item or None, body)
        if not lines:
            continue
        if item not in by_item:
            by_item[item] = []
            order.append(item)
        by_item[item].append((function, lines))
    result = []
    for item in order:
        for function, lines in by_item[item]:
            result += sub_item(f"Functions\\{function}", item, lines)
    return result


def all_functions(types, template, function_names):
    """(function, item, [(parameter, parameter)]) for every parameter of the named functions that keeps a value."""
    present = types.functions_of(template)
    rows = []
    for function in function_names:
        if function in present:
            params = [(p, p) for p in types.parameters_of(present[function])]
            rows.append((function, function, params))
    return rows


def isolation_trees():
    return {tree.name: tree for tree in isolation.trees()}


def channels_of(types, model, mixer_types):
    return [(name, template) for name, template in types.models[model].channels() if template in mixer_types]


def channel_paths(writer, types, model, tree, with_attributes):
    for channel in tree.channels:
        functions = channel_functions(channel, model)
        for name, template in channels_of(types, model, ISOLATION_TYPES[channel.type]):
            body = []
            if with_attributes:
                attributes = {a for a, _, _ in types.channels[template].attributes}
                body += [declared(a, "Static") for a in description.CHANNEL_ATTRIBUTES if a in attributes]
            body += function_items(types, types.channels[template], functions,
                                   description.WHOLE_FUNCTIONS.get(channel.type, ()),
                                   types.assign_parameters(model, types.channels[template]),
                                   types.assign_families(model, types.channels[template]))
            writer.path(channel.automation_group, "NamedRoot", f"Mixer\\Channels\\{name}", body)


def declarations(attributes):
    return [declared(a.name, a.type, a.crossfade) for a in attributes]


def strip_logic(writer):
    body = declarations(description.STRIP_LOGIC_ATTRIBUTES)
    for item, banks, attributes in description.STRIP_ASSIGNMENTS:
        for bank in banks:
            body += sub_item(f"Modes\\*\\Groups\\*\\Banks\\{bank}\\BayMappings\\*\\StripMappings\\*", item,
                             declarations(attributes))
    writer.path(description.STRIP_LOGIC_GROUP, "Root", "StripLogic", body)


def pool_paths(writer):
    for group, pools in description.PATCH_POOLS:
        body = []
        for pool in pools:
            body += sub_item(f"PatchPools\\{pool}\\PatchPoolEntries\\*\\PatchPoints\\*", None,
                             declarations(description.POOL_POINT_ATTRIBUTES))
        writer.path(group, "Root", "Patch", body)


def output_patch(writer):
    group, cards, ports, attributes = description.OUTPUT_PATCH
    writer.path(group, "DynamicRoot", cards, sub_item(ports, None, declarations(attributes)))


def show_tree(writer, types, model):
    pool_paths(writer)
    output_patch(writer)
    for name, template in channels_of(types, model, ISOLATION_TYPES["Bus"]):
        labels = types.parameters_of(types.functions_of(types.channels[template])["Labels"])
        body = sub_item("Functions\\Labels", description.BUS_LABEL_ITEM,
                        [line for p in labels for line in sub_item(f"Parameters\\{p}", None, [declared("Text", "Static")])])
        writer.path("Audio Settings", "NamedRoot", f"Mixer\\Channels\\{name}", body)
    show = isolation_trees()["Show"]
    channel_paths(writer, types, model, show._replace(channels=[c for c in show.channels if c.groups]), False)
    strip_logic(writer)
    status_path(writer, description.TRIGGER_BUTTON)


def port_settings(plugin):
    """[(control, type word of its kept value)] of the setting controls the port definitions of the IO or GPIO
    tree give a port, in the order they are first given."""
    if plugin == "IO":
        controls = [control for *_, port_controls in io_definitions.PORTS for control in port_controls]
        definitions = dict(io_definitions.CONTROLS)
    else:
        controls = list(gpio.PORT_CONTROLS)
        definitions = dict(gpio.CONTROLS)
    settings = {}
    for name, definition in controls:
        word = dict(definitions[definition])[description.CONTROL_VALUE]
        if settings.setdefault(name, word) != word:
            raise SystemExit(f"the {plugin} control '{name}' keeps a {settings[name]} and a {word}")
    return list(settings.items())


def product_tree(writer):
    for group, root in description.PRODUCT:
        controls = [line for name, word in port_settings(root.split("\\")[0])
                    for line in sub_item(f"Controls\\{name}", None,
                                         [declared(description.CONTROL_VALUE, description.PORT_SETTING_KIND,
                                                   description.KIND_BY_WORD[word][1])])]
        writer.path(group, "DynamicRoot", root, sub_item(description.CARD_PORTS, None, controls))


def effect_paths(writer, types, model, tree):
    by_type = {}
    for name, template in types.models[model].effects():
        kind = dict((a, v) for a, _, v in types.effects[template].attributes).get("Type")
        by_type.setdefault(kind, []).append((name, template))
    for effect in tree.effects:
        if not visible(effect, model):
            continue
        for name, template in by_type.get(effect.type, []):
            t = types.effects[template]
            words = {a: w for a, w, _ in t.attributes}
            body = [declared(a, *description.KIND_BY_WORD[words[a]]) for a in ("Algorithm", "On/Off", "Mix/Wet")
                    if a in words]
            body += function_items(types, t, all_functions(types, t, list(types.functions_of(t))))
            writer.path(effect.automation_group, "NamedRoot", f"Mixer\\Effects\\{name}", body)


def snapshot_tree(writer, types, model):
    snapshot = isolation_trees()["Snapshot"]
    channel_paths(writer, types, model, snapshot, True)
    for group, channel_type, function_names in description.OTHER_CHANNELS:
        templates = [t for t in types.channels if t.startswith(channel_type)]
        for name, template in channels_of(types, model, templates):
            t = types.channels[template]
            writer.path(group, "NamedRoot", f"Mixer\\Channels\\{name}",
                        function_items(types, t, all_functions(types, t, function_names)))
    effect_paths(writer, types, model, snapshot)
    strip_logic(writer)


def cue_list_tree(writer, model):
    status_path(writer, description.CUE_COUNT)
    cue = cuelist.tables.CUES[0]
    body = [declared(name, "Static") for name, word, _ in cue[1] if word in ("double", "long", "string")]
    kinds = dict(cuelist.event_kinds())
    for event, kind in cue[2]:
        attributes = [declared(name, "Static") for name, word, _, models in kinds[kind]
                      if (models is None or model in models)]
        body += [f"<SubItem>{element('Root', 'Events' + chr(92) + event)}"] + ["  " + a for a in attributes]
        body += ["</SubItem>"]
    body += [f"<SubItem>{element('DynamicRoot', description.CUE_SEND_EVENTS)}"]
    body += ["  " + declared(name, "Static") for name in description.CUE_SEND_EVENT_ATTRIBUTES]
    body += ["</SubItem>"]
    writer.path(description.CUES_GROUP, "DynamicRoot", description.CUES_ROOT, body)
    writer.path("Cue Global Controls", "Root", "Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls",
                [declared(name, "StaticNoIsolation") for name in description.CUE_GLOBAL_CONTROLS])


def global_filter_tree(writer):
    levels = description.ISOLATION_LEVELS
    body = []
    for depth in range(len(levels) - 1, -1, -1):
        collection, attributes = levels[depth]
        inner = [declared(a, "StaticNoIsolation") for a in attributes] + body
        body = sub_item(f"{collection}\\*", "*", inner)
    writer.path("Isolation Trees", "NamedRoot", "Isolation\\Trees\\*", body)
    writer.path("Isolation", "Root", "Isolation",
                [declared(a, "StaticNoIsolation") for a in description.ISOLATION_GLOBAL])


def automation_description(model, types=None):
    types = types or MixerTypes()
    writer = Writer()
    writer.lines += ['<?xml version="1.0" encoding="utf-8"?>',
                     f"<!-- Generated from {DESCRIPTION_SOURCE}; edit the tables, not this file. -->",
                     "<FileStructure>", "  <Trees>"]
    builders = {"Config": lambda: config_tree(writer), "Show": lambda: show_tree(writer, types, model),
                "Product": lambda: product_tree(writer), "Snapshot": lambda: snapshot_tree(writer, types, model),
                "CueList": lambda: cue_list_tree(writer, model), "GlobalFilter": lambda: global_filter_tree(writer)}
    for tree in description.TREES:
        writer.add(1, "<Tree>")
        writer.add(2, element("Name", tree))
        writer.add(2, "<Paths>")
        builders[tree]()
        writer.add(2, "</Paths>")
        writer.add(1, "</Tree>")
    writer.lines += ["  </Trees>", "</FileStructure>"]
    return "\n".join(writer.lines) + "\n"


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = arguments[0]
    for model in tables.MODELS:
        with open(os.path.join(folder, f"MissedHash_{model}.xml"), "w", encoding="utf-8") as out:
            out.write(missed_hash(model))
    types = MixerTypes()
    for model in description.MODELS:
        with open(os.path.join(folder, f"AutomationDescription_{model}.xml"), "w", encoding="utf-8") as out:
            out.write(automation_description(model, types))
    return 0
