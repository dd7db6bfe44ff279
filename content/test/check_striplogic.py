"""Checks system/striplogic against the rest of the built tree, per model:

    python3 -m content.test.check_striplogic STRIPLOGIC_FOLDER SYSTEM_FOLDER

- every mode's group type, every group's bank type and default exist;
  every model has a mode "Default";
- every physical bay, physical strip and touch-screen section a bay mapping
  names exists in the bay templates the model's surface gets; every virtual
  strip, alternative and effect is a channel or effect of the model's mixer;
- every trigger path of the status tree resolves in Status.xml (or its Ke1
  variant), and the virtual-desk trigger names a bay attribute that exists;
- the Ke1 reads only its variant files, which hold no model filter, so no
  element meant for Ke1k reaches it;
- the VCA spill: the bank "Dazedazo VCA Spill" holds, at the positions the
  spill fills on the model, bay mappings of the fader bays of those numbers
  with eight empty strips that ignore the strip lock (a fader bay the model
  lacks may be missing or retained), and every bank name of the model's
  spill pages is a bank of a group of its mode "Default".
"""

import os
import sys
import xml.etree.ElementTree as ET

from content import descriptions
from content.test import check_main, noted, parsed_root, view_once

content = descriptions.table_module("striplogic", "striplogic_content")


# What the VCA spill takes of each model: the spill bank's bay mappings it
# fills (by position, in order) and the bank names of its pages.
SPILL_FILL = {"Ke1k": ["1"], "Ru2r": ["4"], "De2d": ["2", "1"], "Ke3k": ["3", "2", "1"], "Ke5k": ["3", "2", "1"],
              "Ze4v": ["3", "2", "1"]}
_LETTERS = [f"Dazedazo {x}" for x in "ABCD"]
_USERS = [f"Dazedazo USER {n}" for n in range(1, 6)]
SPILL_PAGES = {
    "Ke1k": [f"Dazedazo {x}" for x in "ABCDE"] + _USERS,
    "Ru2r": ["Dazedazo A Ta2", "Dazedazo B Ta2", "Dazedazo C Ta2", "Dazedazo ALL BUSSES"] + _USERS[:3],
    "De2d": _LETTERS + ["Dazedazo ALL BUSSES"] + _USERS[:2],
    "Ke3k": _LETTERS + ["Dazedazo ALL BUSSES"] + _USERS[:1],
    "Ke5k": _LETTERS + ["Dazedazo ALL BUSSES"] + _USERS[:1],
    "Ze4v": _LETTERS[:3] + ["Dazedazo ALL BUSSES"],
    "Ta6r": _LETTERS[:3],
    "Ke7k": _LETTERS,
    "Ta2": _LETTERS[:1], "Zo4": _LETTERS[:1], "Di6": _LETTERS[:1],
}
SPILL_BANK = "Dazedazo VCA Spill"


def visible(element, model):
    names = element.get("ProductName")
    return names is None or model in names


def children(element, tag, model):
    return [c for c in element if c.tag == tag and visible(c, model)]


def text(element, tag, model):
    found = children(element, tag, model)
    return (found[0].text or "") if found else None


# What the checks take of the rest of the tree, which the fault tests leave
# as it is while they break copies of an area: each is read once per tree
# (view_once) and shared, so it is handed out as a frozenset.
def mixer_names(system, model):
    return view_once(("mixer names", os.path.abspath(system), model), lambda: read_mixer_names(system, model))


def read_mixer_names(system, model):
    for mixer in parsed_root(os.path.join(system, "Mixer", "Mixers.xml")):
        if mixer.findtext("Name") == model:
            channels = frozenset(c.findtext("Name") for c in mixer.find("Channels"))
            effects = frozenset(e.findtext("Name") for e in mixer.find("Effects"))
            return channels, effects
    raise SystemExit(f"no mixer description for {model}")


def bay_templates(system):
    return view_once(("physical bay templates", os.path.abspath(system)), lambda: {
        bay.findtext("Name"): frozenset(s.findtext("Name") for s in bay.find("Strips"))
        for bay in parsed_root(os.path.join(system, "PhysicalDesk", "Bays.xml"))})


def status_paths(system, model):
    return view_once(("status paths", os.path.abspath(system), model), lambda: read_status_paths(system, model))


def read_status_paths(system, model):
    name = "Status_Ke1.xml" if model == "Ke1" and noted(
        os.path.join(system, "status", "Status_Ke1.xml")) else "Status.xml"
    paths = set()
    for category in parsed_root(os.path.join(system, "status", name)).find("Categories"):
        if not visible(category, model):
            continue
        for parameter in category.find("Parameters"):
            if not visible(parameter, model):
                continue
            for attribute in parameter.find("Attributes"):
                if visible(attribute, model):
                    paths.add(content.STATUS.format(category.findtext("Name"), parameter.findtext("Name"),
                                                    attribute.findtext("Name")))
    return frozenset(paths)


def check_model(folder, system, model, templates, faults):
    suffix = "_Ke1" if model == "Ke1" else ""
    roots = {n: ET.parse(os.path.join(folder, f"{n}{suffix}.xml")).getroot() for n in ("banks", "groups", "modes")}
    if suffix:
        for n, root in roots.items():
            if any(e.get("ProductName") is not None for e in root.iter()):
                faults.append(f"{n}_Ke1.xml: an element carries ProductName")
    channels, effects = mixer_names(system, model)
    statuses = status_paths(system, model)
    ke1 = model == "Ke1"
    fader = templates["DazedazoKe1" if ke1 else "Dazedazo"]
    control = templates["RovudivadoKe1" if ke1 else "Rovudivado"]
    bays = {f"Dazedazo {i}": fader for i in range(1, content.FADER_BAYS[model] + 1)}
    bays["Rovudivado 1"] = control
    where = f"{model}:"

    banks = {}
    for bank in children(roots["banks"], "Bank", model):
        name = text(bank, "Name", model)
        if name is None:
            faults.append(f"{where} a Bank without Name")
            continue
        banks.setdefault(name, bank)
        for trigger in children(bank, "Trigger", model):
            path = text(trigger, "AttributePath", model)
            if path.startswith("Status\\") and path not in statuses:
                faults.append(f"{where} bank '{name}': trigger '{path}' is not in the status tree")
            elif path.startswith("VirtualDesk\\") and path != content.TEMPORARY_PATH:
                faults.append(f"{where} bank '{name}': trigger '{path}' is no known virtual-desk attribute")
        for mapping in children(bank, "BayMapping", model):
            retained = mapping.get("RetainForCrossPlatformShowTransfer") is not None
            bay = text(mapping, "PhysicalBay", model)
            if not retained and bay not in bays:
                faults.append(f"{where} bank '{name}': no physical bay '{bay}'")
                continue
            strips = bays.get(bay, set())
            for tag in ("StripMapping", "TactronixMapping", "TactronixEffectMapping"):
                for strip in children(mapping, tag, model):
                    physical = text(strip, "PhysicalStrip", model)
                    if not retained and physical not in strips:
                        faults.append(f"{where} bank '{name}': no strip '{physical}' on '{bay}'")
                    target = text(strip, "VirtualEffect" if tag == "TactronixEffectMapping" else "VirtualStrip", model)
                    known = effects if tag == "TactronixEffectMapping" else channels
                    if target and target not in known:
                        faults.append(f"{where} bank '{name}': no virtual target '{target}'")
                    for alternatives in children(strip, "AlternativeVirtualStrips", model):
                        for alternative in children(alternatives, "AlternativeVirtualStrip", model):
                            if alternative.text not in channels:
                                faults.append(f"{where} bank '{name}': no alternative strip '{alternative.text}'")
    groups = {}
    for group in children(roots["groups"], "Group", model):
        name = text(group, "Name", model)
        groups.setdefault(name, group)
        names = []
        for bank in children(group, "Bank", model):
            kind = text(bank, "Type", model)
            names.append(text(bank, "Name", model))
            if kind not in banks:
                faults.append(f"{where} group '{name}' names the bank '{kind}', which banks.xml lacks")
        if text(group, "Default", model) not in names:
            faults.append(f"{where} group '{name}': its default is none of its banks")
    modes = children(roots["modes"], "Mode", model)
    if not ke1:
        check_spill(model, banks, groups, modes, bays, faults)
    if not any(text(m, "Name", model) == "Default" for m in modes):
        faults.append(f"{where} no mode 'Default'")
    for mode in modes:
        for trigger in children(mode, "Trigger", model):
            if text(trigger, "AttributePath", model) not in statuses:
                faults.append(f"{where} mode '{text(mode, 'Name', model)}': trigger not in the status tree")
        for group in children(mode, "Group", model):
            if text(group, "Type", model) not in groups:
                faults.append(f"{where} mode '{text(mode, 'Name', model)}' names the group "
                              f"'{text(group, 'Type', model)}', which groups.xml lacks")


def check_spill(model, banks, groups, modes, bays, faults):
    where = f"{model}:"
    bank = banks.get(SPILL_BANK)
    if bank is None:
        faults.append(f"{where} no bank '{SPILL_BANK}'")
        return
    mappings = children(bank, "BayMapping", model)
    for position in SPILL_FILL.get(model, ["4", "3", "2", "1"]):
        bay = f"Dazedazo {position}"
        index = int(position) - 1
        mapping = mappings[index] if index < len(mappings) else None
        if mapping is None or mapping.get("RetainForCrossPlatformShowTransfer") is not None:
            if bay in bays:
                faults.append(f"{where} the spill bank lacks the bay mapping '{position}' of '{bay}'")
            continue
        if text(mapping, "PhysicalBay", model) != bay:
            faults.append(f"{where} the spill bank's bay mapping '{position}' is not on '{bay}'")
        if mapping.get("IgnoreStripLock") is None:
            faults.append(f"{where} the spill bank's bay mapping '{position}' does not ignore the strip lock")
        strips = children(mapping, "StripMapping", model)
        if len(strips) != 8 or any(text(s, "VirtualStrip", model) for s in strips):
            faults.append(f"{where} the spill bank's bay mapping '{position}' has no eight empty strips")
    defaults = set()
    for mode in modes:
        if text(mode, "Name", model) != "Default":
            continue
        for member in children(mode, "Group", model):
            group = groups.get(text(member, "Type", model))
            if group is not None:
                defaults.update(text(b, "Name", model) for b in children(group, "Bank", model))
    for page in SPILL_PAGES.get(model, []):
        if page not in defaults:
            faults.append(f"{where} the spill page '{page}' is no bank of the mode 'Default'")


def check(folder, system):
    faults = []
    templates = bay_templates(system)
    for model in content.ALL_MODELS:
        check_model(folder, system, model, templates, faults)
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
