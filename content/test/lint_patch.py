"""The patching part of the content lint (system/patch, against system/Mixer
and system/io).

Every patch point type a file names (console patches, possible and exclusive
connections, pool points and their initial values, the default patches) is
defined in ConsolePatch.xml; every function and parameter of the console
patches exists in the mixer of each model that reads it (per-model variants
and ProductName filters applied as the Xml service applies them); every port
of a default patch is a port of that model's default card set, named as the
I/O model names its ports; every pool entry type is defined; and no device
name of a channel, effect, system module or pool entry holds a token by which
a snapshot recall would take it for an I/O card.
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

from content import patch as generate_patch  # the IO tree's port naming rule

CARD_TOKENS = ("DANTE", "MADI", "USB", "ADAT", "TDIF", "AVB", "SDI", "COBR", "PLK", "ANX", "AVIOM", "ES", "AV",
               "DOLBY", "MICLINE", "LUMNET")


def passes(element, model):
    products = element.get("ProductName")
    return products is None or model in products


def filtered(element, path, model):
    """findall along path, leaving out what the model's filter drops at every step."""
    found = [element]
    for step in path.split("/"):
        found = [child for node in found for child in node.findall(step) if passes(child, model)]
    return found


class PatchLint:
    def __init__(self, lint):
        self.lint = lint
        self.folder = os.path.join(lint.system, "patch")

    def root(self, name, area="patch"):
        path = os.path.join(self.lint.system, area, name)
        try:
            return ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"{area}/{name}: cannot be read: {error}")
            return ElementTree.Element("none")

    def variant(self, base, model):
        stem, extension = os.path.splitext(base)
        name = f"{stem}_{model}{extension}"
        return name if os.path.exists(os.path.join(self.folder, name)) else base

    def mixer(self):
        parameters = {f.findtext("Name"): {p.findtext("Name") for p in f.findall("Parameters/Parameter")}
                      for f in self.root("Functions.xml", "Mixer")}
        def templates(name, tag):
            made = {}
            for template in self.root(name, "Mixer"):
                functions = {f.findtext("Name"): parameters.get(f.findtext("Type"), set())
                             for f in template.findall("Functions/Function")}
                kind = [a.findtext("Value") for a in template.findall("Attributes/Attribute")
                        if a.findtext("Name") == "Type"]
                made[template.findtext("Name")] = (kind[0] if kind else None, functions)
            return made
        self.channels = templates("Channels.xml", "Channel")
        self.effects = templates("Effects.xml", "Effect")
        self.modules = {m.findtext("Name"): {p.findtext("Name") for p in m.findall("Parameters/Parameter")}
                        for m in self.root("SystemModules.xml", "Mixer")}
        self.models = {}
        for mixer in self.root("Mixers.xml", "Mixer"):
            self.models[mixer.findtext("Name")] = {
                "Channels": [(c.findtext("Name"), c.findtext("Type")) for c in mixer.findall("Channels/Channel")],
                "Effects": [(e.findtext("Name"), e.findtext("Type")) for e in mixer.findall("Effects/Effect")],
                "SystemModules": [(m.findtext("Name"), m.findtext("Type"))
                                  for m in mixer.findall("SystemModules/SystemModule")]}

    def types(self):
        defined = set()
        for patch in self.root("ConsolePatch.xml").findall("Patch"):
            name = patch.findtext("Name")
            if name in defined:
                self.lint.fail(f"patch/ConsolePatch.xml: the type '{name}' is defined twice")
            defined.add(name)
            possible = [p.text for p in patch.findall("PossibleConnections/PossibleConnection")]
            if len(possible) > 5:
                self.lint.fail(f"patch/ConsolePatch.xml: '{name}' has {len(possible)} possible connections, "
                               "more than the five menu buttons")
        for patch in self.root("ConsolePatch.xml").findall("Patch"):
            for other in patch.findall("PossibleConnections/PossibleConnection") + \
                    patch.findall("ExclusiveConnection"):
                if other.text not in defined:
                    self.lint.fail(f"patch/ConsolePatch.xml: '{patch.findtext('Name')}' names the undefined "
                                   f"type '{other.text}'")
        return defined

    def console_patches(self, defined):
        for model, trees in self.models.items():
            name = self.variant("ConsolePatches.xml", model)
            root = self.root(name)
            for kind, owners, templates in (("Channel", "Channels", self.channels),
                                            ("Effect", "Effects", self.effects)):
                present = {}
                for _, template in trees[owners]:
                    kind_name, functions = templates.get(template, (None, {}))
                    present.setdefault(kind_name, []).append(functions)
                for owner in filtered(root, f"{owners}/{kind}", model):
                    owner_type = owner.findtext("Type")
                    for function in filtered(owner, "Functions/Function", model):
                        function_name = function.findtext("Name")
                        for patch in filtered(function, "Patches/Patch", model):
                            self.check_type(name, patch.findtext("Type"), defined)
                            if owner_type not in present:
                                continue
                            if not any(patch.findtext("Name") in functions.get(function_name, set())
                                       for functions in present[owner_type]):
                                self.lint.fail(f"patch/{name}: the {model} mixer has no '{owner_type}' with the "
                                               f"function '{function_name}' and parameter '{patch.findtext('Name')}'")
            modules = {module for module, _ in trees["SystemModules"]}
            for module in filtered(root, "SystemModules/SystemModule", model):
                module_type = module.findtext("Type")
                if module_type not in modules:
                    self.lint.fail(f"patch/{name}: the {model} mixer has no system module '{module_type}'")
                    continue
                for patch in filtered(module, "Patches/Patch", model):
                    self.check_type(name, patch.findtext("Type"), defined)
                    if patch.findtext("Name") not in self.modules.get(module_type, set()):
                        self.lint.fail(f"patch/{name}: the system module '{module_type}' has no parameter "
                                       f"'{patch.findtext('Name')}'")
            for owners in ("Channels", "Effects", "SystemModules"):
                for device, _ in trees[owners]:
                    self.check_device(f"Mixer/Mixers.xml ({model})", device)

    def check_type(self, file, type_name, defined):
        if type_name not in defined:
            self.lint.fail(f"patch/{file}: the type '{type_name}' is not defined in ConsolePatch.xml")

    def check_device(self, file, device):
        tokens = [token for token in CARD_TOKENS if token in device]
        if tokens:
            self.lint.fail(f"{file}: the device name '{device}' holds '{tokens[0]}' and would be taken for an "
                           "I/O card")

    def pools(self, defined):
        entry_types = set()
        for entry in self.root("PatchPoolEntries.xml").findall("Entry"):
            entry_types.add(entry.findtext("Name"))
            for patch in entry.findall("Patches/Patch"):
                self.check_type("PatchPoolEntries.xml", patch.findtext("PatchType"), defined)
                initial = patch.findtext("InitialValue")
                if initial:
                    self.check_type("PatchPoolEntries.xml", initial.split("\\")[0], defined)
        for name in sorted(n for n in os.listdir(self.folder) if n.startswith("PatchPools")):
            for entry in self.root(name).findall("PatchPool/Entries/Entry"):
                if entry.findtext("Type") not in entry_types:
                    self.lint.fail(f"patch/{name}: the entry '{entry.findtext('Name')}' has the undefined type "
                                   f"'{entry.findtext('Type')}'")
                if entry.findtext("DeviceName"):
                    self.check_device(f"patch/{name}", entry.findtext("DeviceName"))

    def default_cards(self, model):
        """The model's default card set as the simulation loads it: [(unit, slot, type, inputs, outputs)]."""
        names = {}
        for card in self.root("Q47Cards.xml", "q47simulation"):
            try:
                names[int(card.findtext("Id"), 16)] = card.findtext("Name")
            except (TypeError, ValueError):
                pass  # the q47 part of the lint names it
        name = f"DefaultCardsFixed_{model}.xml"
        if not os.path.exists(os.path.join(self.lint.system, "q47simulation", name)):
            name = "DefaultCardsFixed.xml"
        cards = []
        for frame in self.root(name, "q47simulation").findall("Frame"):
            for card in frame.findall("Cards/Card"):
                try:
                    code = int(card.findtext("Id"), 16)
                except (TypeError, ValueError):
                    code = None
                if code not in names:
                    self.lint.fail(f"q47simulation/{name}: the card type {code} is not in Q47Cards.xml")
                    continue
                cards.append((int(frame.findtext("Address")), int(card.findtext("Slot")), names[code],
                              int(card.findtext("Inputs")), int(card.findtext("Outputs"))))
        return cards

    def default_patches(self, defined):
        labels = {p.findtext("Name"): p.findtext("TypeLabel") for p in self.root("IOPorts.xml", "io")}
        definitions = {c.findtext("Type"): tuple([(int(p.findtext("Count") or 0), p.findtext("Name"))
                                                  for p in c.findall(f"Ports/{d}")] for d in ("Input", "Output"))
                       for c in self.root("IOCards.xml", "io")}
        for model in self.models:
            name = self.variant("DefaultPatch.xml", model)
            cards = self.default_cards(model)
            for card in cards:
                if card[2] not in definitions:
                    self.lint.fail(f"patch/{name}: the {model} default card '{card[2]}' is not in io/IOCards.xml")
            ports = {port[2] for port in generate_patch.card_ports(cards, definitions, labels,
                                                                   model in generate_patch.LARGE_CONSOLES)}
            named = set()
            for element in self.root(name).iter():
                if element.find("TypeName") is None:
                    continue
                type_name = element.findtext("TypeName")
                self.check_type(name, type_name, defined)
                if type_name.startswith(("Input ", "Output ")):
                    named.add(element.findtext("PatchName"))
            for port in sorted(named - ports):
                self.lint.fail(f"patch/{name}: '{port}' is no port of the {model} default cards")
            for port in sorted(ports - named):
                self.lint.fail(f"patch/{name}: the {model} default card port '{port}' has no default patch")


def patch(lint):
    checks = PatchLint(lint)
    checks.mixer()
    defined = checks.types()
    checks.console_patches(defined)
    checks.pools(defined)
    checks.default_patches(defined)
