"""The screen-logic part of the content lint: system/ScreenLogic against the
desks, the state tables, the status tree and the screen table of the touch
screens (plugins/graphicalui/config: screens.tsv, bays.tsv, attributes.tsv).

Every mode names known bay types and one of the areas; every screen it shows
exists for each of its bay types; every condition and indication path
resolves for each bay type (the virtual bay's template, the status tree, the
GUI bay, its strips and screens), and so on every model, whose bays are of
these types; every value a condition compares is one its writer writes (the
state tables' "Set" actions and machine states, the template's initial value,
or a value listed in OTHER_WRITERS); each bay type gets every area its row of
BAY_AREAS names from some mode.
"""

import glob
import os
import xml.etree.ElementTree as ElementTree

from content import ROOT, descriptions, states
from content.test.lint_selection import named

table = descriptions.table_module("screenlogic", "screenlogic_content")

GUI_CONFIG = os.path.join(ROOT, "plugins", "graphicalui", "config")
VB_PREFIX = "VirtualDesk\\Bays\\%bayname%\\Attributes\\"
GUI_BAY_PREFIX = "GraphicalUI\\Bays\\Bay %bay%\\"


def tsv_rows(name):
    rows = []
    with open(os.path.join(GUI_CONFIG, name), encoding="utf-8") as source:
        lines = [line.rstrip("\n") for line in source if line.strip() and not line.startswith("#")]
    for line in lines[1:]:
        rows.append(line.split("\t"))
    return rows


def screen_table():
    """(screens by bay type, attributes by item): item "bay", "strip" or "screen <name>"."""
    screens = {}
    for name, types in tsv_rows("screens.tsv"):
        for bay_type in filter(None, types.split("|")):
            screens.setdefault(bay_type, set()).add(name)
    attributes = {}
    for item, attribute in tsv_rows("attributes.tsv"):
        words = attribute.split("=")[0].split(" ", 1)
        attributes.setdefault(item, set()).add(words[1].strip())
    # The bay types' own attributes (GraphicalUI.xml's bays) beside the table's.
    gui = descriptions.table_module("graphicalui", "graphicalui_content")
    for kind in ("CONTROL_BAY", "FADER_BAY", "CONTROL_BAY_KE1", "FADER_BAY_KE1"):
        attributes.setdefault("bay", set()).update(a.name for a in getattr(gui, kind, ()))
    return screens, attributes


def gui_bay_resolves(path, bay_type, screens, attributes):
    """Whether a path below a touch-screen bay ("GraphicalUI\\Bays\\Bay %bay%\\...") names an attribute the screen
    table gives the bay type: the bay's own, a strip's or one of its screens'."""
    parts = path[len(GUI_BAY_PREFIX):].split("\\")
    if len(parts) == 2 and parts[0] == "Attributes":
        return parts[1] in attributes.get("bay", set())
    if len(parts) == 4 and parts[0] == "Strips" and parts[2] == "Attributes":
        return parts[1].startswith("Strip ") and parts[3] in attributes.get("strip", set())
    if len(parts) == 4 and parts[0] == "Screens" and parts[2] == "Attributes":
        return parts[1] in screens.get(bay_type, set()) and parts[3] in attributes.get(f"screen {parts[1]}", set())
    return False


def state_writes():
    """{(bay type, attribute): {values}} the state tables write, with the machines' states."""
    writes = {}
    for file_name in states.FILES:
        for machine in states.machines(file_name):
            for bay_type in machine.bay_types:
                writes.setdefault((bay_type, machine.name), set()).update(machine.state_names())
                for state in machine.states:
                    actions = list(state.entry)
                    for transition in state.transitions:
                        actions += transition.actions
                    for action in actions:
                        if isinstance(action, states.Set) and action.attribute != "%":
                            writes.setdefault((bay_type, action.attribute), set()).add(action.value)
    return writes


def status_roots(lint):
    """The status files' roots, in name order."""
    return [ElementTree.parse(status).getroot()
            for status in sorted(glob.glob(os.path.join(lint.system, "status", "Status*.xml")))]


def status_attribute(roots, path):
    """The status attribute the path names among the status files' roots, or None."""
    parts = path.split("\\")
    if len(parts) != 7 or parts[1] != "Categories" or parts[3] != "Parameters" or parts[5] != "Attributes":
        return None
    for root in roots:
        category = named(root, "Category", parts[2])
        parameter = named(category, "Parameter", parts[4]) if category is not None else None
        attribute = named(parameter, "Attribute", parts[6]) if parameter is not None else None
        if attribute is not None:
            return attribute
    return None


class ScreenLogicLint:
    def __init__(self, lint):
        self.lint = lint
        self.screens, self.gui_attributes = screen_table()
        self.writes = state_writes()
        # Read once a run: every condition on a status attribute looks it up.
        self.status = status_roots(lint)

    def vb_attribute(self, bay_type, name):
        template = self.lint.vbays.get(bay_type)
        return template.attribute(name) if template is not None else None

    def resolves(self, path, bay_type):
        """Whether the path (placeholders as the screen logic replaces them) names an attribute."""
        if path.startswith(VB_PREFIX):
            return self.vb_attribute(bay_type, path[len(VB_PREFIX):]) is not None
        if path.startswith("Status\\"):
            return status_attribute(self.status, path) is not None
        if path.startswith(GUI_BAY_PREFIX):
            return gui_bay_resolves(path, bay_type, self.screens, self.gui_attributes)
        return False

    def written(self, path, value, bay_type):
        """Whether something writes the value the condition compares."""
        name = path.split("\\")[-1]
        if path.startswith(VB_PREFIX):
            initial = self.vb_attribute(bay_type, name)
            if initial is not None and (initial[2] or "") == value:
                return True
            if value in self.writes.get((bay_type, name), set()):
                return True
        elif path.startswith("Status\\"):
            attribute = status_attribute(self.status, path)
            if attribute is not None and (attribute.findtext("InitialValue") or "") == value:
                return True
            if value in self.writes.get((bay_type, path), set()):
                return True
        return (name, value) in table.OTHER_WRITERS

    def check_mode(self, where, mode, named_areas):
        name = mode.findtext("Name")
        area = mode.findtext("Area")
        types = [t for t in (mode.findtext("BayType") or "").split("|") if t]
        if name is None or area is None or not types or mode.find("Screens") is None:
            self.lint.fail(f"{where}: a mode lacks Name, BayType, Area or Screens")
            return
        where = f"{where}: mode '{name}'"
        if area not in table.AREAS:
            self.lint.fail(f"{where}: area '{area}' is none of the screen areas")
        for bay_type in types:
            if self.lint.vbays.get(bay_type) is None:
                self.lint.fail(f"{where}: bay type '{bay_type}' has no virtual bay template")
                continue
            named_areas.setdefault(bay_type, set()).add(area)
            for screen in mode.iter("Screen"):
                if screen.text not in self.screens.get(bay_type, set()):
                    self.lint.fail(f"{where}: screen '{screen.text}' is not a screen of the '{bay_type}' bays in "
                                   "the screen table")
            for condition in mode.iter("Condition"):
                path, value = condition.findtext("Attribute") or "", condition.findtext("Value") or ""
                if not self.resolves(path, bay_type):
                    self.lint.fail(f"{where}: condition path '{path}' resolves on no '{bay_type}' bay")
                elif value != "*" and not self.written(path, value, bay_type):
                    self.lint.fail(f"{where}: condition compares '{path}' with '{value}', which nothing writes "
                                   f"on a '{bay_type}' bay")
            for indication in mode.iter("Indication"):
                path = indication.findtext("Attribute") or ""
                if not self.resolves(path, bay_type):
                    self.lint.fail(f"{where}: indication path '{path}' resolves on no '{bay_type}' bay")

    def run(self):
        folder = os.path.join(self.lint.system, "ScreenLogic")
        files = sorted(glob.glob(os.path.join(folder, "*.xml")))
        if not files:
            self.lint.fail("ScreenLogic: no screen-mode file")
        named_areas = {}
        for path in files:
            where = f"ScreenLogic/{os.path.basename(path)}"
            if "_" in os.path.basename(path):
                self.lint.fail(f"{where}: the screen logic reads no model variants")
            try:
                root = ElementTree.parse(path).getroot()
            except ElementTree.ParseError as error:
                self.lint.fail(f"{where}: cannot be read: {error}")
                continue
            if root.tag != "ScreenModes":
                self.lint.fail(f"{where}: root '{root.tag}' is not ScreenModes")
                continue
            for mode in root.findall("ScreenMode"):
                self.check_mode(where, mode, named_areas)
        for bay_type, areas in table.BAY_AREAS.items():
            for area in areas:
                if area not in named_areas.get(bay_type, set()):
                    self.lint.fail(f"ScreenLogic: no mode gives the '{bay_type}' bays the area '{area}'")


def screenlogic(lint):
    """Runs the screen-logic checks on a Lint (after lint.desks())."""
    ScreenLogicLint(lint).run()
