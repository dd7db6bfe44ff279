"""Checks the rule files of the plug-in "Logic" (system/logic) against the
built tree, per model:

    python3 -m content.test.lint_logic LOGIC_FOLDER SYSTEM_FOLDER

For every rule an element's ProductName lets the model see (the model's
variant file "<file>_<model>.xml" in place of the file where there is one,
as the Xml service reads them):
- every path resolves on the model: status paths in its status tree, mixer
  paths on every channel of the scope's type (the assign parameters the
  bus assignment adds count), virtual-bay attributes on the bay templates of
  the scope's bay type, paths within a strip or effect on every template of
  the scope's type the model uses, an item path of an item-reference success
  on the model's virtual strips; a path whose first element names a plug-in
  not built yet (NOT_YET_BUILT) is let through;
- the required elements are there (Name, Type, the targets the scope
  needs, BitsPerValue, SourceAttributes, TargetAttribute);
- operations, context type words and GroupMode are words the engine knows;
  a condition's attribute is of a type a condition compares (long, double,
  string, item reference) unless its value is "*", and its value reads as
  that type; a success or failure value reads as its target's type;
- a pack's fields fit 32 bits and its sources and target are long;
- a valid rule's parameter has "Valid".
Prints one line per finding; exit status 1 when there is one.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

from content.test import check_main, noted, parsed_root, view_once
from content.test.check_modeselection import model_bays
# An element is seen by a model whose name its ProductName contains, as the
# Xml service filters.
from content.test.check_striplogic import children as kids
from content.test.check_striplogic import text as text_of
from content.test.check_striplogic import visible

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
FILES = ("StaticLogic.xml", "VirtualBaysLogic.xml", "ChannelsLogic.xml", "StripsLogic.xml", "EffectsLogic.xml",
         "PhysicalStripsLogic.xml")
# Plug-ins whose trees rules may name before they are built: a path into
# them is skipped by the engine, one trace per rule.
NOT_YET_BUILT = ()
OPERATIONS = ("==", "!=", ">", "<", ">=", "<=")
CONTEXT_WORDS = ("long", "double", "string", "longarray", "doublearray", "stringarray", "empty")
COMPARED = ("long", "double", "string", "itemreference")
BITS = 32
CHANNEL = re.compile(r"the channel '[^']*'")


def kid(element, tag, model):
    found = kids(element, tag, model)
    return found[0] if found else None


def reads_as(value, type_word):
    """Whether the text is a value of the type."""
    try:
        if type_word == "long":
            int(value)
        elif type_word == "double":
            float(value)
    except ValueError:
        return False
    return True


def load(path):
    # Every model reads the same files of the tree: each is parsed once.
    return parsed_root(path)


class Names:
    """The names of the built tree one model sees, with the types of their
    attributes."""

    def __init__(self, system, model):
        # Every logic folder linted against one tree sees the same names (a fault test lints many broken
        # copies against it): they are read once, and what resolve() works out is kept with them.
        self.__dict__ = view_once(("lint_logic", os.path.abspath(system), model), lambda: self.read(system, model))

    def read(self, system, model):
        self.model = model
        self.resolved = {}
        status = "Status_Ke1.xml" if model == "Ke1" and noted(
            os.path.join(system, "status", "Status_Ke1.xml")) else "Status.xml"
        self.status = {}
        for category in load(os.path.join(system, "status", status)).find("Categories"):
            for parameter in kids(category.find("Parameters"), "Parameter", model) if visible(category, model) else []:
                for attribute in kids(parameter.find("Attributes"), "Attribute", model):
                    path = (f"Status\\Categories\\{category.findtext('Name')}\\Parameters\\"
                            f"{parameter.findtext('Name')}\\Attributes\\{attribute.findtext('Name')}")
                    self.status[path] = (attribute.findtext("Type") or "").lower()
        mixer = os.path.join(system, "Mixer")
        self.parameter_types = {p.findtext("Name"): attributes(p) for p in load(os.path.join(mixer, "Parameters.xml"))}
        self.functions = {f.findtext("Name"): f for f in load(os.path.join(mixer, "Functions.xml"))}
        templates = {c.findtext("Name"): c for c in load(os.path.join(mixer, "Channels.xml"))}
        self.channels, self.effects = {}, {}
        for description in load(os.path.join(mixer, "Mixers.xml")):
            if description.findtext("Name") == model:
                self.channels = {c.findtext("Name"): templates[c.findtext("Type")]
                                 for c in description.find("Channels") if c.findtext("Type") in templates}
                self.effects = {e.findtext("Name"): e.findtext("Type") for e in description.find("Effects")}
        # The assign parameters the bus assignment adds: "<bus> <parameter>".
        self.assign = {}
        for bus in load(os.path.join(system, "busassign", "AssignableBusses.xml")).iter("AssignableBus"):
            for channel, template in self.channels.items():
                if attribute_value(template, "Type") == bus.findtext("Name"):
                    for parameter in bus.iter("AssignParameter"):
                        self.assign[f"{channel} {parameter.findtext('Name')}"] = parameter.findtext("Type")
        self.desks = {}
        for area in ("VirtualDesk", "PhysicalDesk"):
            folder = os.path.join(system, area)
            controls = {}
            for kind in ("Buttons", "Leds", "LedRings", "Knobs", "Faders", "Motors", "Touches", "FaderHalos",
                         "Meters", "Displays"):
                controls[kind] = {c.findtext("Name"): attributes(c) for c in load(os.path.join(folder, f"{kind}.xml"))}
            strips = {s.findtext("Name"): s for s in load(os.path.join(folder, "Strips.xml"))}
            bays = {b.findtext("Name"): b for b in load(os.path.join(folder, "Bays.xml"))}
            self.desks[area] = (controls, strips, bays)
        self.bays = model_bays(model)  # virtual bay name -> template
        self.channel_attributes = {}
        return self.__dict__

    # --- the trees -----------------------------------------------------------------------------------------------
    def within(self, area, item, path):
        """The type of the attribute at a path within a desk item ("*\\Buttons\\X\\Attributes\\Value" or
        "Attributes\\X"), or None."""
        controls = self.desks[area][0]
        parts = path.split("\\")
        if parts and parts[0] in ("*", item.findtext("Name")) and len(parts) in (3, 5):
            parts = parts[1:]
        if len(parts) == 2 and parts[0] == "Attributes":
            return attributes(item).get(parts[1])
        if len(parts) == 4 and parts[2] == "Attributes" and item.find(parts[0]) is not None:
            for control in item.find(parts[0]):
                if control.findtext("Name") == parts[1]:
                    return controls.get(parts[0], {}).get(control.findtext("Type"), {}).get(parts[3])
        return None

    def channel_attribute(self, channel, function, parameter, attribute):
        # The rules ask the same few attributes of every channel: each answer is worked out once per
        # channel template.
        key = (id(self.channels[channel]), function, parameter, attribute)
        if key not in self.channel_attributes:
            self.channel_attributes[key] = self.find_channel_attribute(channel, function, parameter, attribute)
        return self.channel_attributes[key]

    def find_channel_attribute(self, channel, function, parameter, attribute):
        template = self.channels[channel]
        if not function:
            return attributes(template).get(attribute)
        functions = {f.findtext("Name"): f.findtext("Type") for f in template.iter("Function")}
        definition = self.functions.get(functions.get(function))
        if definition is None:
            return None
        if not parameter:
            return attributes(definition).get(attribute)
        parameters = {p.findtext("Name"): p.findtext("Type") for p in definition.iter("Parameter")}
        kind = parameters.get(parameter)
        if kind is None and function == "Assign":
            kind = self.assign.get(parameter)
        return self.parameter_types.get(kind, {}).get(attribute)

    def resolve(self, path):
        """(type of the attribute, None) or (None, what is wrong); ("unbuilt", None) for a plug-in not built."""
        if path not in self.resolved:
            self.resolved[path] = self.find_path(path)
        return self.resolved[path]

    def find_path(self, path):
        parts = path.split("\\")
        root = parts[0]
        if root in NOT_YET_BUILT:
            return "unbuilt", None
        if root == "Status":
            kind = self.status.get(path)
            return (kind, None) if kind else (None, "no such status attribute")
        if root == "Mixer" and len(parts) >= 5 and parts[1] == "Channels":
            if parts[2] not in self.channels:
                return None, f"no channel '{parts[2]}'"
            rest = parts[3:]
            if rest[0] == "Attributes" and len(rest) == 2:
                kind = self.channel_attribute(parts[2], "", "", rest[1])
            elif rest[0] == "Functions" and len(rest) == 4 and rest[2] == "Attributes":
                kind = self.channel_attribute(parts[2], rest[1], "", rest[3])
            elif rest[0] == "Functions" and len(rest) == 6 and rest[2] == "Parameters" and rest[4] == "Attributes":
                kind = self.channel_attribute(parts[2], rest[1], rest[3], rest[5])
            else:
                kind = None
            return (kind, None) if kind else (None, "no such mixer attribute")
        if root == "VirtualDesk" and len(parts) == 5 and parts[1] == "Bays":
            template = self.bays.get(parts[2])
            bay = self.desks["VirtualDesk"][2].get(template)
            kind = self.within("VirtualDesk", bay, "\\".join(parts[3:])) if bay is not None else None
            return (kind, None) if kind else (None, "no such virtual-bay attribute")
        if root == "VirtualDesk" and len(parts) >= 5 and parts[1] == "Strips":
            # A channel's virtual strip is built from the strip template named like the channel's template.
            if parts[2] not in self.channels:
                return None, f"no virtual strip '{parts[2]}'"
            strip = self.desks["VirtualDesk"][1].get(self.channels[parts[2]].findtext("Name"))
            kind = self.within("VirtualDesk", strip, "\\".join(parts[3:])) if strip is not None else None
            return (kind, None) if kind else (None, "no such virtual-strip attribute")
        if root == "PhysicalDesk" and len(parts) == 9 and parts[1] == "Bays" and parts[3] == "Strips":
            bays = None if parts[2] == "*" else [self.bays.get(parts[2])]
            kinds = {self.within("PhysicalDesk", strip, "\\".join(parts[5:])) for strip in self.physical_strips(
                bays=bays) if parts[4] in ("*", "%virtualstrip%")}
            kinds.discard(None)
            return (kinds.pop(), None) if len(kinds) == 1 else (None, "no such physical-strip attribute")
        return None, "names nothing the lint knows"

    def item_path(self, path):
        """An item path an item-reference value names: a virtual strip or bay of the model."""
        parts = path.split("\\")
        if len(parts) == 3 and parts[0] == "VirtualDesk" and parts[1] == "Strips":
            return parts[2] in self.channels or parts[2] in self.effects
        if len(parts) == 3 and parts[0] == "VirtualDesk" and parts[1] == "Bays":
            return parts[2] in self.bays
        return False

    def physical_strips(self, strip_type=None, bays=None):
        """The physical strip templates of the model's bays (or of those bay templates)."""
        _, strips, templates = self.desks["PhysicalDesk"]
        names = {s.findtext("Type") for template in set(bays or self.bays.values()) if template in templates
                 for s in templates[template].iter("Strip")}
        return [strips[n] for n in sorted(names) if n in strips and
                (strip_type is None or attribute_value(strips[n], "Type") == strip_type)]

    def virtual_items(self, item_type):
        """The virtual strip templates of that Type the model's effects and channels use."""
        strips = self.desks["VirtualDesk"][1]
        used = set(self.effects.values()) | {c.findtext("Name") for c in self.channels.values()}
        return [strips[n] for n in sorted(used) if n in strips and attribute_value(strips[n], "Type") == item_type]

    def bays_of(self, bay_type):
        virtual = self.desks["VirtualDesk"][2]
        return sorted({t for t in self.bays.values() if t == bay_type and t in virtual})


def attributes(element):
    found = element.find("Attributes")
    return {a.findtext("Name"): (a.findtext("Type") or "").lower() for a in found} if found is not None else {}


def attribute_value(element, name):
    found = element.find("Attributes")
    for a in found if found is not None else []:
        if a.findtext("Name") == name:
            return a.findtext("Value")
    return None


class RuleLint:
    def __init__(self, names, faults):
        self.names, self.faults, self.model = names, faults, names.model
        self.unbuilt = 0
        self.told = set()

    def fail(self, where, what):
        """A finding, told once per rule for all channels of its scope."""
        key = (where, CHANNEL.sub("a channel", what))
        if key not in self.told:
            self.told.add(key)
            self.faults.append(f"{self.model}: {where}: {what}")

    def path(self, where, path, what):
        kind, wrong = self.names.resolve(path)
        if kind == "unbuilt":
            self.unbuilt += 1
            return None
        if kind is None:
            self.fail(where, f"the {what} '{path}' does not resolve ({wrong})")
        return kind

    def value(self, where, text, kind, what):
        if kind == "itemreference":
            if text and not self.names.item_path(text):
                self.fail(where, f"the {what} '{text}' names no item of the model")
        elif kind in ("long", "double") and not reads_as(text, kind):
            self.fail(where, f"the {what} '{text}' is no {kind}")

    def common(self, where, rule, target_kind):
        m = self.model
        if text_of(rule, "Name", m) is None:
            self.fail(where, "a rule without Name")
        for tag in ("Success", "Failure"):
            result = kid(rule, tag, m)
            if result is None:
                continue
            if kid(result, "Value", m) is None and len(result):
                self.fail(where, f"a {tag} with children but no Value")
                continue
            text = text_of(result, "Value", m) if len(result) else (result.text or "")
            context = kid(result, "Context", m)
            if context is not None:
                self.context(where, context)
            elif kid(result, "Delay", m) is not None and not reads_as(text_of(result, "Delay", m), "long"):
                self.fail(where, f"the {tag} delay is no whole number")
            if target_kind:
                self.value(where, text, target_kind, f"{tag.lower()} value")
        for tag in ("SuccessAttribute", "FailureAttribute"):
            path = text_of(rule, tag, m)
            if path is not None and "%" not in path:
                self.path(where, path, tag)

    def context(self, where, context):
        word = text_of(context, "Type", self.model)
        if word is None or text_of(context, "Value", self.model) is None:
            self.fail(where, "a Context without Type or Value")
        elif word.lower() not in CONTEXT_WORDS:
            self.fail(where, f"the context type word '{word}' is unknown")

    def condition(self, where, condition, kind, own_value=None):
        """kind: the type the condition's attribute has (None: not resolved, already reported)."""
        m = self.model
        operation, value = text_of(condition, "Operation", m), text_of(condition, "Value", m)
        if operation is None or value is None:
            self.fail(where, "a condition without Operation or Value")
            return
        if operation not in OPERATIONS:
            self.fail(where, f"the operation '{operation}' is unknown")
        context = kid(condition, "Context", m)
        if context is not None:
            self.context(where, context)
        if kind is None or value == "*":
            return
        if kind not in COMPARED:
            self.fail(where, f"a condition on an attribute of type '{kind}', which no condition compares")
            return
        self.value(where, own_value if own_value is not None else value, "long" if kind == "long" else
                   "double" if kind == "double" else "string", "condition value")

    def groups(self, where, rule, group_tag, find):
        """find(condition element) -> (kind or None, value text to read, or None)."""
        for group in kids(rule, group_tag, self.model):
            for condition in group:
                if not visible(condition, self.model):
                    continue
                kind, value = find(condition)
                self.condition(where, condition, kind, value)

    def global_condition(self, where, condition):
        path = text_of(condition, "Attribute", self.model)
        if path is None:
            self.fail(where, "a Condition without Attribute")
            return None, None
        return self.path(where, path, "condition attribute"), None


def lint_static(lint, root):
    m = lint.model
    for rule in kids(root, "LogicMapping", m):
        where = f"StaticLogic.xml '{text_of(rule, 'Name', m)}'"
        kinds = [lint.path(where, t.text or "", "target") for t in kids(rule, "Target", m)]
        if not kinds:
            lint.fail(where, "a rule without Target")
        lint.common(where, rule, next((k for k in kinds if k), None))
        lint.groups(where, rule, "Conditions", lambda c: lint.global_condition(where, c))


def lint_bays(lint, root):
    m = lint.model
    virtual = lint.names.desks["VirtualDesk"][2]
    for scope in kids(root, "VirtualBayLogic", m):
        bay_type = text_of(scope, "Type", m)
        templates = lint.names.bays_of(bay_type or "")
        if bay_type not in virtual:
            lint.fail("VirtualBaysLogic.xml", f"the bay type '{bay_type}' is no bay type of the desks")
        for rule in kids(kid(scope, "VirtualBayLogicMappings", m) or scope, "VirtualBayLogicMapping", m):
            where = f"VirtualBaysLogic.xml '{bay_type}' '{text_of(rule, 'Name', m)}'"
            kinds = set()
            for template in templates:
                for target in kids(rule, "Target", m):
                    kind = lint.names.within("VirtualDesk", virtual[template], target.text or "")
                    if kind is None:
                        lint.fail(where, f"the target '{target.text}' is no attribute of the bay '{template}'")
                    kinds.add(kind)

                def find(condition, template=template):
                    if condition.tag == "Condition":
                        return lint.global_condition(where, condition)
                    path = text_of(condition, "Attribute", m) or ""
                    kind = lint.names.within("VirtualDesk", virtual[template], path)
                    if kind is None:
                        lint.fail(where, f"the condition attribute '{path}' is no attribute of the bay '{template}'")
                    return kind, None
                lint.groups(where, rule, "VirtualBayConditions", find)
            if not kids(rule, "Target", m):
                lint.fail(where, "a rule without Target")
            kinds.discard(None)
            lint.common(where, rule, next(iter(kinds), None))


def mixer_names(element, model, need_attribute):
    parameter = kid(element, "MixerParameter", model)
    if parameter is None:
        return None
    names = [text_of(parameter, tag, model) for tag in ("Function", "Parameter", "Attribute")]
    if names[0] is None or names[1] is None or (need_attribute and names[2] is None):
        return None
    return names


def lint_channels(lint, root):
    m = lint.model
    names = lint.names
    for scope in kids(root, "ChannelLogic", m):
        channel_type = text_of(scope, "Type", m)
        channels = [c for c, t in names.channels.items() if attribute_value(t, "Type") == channel_type]
        if not channels:
            lint.fail("ChannelsLogic.xml", f"the channel type '{channel_type}' has no channel on the model")

        def channel_condition(where, condition, channel):
            found = mixer_names(condition, m, True)
            if found is None:
                lint.fail(where, "a ChannelCondition without MixerParameter Function, Parameter and Attribute")
                return None, None
            kind = names.channel_attribute(channel, *found)
            if kind is None:
                lint.fail(where, f"the channel '{channel}' has no {'/'.join(found)}")
            return kind, None

        for rule in kids(kid(scope, "ChannelLogicMappings", m) or scope, "ChannelLogicMapping", m):
            where = f"ChannelsLogic.xml '{channel_type}' '{text_of(rule, 'Name', m)}'"
            kinds = set()
            for channel in channels:
                target = mixer_names(rule, m, False)
                if target is not None:
                    kind = names.channel_attribute(channel, target[0], target[1], target[2] or "AudioValue")
                    if kind is None:
                        lint.fail(where, f"the channel '{channel}' has no target {'/'.join(target)}")
                elif text_of(rule, "AttributePath", m) is not None:
                    kind = lint.path(where, text_of(rule, "AttributePath", m).replace("%channel%", channel, 1),
                                     "target")
                else:
                    lint.fail(where, "a rule without MixerParameter or AttributePath")
                    break
                kinds.add(kind)

                def find(condition, channel=channel):
                    if condition.tag == "ChannelCondition":
                        return channel_condition(where, condition, channel)
                    kind, _ = lint.global_condition(where, condition)
                    return kind, text_of(condition, "Value", m).replace("%channel%", channel, 1)
                lint.groups(where, rule, "ChannelConditions", find)
                lint.groups(where, rule, "Conditions", find)
            kinds.discard(None)
            lint.common(where, rule, next(iter(kinds), None))
        for rule in kids(kid(scope, "ValidMappings", m) or scope, "ValidMapping", m):
            where = f"ChannelsLogic.xml '{channel_type}' valid '{text_of(rule, 'Name', m)}'"
            target = mixer_names(rule, m, False)
            if text_of(rule, "Name", m) is None or target is None:
                lint.fail(where, "a valid rule without Name or MixerParameter Function and Parameter")
                continue
            for channel in channels:
                if names.channel_attribute(channel, target[0], target[1], "Valid") != "long":
                    lint.fail(where, f"the channel '{channel}' has no long 'Valid' of {target[0]}/{target[1]}")
                lint.groups(where, rule, "ChannelConditions", lambda c, ch=channel: channel_condition(where, c, ch))
        for rule in kids(kid(scope, "PackMappings", m) or scope, "PackMapping", m):
            where = f"ChannelsLogic.xml '{channel_type}' pack '{text_of(rule, 'Name', m)}'"
            bits, sources = text_of(rule, "BitsPerValue", m), kid(rule, "SourceAttributes", m)
            target = text_of(rule, "TargetAttribute", m)
            if bits is None or sources is None or target is None or not reads_as(bits, "long"):
                lint.fail(where, "a pack without whole BitsPerValue, SourceAttributes or TargetAttribute")
                continue
            paths = [s.text or "" for s in sources if visible(s, m)]
            if int(bits) <= 0 or int(bits) * len(paths) > BITS:
                lint.fail(where, f"{len(paths)} fields of {bits} bits do not fit {BITS} bits")
            for channel in channels:
                for path in paths + [target]:
                    kind = lint.path(where, path.replace("%channel%", channel, 1), "pack attribute")
                    if kind not in (None, "long"):
                        lint.fail(where, f"the pack attribute '{path}' is {kind}, not long")


def lint_strips(lint, root, name, scope_tag, list_tag, items, rule_tag="StripLogicMapping"):
    m = lint.model
    for scope in kids(root, scope_tag, m):
        item_type = text_of(scope, "Type", m)
        found, area = items(item_type or "")
        if not found:
            lint.fail(name, f"the type '{item_type}' has no item on the model")
        if any(c.tag != rule_tag for c in (kid(scope, list_tag, m) or [])):
            lint.fail(name, f"'{item_type}' holds rules that are no {rule_tag}")
        for rule in kids(kid(scope, list_tag, m) or scope, rule_tag, m):
            where = f"{name} '{item_type}' '{text_of(rule, 'Name', m)}'"
            mode = text_of(rule, "GroupMode", m)
            if mode is not None and mode != "Group":
                lint.fail(where, f"the GroupMode '{mode}' is not 'Group'")
            if mode is not None and scope_tag != "PhysicalStripLogic":
                lint.fail(where, "a GroupMode outside the physical strips")
            kinds = set()
            for item in found:
                strip = kid(rule, "StripParameter", m)
                if strip is not None:
                    path = text_of(strip, "AttributePath", m) or ""
                    kind = lint.names.within(area, item, path)
                    if kind is None:
                        lint.fail(where, f"the target '{path}' is not in '{item.findtext('Name')}'")
                elif text_of(rule, "AttributePath", m) is not None:
                    kind = lint.path(where, text_of(rule, "AttributePath", m), "target")
                else:
                    lint.fail(where, "a rule without StripParameter or AttributePath")
                    break
                kinds.add(kind)
                for tag in ("SuccessAttribute", "FailureAttribute"):
                    path = text_of(rule, tag, m)
                    if path is not None and "%" in path:
                        lint.path(where, path, tag)

                def find(condition, item=item):
                    strip = kid(condition, "StripParameter", m)
                    if strip is not None:
                        path = text_of(strip, "AttributePath", m) or ""
                        kind = lint.names.within(area, item, path)
                        if kind is None:
                            lint.fail(where, f"the condition attribute '{path}' is not in '{item.findtext('Name')}'")
                        return kind, None
                    path = text_of(condition, "AttributePath", m)
                    if path is None:
                        lint.fail(where, "a StripCondition without StripParameter or AttributePath")
                        return None, None
                    return lint.path(where, path, "condition attribute"), None
                lint.groups(where, rule, "StripConditions", find)
            kinds.discard(None)
            lint.common(where, rule, next(iter(kinds), None))


def lint_model(folder, names, faults):
    lint = RuleLint(names, faults)
    roots = {}
    for name in FILES:
        variant = os.path.join(folder, name.replace(".xml", f"_{names.model}.xml"))
        try:
            roots[name] = load(variant if os.path.exists(variant) else os.path.join(folder, name))
        except (OSError, ET.ParseError) as error:
            faults.append(f"{name}: cannot be read: {error}")
            return
    lint_static(lint, roots["StaticLogic.xml"])
    lint_bays(lint, roots["VirtualBaysLogic.xml"])
    lint_channels(lint, roots["ChannelsLogic.xml"])
    lint_strips(lint, roots["StripsLogic.xml"], "StripsLogic.xml", "StripLogic", "StripLogicMappings",
                lambda t: (names.virtual_items(t), "VirtualDesk"))
    lint_strips(lint, roots["EffectsLogic.xml"], "EffectsLogic.xml", "EffectLogic", "EffectLogicMappings",
                lambda t: (names.virtual_items(t), "VirtualDesk"), "EffectLogicMapping")
    lint_strips(lint, roots["PhysicalStripsLogic.xml"], "PhysicalStripsLogic.xml", "PhysicalStripLogic",
                "StripLogicMappings", lambda t: (names.physical_strips(t), "PhysicalDesk"))


def check(folder, system):
    faults = []
    for model in MODELS:
        lint_model(folder, Names(system, model), faults)
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
