"""Checks a built graphical-UI area (system/graphicalui or a model's
system/graphicalui_<model>): what the plug-in "GraphicalUI" needs to start
without a fault.

    python3 -m content.test.check_graphicalui FOLDER [SYSTEM_FOLDER]

No file carries a "_<model>" name (the XML service would load it in place of
its plain twin, and the folder's listing would read it once more); no folder
is named "*.xml"; GraphicalUI.xml gives each bay type once, with a Tactronix
position list whose cells are whole numbers, and the strips' attributes; every
typed attribute has a name, a known type word and, when it holds one value,
a value of its type; every screen file's screens name only bay types of
GraphicalUI.xml and carry every element the reader requires, and each
control and alternative of a screen has its name, control type and size (and
its left edge per bay); no element with a "ProductName" list is seen by a
model of the folder that the list does not name; no control leaves the window
that shows its screen: the bay's touch screen, or the emulation panel the
table gives the screen (plugins/graphicalui/config/graphicalui_content.py,
WINDOWS and PANELS), per-strip controls repeated over the bay type's channel
strips; every touch field of a control's buttons is a remap key that a
touch cell of the bay type's surface presses (system/PhysicalDesk and
system/VirtualDesk: a per-bay control's the bay's "TACTRONIX TOUCH s cRR"
under strip s's cell "TACTRONIX TOUCH cRR", or Ke1's "RIGHT TACTRONIX TOUCH
cRR"; a per-strip control's the strip's "TACTRONIX TOUCH cRR"), and every
button a key of the virtual bay (per-bay) or of a virtual strip; every value
a conditional control gives a condition on an effects unit's "Algorithm" is
an algorithm of the unit (the mixer's effects.txt); two controls a model
sees on one screen overlap only where one of them is an alternative of a
conditional group that the other is not shown with: two plain controls never
overlap, nor a plain control and an alternative, nor two alternatives of one
group shown for the same values (alternatives of different groups stand for
different selections of the bay, of which one shows at a time).
"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

from content import graphicalui
from content.test import foreign_elements

tables = graphicalui.content

MODELS = ("Ke1", "Ke1k", "Ke3k", "Ke5k", "Ke7k", "De2d", "Ta2", "Ta6r", "Ru2r", "Di6", "Ze4v", "Zo4")
SINGLE = {"long": int, "double": float, "string": str}
MULTI = {"longarray": int, "doublearray": float, "stringarray": str, "longlist": int, "doublelist": float,
         "stringlist": str}


def check_attribute(element, where, faults):
    name = element.findtext("Name")
    word = (element.findtext("Type") or "").strip().lower()
    where = f"{where}: attribute {name!r}"
    if not name:
        faults.append(f"{where}: no name")
    if word in SINGLE:
        value = element.find("InitialValue")
        if value is None:
            faults.append(f"{where}: no InitialValue")
        else:
            try:
                SINGLE[word]((value.text or "").strip() if word != "string" else value.text or "")
            except ValueError:
                faults.append(f"{where}: {value.text!r} is no {word}")
    elif word in MULTI:
        for value in element.findall("InitialValues/InitialValue"):
            try:
                MULTI[word]((value.text or "").strip() if MULTI[word] is not str else value.text or "")
            except ValueError:
                faults.append(f"{where}: {value.text!r} is no {word} element")
    else:
        faults.append(f"{where}: unknown type word {word!r}")


def whole(element, tags, where, faults):
    for tag in tags:
        text = element.findtext(tag)
        if text is None or not re.fullmatch(r"-?\d+", text.strip()):
            faults.append(f"{where}: {tag} {text!r} is no whole number")


def check_control(element, where, per_bay, faults):
    name = element.findtext("Name")
    where = f"{where}: control {name!r}"
    if not name:
        faults.append(f"{where}: no Name")
    if not element.findtext("ControlName"):
        faults.append(f"{where}: no ControlName")
    whole(element, ("Top", "Width", "Height") + (("Left",) if per_bay else ()), where, faults)
    if element.find("Left") is not None and not per_bay:
        whole(element, ("Left",), where, faults)
    for button in element.findall("Buttons/Button"):
        if button.find("Name") is None or button.find("TouchFields") is None:
            faults.append(f"{where}: a button without Name or TouchFields")


def folder_models(bay_types):
    """The models that read the folder of those bay types: the model whose own folder has them, else every
    model without a folder of its own."""
    for model, kinds in tables.FOLDERS.items():
        if model and set(kinds.values()) == bay_types:
            return [model]
    return [model for model in MODELS if model not in tables.FOLDERS]


def check_window(screen, name, bay_types, model, faults):
    """Every control of the screen, per bay type it serves, inside the window that shows it."""
    strips = tables.CHANNEL_STRIPS
    for bay_type in filter(None, (screen.findtext("BayType") or "").split("|")):
        width, height = graphicalui.window(name, model, bay_type)
        count = strips.get(bay_type, 0)
        step = int(screen.findtext("PerStripControls/Width") or 100)
        placed = [(control, int(control.findtext("Left") or 0))
                  for control in screen.findall("PerBayControls/Control")
                  + screen.findall("PerBayControls/ConditionalControlGroup/ConditionalControl")]
        for control in (screen.findall("PerStripControls/Control")
                        + screen.findall("PerStripControls/ConditionalControlGroup/ConditionalControl")):
            placed += [(control, k * step + int(control.findtext("Left") or 0)) for k in range(count)]
        for control, left in placed:
            try:
                top, w, h = (int(control.findtext(tag)) for tag in ("Top", "Width", "Height"))
            except (TypeError, ValueError):
                continue  # told by check_control
            products = control.get("ProductName")
            if products is not None and model not in products:
                continue
            if left < 0 or top < 0 or left + w > width or top + h > height:
                faults.append(f"screen {name!r} on {bay_type}: control {control.findtext('Name')!r} at "
                              f"({left}, {top}, {w} x {h}) leaves its {width} x {height} window")


def placed_rectangles(screen, bay_type, model):
    """[(what, group or None, values, (left, top, right, bottom))] of every control and alternative of the
    screen that a bay of the type sees on the model; per-strip ones for each of the bay type's strips."""
    found = []
    count = tables.CHANNEL_STRIPS.get(bay_type, 0)
    step = int(screen.findtext("PerStripControls/Width") or 100)
    places = [("PerBayControls", [(0, "")])] + [("PerStripControls", [(k * step, f" {k + 1}") for k in range(count)])]

    def seen(element):
        products = element.get("ProductName")
        return products is None or model in products  # the product filter's test

    for place, strips in places:
        for x, suffix in strips:
            controls = [(control, None) for control in screen.findall(f"{place}/Control")]
            for number, group in enumerate(screen.findall(f"{place}/ConditionalControlGroup")):
                if seen(group):
                    controls += [(control, f"{number}{suffix}") for control in group.findall("ConditionalControl")]
            for control, group in controls:
                if not seen(control):
                    continue
                try:
                    left = x + int(control.findtext("Left") or 0)
                    top, width, height = (int(control.findtext(tag)) for tag in ("Top", "Width", "Height"))
                except (TypeError, ValueError):
                    continue  # told by check_control
                values = tuple(value.text or "" for value in control.findall("ConditionValues/ConditionValue"))
                found.append((f"{control.findtext('Name')!r}{suffix}", group, values,
                              (left, top, left + width, top + height)))
    return found


def check_overlaps(screen, name, model, faults):
    """Two controls the model sees on the screen overlap only where one is an alternative of a group that the
    other is not shown with."""
    for bay_type in filter(None, (screen.findtext("BayType") or "").split("|")):
        placed = placed_rectangles(screen, bay_type, model)
        for i, (first, group, values, (l1, t1, r1, b1)) in enumerate(placed):
            for second, other_group, other_values, (l2, t2, r2, b2) in placed[i + 1:]:
                if min(r1, r2) <= max(l1, l2) or min(b1, b2) <= max(t1, t2):
                    continue
                if group is not None and other_group is not None and (group != other_group
                                                                     or values != other_values):
                    continue
                faults.append(f"screen {name!r} on {bay_type} ({model}): {first} and {second} overlap, and both "
                              "are shown at once")


CELL = re.compile(r"TACTRONIX TOUCH (\d{3})$")


def names(element, path):
    return {item.findtext("Name") for item in element.findall(path)}


def surface_buttons(system):
    """{bay type: TouchRoad} of the physical and virtual desks' bay and strip templates: the remap keys a
    per-bay and a per-strip control's touch fields may name (each reached from a physical cell of the bay
    type's surface) and the keys its buttons may name."""
    physical, virtual = pathlib.Path(system) / "PhysicalDesk", pathlib.Path(system) / "VirtualDesk"
    if not all((folder / name).is_file() for folder in (physical, virtual) for name in ("Bays.xml", "Strips.xml")):
        return {}
    strips = {strip.findtext("Name"): names(strip, "Buttons/Button")
              for strip in ElementTree.parse(physical / "Strips.xml").getroot().findall("Strip")}
    virtual_strips = [names(strip, "Buttons/Button")
                      for strip in ElementTree.parse(virtual / "Strips.xml").getroot().findall("VirtualStrip")]
    celled = [keys for keys in virtual_strips if any(CELL.match(key or "") for key in keys)]
    strip_keys = set().union(*virtual_strips)
    virtual_bays = {bay.findtext("Name"): names(bay, "Buttons/Button")
                    for bay in ElementTree.parse(virtual / "Bays.xml").getroot().findall("VirtualBay")}
    found = {}
    for bay in ElementTree.parse(physical / "Bays.xml").getroot().findall("Bay"):
        bay_type = bay.findtext("Name")
        bay_keys = virtual_bays.get(bay_type, set())
        per_bay, per_strip = set(), set()
        for strip in bay.findall("Strips/Strip"):
            kind, number = strip.findtext("Type") or "", (strip.findtext("Name") or "").replace("Strip ", "")
            if "ChannelStrip" not in kind:
                continue
            for cell in strips.get(kind, set()):
                match = CELL.match(cell or "")
                if match is None:
                    continue
                if f"TACTRONIX TOUCH {number} {match.group(1)}" in bay_keys:
                    per_bay.add(f"TACTRONIX TOUCH {number} {match.group(1)}")
                if celled and all(cell in keys for keys in celled):
                    per_strip.add(cell)
        per_bay |= {key for key in names(bay, "Buttons/Button") if key.startswith("RIGHT TACTRONIX TOUCH ")
                    and key in bay_keys}
        found[bay_type] = TouchRoad(per_bay, per_strip, bay_keys, strip_keys)
    return found


class TouchRoad:
    def __init__(self, per_bay, per_strip, bay_keys, strip_keys):
        self.fields = {"PerBayControls": per_bay, "PerStripControls": per_strip}
        self.keys = {"PerBayControls": bay_keys, "PerStripControls": strip_keys}


def check_touch_fields(screen, name, buttons, faults):
    """Every touch field a control's buttons name is a remap key its physical cell presses: on a per-bay
    control the bay's "TACTRONIX TOUCH s cRR" (or Ke1's "RIGHT TACTRONIX TOUCH cRR"), on a per-strip one
    the strip's "TACTRONIX TOUCH cRR"; every button is a key of the virtual bay (per-bay) or strip."""
    for bay_type in filter(None, (screen.findtext("BayType") or "").split("|")):
        road = buttons.get(bay_type)
        if road is None:
            continue
        for place in ("PerBayControls", "PerStripControls"):
            controls = screen.findall(f"{place}/Control") + screen.findall(f"{place}/ConditionalControlGroup/"
                                                                            "ConditionalControl")
            for control in controls:
                for button in control.findall("Buttons/Button"):
                    where = (f"screen {name!r} on {bay_type}: control {control.findtext('Name')!r}, "
                             f"button {button.findtext('Name')!r}")
                    if button.findtext("Name") not in road.keys[place]:
                        faults.append(f"{where}: no key of the virtual {'bay' if 'Bay' in place else 'strip'}")
                    for field in button.findall("TouchFields/TouchField"):
                        if (field.text or "") not in road.fields[place]:
                            faults.append(f"{where}: touch field {field.text!r} is no remap key a touch cell of "
                                          "the bay's surface presses")


# A condition on the algorithm of an effects unit: its values are the unit's algorithms.
ALGORITHM_CONDITION = re.compile(r"^Mixer\\Effects\\[^\\]+\\Attributes\\Algorithm$")


def algorithms():
    """The algorithms of the effects unit (the mixer's effects.txt)."""
    from content import descriptions, tables as generator
    return {name for name, _, _ in generator.algorithms(descriptions.config("mixer", "functions.txt"),
                                                         descriptions.config("mixer", "effects.txt"))}


def check_algorithm_values(group, where, faults):
    """Every value a group's controls give a condition on a unit's algorithm is an algorithm of the unit."""
    paths = [element.text or "" for element in group.findall("ConditionAttributes/ConditionAttribute")]
    at = [i for i, text in enumerate(paths) if ALGORITHM_CONDITION.match(text)]
    if not at:
        return
    known = algorithms()
    for control in group.findall("ConditionalControl"):
        values = [element.text or "" for element in control.findall("ConditionValues/ConditionValue")]
        for i in at:
            if i < len(values) and values[i] not in known:
                faults.append(f"{where}: {control.findtext('Name')!r} is shown for the algorithm {values[i]!r}, "
                              "which the effects unit lacks")


def check_screens(path, root, bay_types, models, faults, buttons):
    for screen in root.findall("Screen"):
        name = screen.findtext("Name")
        where = f"{path.name}: screen {name!r}"
        for model in models:
            check_window(screen, name, bay_types, model, faults)
            check_overlaps(screen, name, model, faults)
        check_touch_fields(screen, name, buttons, faults)
        for tag in ("Name", "Type", "BayType", "StripType"):
            if screen.find(tag) is None:
                faults.append(f"{where}: no {tag}")
        for bay_type in filter(None, (screen.findtext("BayType") or "").split("|")):
            if bay_type not in bay_types:
                faults.append(f"{where}: bay type {bay_type!r} has no Bay in GraphicalUI.xml")
        for place, per_bay in (("PerBayControls", True), ("PerStripControls", False)):
            for control in screen.findall(f"{place}/Control"):
                check_control(control, where, per_bay, faults)
            for group in screen.findall(f"{place}/ConditionalControlGroup"):
                for control in group.findall("ConditionalControl"):
                    check_control(control, where, per_bay, faults)
                check_algorithm_values(group, where, faults)
        for attribute in screen.findall("Attributes/Attribute"):
            check_attribute(attribute, where, faults)


def check_folder(folder, system=None):
    faults = []
    buttons = surface_buttons(system if system is not None else folder.parent)
    for entry in sorted(folder.iterdir()):
        stem = entry.name.rsplit(".", 1)[0]
        if any(stem.lower().endswith("_" + model.lower()) for model in MODELS):
            faults.append(f"{entry.name}: a model's variant, which the folder's listing would read twice")
        if entry.is_dir() and entry.name.lower().endswith(".xml"):
            faults.append(f"{entry.name}: a folder named like a screen file")
    main = folder / "GraphicalUI.xml"
    if not main.is_file():
        return faults + ["no GraphicalUI.xml"]
    root = ElementTree.parse(main).getroot()
    bay_types = set()
    for bay in root.findall("Bays/Bay"):
        bay_type = bay.findtext("Type")
        where = f"GraphicalUI.xml: bay {bay_type!r}"
        if not bay_type:
            faults.append("GraphicalUI.xml: a Bay without Type")
        elif bay_type in bay_types:
            faults.append(f"{where}: declared twice")
        bay_types.add(bay_type)
        cells = bay.findall("TactronixControlPositions/TactronixControlPosition")
        if not cells:
            faults.append(f"{where}: no Tactronix control positions")
        for cell in cells:
            whole(cell, ("Left", "Top", "Width", "Height"), where, faults)
            if cell.find("TactronixElementIndex") is None:
                faults.append(f"{where}: a cell without TactronixElementIndex")
        for attribute in bay.findall("Attributes/Attribute"):
            check_attribute(attribute, where, faults)
    models = folder_models(bay_types)
    faults += foreign_elements(root, models, "GraphicalUI.xml: ")
    if root.find("Strips") is None:
        faults.append("GraphicalUI.xml: no Strips")
    for attribute in root.findall("Strips/Attributes/Attribute"):
        check_attribute(attribute, "GraphicalUI.xml: strips", faults)
    screens = 0
    for path in sorted(folder.glob("*.xml")):
        if path.name == "GraphicalUI.xml" or not path.is_file():
            continue
        document = ElementTree.parse(path).getroot()
        if document.tag == "Screens":
            screens += 1
            check_screens(path, document, bay_types, models, faults, buttons)
        faults += foreign_elements(document, models, f"{path.name}: ")
    if screens == 0:
        faults.append("no screen file")
    return faults


def main(arguments):
    if len(arguments) not in (1, 2):
        raise SystemExit(__doc__)
    faults = check_folder(pathlib.Path(arguments[0]), arguments[1] if len(arguments) == 2 else None)
    for fault in faults:
        print(fault)
    if faults:
        raise SystemExit(1)


if __name__ == "__main__":
    main(sys.argv[1:])
