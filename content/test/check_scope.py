"""Checks system/scope against its tables and the rest of the built tree, per
model:

    python3 -m content.test.check_scope SCOPE_FOLDER SYSTEM_FOLDER

- the folder holds what plugins/channelscope/config/scope_content.py gives;
- a model has one to five bays, each of a bay type its file declares, no bay
  twice; every bank a bay type names is a bank of the strip-logic group the
  channel scope looks in (the fader-bay group, on Ze4v, Ke5k and Ke7k the
  switchable layout, for the buses of the virtual bays and the control and
  busses bays the group "Rovudivado") in every mode of the model;
- every switch of a scope group is a "Snapshot Scope" status attribute
  "<type> <group> <item>" of the model, and so is its "<type> <group>
  ParameterState" and the lamp of every page button;
- every button the channel-scope buttons and the snapshot-scope page watch
  exists on the model's "Rovudivado 1".
The channel scope does not start without them.
"""

import os
import sys
import xml.etree.ElementTree as ET

from content import descriptions, scope, striplogic as striplogic_writer
from content.test import check_main, check_modeselection
from content.test.check_striplogic import children, status_paths, text, visible

tables = descriptions.table_module("channelscope", "scope_content")
striplogic = check_modeselection.striplogic

SWITCHING = ("Ze4v", "Ke5k", "Ke7k")
SCOPE_STATUS = "Status\\Categories\\Snapshot\\Parameters\\Snapshot Scope\\Attributes\\{}"


def group_banks(model):
    """Per mode of the model: group role -> the bank names the model sees."""
    definitions = striplogic_writer.groups(ke1=model == "Ke1")
    modes = striplogic.MODES_KE1 if model == "Ke1" else striplogic.MODES
    result = {}
    for mode, models, _, roles in modes:
        if model not in models:
            continue
        seen = result.setdefault(mode, {})
        for role, group in roles:
            banks = set()
            for name, models_of, _, _, entries in definitions:
                if name != group or model not in models_of:
                    continue
                for entry_models, pairs in entries:
                    if model in entry_models:
                        banks |= {bank for bank, _ in pairs}
            seen[role] = banks
    return result


def check_bays(folder, model, faults):
    suffix = "_Ke1" if model == "Ke1" else ""
    types_root = ET.parse(os.path.join(folder, f"baytypes{suffix}.xml")).getroot()
    bays_root = ET.parse(os.path.join(folder, f"bays{suffix}.xml")).getroot()
    types = {}
    for holder in children(types_root, "BayTypes", model):
        for bay_type in children(holder, "BayType", model):
            def names(outer, inner):
                return [e.text for o in children(bay_type, outer, model) for e in children(o, inner, model)]
            types[text(bay_type, "Name", model)] = (names("ChannelBanks", "ChannelBank"), names("BusBanks", "BusBank"))
    bays = [(text(b, "Name", model), text(b, "Type", model))
            for holder in children(bays_root, "Bays", model) for b in children(holder, "Bay", model)]
    if not 1 <= len(bays) <= tables.MOST_BAYS:
        faults.append(f"{model}: {len(bays)} bays, not one to {tables.MOST_BAYS}")
    names = [name for name, _ in bays]
    for twice in sorted({n for n in names if names.count(n) > 1}):
        faults.append(f"{model}: the bay '{twice}' is listed twice")
    fader_role = "Dazedazo Switchable Channels And Busses Layout" if model in SWITCHING else "Dazedazo"
    for name, bay_type in bays:
        if bay_type not in types:
            faults.append(f"{model}: the bay '{name}' names the bay type '{bay_type}' that baytypes{suffix}.xml lacks")
            continue
        channel_banks, bus_banks = types[bay_type]
        fader = bay_type in ("Dazedazo", "DazedazoKe1")
        virtual = not fader and "Virtual Bay" in bay_type
        for mode, roles in group_banks(model).items():
            def need(role, bank):
                found = roles.get(role)
                if found is None:
                    found = group_banks(model).get("Default", {}).get(role, set())
                if bank not in found:
                    faults.append(f"{model}: mode '{mode}': the bay type '{bay_type}' names the bank '{bank}' that "
                                  f"the group '{role}' lacks")
            for bank in channel_banks:
                need(fader_role, bank)
            for bank in bus_banks:
                need(fader_role if fader else "Rovudivado", bank)


def check_scope_groups(folder, system, model, faults):
    paths = status_paths(system, model)
    root = ET.parse(os.path.join(folder, "scope.xml")).getroot()
    for scope_node in children(root, "Scope", model):
        scope_type = text(scope_node, "Type", model)
        for holder in children(scope_node, "ScopeGroups", model):
            for group in children(holder, "ScopeGroup", model):
                name = text(group, "Name", model)
                items = [a.text for h in children(group, "Attributes", model) for a in children(h, "Attribute", model)]
                for item in items + ["ParameterState"]:
                    key = f"{scope_type} {name} {item}"
                    if SCOPE_STATUS.format(key) not in paths:
                        faults.append(f"{model}: scope.xml: '{key}' is no 'Snapshot Scope' status attribute")
    for button in tables.SNAPSCOPE_BUTTONS:
        if SCOPE_STATUS.format(button) not in paths:
            faults.append(f"{model}: the lamp '{button}' is no 'Snapshot Scope' status attribute")


def check_buttons(templates, model, faults):
    template = templates.get(check_modeselection.model_bays(model)["Rovudivado 1"], {"Buttons": set()})
    for button in tables.CHANNEL_SCOPE_BUTTONS + tables.SNAPSCOPE_BUTTONS:
        if button not in template["Buttons"]:
            faults.append(f"{model}: 'Rovudivado 1' lacks the button '{button}' of the channel scope")


def check(folder, system):
    faults = []
    for name, written in scope.files().items():
        path = os.path.join(folder, name)
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != written:
            faults.append(f"{name} differs from what the tables give")
    templates = check_modeselection.bay_templates(system)
    for model in striplogic.ALL_MODELS:
        check_bays(folder, model, faults)
        check_scope_groups(folder, system, model, faults)
        check_buttons(templates, model, faults)
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
