"""Writes system/emulation, the layout of the emulated control bay, from the
tables of plugins/tactronixemulation/config/emulation_content.py with the
grid of plugins/tactronixemulation/include/tactronixemulation/
EmulationGeometry.h: buttons.xml and buttons_Ke1.xml (every key's name,
activation, cell, look and lamp) and labels.xml and labels_Ke1.xml (the
printed labels).

    python3 -m content emulation OUTPUT_FOLDER
"""

import re
from xml.sax.saxutils import escape, quoteattr

from content import descriptions

content = descriptions.table_module("tactronixemulation", "emulation_content")

SOURCE = "plugins/tactronixemulation/config/emulation_content.py"
GEOMETRY = descriptions.ROOT / "plugins/tactronixemulation/include/tactronixemulation/EmulationGeometry.h"
CONSTANT = re.compile(r"inline constexpr std::int32_t (k\w+) = (-?\d+);")

# The image cells of each list of the emulation, by name, in cell order (the
# drawing controls' table, controls/framework/src/EmulationControl.cpp).
CELLS = {
    "Emulation Button Big": ("RECT_WHITE", "RECT_GREEN", "RECT_RED", "RECT_ORANGE", "RECT_BLUE", "RECT_PURPLE",
                             "RECT_YELLOW"),
    "Emulation Button Small": ("RECTSMALL_WHITE_DARK", "RECTSMALL_RED_DARK", "RECTSMALL_YELLOW_DARK",
                               "RECTSMALL_WHITE_LIGHT", "RECTSMALL_RED_LIGHT", "RECTSMALL_YELLOW_LIGHT"),
    "Emulation Button Round": ("ROUND_WHITE", "ROUND_BLUE", "ROUND_WHITE_LIGHT", "ROUND_BLUE_LIGHT"),
    "Emulation Button Clear Solo": ("LONGROUNDED_WHITE", "LONGROUNDED_RED", "LONGROUNDED_BLUE"),
    "Emulation Button Arrow": ("TRI_LEFT_WHITE", "TRI_LEFT_BLUE", "TRI_RIGHT_WHITE", "TRI_RIGHT_BLUE", "TRI_UP_WHITE",
                               "TRI_UP_YELLOW", "TRI_DOWN_WHITE", "TRI_DOWN_YELLOW"),
    "Emulation Button Wide": ("WIDE_WHITE",),
}

# The lamps a drawing control knows: the control bay's 55 and the master
# section's 19 index names.
CONTROL_BAY_LEDS = ("LED_INDEX_INVALID",) + tuple(
    f"LED_{n}" for n in (*range(11, 20), *range(21, 30), 32, 34, 36, 37, 38, 42, 44, 46, 47, 48, 52, 54,
                         *range(61, 65), *range(110, 117), *range(210, 217), 315, 415, *range(120, 124)))
MASTER_LEDS = ("FIRST_LED_INDEX",) + tuple(f"LED_{n}" for n in range(30, 47)) + ("LAST_LED_INDEX",)

# The columns a label spans, by its shape.
LABEL_SPAN = {"TYPE_LABEL_2_TOP": 2, "TYPE_LABEL_2_BOTTOM": 2, "TYPE_LABEL_3": 3, "TYPE_LABEL_5_TOP": 5}
LABEL_SHAPES = ("TYPE_LABEL_1", "TYPE_LABEL_2_TOP", "TYPE_LABEL_2_BOTTOM", "TYPE_LABEL_3", "TYPE_LABEL_5_TOP",
                "TYPE_LABEL_MULTILINE")


def geometry():
    """The integer constants of the shared geometry header, by name."""
    return {name: int(value) for name, value in CONSTANT.findall(GEOMETRY.read_text(encoding="utf-8"))}


def cell(column, row, width, grid=None):
    """The window pixels of a button's cell: (left, top, right, bottom), right
    and bottom excluded, as the emulation's mouse finds it."""
    grid = grid or geometry()
    width = width or 1
    return (grid["kGridLeft"] + grid["kGridCellWidth"] * column, grid["kGridTop"] + grid["kGridCellHeight"] * row,
            grid["kGridRightInset"] + grid["kGridCellWidth"] * (column + width),
            grid["kGridBottom"] + grid["kGridCellHeight"] * row)


def sees(products, model):
    """Whether a model sees an element of the product list (None: every
    model), by the substring rule of the product filter."""
    return products is None or model in products


def file_models(file):
    return content.FILE_MODELS[file].split(",")


def key_faults(file, area, keys, model, grid):
    """What one area's keys break for one model: a cell outside the grid, two
    records on one cell, a name twice, an unknown look or lamp."""
    columns, rows = grid["kGridColumns"], grid["kGridRows"]
    leds = content_leds(area)
    found = []
    names = set()
    taken = {}
    for key in keys:
        if not sees(key.products, model):
            continue
        where = f"{file} {area} ({model}): {key.name}"
        if key.name in names:
            found.append(f"{where} twice")
        names.add(key.name)
        if key.style not in content.STYLES:
            found.append(f"{where}: no look '{key.style}'")
        if key.led not in leds:
            found.append(f"{where}: the lamp '{key.led}' is none the area's control knows")
        column, row, width = key.column, key.row, key.width
        if column < 0 or row < 0 or width < 1 or column + width > columns or row >= rows:
            found.append(f"{where} outside the grid of {columns} x {rows} cells")
        for c in range(column, column + width):
            if (c, row) in taken:
                found.append(f"{where} and {taken[(c, row)]} share the cell {c},{row}")
            taken.setdefault((c, row), key.name)
    return found, taken


def content_leds(area):
    return MASTER_LEDS if area in content.MASTER_AREAS else CONTROL_BAY_LEDS


def label_faults(file, area, labels, model, taken, grid):
    found = []
    for label in labels:
        if not sees(label.products, model):
            continue
        where = f"{file} {area} ({model}): the label {label.name}"
        if label.shape not in LABEL_SHAPES:
            found.append(f"{where}: no label shape '{label.shape}'")
        span = LABEL_SPAN.get(label.shape, 1)
        if label.column < 0 or label.row < 0 or label.column + span > grid["kGridColumns"] or \
                label.row >= grid["kGridRows"]:
            found.append(f"{where} outside the grid")
        for c in range(label.column, label.column + span):
            if (c, label.row) in taken:
                found.append(f"{where} and {taken[(c, label.row)]} share the cell {c},{label.row}")
            taken.setdefault((c, label.row), label.name)
    return found


def faults(layouts=None, labels=None):
    """What the tables break: an area missing, a key or label outside the
    grid or on a cell another record of the area takes for a model that sees
    both, a name twice, a look or a lamp the drawing does not know, a lit or
    unlit cell that is not of its shape's list, and master-section areas that
    differ between the files (the mouse reads the model's file, the drawing
    buttons.xml)."""
    grid = geometry()
    layouts = layouts or content.LAYOUTS
    labels = labels or content.LABELS
    found = []
    for shape, unlit, lit in content.STYLES.values():
        for name in (unlit, lit):
            if name not in CELLS.get(content.SHAPE_LISTS.get(shape), ()):
                found.append(f"the cell '{name}' is none of the list of {shape}")
    for file, areas in layouts.items():
        label_file = file.replace("buttons", "labels")
        for area in content.AREAS:
            if area not in areas:
                found.append(f"{file}: no area {area}")
                continue
            for model in file_models(file):
                more, taken = key_faults(file, area, areas[area], model, grid)
                found += more
                found += label_faults(label_file, area, labels.get(label_file, {}).get(area, ()), model, taken, grid)
        for area in content.MASTER_AREAS:
            if areas.get(area) != layouts["buttons.xml"].get(area):
                found.append(f"{file}: the master-section area {area} differs from buttons.xml's")
    return sorted(set(found), key=found.index)


def product_attribute(products):
    return "" if products is None else f" ProductName={quoteattr(products)}"


def layout_xml(file, areas):
    grid = geometry()
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The control-bay layout of the emulated surface, in cells of {grid['kGridCellWidth']} by "
             f"{grid['kGridCellHeight']} pixels. Generated by {SOURCE}; do not edit. -->",
             "<Areas>"]
    for area in content.AREAS:
        lines += ["  <Area>", f"    <Name>{escape(area)}</Name>", "    <Buttons>"]
        for key in areas[area]:
            shape, unlit, lit = content.STYLES[key.style]
            lines += [f"      <Button{product_attribute(key.products)}>",
                      f"        <Name>{escape(key.name)}</Name>",
                      f"        <Type>{shape}</Type>",
                      f"        <Label>{escape(key.label)}</Label>",
                      f"        <Activate>{escape(key.activate or 'Nothing')}</Activate>",
                      f"        <Position><X>{key.column}</X><Y>{key.row}</Y><Width>{key.width}</Width></Position>",
                      f"        <Leds><LedIndex>{key.led}</LedIndex><InactiveLed>{unlit}</InactiveLed>"
                      f"<ActiveLed>{lit}</ActiveLed></Leds>",
                      "      </Button>"]
        lines += ["    </Buttons>", "  </Area>"]
    lines.append("</Areas>")
    return "\n".join(lines) + "\n"


def labels_xml(file, areas):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The printed labels of the emulated control bay. Generated by {SOURCE}; do not edit. -->",
             "<Areas>"]
    for area in content.AREAS:
        lines += ["  <Area>", f"    <Name>{escape(area)}</Name>", "    <Labels>"]
        for label in areas.get(area, ()):
            lines += [f"      <Label{product_attribute(label.products)}>",
                      f"        <Name>{escape(label.name)}</Name>",
                      f"        <Type>{label.shape}</Type>",
                      f"        <Label>{escape(label.text)}</Label>",
                      f"        <Position><X>{label.column}</X><Y>{label.row}</Y></Position>",
                      "      </Label>"]
        lines += ["    </Labels>", "  </Area>"]
    lines.append("</Areas>")
    return "\n".join(lines) + "\n"


def files():
    found = faults()
    if found:
        raise descriptions.TableError("; ".join(found))
    written = {file: layout_xml(file, areas) for file, areas in content.LAYOUTS.items()}
    written.update({file: labels_xml(file, areas) for file, areas in content.LABELS.items()})
    return written


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
