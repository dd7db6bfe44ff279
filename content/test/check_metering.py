"""Checks the metering area against the mixer, virtual desk, tables and status it names.

    python3 -m content.test.check_metering METERING_FOLDER SYSTEM_FOLDER

For every model, on the files it reads (meters_Ke1.xml and meterlinks_Ke1.xml
on the Ke1), with the ProductName filter applied:
- every meter link's Type names a link type whose class word makes a link
  ("StereoOvlMeter" makes none and is let through), and that kind names the
  table its class reads, a table of the tables area with the entries the
  class reads (a decaying kind three, every other one two), and a decaying
  kind has its DecayRate;
- every function and parameter a link reads (each selectable source too)
  exists, with an "AudioValue", on every channel template of that type (and
  every dynamic-EQ effect template) the model's mixer uses, and the selection
  path is a status attribute;
- every meter a link writes exists in the virtual strip (effect) template of
  that channel (effect): the target, the peak of a decaying link, both sides
  and the mono meter of a stereo link;
- the status settings and the table the links read exist ("Meter Peak Hold
  Time", "Input Meter Selection", "Expanded Stereo Busses Mode",
  "MeterPeakHoldTime").
Prints one line per finding; exit status 1 when there is one.
"""

import os
import sys

from content import descriptions
from content.test.check_maplogic import System, load

tables = descriptions.table_module("metering", "metering_content")

DECAYING = {"DecayMeterLink"}
NO_TABLE = {"GateMeterLink"}
STATUS = [("Settings", "Meter Peak Hold Time", "Value"), ("Settings", "Input Meter Selection", "Value"),
          ("System Information", "Core", "Expanded Stereo Busses Mode"),
          ("System Information", "Product Information", "Name")]


def visible(node, model):
    products = node.get("ProductName")
    return products is None or model in products


def first(node, tag, model):
    for child in node.findall(tag):
        if visible(child, model):
            return child.text or ""
    return None


def link_types(root, model):
    types = {}
    for node in root.findall("MeterLinkType"):
        if not visible(node, model):
            continue
        name = first(node, "Name", model)
        types.setdefault(name, {"table": first(node, "Table", model), "decay": first(node, "DecayRate", model),
                                "word": first(node, "MeterType", model) or name})
    return types


def meter_types(system_folder):
    """The virtual desk's meter templates: name -> their attribute names."""
    root = load(os.path.join(system_folder, "VirtualDesk", "Meters.xml"))
    return {m.findtext("Name"): {a.findtext("Name") for a in m.iter("Attribute")} for m in root}


def meters_of(system, template, types):
    """The meters of a strip or effect template: name -> its meter type's attributes."""
    strip = system.strips.get(template)
    if strip is None:
        return None
    kinds = {}
    for meter in strip.findall("Meters/*"):
        kinds.setdefault(meter.findtext("Name"), types.get(meter.findtext("Type"), set()))
    return kinds


def written(link, word):
    """The meters a link of that class writes: (name, attribute)."""
    target = link["target"]
    if word == "StereoMeterLink":
        return [(target + " Left", "Value"), (target + " Right", "Value"), ("Mono Meter", "Value")]
    if word == "StereoGrmMeterLink":
        return [(target + " Left", "Value"), (target + " Right", "Value"), (target, "Value")]
    if word in DECAYING:
        return [(target, "Value"), (target, "Peak")]
    return [(target, "Value")]


def check_model(system, folder, model, findings, types_of_meters):
    suffix = "_Ke1" if model == "Ke1" else ""
    types = link_types(load(os.path.join(folder, f"meterlinks{suffix}.xml")), model)
    mixer = next(m for m in system.models.iter("Mixer") if m.findtext("Name") == model)
    channel_templates = {}
    for channel in mixer.findall("Channels/Channel"):
        template = channel.findtext("Type")
        item = system.channels[template]
        kind = next((a.findtext("Value") for a in item.findall("Attributes/Attribute") if a.findtext("Name") == "Type"),
                    None)
        channel_templates.setdefault(tables.KEY_OF_TYPE.get(kind, kind), set()).add(template)
    for effect in mixer.findall("Effects/Effect"):
        template = effect.findtext("Type")
        item = system.effects.get(template)
        kind = None if item is None else next(
            (a.findtext("Value") for a in item.findall("Attributes/Attribute") if a.findtext("Name") == "Type"), None)
        if kind == "DynamicEQ":
            channel_templates.setdefault("DynamicEQ", set()).add(template)
    root = load(os.path.join(folder, f"meters{suffix}.xml"))
    for channel_type in root.findall("ChannelType"):
        type_name = channel_type.findtext("Name")
        templates = channel_templates.get(type_name, set())
        for node in channel_type.findall("MeterLinks/MeterLink"):
            if not visible(node, model):
                continue
            where = f"{model}: {type_name}: '{first(node, 'Name', model)}'"
            kind_name = first(node, "Type", model)
            kind = types.get(kind_name)
            if kind is None:
                findings.append(f"{where}: no link type '{kind_name}'")
                continue
            word = tables.CLASSES.get(kind["word"])
            if word is None:
                if kind["word"] != "StereoOvlMeter":
                    findings.append(f"{where}: the class word '{kind['word']}' makes no link")
                continue
            if word not in NO_TABLE:
                entries = system.tables.get(kind["table"])
                needed = 3 if word in DECAYING else 2
                if kind["table"] is None or entries is None:
                    findings.append(f"{where}: no table '{kind['table']}'")
                elif len(entries) < needed:
                    findings.append(f"{where}: the table '{kind['table']}' has fewer than {needed} entries")
            if word in DECAYING and kind["decay"] is None:
                findings.append(f"{where}: the decaying kind '{kind_name}' has no DecayRate")
            selection = node.find("SourceSelection")
            if selection is not None:
                parts = (selection.text or "").split("\\")
                if len(parts) != 7 or (parts[2], parts[4]) not in system.status or \
                        parts[6] not in system.status[(parts[2], parts[4])]:
                    findings.append(f"{where}: the selection '{selection.text}' is no status attribute")
                sources = [(s.findtext("Function"), s.findtext("Parameter")) for s in node.findall("Sources/Source")]
            else:
                sources = [(first(node, "Function", model), first(node, "Source", model))]
            link = {"target": first(node, "Target", model)}
            for template in sorted(templates):
                item = system.channels.get(template) if type_name != "DynamicEQ" else system.effects.get(template)
                for function, parameter in sources:
                    missing = system.target(item, function, parameter, "AudioValue")
                    if missing:
                        findings.append(f"{where}: '{template}' has no {missing}")
                meters = meters_of(system, template, types_of_meters)
                if meters is None:
                    findings.append(f"{where}: no virtual strip template '{template}'")
                    continue
                for meter, attribute in written(link, word):
                    if meter not in meters:
                        findings.append(f"{where}: the strip '{template}' has no meter '{meter}'")
                    elif attribute not in meters[meter]:
                        findings.append(f"{where}: the meter '{meter}' of '{template}' has no '{attribute}'")


def check(folder, system_folder):
    system = System(system_folder)
    findings = []
    for key in STATUS:
        if key[:2] not in system.status or key[2] not in system.status[key[:2]]:
            findings.append(f"status: no '{key[0]}' / '{key[1]}' / '{key[2]}'")
    if "MeterPeakHoldTime" not in system.tables:
        findings.append("tables: no 'MeterPeakHoldTime'")
    types_of_meters = meter_types(system_folder)
    for model in tables.MODELS:
        check_model(system, folder, model, findings, types_of_meters)
    return findings


def main(arguments):
    if len(arguments) != 2:
        raise SystemExit(__doc__)
    findings = check(arguments[0], arguments[1])
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
