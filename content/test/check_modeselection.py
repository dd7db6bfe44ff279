"""Checks system/ModeSelections against the rest of the built tree, per model:

    python3 -m content.test.check_modeselection MODESELECTIONS_FOLDER SYSTEM_FOLDER

- every BaySelection's Type matches the "Bay Type" of a bay the model has;
- every trigger, destination, signal, suspend and lock-suspend path and every
  condition attribute resolves: status paths in the model's status tree,
  virtual-bay attributes on the bay template, mixer system-module attributes
  in the mixer's descriptions;
- every selector's button and LED is a button and LED of the bay template the
  selection binds to;
- every mode a selector writes to a bank trigger of strip logic is the
  trigger value of a bank of that path in the model's banks.xml;
- no two selectors of one selection share a name;
- the link names selections of its bay selection;
- the Ke1 reads only its variant file, which holds no model filter.
"""

import os
import sys
import xml.etree.ElementTree as ET

from content import descriptions
from content.test import check_main
from content.test.check_striplogic import children, status_paths, text

striplogic = descriptions.table_module("striplogic", "striplogic_content")


def bay_templates(system):
    """Per virtual-bay template: its buttons, LEDs and attribute names."""
    result = {}
    for bay in ET.parse(os.path.join(system, "VirtualDesk", "Bays.xml")).getroot():
        def names(tag):
            found = bay.find(tag)
            return {e.findtext("Name") for e in found} if found is not None else set()
        result[bay.findtext("Name")] = {"Buttons": names("Buttons"), "Leds": names("Leds"),
                                        "Attributes": names("Attributes")}
    return result


def mixer_paths(system):
    """Every "Mixer\\SystemModules\\<module>\\Parameters\\<p>\\Attributes\\<a>"."""
    types = {}
    for parameter in ET.parse(os.path.join(system, "Mixer", "Parameters.xml")).getroot():
        attributes = parameter.find("Attributes")
        types[parameter.findtext("Name")] = {a.findtext("Name") for a in attributes} if attributes is not None else set()
    paths = set()
    for module in ET.parse(os.path.join(system, "Mixer", "SystemModules.xml")).getroot():
        for parameter in module.find("Parameters"):
            for attribute in types.get(parameter.findtext("Type"), ()):
                paths.add(f"Mixer\\SystemModules\\{module.findtext('Name')}\\Parameters\\"
                          f"{parameter.findtext('Name')}\\Attributes\\{attribute}")
    return paths


def model_bays(model):
    """The model's virtual bays: name -> template ("Bay Type")."""
    ke1 = model == "Ke1"
    bays = {f"Dazedazo {i}": "DazedazoKe1" if ke1 else "Dazedazo"
            for i in range(1, striplogic.FADER_BAYS[model] + 1)}
    bays["Rovudivado 1"] = "RovudivadoKe1" if ke1 else "Rovudivado"
    return bays


def bank_values(system, model):
    """Per trigger path of the model's banks.xml, the trigger values."""
    name = "banks_Ke1.xml" if model == "Ke1" else "banks.xml"
    values = {}
    for bank in children(ET.parse(os.path.join(system, "striplogic", name)).getroot(), "Bank", model):
        for trigger in children(bank, "Trigger", model):
            value = text(trigger, "Value", model) or ""
            for path in children(trigger, "AttributePath", model):
                values.setdefault(path.text or "", set()).add(value)
    return values


def check_model(folder, system, model, templates, known, faults):
    ke1 = model == "Ke1"
    name = "ModeSelections_Ke1.xml" if ke1 else "ModeSelections.xml"
    root = ET.parse(os.path.join(folder, name)).getroot()
    if ke1 and any(e.get("ProductName") is not None for e in root.iter()):
        faults.append(f"{name}: an element carries ProductName")
    statuses = status_paths(system, model)
    bays = model_bays(model)
    banks = bank_values(system, model)
    where = f"{model}:"

    def resolves(path, template):
        if path.startswith("Status\\"):
            return path in statuses
        if path.startswith("Mixer\\"):
            return path in known["mixer"]
        parts = path.split("\\")
        if len(parts) == 5 and parts[:2] == ["VirtualDesk", "Bays"] and parts[3] == "Attributes":
            return parts[2] in bays and parts[4] in templates[bays[parts[2]]]["Attributes"]
        return False

    def conditions(element, tag, owner):
        for condition in children(element, tag, model):
            for c in children(condition, "Condition", model):
                path = text(c, "Attribute", model) or ""
                if not resolves(path, None):
                    faults.append(f"{where} {owner}: the condition attribute '{path}' does not resolve")
                if not children(c, "Equals", model) and not children(c, "DoesntEqual", model):
                    faults.append(f"{where} {owner}: a condition has neither Equals nor DoesntEqual")

    for bay_selection in children(root, "BaySelection", model):
        bay_type = text(bay_selection, "Type", model) or ""
        matching = sorted({t for t in bays.values() if bay_type in t})
        if not matching:
            faults.append(f"{where} the BaySelection type '{bay_type}' matches no bay")
        selections = set()
        for selection in children(bay_selection, "Selection", model):
            owner = f"selection '{text(selection, 'Name', model)}'"
            selections.add(text(selection, "Name", model))
            paths = [("mode trigger", text(selection, "ModeTrigger", model))]
            destinations = [d.text or "" for ds in children(selection, "Destinations", model)
                            for d in children(ds, "Destination", model)]
            paths += [("destination", d) for d in destinations]
            paths += [("signal", s.text or "") for ss in children(selection, "Signals", model)
                      for s in children(ss, "Signal", model)]
            paths += [(tag, text(selection, tag, model)) for tag in ("Suspend", "TemporarilyLockSuspend")
                      if children(selection, tag, model)]
            for what, path in paths:
                if not resolves(path or "", None):
                    faults.append(f"{where} {owner}: the {what} '{path}' does not resolve")
            conditions(selection, "Conditions", owner)
            conditions(selection, "CancelConditions", owner)
            names = []
            for selectors in children(selection, "Selectors", model):
                for selector in children(selectors, "Selector", model):
                    mode = text(selector, "Name", model)
                    names.append(mode)
                    for tag, kind in (("Button", "Buttons"), ("Led", "Leds")):
                        path = text(selector, tag, model)
                        if path is None:
                            continue
                        parts = path.split("\\")
                        for template in matching:
                            if len(parts) != 4 or parts[0] != kind or parts[1] not in templates[template][kind]:
                                faults.append(f"{where} {owner}: the {tag.lower()} '{path}' of '{mode}' is not on "
                                              f"the bay template '{template}'")
                    conditions(selector, "Conditions", f"{owner} selector '{mode}'")
                    for destination in destinations:
                        if destination in banks and mode not in banks[destination]:
                            faults.append(f"{where} {owner}: the mode '{mode}' is no bank of '{destination}' in "
                                          f"banks.xml")
            repeated = sorted({n for n in names if names.count(n) > 1})
            if repeated:
                faults.append(f"{where} {owner}: the selector names {repeated} repeat")
        for link in children(bay_selection, "SelectionLink", model)[:1]:
            for tag in ("SourceSelectionName", "DestinationSelectionName"):
                named = text(link, tag, model)
                if named not in selections:
                    faults.append(f"{where} the selection link's {tag} '{named}' names no selection")


def check(folder, system):
    faults = []
    templates = bay_templates(system)
    known = {"mixer": mixer_paths(system)}
    for model in striplogic.ALL_MODELS:
        check_model(folder, system, model, templates, known, faults)
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
