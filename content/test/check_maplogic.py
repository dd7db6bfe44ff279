"""Checks the map-logic area against the trees and tables it names.

    python3 -m content.test.check_maplogic MAPLOGIC_FOLDER SYSTEM_FOLDER

SYSTEM_FOLDER is the built system/ tree: its VirtualDesk, Mixer, tables,
status and busassign areas. For every entry of mappings.xml:
- its Name is a control of its kind in every virtual strip, effect or bay
  template of its mapping's type (a wildcard: in at least one), and a fader
  halo without a link holds a single value;
- its function, parameter and attribute exist for every mixer channel or
  effect template of that type (on every model that has one); a wildcard's
  parameters are the assign parameters BusAssign makes;
- its table is a value table, and its sensitivities are not 0 and cover the
  table's values;
- its status path resolves in the status tree;
- its link type is a known word of its kind; a dynamic entry's control has
  a long-array "Value" and a string-array "Destination" (inputs) or "Source"
  (outputs) in every template of its mapping's type.
- a VCAMaps entry's link type is a VCA word, its function, parameter and
  attribute exist on the channels of its type on every model, and its Update
  is an attribute the VCA logic writes (a parameter's own "AudioValue", or
  one the map logic adds: "VCA Offsets", "VCA Mute", "External Value").
For every definition of definitions.xml:
- its function, parameter and attribute exist for every mixer channel or
  effect template of its type (a wildcard parameter: some parameter of that
  function ends so; the attributes the bus on/off links add count as there);
- its link type is a word of its kind, and a "Valid" word's parameter has
  "Valid"; its table is a value table;
- every name the pan/balance and input-gain links write is defined.
And that the names the mute and VCA logic reads exist: the mixer's "Mute
Groups" with "Mute Group Master 1".."4", sixteen VCAs on every model (eight
on the Ke1), the channels' "VCA Assign", "Mute Group Assign" and "Link Type",
the VCAs' ISO, "Aux VCA Enabled" and slave-count attributes, "Safe" on every
"Fader"/"Mute"; the strips' mute key and lamps, the control bay's keys and
lamps; the status values.
Prints one line per finding; exit status 1 when there is one.
"""

import glob
import os
import sys
import xml.etree.ElementTree as ElementTree

KINDS = {"FaderMap": "Faders", "KnobMap": "Knobs", "ButtonMap": "Buttons", "LedMap": "Leds",
         "LedRingMap": "LedRings", "MotorMap": "Motors", "TouchMap": "Touches", "FaderHaloMap": "FaderHalos",
         "DisplayMap": "Displays"}
CONTROL_FILES = {"Faders": "Faders.xml", "Knobs": "Knobs.xml", "Buttons": "Buttons.xml", "Leds": "Leds.xml",
                 "LedRings": "LedRings.xml", "Motors": "Motors.xml", "Touches": "Touches.xml",
                 "FaderHalos": "FaderHalos.xml", "Displays": "Displays.xml"}
# Link types of the static links, per entry kind; None: any word.
WORDS = {"ButtonMap": {"Button", "ValidButton", "ButtonDirect"}, "KnobMap": {"Knob", "ValidKnob"},
         "LedMap": {"Led", "InvertedLed", "FlashingLed"}, "TouchMap": {"Touch", "ToggleTouch"},
         "FaderMap": {"Fader"}, "MotorMap": {"Motor"}, "LedRingMap": {"LedRing"}, "DisplayMap": {"Display"},
         "FaderHaloMap": {"FaderHalo"}}
TABLE_KINDS = {"FaderMap", "KnobMap", "LedRingMap", "MotorMap", "DisplayMap"}
# Dynamic links: which array names what each element is bound to.
NAMES_ATTRIBUTE = {"ButtonMap": "Destination", "TouchMap": "Destination", "FaderMap": "Destination",
                   "KnobMap": "Destination", "FaderHaloMap": "Destination", "LedMap": "Source",
                   "LedRingMap": "Source", "MotorMap": "Source"}
# Definitions: kind -> (list element, link words).
DEFINITION_KINDS = {
    "FaderDefinition": {"Fader", "ValidFader"},
    "ButtonDefinition": {"Button", "ValidButton", "ButtonDirect", "ValidButtonDirect"},
    "KnobDefinition": {"Knob", "ValidKnob"},
    "LedDefinition": {"Led", "InvertedLed", "ValidLed"},
    "LedRingDefinition": {"LedRing", "ValidLedRing"},
    "TouchDefinition": {"Touch", "ToggleTouch", "ValidTouch", "TouchDirect"},
    "MotorDefinition": {"Motor", "ValidMotor"},
    "FaderHaloDefinition": {"FaderHalo"},
}
# The attributes map logic's bus on/off links add to every assign parameter
# whose name holds "Bus On/Off".
BUS_LINK_ATTRIBUTES = {"Control", "External Value", "Led State", "External Led State"}
# What the pan/balance and input-gain links write, and the types they serve.
LINK_NAMES = [("PanLR", ["Input", "Bus"]), ("Balance", ["Input", "Bus"]),
              ("Input Trim", ["Input"]), ("Mic Gain", ["Input"]), ("Local Mic Gain", ["Input"]),
              ("Ke1 Mic Gain", ["Input"]), ("Mic Gain SHURE", ["Input"]), ("Mic Gain SENNHEISER", ["Input"])]


def load(path):
    return ElementTree.parse(path).getroot()


class System:
    def __init__(self, folder):
        self.folder = folder
        desk = os.path.join(folder, "VirtualDesk")
        self.strips = {s.findtext("Name"): s for s in load(os.path.join(desk, "Strips.xml"))}
        self.bays = {b.findtext("Name"): b for b in load(os.path.join(desk, "Bays.xml"))}
        self.control_types = {}
        for collection, name in CONTROL_FILES.items():
            self.control_types[collection] = {
                c.findtext("Name"): {a.findtext("Name"): a.findtext("Type") for a in c.iter("Attribute")}
                for c in load(os.path.join(desk, name))}
        mixer = os.path.join(folder, "Mixer")
        self.channels = {c.findtext("Name"): c for c in load(os.path.join(mixer, "Channels.xml"))}
        self.effects = {e.findtext("Name"): e for e in load(os.path.join(mixer, "Effects.xml"))}
        self.functions = {f.findtext("Name"): f for f in load(os.path.join(mixer, "Functions.xml"))}
        self.parameters = {p.findtext("Name"): {a.findtext("Name") for a in p.iter("Attribute")}
                           for p in load(os.path.join(mixer, "Parameters.xml"))}
        self.models = load(os.path.join(mixer, "Mixers.xml"))
        self.tables = {}
        for path in glob.glob(os.path.join(folder, "tables", "*.xml")):
            for table in load(path).iter("Table"):
                values = [float(e.findtext("ValueDouble") or e.findtext("ValueLong") or 0)
                          for e in table.findall("Entry")]
                self.tables.setdefault(table.get("Name"), values)
        self.status = {}
        for category in load(os.path.join(folder, "status", "Status.xml")).iter("Category"):
            for parameter in category.iter("Parameter"):
                key = (category.findtext("Name"), parameter.findtext("Name"))
                self.status.setdefault(key, set()).update(a.findtext("Name") for a in parameter.iter("Attribute"))
        self.assign_suffixes = set()
        self.assign_types = {}
        for bus in load(os.path.join(folder, "busassign", "AssignableBusses.xml")).iter("AssignableBus"):
            for parameter in bus.iter("AssignParameter"):
                suffix = " " + bus.findtext("Name") + " " + parameter.findtext("Name")
                self.assign_suffixes.add(suffix)
                self.assign_types[suffix] = parameter.findtext("Type")

    def templates(self, items, used, type_name):
        """The mixer templates of that "Type" that some model uses."""
        found = []
        for name, item in items.items():
            types = [a.findtext("Value") for a in item.findall("Attributes/Attribute") if a.findtext("Name") == "Type"]
            if types and types[0] == type_name and name in used:
                found.append(name)
        return found

    def used(self, collection):
        return {c.findtext("Type") for c in self.models.iter(collection)}

    def target(self, item, function, parameter, attribute):
        """None when found, else what is missing."""
        functions = {f.findtext("Name"): f.findtext("Type") for f in item.findall("Functions/Function")}
        if function not in functions:
            return f"function '{function}'"
        definition = self.functions.get(functions[function])
        if definition is None:
            return f"function type '{functions[function]}'"
        if not parameter:
            own = {a.findtext("Name") for a in definition.findall("Attributes/Attribute")}
            return None if attribute in own else f"attribute '{attribute}' of function '{function}'"
        parameters = {p.findtext("Name"): p.findtext("Type") for p in definition.findall("Parameters/Parameter")}
        if parameter not in parameters:
            return f"parameter '{parameter}' of function '{function}'"
        if attribute not in self.parameters.get(parameters[parameter], set()):
            return f"attribute '{attribute}' of parameter '{function}/{parameter}'"
        return None


def controls(template, collection):
    return [c for c in template.findall(f"{collection}/*")]


def check_entry(system, findings, where, kind, node, desk_templates, mixer_items, bay):
    name = node.findtext("Name") or ""
    link = node.findtext("LinkType") or ""
    wildcard = "*" in name and kind != "FaderHaloMap"
    stored = name.split("*", 1)[1] if wildcard else name
    if "Dynamic" in link:
        check_dynamic(system, findings, where, kind, name, stored, wildcard, desk_templates)
        return
    if "dynamic" in link.lower():
        findings.append(f"{where}: '{name}': dynamic link type '{link}' in lower case makes a static link")
        return
    if kind != "FaderHaloMap" and not bay and link not in WORDS[kind]:
        findings.append(f"{where}: '{name}': unknown link type '{link}'")
    if bay and kind == "LedMap" and link not in WORDS[kind]:
        findings.append(f"{where}: '{name}': unknown link type '{link}'")
    collection = KINDS[kind]
    matched = []
    for template_name, template in desk_templates:
        names = {c.findtext("Name"): c.findtext("Type") for c in controls(template, collection)}
        hits = [n for n in names if stored in n] if wildcard else [n for n in names if n == stored]
        if not hits and not wildcard:
            findings.append(f"{where}: '{name}' is no control of {collection} in '{template_name}'")
        for hit in hits:
            matched.append(hit)
            if kind == "FaderHaloMap":
                value_type = system.control_types[collection].get(names[hit], {}).get("Value")
                if value_type != "long":
                    findings.append(f"{where}: '{name}' in '{template_name}' holds no single value")
    if wildcard and not matched:
        findings.append(f"{where}: '{name}' matches no control of {collection}")
    if kind == "FaderHaloMap":
        return
    table = node.findtext("Table") or "Gain"
    if kind in TABLE_KINDS:
        if table not in system.tables:
            findings.append(f"{where}: '{name}': no table '{table}'")
        elif kind == "KnobMap":
            check_ranges(system.tables[table], node, findings, f"{where}: '{name}'")
    mixer = node.find("MixerParameter")
    path = node.findtext("AttributePath")
    if bay:
        if mixer is not None or not path:
            findings.append(f"{where}: '{name}': a shipped bay entry needs an attribute path")
            return
        parts = path.split("\\")
        if len(parts) != 7 or parts[:2] != ["Status", "Categories"] or parts[3] != "Parameters" \
                or parts[5] != "Attributes" or parts[6] not in system.status.get((parts[2], parts[4]), set()):
            findings.append(f"{where}: '{name}': status path '{path}' does not resolve")
        return
    target = mixer_parameter(mixer, findings, where, name)
    if target is None:
        return
    function, parameter, attribute = target
    for item_name, item in mixer_items:
        if wildcard:
            functions = {f.findtext("Name") for f in item.findall("Functions/Function")}
            if function not in functions:
                findings.append(f"{where}: '{name}': no function '{function}' in '{item_name}'")
            if not any(stored.endswith(suffix) or suffix.endswith(stored) for suffix in system.assign_suffixes):
                findings.append(f"{where}: '{name}': no assign parameter ends so")
            continue
        missing = system.target(item, function, parameter, attribute)
        if missing:
            findings.append(f"{where}: '{name}': no {missing} in '{item_name}'")


def mixer_parameter(mixer, findings, where, name):
    """(function, parameter, attribute) of a "MixerParameter" element; None and a finding without one."""
    if mixer is None:
        findings.append(f"{where}: '{name}': no mixer parameter")
        return None
    return mixer.findtext("Function"), mixer.findtext("Parameter") or "", mixer.findtext("Attribute")


def check_dynamic(system, findings, where, kind, name, stored, wildcard, desk_templates):
    if kind == "DisplayMap":
        findings.append(f"{where}: '{name}': a dynamic display makes no link")
        return
    collection = KINDS[kind]
    wanted = NAMES_ATTRIBUTE[kind]
    for template_name, template in desk_templates:
        names = {c.findtext("Name"): c.findtext("Type") for c in controls(template, collection)}
        hits = [n for n in names if stored in n] if wildcard else [n for n in names if n == stored]
        if not hits:
            findings.append(f"{where}: '{name}' is no control of {collection} in '{template_name}'")
        for hit in hits:
            types = system.control_types[collection].get(names[hit], {})
            if types.get("Value") != "longarray" or types.get(wanted) != "stringarray":
                findings.append(f"{where}: '{name}' in '{template_name}' has no \"Value\" and \"{wanted}\" arrays")


def parameter_names(system, item, function):
    functions = {f.findtext("Name"): f.findtext("Type") for f in item.findall("Functions/Function")}
    definition = system.functions.get(functions.get(function))
    if definition is None:
        return {}
    return {p.findtext("Name"): p.findtext("Type") for p in definition.findall("Parameters/Parameter")}


def check_definition(system, findings, where, kind, node, items):
    name = node.findtext("Name") or ""
    link = node.findtext("LinkType") or ""
    if link not in DEFINITION_KINDS[kind]:
        findings.append(f"{where}: '{name}': unknown link type '{link}'")
    if kind == "FaderHaloDefinition":
        if not (node.findtext("Value") or "0").lstrip("-").isdigit():
            findings.append(f"{where}: '{name}': a value that is no number")
        return
    if kind in ("FaderDefinition", "KnobDefinition", "LedRingDefinition", "MotorDefinition"):
        table = node.findtext("Table") or "Gain"
        if table not in system.tables:
            findings.append(f"{where}: '{name}': no table '{table}'")
        elif kind == "KnobDefinition":
            check_ranges(system.tables[table], node, findings, f"{where}: '{name}'")
    target = mixer_parameter(node.find("MixerParameter"), findings, where, name)
    if target is None:
        return
    function, parameter, attribute = target
    for item_name, item in items:
        if parameter.startswith("*"):
            suffix = parameter[1:]
            parameters = parameter_names(system, item, function)
            if function == "Assign":
                matched = [s for s in system.assign_suffixes if s.endswith(suffix)]
                types = [system.assign_types[s] for s in matched]
            else:
                matched = [p for p in parameters if p.endswith(suffix)]
                types = [parameters[p] for p in matched]
            if not matched:
                findings.append(f"{where}: '{name}': no parameter of '{function}' ends with '{suffix}' in '{item_name}'")
            for type_name in types:
                held = system.parameters.get(type_name, set())
                if "Bus On/Off" in suffix:
                    held = held | BUS_LINK_ATTRIBUTES
                if attribute not in held or ("Valid" in link and "Valid" not in held):
                    findings.append(f"{where}: '{name}': no attribute '{attribute}' of '{function}/{parameter}' "
                                    f"in '{item_name}'")
                    break
            continue
        missing = system.target(item, function, parameter, attribute)
        if missing:
            findings.append(f"{where}: '{name}': no {missing} in '{item_name}'")
        elif "Valid" in link and system.target(item, function, parameter, "Valid"):
            findings.append(f"{where}: '{name}': parameter '{function}/{parameter}' has no \"Valid\" in '{item_name}'")


def check_definitions(system, path, findings):
    root = load(path)
    channel_templates = system.used("Channel")
    effect_templates = system.used("Effect")
    defined = {}
    for definition in root.iter("StripDefinition"):
        type_name = definition.findtext("Type")
        names = system.templates(system.channels, channel_templates, type_name)
        items = [(n, system.channels[n]) for n in names]
        if not items:
            names = system.templates(system.effects, effect_templates, type_name)
            items = [(n, system.effects[n]) for n in names]
        if not items:
            findings.append(f"StripDefinition '{type_name}': no mixer channel or effect of that type")
            continue
        for kind in DEFINITION_KINDS:
            for node in definition.iter(kind):
                defined.setdefault((type_name, kind), set()).add(node.findtext("Name"))
                check_definition(system, findings, f"StripDefinition '{type_name}' {kind}", kind, node, items)
    for name, types in LINK_NAMES:
        for type_name in types:
            for kind in ("KnobDefinition", "LedRingDefinition", "TouchDefinition"):
                if name not in defined.get((type_name, kind), set()):
                    findings.append(f"StripDefinition '{type_name}' {kind}: '{name}', which the pan and gain "
                                    f"links write, is not defined")


def check_ranges(values, node, findings, where):
    elements = node.findall("Sensitivity")
    if not elements:
        return
    ranges = [(float(e.get("From", 0)), float(e.get("To", 0)), float(e.text)) for e in elements]
    if len(elements) == 1:
        ranges = [(0.0, 0.0, ranges[0][2])]
    if any(r[2] == 0 for r in ranges):
        findings.append(f"{where}: a sensitivity of 0")
    for value in values:
        if not any(low == high or low <= value <= high for low, high, _ in ranges):
            findings.append(f"{where}: no sensitivity for the table's value {value:g}")
            break


VCA_WORDS = {"Fader", "Button", "InvertedButton", "Level"}
# What the map logic adds to the members' parameters for the VCAs to write.
ADDED_SLAVE_ATTRIBUTES = {"VCA Offsets", "VCA Mute", "External Value"}


def check_vca_maps(system, findings, where, mapping, mixer_items):
    for node in mapping.iter("VCAMap"):
        name = node.findtext("Name") or ""
        link = node.findtext("LinkType") or ""
        mixer = node.find("MixerParameter")
        if link not in VCA_WORDS:
            findings.append(f"{where} VCAMap: '{name}': unknown link type '{link}'")
        if mixer is None or mixer.findtext("Update") is None:
            findings.append(f"{where} VCAMap: '{name}': no MixerParameter with Update")
            continue
        function = mixer.findtext("Function")
        parameter = mixer.findtext("Parameter") or ""
        attribute = mixer.findtext("Attribute")
        update = mixer.findtext("Update")
        wildcard = "*" in name
        for item_name, item in mixer_items:
            if wildcard:
                functions = {f.findtext("Name") for f in item.findall("Functions/Function")}
                stored = name.split("*", 1)[1]
                if function not in functions:
                    findings.append(f"{where} VCAMap: '{name}': no function '{function}' in '{item_name}'")
                elif not any(suffix.endswith(stored) for suffix in system.assign_suffixes):
                    findings.append(f"{where} VCAMap: '{name}': no assign parameter ends so")
                continue
            missing = system.target(item, function, parameter, attribute)
            if missing:
                findings.append(f"{where} VCAMap: '{name}': no {missing} in '{item_name}'")
            elif update not in ADDED_SLAVE_ATTRIBUTES and system.target(item, function, parameter, update):
                findings.append(f"{where} VCAMap: '{name}': no slave attribute '{update}' in '{item_name}'")


def template_attributes(item):
    return {a.findtext("Name") for a in item.findall("Attributes/Attribute")}


def check_logic_names(system, findings):
    """The names the mute and VCA logic reads, on every model."""
    needs = {"Input": ("VCA Assign", "Mute Group Assign", "Link Type"),
             "Bus": ("VCA Assign", "Mute Group Assign", "Link Type"),
             "VCA": ("VCA Label ISO", "VCA Fader ISO", "VCA Assign ISO", "Aux VCA Enabled", "SlaveInputCount",
                     "SlaveOutputCount")}
    for model in system.models.iter("Mixer"):
        model_name = model.findtext("Name")
        vcas = 0
        for channel in model.findall("Channels/Channel"):
            template = system.channels.get(channel.findtext("Type"))
            if template is None:
                continue
            types = [a.findtext("Value") for a in template.findall("Attributes/Attribute") if a.findtext("Name") == "Type"]
            kind = types[0] if types else ""
            vcas += kind == "VCA"
            for attribute in needs.get(kind, ()):
                if attribute not in template_attributes(template):
                    findings.append(f"mixer '{model_name}': channel type '{channel.findtext('Type')}' has no "
                                    f"attribute '{attribute}'")
            if kind in needs and system.target(template, "Fader", "Mute", "Safe"):
                findings.append(f"mixer '{model_name}': channel type '{channel.findtext('Type')}' has no "
                                f"Fader/Mute 'Safe'")
        expected = 8 if model_name == "Ke1" else 16
        if vcas != expected:
            findings.append(f"mixer '{model_name}': {vcas} VCAs, not {expected}")
        modules = {m.findtext("Name"): m.findtext("Type") for m in model.findall("SystemModules/SystemModule")}
        if "Mute Groups" not in modules:
            findings.append(f"mixer '{model_name}': no system module 'Mute Groups'")
    groups = [m for m in load_system_modules(system) if m.findtext("Name") == "Mute Groups"]
    for module in groups:
        names = {p.findtext("Name") for p in module.findall("Parameters/Parameter")}
        for n in range(1, 5):
            if f"Mute Group Master {n}" not in names:
                findings.append(f"system module 'Mute Groups': no 'Mute Group Master {n}'")
    strip_controls = {"Input": [("Buttons", "Mute"), ("Leds", "Mute"), ("Leds", "External Mute")] +
                      [("Leds", f"Mute Group Assign {n}") for n in range(1, 5)] +
                      [("Leds", f"VCA Assign {n}") for n in range(1, 17)]}
    strip_controls["Bus"] = strip_controls["Input"]
    strip_controls["VCA"] = [("Buttons", "Mute"), ("Leds", "Mute"), ("FaderHalos", "FaderHalo")]
    for template_name, template in system.strips.items():
        types = [a.findtext("Value") for a in template.findall("Attributes/Attribute") if a.findtext("Name") == "Type"]
        for collection, control in strip_controls.get(types[0] if types else "", ()):
            if control not in {c.findtext("Name") for c in controls(template, collection)}:
                findings.append(f"virtual strip '{template_name}': no {collection} '{control}'")
    bay_controls = [("Buttons", f"Mute Group Master {n}") for n in range(1, 5)] + \
                   [("Leds", f"Mute Group Master {n}") for n in range(1, 5)] + \
                   [("Buttons", name) for name in (
                       "Mute Group Select All Input Channels", "Mute Group Deselect All Input Channels",
                       "VCA Select All Input Channels", "VCA Deselect All Input Channels",
                       "Set VCA Aux Master Values To 0dB", "Set VCA Master To 0dB", "Aux VCA Enabled None",
                       "Aux VCA Enabled All", "Aux VCA Enabled", "VCA Label ISO", "VCA Fader ISO", "VCA Assign ISO",
                       "Mute All Outputs")]
    bay = system.bays.get("Rovudivado")
    if bay is None:
        findings.append("virtual bay 'Rovudivado': missing")
    else:
        names = {(collection, c.findtext("Name")) for collection in ("Buttons", "Leds")
                 for c in controls(bay, collection)}
        for wanted in bay_controls:
            if wanted not in names:
                findings.append(f"virtual bay 'Rovudivado': no {wanted[0]} '{wanted[1]}'")
        for attribute in ("CurrentSetupScreen", "Selected VCA Mute Master"):
            if attribute not in template_attributes(bay):
                findings.append(f"virtual bay 'Rovudivado': no attribute '{attribute}'")
    for category, parameter in (("Desk", "Mute All Outputs"), ("Desk", "Current VCA Mute Display Mode"),
                                ("Setup", "Mute Safe Assign"), ("Setup", "Selected VCA Mute Master"),
                                ("Setup", "VCA Setup Master Selected"), ("Snapshot", "Snapshot Being Recalled")):
        if "Value" not in system.status.get((category, parameter), set()):
            findings.append(f"status '{category}/{parameter}': no 'Value'")


def load_system_modules(system):
    return list(load(os.path.join(system.folder, "Mixer", "SystemModules.xml")))


def check(folder, system_folder):
    findings = []
    system = System(system_folder)
    root = load(os.path.join(folder, "mappings.xml"))
    channel_templates = system.used("Channel")
    effect_templates = system.used("Effect")
    sections = [("StripMapping", system.channels, channel_templates, system.strips, False),
                ("EffectMapping", system.effects, effect_templates, system.strips, False),
                ("BayMapping", None, None, system.bays, True)]
    for element, items, used, desk, bay in sections:
        for mapping in root.iter(element):
            types = mapping.findall("Type")
            if not types:
                findings.append(f"{element}: without Type")
                continue
            type_name = types[0].text
            if bay:
                desk_templates = [(type_name, desk[type_name])] if type_name in desk else []
                mixer_items = []
            else:
                names = system.templates(items, used, type_name)
                mixer_items = [(n, items[n]) for n in names]
                desk_templates = [(n, system.strips[n]) for n in names if n in system.strips]
            if not desk_templates:
                findings.append(f"{element} '{type_name}': no virtual template of that type")
                continue
            for kind in KINDS:
                for node in mapping.iter(kind):
                    check_entry(system, findings, f"{element} '{type_name}' {kind}", kind, node, desk_templates,
                                mixer_items, bay)
            if element == "StripMapping":
                check_vca_maps(system, findings, f"{element} '{type_name}'", mapping, mixer_items)
    check_logic_names(system, findings)
    definitions = os.path.join(folder, "definitions.xml")
    if os.path.exists(definitions):
        check_definitions(system, definitions, findings)
    else:
        findings.append("definitions.xml: missing")
    return findings


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    findings = check(argv[0], argv[1])
    for finding in findings:
        print(finding)
    sys.exit(1 if findings else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
