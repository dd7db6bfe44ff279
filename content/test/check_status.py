"""Checks the built status area: what the plug-in "Status" needs to start.

    python3 -m content.test.check_status STATUS_FOLDER

Status.xml and Status_Ke1.xml must both be there; every category, parameter
and attribute has a name, unique among its siblings for the same models;
every attribute has a known type word and, when it holds one value, one
initial value per model group; both files name the same categories,
parameters and attributes (the Ke1's file differs in values only).
"""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree

SINGLE_TYPES = ("long", "double", "string")
MULTI_MARKS = ("array", "list")


def named(parent, tag, path, faults):
    """The children of that tag as (name, products, element); faults for missing or repeated names."""
    seen = set()
    children = []
    for element in parent.findall(tag):
        name = (element.findtext("Name") or "").strip()
        products = element.get("ProductName", "")
        where = f"{path}\\{tag}[{name or '?'}]"
        if not name:
            faults.append(f"{where}: no name")
        elif (name, products) in seen:
            faults.append(f"{where}: named twice")
        seen.add((name, products))
        children.append((name, products, element, where))
    return children


def check_attribute(element, where, faults):
    word = (element.findtext("Type") or "").strip().lower()
    multi = any(mark in word for mark in MULTI_MARKS)
    if not multi and word not in SINGLE_TYPES:
        faults.append(f"{where}: unknown type '{word}'")
    if not multi:
        groups = [value.get("ProductName", "") for value in element.findall("InitialValue")]
        if not groups:
            faults.append(f"{where}: no initial value")
        if len(groups) != len(set(groups)):
            faults.append(f"{where}: two initial values for the same models")


def names_of(path, faults):
    root = ElementTree.parse(path).getroot()
    if root.tag != "Status" or root.find("Categories") is None:
        faults.append(f"{path}: not a status configuration")
        return set()
    names = set()
    for category, _, c, cw in named(root.find("Categories"), "Category", path.name, faults):
        for parameter, pp, p, pw in named(c.find("Parameters"), "Parameter", cw, faults):
            for attribute, ap, a, aw in named(p.find("Attributes"), "Attribute", pw, faults):
                check_attribute(a, aw, faults)
                names.add((category, parameter, pp, attribute, ap))
    return names


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = pathlib.Path(arguments[0])
    faults = []
    files = [folder / "Status.xml", folder / "Status_Ke1.xml"]
    missing = [str(path) for path in files if not path.is_file()]
    if missing:
        raise SystemExit("missing: " + ", ".join(missing))
    every, ke1 = (names_of(path, faults) for path in files)
    if not every:
        faults.append(f"{files[0]}: no attribute")
    for name in sorted(every ^ ke1):
        faults.append(f"only one of the two files names {name}")
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
