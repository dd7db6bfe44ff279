"""The strip-assignment part of the content lint: what the plug-in
"StripAssignment" reads of the shipped tree (system/stripassignment, the
model's variant as the Xml service picks it, elements filtered by model).

Per model and StripAssign node: the required elements, a known MappingType
and at least one mapping per strip; the model has bays of the node's
"Baytype", named "<Name> 1", "<Name> 2", ...; the mode NameToUse has a group
of the node's Name and every page names a bank of that group; in each page's
bank the bay mapping at the bay's position maps that bay, with as many strips
on every page; every path resolves on every such bay and strip of the model's
virtual desk (the trigger, the Exit, None, tab and first source button, every
page key of every strip, the Select keys and lamps); there are tab buttons for
every tab the model's input channels open; and every strip type names a
channel of the model's mixer.
"""

import os
import xml.etree.ElementTree as ElementTree

from content.test.check_modeselection import model_bays
from content.test.check_striplogic import children, text

MAPPING_TYPES = {"StripMapping": "StripMapping", "EncoderMapping": "TactronixMapping"}
REQUIRED = ("Name", "Baytype", "MappingType", "MappingsPerStrip", "Trigger/Name", "Trigger/Value",
            "StripAssignSourceButtons/Name", "StripAssignSelectButtons/Name", "StripAssignSoloSelectButton/Name",
            "StripAssignSoloSelectLed/Name", "ExitButton/Name", "NoneButton/Name", "TabButtons", "Pages", "StripTypes")
CONTROL_KINDS = ("Buttons", "Leds")


def first_text(element, path, model):
    """The text of the first visible element along the path; None when there is none."""
    for step in path.split("/"):
        found = children(element, step, model) if element is not None else []
        element = found[0] if found else None
    return None if element is None else (element.text or "")


def visible_texts(element, list_tag, tag, model):
    lists = children(element, list_tag, model)
    return [e for e in children(lists[0], tag, model)] if lists else []


def file_for(lint, model):
    folder = os.path.join(lint.system, "stripassignment")
    name = "stripassigns_Ke1.xml" if model == "Ke1" and os.path.exists(
        os.path.join(folder, "stripassigns_Ke1.xml")) else "stripassigns.xml"
    return name, os.path.join(folder, name)


def striplogic_root(lint, name, model):
    suffix = "_Ke1" if model == "Ke1" else ""
    return ElementTree.parse(os.path.join(lint.system, "striplogic", f"{name}{suffix}.xml")).getroot()


def mode_groups(lint, model, mode_name):
    """{group name: group type} of the model's mode; None when it has no such mode."""
    for mode in children(striplogic_root(lint, "modes", model), "Mode", model):
        if text(mode, "Name", model) == mode_name:
            return {text(g, "Name", model): text(g, "Type", model) for g in children(mode, "Group", model)}
    return None


def group_banks(lint, model):
    """{group type: {bank name: bank type}}."""
    result = {}
    for group in children(striplogic_root(lint, "groups", model), "Group", model):
        result[text(group, "Name", model)] = {text(b, "Name", model): text(b, "Type", model)
                                              for b in children(group, "Bank", model)}
    return result


def bank_bays(lint, model):
    """{bank type: [(virtual bay, {mapping tag: count})]}: its bay mappings in the order strip logic holds
    them (the plug-in takes a bay's mapping by the bay's position)."""
    result = {}
    for bank in children(striplogic_root(lint, "banks", model), "Bank", model):
        result[text(bank, "Name", model)] = [
            (text(bay, "VirtualBay", model), {tag: len(children(bay, tag, model)) for tag in MAPPING_TYPES.values()})
            for bay in children(bank, "BayMapping", model)]
    return result


class Resolver:
    """Paths of the virtual desk on the model's bays, as the searches of the plug-in read them."""

    def __init__(self, lint, bays):
        self.lint, self.bays = lint, bays

    def control(self, kind, template_name, control, attribute):
        controls = self.lint.vcontrols.get(kind)
        template = controls.get(template_name) if controls is not None else None
        return template is not None and template.attribute(attribute) is not None

    def in_list(self, owner, kind, control, attribute):
        # The lints resolve thousands of paths through the same few templates: each list is made a map once.
        maps = self.lint.__dict__.setdefault("entry_maps", {})
        key = (id(owner), kind)
        if key not in maps:
            maps[key] = (owner, dict(owner.entries(kind)))
        types = maps[key][1]
        return control in types and self.control(kind, types[control], control, attribute)

    def resolves(self, path):
        parts = path.split("\\")
        if parts[:2] != ["VirtualDesk", "Bays"] or len(parts) < 5 or parts[2] not in self.bays:
            return False
        bay = self.lint.vbays.get(self.bays[parts[2]])
        if bay is None:
            return False
        rest = parts[3:]
        if rest[0] == "Attributes" and len(rest) == 2:
            return bay.attribute(rest[1]) is not None
        if rest[0] in CONTROL_KINDS and len(rest) == 4 and rest[2] == "Attributes":
            return self.in_list(bay, rest[0], rest[1], rest[3])
        if rest[0] == "Strips" and len(rest) == 6 and rest[2] in CONTROL_KINDS and rest[4] == "Attributes":
            strip = self.lint.vstrips.get(dict(bay.entries("Strips")).get(rest[1], ""))
            return strip is not None and self.in_list(strip, rest[2], rest[3], rest[5])
        return False


def replaced(path, **values):
    for name, value in values.items():
        path = path.replace(f"%{name}%", str(value), 1)
    return path


def input_count(lint, model):
    mixer = lint.mixers.get(model)
    kinds = {c.name: (c.attribute("Type") or ("", "", ""))[2] for c in lint.channels.templates}
    return sum(1 for _, t in (mixer.entries("Channels") if mixer else []) if kinds.get(t) == "Input")


def check_node(lint, model, where, node, groups, banks, bays_of_banks, resolver):
    for element in REQUIRED:
        if first_text(node, element, model) is None:
            lint.fail(f"{where}: lacks {element}")
            return
    name = first_text(node, "Name", model)
    bay_type = first_text(node, "Baytype", model)
    where = f"{where} '{name}'"
    if first_text(node, "MappingType", model) not in MAPPING_TYPES:
        lint.fail(f"{where}: the MappingType '{first_text(node, 'MappingType', model)}' is none of "
                  f"{sorted(MAPPING_TYPES)}")
        return
    mapping_tag = MAPPING_TYPES[first_text(node, "MappingType", model)]
    per_strip = first_text(node, "MappingsPerStrip", model)
    if not per_strip.strip().isdigit() or int(per_strip) < 1:
        lint.fail(f"{where}: MappingsPerStrip '{per_strip}' is not a number of at least 1")
        return
    per_strip = int(per_strip)
    count = sum(1 for template in resolver.bays.values() if template == bay_type)
    bay_names = [f"{name} {n}" for n in range(1, count + 1)]
    if count == 0:
        lint.fail(f"{where}: the model has no bay of the Bay Type '{bay_type}'")
        return
    for bay in bay_names:
        if resolver.bays.get(bay) != bay_type:
            lint.fail(f"{where}: the bay '{bay}' the node works on is not a bay of the type '{bay_type}'")
            return
    if name not in groups:
        lint.fail(f"{where}: the mode has no strip-logic group '{name}'")
        return
    group = banks.get(groups[name], {})
    pages = visible_texts(node, "Pages", "Page", model)
    if not pages:
        lint.fail(f"{where}: has no page")
    strips = {}
    for page in pages:
        bank = text(page, "Name", model)
        if bank not in group:
            lint.fail(f"{where}: the page '{bank}' names no bank of the strip-logic group '{name}'")
            continue
        mappings = bays_of_banks.get(group[bank], [])
        for n, bay in enumerate(bay_names):
            if n >= len(mappings) or mappings[n][0] != bay:
                lint.fail(f"{where}: the bank '{bank}' does not map '{bay}' at its position {n + 1}")
                continue
            strips.setdefault(bay, set()).add(mappings[n][1][mapping_tag] // per_strip)
    for bay, counts in strips.items():
        if len(counts) != 1 or 0 in counts:
            lint.fail(f"{where}: the pages of '{bay}' map {sorted(counts)} strips")
    paths = [("trigger", first_text(node, "Trigger/Name", model)), ("Exit button", first_text(node, "ExitButton/Name", model)),
             ("None button", first_text(node, "NoneButton/Name", model)),
             ("first source button", replaced(first_text(node, "StripAssignSourceButtons/Name", model), button=1))]
    tabs = [t.text or "" for t in visible_texts(node, "TabButtons", "TabButton", model)]
    paths += [("tab button", t) for t in tabs]
    page_key = first_text(node, "StripAssignSelectButtons/Name", model)
    for bay in bay_names:
        for what, path in paths:
            if not resolver.resolves(replaced(path, baytype=bay)):
                lint.fail(f"{where}: the {what} '{path}' does not resolve on '{bay}'")
        k = max(strips.get(bay, {0}))
        for s in range(1, k + 1):
            for what, path in (("Select key", first_text(node, "StripAssignSoloSelectButton/Name", model)),
                               ("Select LED", first_text(node, "StripAssignSoloSelectLed/Name", model))):
                if not resolver.resolves(replaced(path, strip=s, baytype=bay)):
                    lint.fail(f"{where}: the {what} '{path}' does not resolve on '{bay}' strip {s}")
            for p in range(1, len(pages) * per_strip + 1):
                if not resolver.resolves(replaced(page_key, button=p, strip=s, baytype=bay)):
                    lint.fail(f"{where}: the page key '{page_key}' of page button {p} does not resolve on "
                              f"'{bay}' strip {s}")
    control = name == "Rovudivado"
    needed = (2 if control else 1) + (input_count(lint, model) + 31) // 32
    if len(tabs) < needed:
        lint.fail(f"{where}: {len(tabs)} tab buttons for the {needed} tabs of the model's inputs")
    channels = {n for n, _ in (lint.mixers.get(model).entries("Channels") if lint.mixers.get(model) else [])}
    for pattern in [t.text or "" for t in visible_texts(node, "StripTypes", "StripType", model)]:
        if replaced(pattern, strip=1) not in channels:
            lint.fail(f"{where}: the strip type '{pattern}' names no channel of the model's mixer")


def stripassignment(lint):
    """Runs the strip-assignment checks on a Lint (after lint.mixer() and lint.desks())."""
    if not os.path.isdir(os.path.join(lint.system, "stripassignment")):
        lint.fail("stripassignment: the area is missing")
        return
    for model in sorted(m.name for m in lint.mixers.templates):
        name, path = file_for(lint, model)
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            lint.fail(f"stripassignment/{name}: cannot be read: {error}")
            return
        if root.tag != "Modes":
            lint.fail(f"stripassignment/{name}: the root is not Modes")
            continue
        banks, bays_of_banks = group_banks(lint, model), bank_bays(lint, model)
        resolver = Resolver(lint, model_bays(model))
        for mode in children(root, "Mode", model):
            mode_name = text(mode, "NameToUse", model)
            groups = mode_groups(lint, model, mode_name)
            if groups is None:
                lint.fail(f"stripassignment/{name} on {model}: strip logic has no mode '{mode_name}'")
                continue
            for node in visible_texts(mode, "StripAssigns", "StripAssign", model):
                check_node(lint, model, f"stripassignment/{name} on {model}: StripAssign", node, groups, banks,
                           bays_of_banks, resolver)
