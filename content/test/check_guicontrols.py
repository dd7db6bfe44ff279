"""Checks system/controls, the control definitions of the touch screens:

    python3 -m content.test.check_guicontrols CONTROLS_FOLDER SYSTEM_FOLDER

- the folder holds what plugins/guicontrols/config/controls_content.py gives,
  and no model variant "<name>_<model>.xml" (the XML service would load it in
  place of the file beside it, and the reader lists it too);
- every definition is drawn by its file's library; its property ids are ids
  of that library's id table, once each, and a constant's type word fits the
  id's value type;
- a property whose sources alternate by model ("ProductName", admitted when
  it contains the model's name) gives every model exactly one source;
- every conversion table named is a table of system/tables: a string table
  for a key-to-string conversion, a value table for every other;
- every destination of a touch-screen element is a map-logic destination
  (a name of system/maplogic/definitions.xml, "*" standing for its first
  word) or a whole attribute path in "%" followed by "%DIRECT%" below a tree
  the control types' paths resolve in; in a definition with a name range, as
  every number of the range makes it (its "%n%", "%n-1%", ... filled in);
- every touch-screen element names, for each element position of the
  bays' position lists (graphicalui_content.py) in place of "%0%", a control
  of a virtual-desk strip template (system/VirtualDesk: the channels' and the
  effects' strips the controls stand for) that carries the "Destination" the
  binding writes;
- no model sees an element whose "ProductName" list does not name it;
- every path of an effects field into a function of the selected effects unit
  ("Mixer\\Effects\\%effect%\\Functions\\<algorithm>\\Parameters\\<parameter>")
  names an algorithm of the unit and a parameter of that algorithm's function
  (the mixer's effects.txt and functions.txt, the same on every model);
- every value-to-image-index conversion of an effects field maps into the
  cells of the picture list the field draws it from (the controls library's
  image lists);
- the version page gives each model exactly one logo name of its own (an
  element whose list names the model), an image list the model's controls
  library holds; the thumbnail's source rectangle of each model lies inside
  that model's touch screen;
- the snapshot scope panel and the channel scope field bind, model by model,
  the ids their model rows list (SCOPE_IDS, FIELD_IDS below: the DEQ group on
  the DEQ models, its second eight cells and the output gate on Ke5k and
  Ke7k, the gate switch a status path there and the constant 0 elsewhere;
  the field's ids 1 to 24, Ke1's field only the ids its class takes).
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

from content import graphicalui, guicontrols
from content.test import check_main, foreign_elements

tables = guicontrols

FITS = {
    "long": {"long", "StripIndex"},
    "double": {"double"},
    "string": {"string", "StripIndex"},
    "longarray": {"longarray"},
    "doublearray": {"doublearray"},
    "stringarray": {"stringarray"},
}
DIRECT = re.compile(r"^%([A-Za-z][^%]*)%%DIRECT%$")
# A name that stands for a run of control types, one per number of its last brace pair.
NAME_RANGE = re.compile(r"^(.+)\{([1-9]+)-(\d+)\}(\{NoChannel\}|)$")
# A placeholder of the range number: "%n%", or "%n" with an operator, an operand and "%".
INDEX = re.compile(r"%n(?:%|(.)(\d+)%)")
OPERATIONS = {"*": lambda n, k: n * k, "+": lambda n, k: n + k, "-": lambda n, k: n - k,
              "/": lambda n, k: int(n / k)}
# The trees a control type's attribute path resolves in.
TREES = ("Mixer", "VirtualDesk", "PhysicalDesk", "GraphicalUI", "Status", "Isolation")


def map_logic_destinations(system):
    """The names a map-logic definition gives (system/maplogic/definitions.xml)."""
    path = os.path.join(system, "maplogic", "definitions.xml")
    if not os.path.exists(path):
        return set()
    return {element.text for element in ET.parse(path).getroot().iter("Name") if element.text}


def is_destination(word, destinations):
    """Whether word is a map-logic destination: a name given, or one whose first word is "*" with any first
    word in its place."""
    if word in destinations:
        return True
    first, _, rest = word.partition(" ")
    return bool(first and rest) and f"* {rest}" in destinations


def element_positions():
    """The element positions a placed control can cover: the indexes of every bay type's position list."""
    layout = graphicalui.content
    return sorted({cell[4] for model in layout.FOLDERS for kind in layout.FOLDERS[model]
                   for cell in graphicalui.positions(model, kind)}, key=int)


def strip_controls(system):
    """{(collection, control name)} of the virtual strip templates' controls that carry "Destination"."""
    folder = os.path.join(system, "VirtualDesk")
    strips = os.path.join(folder, "Strips.xml")
    if not os.path.exists(strips):
        return set()
    destined = {}  # (collection, control template) -> whether it carries "Destination"
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xml") and name not in ("Strips.xml", "Bays.xml"):
            root = ET.parse(os.path.join(folder, name)).getroot()
            for template in root:
                names = {attribute.findtext("Name") for attribute in template.iter("Attribute")}
                destined[(root.tag, template.findtext("Name"))] = "Destination" in names
    found = set()
    for strip in ET.parse(strips).getroot():
        for collection in strip:
            for control in collection:
                if destined.get((collection.tag, control.findtext("Type"))):
                    found.add((collection.tag, control.findtext("Name")))
    return found


def check_elements(where, control, controls, positions, faults):
    """Every element of the definition names a strip control with a destination at every element position."""
    for element in control.findall("TactronixElements/TactronixElement"):
        kind = element.findtext("Type") or ""
        steps = kind.lstrip("\\").split("\\")
        if len(steps) != 2:
            faults.append(f"{where}: the element '{kind}' is no collection and control of a strip")
            continue
        missing = [at for at in positions if (steps[0], steps[1].replace("%0%", at, 1)) not in controls]
        if missing:
            shown = "every position" if len(missing) == len(positions) else f"the positions {', '.join(missing)}"
            faults.append(f"{where}: the element '{kind}' names no control of a virtual strip template with a "
                          f"Destination at {shown}")


def table_names(system):
    """{("Table" or "StringTable", name)} of the tables of system/tables."""
    names = set()
    folder = os.path.join(system, "tables")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".xml"):
            root = ET.parse(os.path.join(folder, name)).getroot()
            for kind in ("Table", "StringTable"):
                names.update((kind, table.get("Name")) for table in root.iter(kind))
    return names


def range_numbers(name):
    """The numbers the name's range reads the definition with: [0] (no index) for a name without range."""
    found = NAME_RANGE.match(name or "")
    return list(range(int(found.group(2)), int(found.group(3)) + 1)) if found else [0]


def substitute_index(text, n):
    """The text as the reader makes it for the range number n (0: no range, the text as written)."""
    if n == 0:
        return text

    def number(found):
        operator, operand = found.group(1), found.group(2)
        if operator is None or operator not in OPERATIONS:
            return str(n)
        if operator == "/" and int(operand) == 0:
            raise ValueError(f"'{text}' divides the range number by 0")
        return str(OPERATIONS[operator](n, int(operand)))

    return INDEX.sub(number, text)


# What the touch-screen map logic fills into a destination text as it binds it (the bound strip's name, the bay's
# number and name), as any of their values.
BINDING_PLACEHOLDERS = {"%channel%": "1", "%bay%": "1", "%bayname%": "Rovudivado 1"}


def destination_fault(value, destinations):
    """What is wrong with one destination text, or None."""
    for placeholder, filled in BINDING_PLACEHOLDERS.items():
        value = (value or "").replace(placeholder, filled, 1)
    direct = DIRECT.match(value or "")
    if direct:
        if direct.group(1).split("\\", 1)[0] not in TREES:
            return f"the destination '{value}' names no tree a path resolves in"
    elif value and "%" in value:
        return f"the destination '{value}' is neither a destination word nor '%<attribute path>%%DIRECT%'"
    elif value and not is_destination(value, destinations):
        return f"the destination '{value}' is no map-logic destination"
    return None


def check_destinations(where, control, destinations, faults):
    """The destinations of the definition's elements, as each number of its range fills them; a fault
    once per destination, for the first number that shows it."""
    numbers = range_numbers(control.findtext("Name"))
    for element in control.iter("TactronixElement"):
        for destination in element.iter("Destination"):
            written = destination.findtext("Value") if len(destination) else destination.text
            for n in numbers:
                try:
                    fault = destination_fault(substitute_index(written or "", n), destinations)
                except ValueError as error:
                    fault = str(error)
                if fault:
                    faults.append(f"{where}: {fault}" + (f" (its range number {n})" if n else ""))
                    break


EFFECT_FUNCTION = re.compile(r"^Mixer\\Effects\\%effect%\\Functions\\([^\\]+)\\Parameters\\([^\\]+)\\")
# The effects fields' pictures: the id of the cell and the id of the picture list when active, by library.
FX_PICTURES = {"ZelkFXBarControl": (11, 12), "ZelkFXTimeControl": (11, 12), "ZelkFXFrequencyControl": (11, 12),
               "ZelkFXLevelControl": (10, 11), "ZelkFxDiffControl": (10, 11), "ZelkFxSizeControl": (10, 11),
               "ZelkFXPanControl": (10, 11), "ZelkFXRatioControl": (8, 9)}


def effect_functions():
    """{algorithm: {parameter}} of the effects unit."""
    from content import descriptions
    from content import tables as generator
    found = generator.algorithms(descriptions.config("mixer", "functions.txt"),
                                 descriptions.config("mixer", "effects.txt"))
    return {name: set(parameters) for name, _, parameters in found}


def image_cells(system):
    """{table name: highest image index} of the value tables of system/tables."""
    found = {}
    folder = os.path.join(system, "tables")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".xml"):
            for table in ET.parse(os.path.join(folder, name)).getroot().iter("Table"):
                indexes = [int(e.text) for e in table.iter("ImageIndex") if (e.text or "").strip()]
                found.setdefault(table.get("Name"), max(indexes) if indexes else None)
    return found


def check_effect_fields(where, library, control, functions, cells, lists, faults):
    """The paths into the selected unit's functions, and the picture conversion against the list's cells."""
    if library not in FX_PICTURES and library not in ("ZelkFXTypeControl", "ZelkFXReverixLogoControl"):
        return
    for attribute in control.iter("Attribute"):
        found = EFFECT_FUNCTION.match(attribute.text or "")
        if found and found.group(2) not in functions.get(found.group(1), ()):
            faults.append(f"{where}: '{attribute.text}' names no parameter of an algorithm of the effects unit")
    if library not in FX_PICTURES:
        return
    cell_id, list_id = FX_PICTURES[library]
    props = {prop.findtext("Id"): prop for prop in control.iter("Property")}
    cell, picture = props.get(str(cell_id)), props.get(str(list_id))
    if cell is None or cell.findtext("Conversion/Type") != "ValueToImageIndex" or picture is None:
        return
    table, shown = cell.findtext("Conversion/Table"), picture.findtext("Constant/Value")
    if shown not in lists:
        faults.append(f"{where}: the picture list '{shown}' is no image list of the controls library")
    elif table in cells and cells[table] is not None and cells[table] >= lists[shown]:
        faults.append(f"{where}: '{table}' gives the cell {cells[table]}, beyond the {lists[shown]} cells of "
                      f"'{shown}'")
    elif table in cells and cells[table] is None:
        faults.append(f"{where}: '{table}' gives no image index")


def check_control(library, control, known_tables, destinations, faults, controls, positions):
    name = control.findtext("Name")
    where = f"{library}.xml: '{name}'"
    if control.findtext("Type") != library:
        faults.append(f"{where} is drawn by '{control.findtext('Type')}', not by its file's library")
    ids = {number: kind for number, kind, _ in tables.LIBRARIES[library].ids}
    seen = set()
    for prop in control.iter("Property"):
        number = int(prop.findtext("Id"))
        if number not in ids:
            faults.append(f"{where}: property id {number} is no id of {library}")
            continue
        if number in seen:
            faults.append(f"{where}: property id {number} twice")
        seen.add(number)
        for constant in prop.findall("Constant"):
            word = constant.findtext("Type")
            fitting = FITS.get(ids[number])
            if fitting is not None and word not in fitting and word.lower() not in fitting:
                faults.append(f"{where}: property id {number} is a {ids[number]}, its constant a '{word}'")
        sources = [child for child in prop if child.tag in ("Constant", "Attribute")]
        if any(child.get("ProductName") is not None for child in sources):
            for model in tables.content.MODELS:
                if control.get("ProductName") is not None and model not in control.get("ProductName"):
                    continue  # a definition the model does not see
                admitted = [child for child in sources
                        if child.get("ProductName") is None or model in child.get("ProductName")]
                kinds = {child.tag for child in admitted}
                if len(kinds) != 1:
                    faults.append(f"{where}: property id {number} gives {model} "
                                  f"{'no source' if not kinds else 'a constant and an attribute path'}")
        table = prop.findtext("Conversion/Table")
        kind = "StringTable" if prop.findtext("Conversion/Type") == "KeyToStringValue" else "Table"
        if table is not None and (kind, table) not in known_tables:
            faults.append(f"{where}: property id {number} converts with '{table}', which system/tables lacks"
                          + (" as a string table" if kind == "StringTable" else ""))
    check_elements(where, control, controls, positions, faults)
    check_destinations(where, control, destinations, faults)


def names(element):
    """The models an element's "ProductName" list names whole; None for an element without one."""
    products = element.get("ProductName")
    return None if products is None else set(products.split(","))


def model_constants(folder, library, definition, number):
    """{model: [constant values]} of the property number of the definition: the constants of each model's own
    elements (or those without a list) of the first definition of that name the model sees."""
    found = {}
    path = os.path.join(folder, library + ".xml")
    if not os.path.exists(path):
        return found
    controls = [c for c in ET.parse(path).getroot().findall("Control") if c.findtext("Name") == definition]
    for model in tables.content.MODELS:
        seen = [c for c in controls if c.get("ProductName") is None or model in c.get("ProductName")]
        if not seen:
            continue
        for prop in seen[0].iter("Property"):
            if prop.findtext("Id") == str(number):
                found[model] = [c.findtext("Value") for c in prop.findall("Constant")
                                if names(c) is None or model in names(c)]
    return found


def check_model_constants(folder, image_lists, faults):
    """The version page's logos and the thumbnail's touch-screen rectangles, model by model."""
    for model, logos in model_constants(folder, "ZelkVersionControl", "VersionInformation", 5).items():
        if len(logos) != 1:
            faults.append(f"ZelkVersionControl.xml: 'VersionInformation' gives {model} {len(logos)} logo names")
        elif logos[0] not in image_lists or not (image_lists[logos[0]] is None or model in image_lists[logos[0]]):
            faults.append(f"ZelkVersionControl.xml: the logo '{logos[0]}' of {model} is no image list of its "
                          f"controls library")
    for model, rectangles in model_constants(folder, "ZelkThumbnailControl", "TouchScreenThumbnail", 3).items():
        width, height = graphicalui.content.TOUCH_SCREENS["Ke1" if model == "Ke1" else ""]
        for value in rectangles:
            edges = [int(v) for v in value.split("|")] if value else []
            if len(edges) != 4 or not (0 <= edges[0] < edges[2] <= width and 0 <= edges[1] < edges[3] <= height):
                faults.append(f"ZelkThumbnailControl.xml: the rectangle '{value}' of {model} does not lie inside "
                              f"its {width} x {height} touch screen")


# The ids of the scope panel and the channel scope field per model, as their model rows list them.
DEQ_MODELS = {"Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"}
GATE_MODELS = {"Ke5k", "Ke7k"}
SCOPE_COMMON = (set(range(1, 11)) | {12} | set(range(20, 34)) | set(range(40, 56)) | set(range(60, 76)) |
                set(range(80, 88)) | set(range(90, 99)) | set(range(100, 105)) | {106} | set(range(110, 118)) |
                set(range(140, 150)) | {151, 160, 161, 170, 171})


def scope_ids(model):
    ids = set(SCOPE_COMMON)
    if model in DEQ_MODELS:
        ids |= {11, 150} | set(range(120, 128))
    if model in GATE_MODELS:
        ids |= {105} | set(range(128, 136))
    return ids


FIELD_IDS = {"ChannelScopeConfigControl": set(range(1, 25)),
             "ChannelScopeConfigControlKe1": {1, 2, 3, 7, 8, 12, 13, 14, 15, 19, 21}}
FIELD_OF = {"Ke1": "ChannelScopeConfigControlKe1"}


def model_properties(folder, library, definition, model):
    """{id: the sources the model sees} of the first definition of that name the model sees (None without one)."""
    path = os.path.join(folder, library + ".xml")
    if not os.path.exists(path):
        return None
    seen = [c for c in ET.parse(path).getroot().findall("Control") if c.findtext("Name") == definition and
            (names(c) is None or model in names(c))]
    if not seen:
        return None
    return {int(prop.findtext("Id")): [child for child in prop if child.tag != "Id" and
                                       (names(child) is None or model in names(child))]
            for prop in seen[0].iter("Property")}


def check_model_ids(folder, faults):
    """The scope panel's and the channel scope field's ids, model by model."""
    gates = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Gates On Busses"
    for model in tables.content.MODELS:
        where = f"ZelkSnapshotScopeScreenControl.xml: 'SnapshotScopeScreen' on {model}"
        found = model_properties(folder, "ZelkSnapshotScopeScreenControl", "SnapshotScopeScreen", model)
        if found is None:
            faults.append(f"{where}: no definition")
        else:
            expected = scope_ids(model)
            if set(found) != expected:
                faults.append(f"{where} binds {sorted(set(found) - expected)} beyond its ids and lacks "
                              f"{sorted(expected - set(found))}")
            gate = found.get(106, [])
            texts = [(child.tag, child.findtext("Value") if child.tag == "Constant" else child.text) for child in gate]
            wanted = [("Attribute", gates)] if model in GATE_MODELS else [("Constant", "0")]
            if texts != wanted:
                faults.append(f"{where}: id 106 is {texts}, not {wanted}")
        definition = FIELD_OF.get(model, "ChannelScopeConfigControl")
        library = "Zelk" + definition
        found = model_properties(folder, library, definition, model)
        where = f"{library}.xml: '{definition}' on {model}"
        if found is None:
            faults.append(f"{where}: no definition")
        elif set(found) != FIELD_IDS[definition]:
            faults.append(f"{where} binds {sorted(set(found) - FIELD_IDS[definition])} beyond its ids and lacks "
                          f"{sorted(FIELD_IDS[definition] - set(found))}")


def check(folder, system):
    faults = []
    written = guicontrols.files()
    for name, text in written.items():
        path = os.path.join(folder, name)
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
            faults.append(f"{name} differs from what the tables give")
    for name in sorted(os.listdir(folder)):
        stem = name[:-4] if name.endswith(".xml") else None
        if stem and "_" in stem and stem.rsplit("_", 1)[1] in tables.content.MODELS:
            faults.append(f"{name} is a model variant, which the control-type plug-in would read twice")
    known_tables = table_names(system)
    functions, cells = effect_functions(), image_cells(system)
    lists = {row.name: row.count for row in
             __import__("content").descriptions.control_table_module("library", "image_lists").IMAGE_LISTS}
    check_model_constants(folder, {row.name: row.products for row in __import__("content").descriptions
                                   .control_table_module("library", "image_lists").IMAGE_LISTS}, faults)
    check_model_ids(folder, faults)
    destinations = map_logic_destinations(system)
    controls = strip_controls(system)
    positions = element_positions()
    for name in written:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            root = ET.parse(path).getroot()
            for control in root.findall("Control"):
                check_control(name[:-4], control, known_tables, destinations, faults, controls, positions)
                check_effect_fields(f"{name}: '{control.findtext('Name')}'", name[:-4], control, functions,
                                    cells, lists, faults)
            faults += foreign_elements(root, tables.content.MODELS, f"{name}: ")
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
