"""The monitoring and talkback part of the content lint: what the plug-ins
"Monitoring" and "Talkback" read of the shipped tree by name.

Monitoring (system/monitoring/monitoring.xml): every selector button
("MonitorA LCR", ...) and every key of the monitoring pages is a button of
each control bay template; with the control mapping read, a physical key of
each control bay presses every selector button and a lamp shows its LED of
the same name, which a virtual-bay rule of the logic lights; every selection name the selectors can form
(interlocked selectors combined, a selector without interlock alone) and
every mapping's To (and From) is an entry of the pool "Monitor Sources" of
every PatchPools file; every follow rule names a configured studio; the
selection, target and follow paths resolve on every model's mixer to an
attribute of the type the plug-in reads (long, item reference, long); the
screen "Monitoring" has "Setup Mode" and each studio's source-name list,
whose elements are the studio's selectors; the pool's user sources carry
"Config", "Label" and "Connected Label"; the mixer channel "Monitor" has the
studios' output solo groups and the solo trim; the status declares what the
pages set.

Talkback: every bus and master of every model has "Talkback/Osc" with its
three switches; the system modules "Talkback" and "Generator" carry the
parameters the bus routes and the page read; the screen "BusSelection" has
"Current Selection"; the control bays the page's bay attributes; and the
patch the points of the talkback and oscillator patch modes.
"""

import glob
import itertools
import os
import xml.etree.ElementTree as ElementTree

from content.test.lint_controlmapping import bay_targets
from content.test.lint_labels import check_status_values, entry_type, parameter_attribute_type
from content.test.lint_screenlogic import screen_table, tsv_rows
from content.test.lint_selection import channel_kind

CONTROL_BAYS = ("Rovudivado", "RovudivadoKe1")
PAGE_KEYS = ("Monitoring IN Solo PFL", "Monitoring IN Solo AFL", "Monitoring IN Solo AUTO",
             "Monitoring OUT Solo PFL", "Monitoring OUT Solo AFL", "Monitoring Setup", "None")
BAY_ATTRIBUTES = [("TactronixMode", "string"), ("SelectedMonitorMode", "string"), ("SelectedTalkbackMode", "string"),
                  ("SelectedPatchPoint L", "itemreference"), ("SelectedPatchPoint R", "itemreference")]
POOL = "Monitor Sources"
USER_SOURCE_ATTRIBUTES = ("Config", "Label", "Connected Label")
# What the plug-in reads at a path: (what, type word).
PATH_TYPES = {"Selection": "long", "Target": "itemreference", "Attribute": "long"}
MONITOR_READ = [("Monitor Control", "Solo Trim", "AudioValue", "double")]
STUDIO_READ = [("OUT Solo Group", "AudioValue", "longarray"), ("OUT Solo From Group Active", "AudioValue", "long")]
STATUS = [(("Solo", "Default Input Mode", "Value"), "Long"), (("Solo", "Default Output Mode", "Value"), "Long"),
          (("Solo", "First Active Output Solo", "Value"), "String"), (("Setup", "Mute Safe Assign", "Value"), "Long"),
          (("System Information", "Core", "Expanded Stereo Busses Mode"), "Long")]
TALKBACK_SWITCHES = [("Talkback/Osc", p, "AudioValue", "long") for p in ("Talkback On/Off", "Talkback Assign",
                                                                          "Osc On/Off")]
MODULES = {
    "Talkback": [("Selection", "Text", "string"), ("External Talkback On/Off", "AudioValue", "long")] +
                [(f"Preset{n} Selection", "AudioValue", "longarray") for n in (1, 2, 3)],
    "Generator": [("Assigned Busses", "AudioValue", "longarray"), ("Route to Busses", "AudioValue", "long"),
                  ("Generator L", "Connected Label", "string")],
}
# The points the talkback page's patch modes select: (type, point).
TALKBACK_POINTS = [("Generator Output", "Generator L"), ("Talkback Input", "Talkback Input"),
                   ("Talkback Input", "External Talkback"), ("Talkback Return", "Return Talkback Input")]


def selection_names(selectors):
    """Every name the selectors can form: any combination of interlocked ones, each other one alone."""
    interlocked = [name for name, interlock in selectors if interlock]
    names = {name for name, interlock in selectors if not interlock}
    for count in range(1, len(interlocked) + 1):
        names.update("+".join(chosen) for chosen in itertools.combinations(interlocked, count))
    return names


def read_studios(lint):
    path = os.path.join(lint.system, "monitoring", "monitoring.xml")
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        lint.fail(f"monitoring/monitoring.xml: cannot be read: {error}")
        return []
    return root.findall("Studio")


def pool_entries(lint):
    """{file name: {entry name: entry type}} of the pool "Monitor Sources"."""
    pools = {}
    for path in sorted(glob.glob(os.path.join(lint.system, "patch", "PatchPools*.xml"))):
        for pool in ElementTree.parse(path).getroot().iter("PatchPool"):
            if pool.findtext("Name") == POOL:
                pools[os.path.basename(path)] = {e.findtext("Name"): e.findtext("Type") for e in pool.iter("Entry")}
    if not pools:
        lint.fail(f"patch: no PatchPools file has the pool '{POOL}' the studios select from")
    return pools


def check_user_sources(lint, pools):
    try:
        types = {e.findtext("Name"): {a.findtext("Name") for a in e.iter("Attribute")}
                 for e in ElementTree.parse(os.path.join(lint.system, "patch", "PatchPoolEntries.xml")).getroot()
                 .iter("Entry")}
    except (OSError, ElementTree.ParseError) as error:
        lint.fail(f"patch/PatchPoolEntries.xml: cannot be read for the user sources: {error}")
        return
    for file_name, entries in pools.items():
        for user in ("USER A", "USER B"):
            attributes = types.get(entries.get(user, ""), set())
            for attribute in USER_SOURCE_ATTRIBUTES:
                if attribute not in attributes:
                    lint.fail(f"patch/{file_name}: the user source '{user}' lacks the attribute '{attribute}'")


def mixer_path_type(lint, model, path):
    """The type word of the attribute a Mixer\\Channels\\...\\Attributes\\<a> path names on the model, or None."""
    parts = path.split("\\")
    if len(parts) != 9 or parts[0] != "Mixer" or parts[1] != "Channels" or parts[3] != "Functions" or \
            parts[5] != "Parameters" or parts[7] != "Attributes":
        return None
    channel_type = dict(model.entries("Channels")).get(parts[2])
    channel = lint.channels.get(channel_type or "")
    return parameter_attribute_type(lint, channel, parts[4], parts[6], parts[8]) if channel else None


def check_paths(lint, studio, name):
    paths = [("Selection", studio.findtext("Selection/Path"))]
    paths += [("Target", target.findtext("Path")) for target in studio.iter("Target")]
    paths += [("Attribute", rule.findtext("Attribute")) for rule in studio.iter("FollowStudio")]
    for model in lint.mixers.templates:
        for what, path in paths:
            found = mixer_path_type(lint, model, path or "")
            if found != PATH_TYPES[what]:
                lint.fail(f"monitoring/monitoring.xml: studio '{name}': the {what.lower()} path '{path}' names no "
                          f"{PATH_TYPES[what]} on the '{model.name}' mixer")


def check_studios(lint, studios, pools):
    names = {s.findtext("Name") for s in studios}
    screens, attributes = screen_table()
    page = attributes.get("screen Monitoring", set())
    if "Setup Mode" not in page:
        lint.fail("graphicalui/attributes.tsv: the screen 'Monitoring' lacks 'Setup Mode'")
    source_names = source_name_initials()
    for studio in studios:
        name = studio.findtext("Name")
        selectors = [(s.findtext("Name"), int(s.findtext("Interlock") or 0)) for s in studio.iter("SourceSelector")]
        if len(selectors) > 32:
            lint.fail(f"monitoring/monitoring.xml: studio '{name}' has more than 32 selectors")
        wanted = {f"{name} {selector}" for selector, _ in selectors}
        for bay_type in CONTROL_BAYS:
            bay = lint.vbays.get(bay_type)
            buttons = {n for n, _ in bay.entries("Buttons")} if bay else set()
            for button in sorted(wanted - buttons):
                lint.fail(f"VirtualDesk/Bays.xml: '{bay_type}' lacks the selector button '{button}'")
        formed = selection_names(selectors)
        for rule in studio.iter("FollowStudio"):
            followed = rule.findtext("StudioName")
            if followed not in names:
                lint.fail(f"monitoring/monitoring.xml: studio '{name}' follows '{followed}', which is no studio")
            for mapping in rule.iter("Mapping"):
                formed.update(filter(None, (mapping.findtext("From"), mapping.findtext("To"))))
        for file_name, entries in pools.items():
            for missing in sorted(formed - set(entries)):
                lint.fail(f"patch/{file_name}: the pool '{POOL}' has no entry '{missing}' that studio '{name}' "
                          "selects")
        if source_names.get(name) != [selector for selector, _ in selectors]:
            lint.fail(f"graphicalui/attributes.tsv: the screen 'Monitoring' lacks '{name}SourceNames' listing the "
                      f"studio's selectors {[s for s, _ in selectors]}")
        check_paths(lint, studio, name)
        for model in lint.mixers.templates:
            for parameter, attribute, word in STUDIO_READ:
                path = f"Mixer\\Channels\\Monitor\\Functions\\{name}\\Parameters\\{parameter}\\Attributes\\{attribute}"
                if mixer_path_type(lint, model, path) != word:
                    lint.fail(f"Mixer: '{model.name}' lacks the {word} '{name}/{parameter}/{attribute}' of the "
                              "output solo group")


def lamp_rules(lint):
    """{bay type: {target}} of system/logic/VirtualBaysLogic.xml; None when it cannot be read."""
    path = os.path.join(lint.system, "logic", "VirtualBaysLogic.xml")
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        lint.fail(f"logic/VirtualBaysLogic.xml: cannot be read: {error}")
        return None
    return {bay.findtext("Type"): {t.text for t in bay.iter("Target")} for bay in root.findall("VirtualBayLogic")}


def check_keys(lint, studios):
    """The surface reaches every selector button: a key of each control bay's
    control mapping presses it, a lamp shows its LED, and a virtual-bay rule
    lights that LED."""
    mapping = getattr(lint, "cmapping", None)
    if mapping is None:
        return
    rules = lamp_rules(lint)
    wanted = [f"{s.findtext('Name')} {selector.findtext('Name')}" for s in studios
              for selector in s.iter("SourceSelector")]
    for bay_type in CONTROL_BAYS:
        bay = mapping.bays.get(bay_type)
        virtual = lint.vbays.get(bay_type)
        if bay is None or virtual is None:
            continue
        pressed, lit = bay_targets(mapping, bay, "Buttons"), bay_targets(mapping, bay, "Leds")
        leds = {n for n, _ in virtual.entries("Leds")}
        for button in wanted:
            if button not in pressed:
                lint.fail(f"ControlMapping/bays.xml: no key of '{bay_type}' presses the selector button '{button}'")
            if button not in leds:
                lint.fail(f"VirtualDesk/Bays.xml: '{bay_type}' lacks the lamp '{button}' of its selector")
            elif button not in lit:
                lint.fail(f"ControlMapping/bays.xml: no lamp of '{bay_type}' shows the selector '{button}'")
            elif rules is not None and f"Leds\\{button}\\Attributes\\Value" not in rules.get(bay_type, set()):
                lint.fail(f"logic/VirtualBaysLogic.xml: no rule of '{bay_type}' lights the selector '{button}'")


def source_name_initials():
    """{studio: [initial names]} of the "<studio>SourceNames" string arrays of the screen "Monitoring"."""
    found = {}
    for item, attribute in tsv_rows("attributes.tsv"):
        if item != "screen Monitoring" or not attribute.startswith("strings "):
            continue
        name, _, initial = attribute[len("strings "):].partition("=")
        if name.endswith("SourceNames"):
            found[name[:-len("SourceNames")]] = initial.split(",") if initial else []
    return found


def check_monitor(lint):
    for model in lint.mixers.templates:
        for function, parameter, attribute, word in MONITOR_READ:
            path = f"Mixer\\Channels\\Monitor\\Functions\\{function}\\Parameters\\{parameter}\\Attributes\\{attribute}"
            if mixer_path_type(lint, model, path) != word:
                lint.fail(f"Mixer: '{model.name}' lacks the {word} 'Monitor/{function}/{parameter}/{attribute}'")
    strip = lint.vstrips.get("Monitor")
    knob = strip and dict(strip.entries("Knobs")).get("Solo Trim")
    template = lint.vcontrols["Knobs"].get(knob or "")
    destination = template.attribute("Destination") if template else None
    if destination is None or destination[1].lower() != "stringarray":
        lint.fail("VirtualDesk: the strip 'Monitor' lacks the knob 'Solo Trim' with the string array 'Destination'")


def check_bays(lint):
    for bay_type in CONTROL_BAYS:
        bay = lint.vbays.get(bay_type)
        if bay is None:
            lint.fail(f"VirtualDesk/Bays.xml: no control bay template '{bay_type}' for the monitoring pages")
            continue
        buttons = {n for n, _ in bay.entries("Buttons")}
        keys = list(PAGE_KEYS) + [f"K{k} 80" for k in range(1, 36)]
        for key in keys:
            if key not in buttons:
                lint.fail(f"VirtualDesk/Bays.xml: '{bay_type}' lacks the key '{key}' of the monitoring and talkback "
                          "pages")
        for attribute, word in BAY_ATTRIBUTES:
            found = bay.attribute(attribute)
            if found is None or found[1].lower() != word:
                lint.fail(f"VirtualDesk/Bays.xml: '{bay_type}' lacks the {word} bay attribute '{attribute}'")
    _, attributes = screen_table()
    if "Current Selection" not in attributes.get("screen BusSelection", set()):
        lint.fail("graphicalui/attributes.tsv: the screen 'BusSelection' lacks 'Current Selection'")


def module_attribute_type(lint, model, module, parameter, attribute):
    module_template = lint.modules.get(dict(model.entries("SystemModules")).get(module) or "")
    parameter_template = lint.parameters.get(entry_type(module_template, "Parameters", parameter) or "") \
        if module_template else None
    found = parameter_template.attribute(attribute) if parameter_template else None
    return found[1].lower() if found else None


def check_talkback(lint):
    checked = set()
    for model in lint.mixers.templates:
        for module, read in MODULES.items():
            for parameter, attribute, word in read:
                if module_attribute_type(lint, model, module, parameter, attribute) != word:
                    lint.fail(f"Mixer: '{model.name}' lacks the {word} '{module}/{parameter}/{attribute}' the "
                              "talkback reads")
        for name, type_name in model.entries("Channels"):
            if channel_kind(lint, type_name) not in ("Bus", "Master") or type_name in checked:
                continue
            checked.add(type_name)
            channel = lint.channels.get(type_name)
            for function, parameter, attribute, word in TALKBACK_SWITCHES:
                if channel is not None and parameter_attribute_type(lint, channel, function, parameter,
                                                                    attribute) != word:
                    lint.fail(f"Mixer/Channels.xml: '{type_name}' ('{model.name}' channel '{name}') lacks the {word} "
                              f"'{function}/{parameter}/{attribute}' the talkback writes")
    for path in sorted(glob.glob(os.path.join(lint.system, "patch", "ConsolePatches*.xml"))):
        points = {(patch.findtext("Type"), patch.findtext("Name"))
                  for patch in ElementTree.parse(path).getroot().iter("Patch")}
        for point in TALKBACK_POINTS:
            if point not in points:
                lint.fail(f"patch/{os.path.basename(path)}: lacks the point '{point[1]}' of the type '{point[0]}' a "
                          "talkback patch mode selects")


def monitoring(lint):
    """Runs the monitoring and talkback checks on a Lint (after lint.mixer() and lint.desks(); the keys'
    mapping after lint.control_mapping())."""
    pools = pool_entries(lint)
    check_user_sources(lint, pools)
    studios = read_studios(lint)
    check_studios(lint, studios, pools)
    check_keys(lint, studios)
    check_monitor(lint)
    check_bays(lint)
    check_status_values(lint, STATUS, "the monitoring pages")
    check_talkback(lint)
