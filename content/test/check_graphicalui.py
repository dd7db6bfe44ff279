"""Checks a built graphical-UI area (system/graphicalui or a model's
system/graphicalui_<model>): what the plug-in "GraphicalUI" needs to start
without a fault.

    python3 -m content.test.check_graphicalui FOLDER

No file carries a "_<model>" name (the XML service would load it in place of
its plain twin, and the folder's listing would read it once more); no folder
is named "*.xml"; GraphicalUI.xml gives each bay type once, with a Tactronix
position list whose cells are whole numbers, and the strips' attributes; every
typed attribute has a name, a known type word and, when it holds one value,
a value of its type; every screen file's screens name only bay types of
GraphicalUI.xml and carry every element the reader requires, and each
control and alternative of a screen has its name, control type and size (and
its left edge per bay).
"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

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


def check_screens(path, root, bay_types, faults):
    for screen in root.findall("Screen"):
        name = screen.findtext("Name")
        where = f"{path.name}: screen {name!r}"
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
        for attribute in screen.findall("Attributes/Attribute"):
            check_attribute(attribute, where, faults)


def check_folder(folder):
    faults = []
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
            check_screens(path, document, bay_types, faults)
    if screens == 0:
        faults.append("no screen file")
    return faults


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    faults = check_folder(pathlib.Path(arguments[0]))
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
