"""Checks system/emulation, the control-bay layout of the emulated surface,
against the rest of the built tree, per model:

    python3 -m content.test.check_emulation EMULATION_FOLDER SYSTEM_FOLDER

- the model's layout (buttons_<model>.xml where it exists, else
  buttons.xml) has the five areas, and every button of it names a button of
  the physical template of the model's control bay ("RovudivadoKe1" on the
  Ke1, "Rovudivado" on the others): the emulation would press nothing there;
- no two records (keys and labels) of an area that a model sees share a grid
  cell, and every cell lies within the grid of the shared geometry header;
  every look's cells are of its shape's image list, every lamp is one the
  area's drawing control knows, and the master section's areas are the same
  in every file (the mouse reads the model's file, the drawing buttons.xml);
- every lamp "LED_<N>" of a key a model sees is bound, as id N, in that
  area's control definition for the model (the master section's toggle,
  "LED_39", has no lamp);
- the F keys of the master section lie in the cells where the mouse's fixed
  spans find them;
- every button is reachable by the mouse: its whole cell lies within the part
  of the window its area is looked up in, by the model's panel sizes
  (gui/EmulationWindows.xml): the control-bay window for "TopLeft" and
  "BottomLeft", the master section for "TopRight", and the master section
  from window y 600 for "BottomRightBusses";
- every physical-desk path of the model's own status attributes of the
  parameters "Keyboard Shortcuts" (the action) and "Help Texts" (the first
  entry) of "Offline Editor" names a control of that template; an attribute
  marked for another model that reaches it by the substring test of the
  product filter (Ke1k reaches the Ke1) is not the model's, but a shortcut
  of that kind must not come before one of the model's own with the same
  keys.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

from content import emulation, guicontrols_pages
from content.test import check_main
from content.test.check_striplogic import visible
from content.test.lint_gui import SIZES_FILE

MODELS = ["Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]
CONTROL_BAY = "Rovudivado 1"
TEMPLATES = emulation.content.CONTROL_BAY_TEMPLATE
CONTROL_LISTS = {"Buttons": "Button", "Knobs": "Knob", "Touches": "Touch", "Leds": "Led", "LedRings": "LedRing"}


def physical_controls(system):
    """Per physical bay template: {control list: set of names}."""
    result = {}
    for bay in ET.parse(os.path.join(system, "PhysicalDesk", "Bays.xml")).getroot():
        lists = {}
        for name in CONTROL_LISTS:
            element = bay.find(name)
            lists[name] = {c.findtext("Name") for c in element} if element is not None else set()
        result[bay.findtext("Name")] = lists
    return result


def layout_file(folder, model):
    variant = f"buttons_{model}.xml"
    return variant if os.path.exists(os.path.join(folder, variant)) else "buttons.xml"


def style_of(shape, unlit, lit):
    """The look's name of a written key's shape and cells ("?" for none)."""
    return next((name for name, look in emulation.content.STYLES.items() if look == (shape, unlit, lit)), "?")


def read_layout(path):
    """{area: [Key]} of a written buttons file."""
    areas = {}
    for area in ET.parse(path).getroot().findall("Area"):
        buttons = []
        for button in area.findall("Buttons/Button"):
            width = button.findtext("Position/Width") or "1"
            activate = button.findtext("Activate") or ""
            style = style_of(button.findtext("Type"), button.findtext("Leds/InactiveLed"),
                             button.findtext("Leds/ActiveLed"))
            buttons.append(emulation.content.Key(
                button.findtext("Name"), int(button.findtext("Position/X")), int(button.findtext("Position/Y")),
                style, button.findtext("Label") or "", button.findtext("Leds/LedIndex") or "",
                "" if activate == "Nothing" else activate, int(width), button.get("ProductName")))
        areas[area.findtext("Name")] = tuple(buttons)
    return areas


def read_labels(path):
    """{area: [Label]} of a written labels file."""
    areas = {}
    for area in ET.parse(path).getroot().findall("Area"):
        areas[area.findtext("Name")] = tuple(
            emulation.content.Label(label.findtext("Name"), int(label.findtext("Position/X")),
                                    int(label.findtext("Position/Y")), label.findtext("Type"),
                                    label.findtext("Label") or "", label.get("ProductName"))
            for label in area.findall("Labels/Label"))
    return areas


SPAN = re.compile(r"inline constexpr Span (k\w+)(\[\])?\s*(?:=\s*)?\{(.*?)\};", re.S)


def spans():
    """The spans of the shared geometry header, by name: (first, last) or a list of them."""
    found = {}
    for name, array, body in SPAN.findall(emulation.GEOMETRY.read_text(encoding="utf-8")):
        pairs = [tuple(int(v) for v in pair) for pair in re.findall(r"\{?\s*(-?\d+),\s*(-?\d+)\s*\}?", body)]
        found[name] = pairs if array else pairs[0]
    return found


def master_key_faults(file, areas):
    """The F keys whose cell does not hold the span the mouse finds them by."""
    grid, found_spans, found = emulation.geometry(), spans(), []
    for key in areas.get("BottomRightFKeys", ()):
        if key.name not in emulation.content.MASTER_SPANS:
            found.append(f"{file} BottomRightFKeys: the key '{key.name}' has no span of the mouse")
            continue
        name, index = emulation.content.MASTER_SPANS[key.name]
        first, last = found_spans[name][index] if index is not None else found_spans[name]
        left, top, right, bottom = emulation.cell(key.column, key.row, key.width, grid)
        rows = (0, grid["kMasterSetupUserBelowY"] - 1) if index is None else found_spans["kMasterFunctionRow"]
        if not (left <= first and last < right and top <= rows[1] and bottom > rows[0]):
            found.append(f"{file} BottomRightFKeys: the key '{key.name}' at cell {key.column},{key.row} does not hold "
                         f"the mouse's span {first}..{last} of {name}")
    return found


def unbound_lamps(model, file, areas):
    """The keys whose lamp id the area's control definition for the model does not bind."""
    desk = guicontrols_pages.desk
    group = next(g for g, _height in desk.GROUPS if model in g)
    bound = {area[1]: set(guicontrols_pages.desk_lamps(area, group)) for area in desk.AREAS}
    bound["TopLeft"].add(21)
    master = set(desk.MASTER_LAMPS)
    found = []
    for area, keys in areas.items():
        ids = master | {39} if area in emulation.content.MASTER_AREAS else bound.get(area, set())
        for key in keys:
            if not emulation.sees(key.products, model) or key.led in (emulation.content.NO_LAMP, ""):
                continue
            number = key.led[len("LED_"):]
            if not number.isdigit() or int(number) not in ids:
                found.append(f"{model}: {file} {area}: the lamp '{key.led}' of '{key.name}' is bound by no id of "
                             f"the area's control definition")
    return found


def panel_sizes(system, model):
    """{panel: (width, height)} of the emulation windows as the model sees them."""
    sizes = {}
    for window in ET.parse(os.path.join(system, SIZES_FILE)).getroot().findall("EmulationWindow"):
        name = next((n.text for n in window.findall("Name") if visible(n, model)), None)
        size = next((s for s in window.findall("Size") if visible(s, model)), None)
        if visible(window, model) and size is not None and name not in sizes:
            sizes[name] = (int(size.findtext("Width")), int(size.findtext("Height")))
    return sizes


def unreachable(model, file, areas, sizes):
    """The buttons whose cell the mouse cannot reach on the model."""
    grid = emulation.geometry()
    found = []
    for area, buttons in areas.items():
        if area not in emulation.content.AREA_WINDOWS:
            continue
        panel, first_y = emulation.content.AREA_WINDOWS[area]
        top = grid[first_y] if first_y else 0
        if panel not in sizes:
            found.append(f"{model}: {file} {area}: no panel '{panel}' to look the area up in")
            continue
        width, height = sizes[panel]
        for key in buttons:
            if not emulation.sees(key.products, model):
                continue
            left, cell_top, right, bottom = emulation.cell(key.column, key.row, key.width, grid)
            if left < 0 or right > width or cell_top < top or bottom > height:
                found.append(f"{model}: {file} {area}: the button '{key.name}' at cell {key.column},{key.row} lies "
                             f"outside '{panel}' ({width} x {height}) from y {top}, where the mouse looks it up")
    return found


def meant_for(element, model):
    """Whether the element's product list names the model itself (or there is
    none): the substring test of the XML service also lets an element marked
    Ke1k reach the Ke1."""
    names = element.get("ProductName")
    return names is None or model in [name.strip() for name in names.split(",")]


def status_paths(system, model):
    """(parameter, attribute, path) of every physical-desk path the model's
    own shortcuts and help texts name, and the findings of a shortcut that
    reaches the model only by the substring test yet comes before one of the
    model's own with the same keys (a key runs the first shortcut of its
    keys, so the model's own would never run)."""
    name = "Status_Ke1.xml" if model == "Ke1" and os.path.exists(
        os.path.join(system, "status", "Status_Ke1.xml")) else "Status.xml"
    found = []
    hiding = []
    for category in ET.parse(os.path.join(system, "status", name)).getroot().find("Categories"):
        if not visible(category, model) or category.findtext("Name") != "Offline Editor":
            continue
        for parameter in category.find("Parameters"):
            which = parameter.findtext("Name")
            if not visible(parameter, model) or which not in ("Keyboard Shortcuts", "Help Texts"):
                continue
            foreign = {}
            for attribute in parameter.find("Attributes"):
                if not visible(attribute, model):
                    continue
                values = [v.text or "" for v in attribute.iter("InitialValue") if visible(v, model)]
                keys = values[0].lower() if values else ""
                if not meant_for(attribute, model):
                    foreign.setdefault(keys, attribute.findtext("Name"))
                    continue
                if which == "Keyboard Shortcuts" and keys in foreign:
                    hiding.append(f"{model}: status '{which}' / '{foreign[keys]}' reaches the model only by the "
                                  f"product filter's substring test and hides its '{attribute.findtext('Name')}' "
                                  f"of the same keys")
                entry = 1 if which == "Keyboard Shortcuts" else 0
                if len(values) > entry and values[entry].startswith("PhysicalDesk\\"):
                    found.append((which, attribute.findtext("Name"), values[entry]))
    return found, hiding


def resolves(path, controls):
    parts = path.split("\\")
    # PhysicalDesk\Bays\<bay>\<list>\<control>\Attributes\Value
    return (len(parts) == 7 and parts[1] == "Bays" and parts[2] == CONTROL_BAY and parts[5] == "Attributes"
            and parts[6] == "Value" and parts[4] in controls.get(parts[3], set()))


def check(folder, system):
    faults = []
    templates = physical_controls(system)
    layouts, labels = {}, {}
    for file in sorted(f for f in os.listdir(folder) if f.endswith(".xml")):
        if file.startswith("labels"):
            labels[file] = read_labels(os.path.join(folder, file))
        else:
            layouts[file] = read_layout(os.path.join(folder, file))
    faults += emulation.faults(layouts, labels)
    for file, areas in layouts.items():
        faults += master_key_faults(file, areas)
    for model in MODELS:
        file = layout_file(folder, model)
        template = TEMPLATES.get(file)
        if template not in templates:
            faults.append(f"{model}: {file} names no control-bay template the physical desk has")
            continue
        controls = templates[template]
        faults += unreachable(model, file, layouts.get(file, {}), panel_sizes(system, model))
        faults += unbound_lamps(model, file, layouts.get(file, {}))
        # The drawing reads the master section's areas from buttons.xml on every model.
        faults += unbound_lamps(model, "buttons.xml", {area: layouts.get("buttons.xml", {}).get(area, ())
                                                     for area in emulation.content.MASTER_AREAS})
        for area, buttons in layouts.get(file, {}).items():
            for key in buttons:
                if emulation.sees(key.products, model) and key.name not in controls["Buttons"]:
                    faults.append(f"{model}: {file} {area}: the button '{key.name}' is no button of '{template}'")
        paths, hiding = status_paths(system, model)
        faults += hiding
        for parameter, attribute, path in paths:
            if not resolves(path, controls):
                faults.append(f"{model}: status '{parameter}' / '{attribute}' names '{path}', "
                              f"no control of '{template}'")
    return faults


def main(argv):
    return check_main(check, __doc__, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
