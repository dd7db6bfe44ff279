"""The automation part of the content lint (system/automation, against
system/patch, system/Mixer and the default card sets).

Each model that reads a missed-hash map (the Ke5k and the Ke7k) has its
MissedHash_<model>.xml, with MissedHashes holding InputMissedHash and
OutputMissedHash; no other model has one and there is no plain
MissedHash.xml (the XML service would hand it to every model). Each entry
names, in SourceHash, a path that no patch point of its model has and, in
TargetHash, an existing one: "Patch\\PatchPointTypes\\<type>\\PatchPoints\\
<point>", a point of the model's console patches (its channels, effects and
system modules, named as the patch plug-in names them) or of its default
patch (the ports of its default cards).

Each model has its AutomationDescription_<model>.xml and there is no plain
AutomationDescription.xml: FileStructure with the trees "Config", "Show",
"Product", "Snapshot", "CueList", "GlobalFilter" in that order, each Path
with a GroupName and at most one root, each declaration with Name and Type;
"Current Show" is the last group of "Config" and no other tree names the
status "Current Show" "Value"; "CueList" holds "Stored Cues" and the cues'
"Index". The groups and items the isolation client looks up are there:
in "Show" and "Snapshot" the strip logic's "INPUT FDR ASSN" and "OUTPUT FDR
ASSN", in "Show" "Trigger Button", "Patch Settings", "Patch Settings Insert"
and each bus's "BusLabel" in "Audio Settings", in "Snapshot" each bus's
"Labels" with "Short User" in "Busses" and each VCA's "Labels", "Fader" and
"Assign". (That every path finds its items and every declared attribute
exists is checked per model on the running tree by models_test.)
"""

import os
import xml.etree.ElementTree as ElementTree

from content.test import lint_patch, read_once

READERS = ("Ke5k", "Ke7k")
MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
TREES = ["Config", "Show", "Product", "Snapshot", "CueList", "GlobalFilter"]
ROOTS = ("Root", "NamedRoot", "DynamicRoot")
DECLARATIONS = ("AutomatedAttribute", "ReadOnlyAttribute", "ImmutableAttribute")
CURRENT_SHOW = "Status\\Categories\\Show\\Parameters\\Current Show"
LISTS = ("InputMissedHash", "OutputMissedHash")
# What the isolation client looks up: tree -> [(group, the SubItem names each of its paths holds, one chain per
# entry)]; a group with no chains need only be there.
STRIP_LOGIC = ("StripLogic", (("INPUT FDR ASSN",), ("OUTPUT FDR ASSN",)))
LOOKED_UP = {
    "Show": [STRIP_LOGIC, ("Trigger Button", ()), ("Patch Settings", ()), ("Patch Settings Insert", ()),
             ("Audio Settings", (("BusLabel",),))],
    "Snapshot": [STRIP_LOGIC, ("Busses", (("Labels", "Short User"),)),
                 ("VCA Channels", (("Labels",), ("Fader",), ("Assign",)))],
}


def holds(element, chain):
    """Whether a SubItem chain of those names leads down from the element."""
    if not chain:
        return True
    return any(sub.findtext("Name") == chain[0] and holds(sub, chain[1:]) for sub in element.findall("SubItem"))


def point_path(type_name, name):
    return f"Patch\\PatchPointTypes\\{type_name}\\PatchPoints\\{name}"


def description_faults(path, name):
    """What is wrong with the automation description at path (its file name, name)."""
    root = ElementTree.parse(path).getroot()
    if root.tag != "FileStructure":
        return [f"automation/{name}: the document element is '{root.tag}', not 'FileStructure'"]
    faults = []
    trees = root.findall("Trees/Tree")
    names = [tree.findtext("Name") for tree in trees]
    if names != TREES:
        faults.append(f"automation/{name}: the trees are {names}, not {TREES}")
    declared = {}
    for tree in trees:
        groups = []
        for path in tree.findall("Paths/Path"):
            group = path.findtext("GroupName")
            if not group:
                faults.append(f"automation/{name}: a path of '{tree.findtext('Name')}' has no GroupName")
                continue
            groups.append(group)
            if sum(path.find(r) is not None for r in ROOTS) > 1:
                faults.append(f"automation/{name}: a path of group '{group}' has more than one root")
            for element in path.iter():
                if element.tag in DECLARATIONS and (not element.findtext("Name") or not element.findtext("Type")):
                    faults.append(f"automation/{name}: a declaration in group '{group}' lacks Name or Type")
                if element.tag == "AutomatedAttribute":
                    root_text = path.findtext("Root") or path.findtext("NamedRoot") or path.findtext("DynamicRoot")
                    declared.setdefault(tree.findtext("Name"), set()).add((root_text, element.findtext("Name")))
        if tree.findtext("Name") == "Config" and (not groups or groups[-1] != "Current Show"):
            faults.append(f"automation/{name}: 'Current Show' is not the last group of 'Config'")
    for tree, pairs in declared.items():
        if tree != "Config" and (CURRENT_SHOW, "Value") in pairs:
            faults.append(f"automation/{name}: '{tree}' wraps the current show, which only 'Config' may")
    for tree in trees:
        paths = tree.findall("Paths/Path")
        for group, chains in LOOKED_UP.get(tree.findtext("Name"), []):
            mine = [p for p in paths if p.findtext("GroupName") == group]
            if not mine:
                faults.append(f"automation/{name}: '{tree.findtext('Name')}' has no group '{group}'")
            for chain in chains:
                if any(not holds(p, chain) for p in mine):
                    faults.append(f"automation/{name}: a path of '{tree.findtext('Name')}' group '{group}' lacks "
                                   f"{' / '.join(chain)}")
    cue_list = declared.get("CueList", set())
    for wanted in ("Stored Cues", "Index"):
        if not any(attribute == wanted for _, attribute in cue_list):
            faults.append(f"automation/{name}: 'CueList' holds no '{wanted}'")
    return faults


class AutomationLint:
    def __init__(self, lint):
        self.lint = lint
        self.folder = os.path.join(lint.system, "automation")
        self.patch = lint_patch.PatchLint(lint)
        self.patch.mixer()
        self.definitions = {p.findtext("Name"): (p.findtext("Direction"), p.findtext("PatchName"))
                            for p in self.patch.root("ConsolePatch.xml").findall("Patch")}

    def console_points(self, model):
        """The points the console patches make of the model's mixer."""
        points = set()
        root = self.patch.root(self.patch.variant("ConsolePatches.xml", model))
        trees = self.patch.models.get(model, {"Channels": [], "Effects": [], "SystemModules": []})
        for kind, owners, templates in (("Channel", "Channels", self.patch.channels),
                                        ("Effect", "Effects", self.patch.effects)):
            listed = {}
            for owner in lint_patch.filtered(root, f"{owners}/{kind}", model):
                for function in lint_patch.filtered(owner, "Functions/Function", model):
                    for patch in lint_patch.filtered(function, "Patches/Patch", model):
                        listed.setdefault(owner.findtext("Type"), []).append(
                            (function.findtext("Name"), patch.findtext("Name"), patch.findtext("Type")))
            for name, template in trees[owners]:
                owner_type, functions = templates.get(template, (None, {}))
                for function, parameter, type_name in listed.get(owner_type, []):
                    if parameter not in functions.get(function, set()):
                        continue
                    direction, naming = self.definitions.get(type_name, (None, None))
                    if kind == "Channel":
                        point = {"Channel": name, "ChannelPatch": f"{name} {parameter}"}.get(naming, parameter)
                    elif direction in ("Source", "Target"):
                        point = {"Effect": f"RVX {name}|{parameter.upper()}", "DynamicEQ": name}.get(naming, parameter)
                    else:
                        continue
                    points.add(point_path(type_name, point))
        for module in lint_patch.filtered(root, "SystemModules/SystemModule", model):
            for name, module_type in trees["SystemModules"]:
                if name != module.findtext("Type"):
                    continue
                for patch in lint_patch.filtered(module, "Patches/Patch", model):
                    if patch.findtext("Name") in self.patch.modules.get(module_type, set()):
                        points.add(point_path(patch.findtext("Type"), patch.findtext("Name")))
        return points

    def default_points(self, model):
        """The points of the model's default patch: every port of its default cards, and the console points
        patched to them."""
        root = self.patch.root(self.patch.variant("DefaultPatch.xml", model))
        return {point_path(e.findtext("TypeName"), e.findtext("PatchName")) for e in root.iter()
                if e.find("TypeName") is not None and e.find("PatchName") is not None}

    def check(self):
        if not os.path.isdir(self.folder):
            self.lint.fail("automation: the folder is missing")
            return
        files = sorted(n for n in os.listdir(self.folder) if n.startswith("MissedHash") and n.endswith(".xml"))
        expected = [f"MissedHash_{model}.xml" for model in sorted(READERS)]
        for name in files:
            if name not in expected:
                self.lint.fail(f"automation/{name}: only the Ke5k and the Ke7k read a missed-hash map")
        for model in READERS:
            name = f"MissedHash_{model}.xml"
            if name not in files:
                self.lint.fail(f"automation/{name}: missing, so the {model} fails to start its automation")
                continue
            self.missed_hash(model, name)
        if os.path.exists(os.path.join(self.folder, "AutomationDescription.xml")):
            self.lint.fail("automation/AutomationDescription.xml: a plain file would serve every model")
        for model in MODELS:
            self.description(model, f"AutomationDescription_{model}.xml")

    def description(self, model, name):
        path = os.path.join(self.folder, name)
        try:
            # The faults of a description depend on its file alone: found once while it stays as it is (each
            # fault case of a fault test breaks another file beside it).
            faults = read_once(path, "description faults", lambda: description_faults(path, name))
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"automation/{name}: cannot be read: {error}")
            return
        for fault in faults:
            self.lint.fail(fault)

    def missed_hash(self, model, name):
        try:
            root = ElementTree.parse(os.path.join(self.folder, name)).getroot()
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"automation/{name}: cannot be read: {error}")
            return
        if root.tag != "MissedHashes":
            self.lint.fail(f"automation/{name}: the document element is '{root.tag}', not 'MissedHashes'")
            return
        points = None
        for list_name in LISTS:
            found = [e for e in root.findall(list_name) if lint_patch.passes(e, model)]
            if not found:
                self.lint.fail(f"automation/{name}: no {list_name}")
                continue
            for entry in found[0]:
                if not lint_patch.passes(entry, model):
                    continue
                if points is None:
                    points = self.console_points(model) | self.default_points(model)
                self.entry(model, name, list_name, entry, points)

    def entry(self, model, name, list_name, entry, points):
        texts = {}
        for part in ("SourceHash", "TargetHash"):
            element = entry.find(part)
            if element is None or not element.text:
                self.lint.fail(f"automation/{name}: an entry of {list_name} has no {part}")
                return
            texts[part] = element.text
        if texts["SourceHash"] in points:
            self.lint.fail(f"automation/{name}: {list_name} maps '{texts['SourceHash']}', a point the {model} "
                           "still has")
        if texts["TargetHash"] not in points:
            self.lint.fail(f"automation/{name}: {list_name} maps to '{texts['TargetHash']}', which is no patch point "
                           f"of the {model}")


def automation(lint):
    AutomationLint(lint).check()
