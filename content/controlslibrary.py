"""Writes system/controls/ControlsLibrary: the controls library's palette
(Palette.xml), fonts (Fonts.xml) and image lists (ImageListLibrary.xml), from
the tables of controls/library/config, and the recipes of the image lists'
pictures, which ZelkPicturePainter paints into its pictures/ folder.

    python3 -m content controlslibrary RECIPE_FILE CONTROLS_FOLDER

Written once for every model: an entry meant for some models only carries
their names in "ProductName". The library's product filter is a substring
test (a Ke1 reads an entry marked "Ke1k"), so of the entries of one name a
model's own comes before any entry whose list holds a name containing it.
A picture whose colours differ between models is painted once per distinct
recipe, each under a "Bitmap" of its models.

A recipe line: picture file (below the folder), cell width, cell height,
cell count, kind, style, then the style's parameters as name=value, every
colour as #RRGGBB, every font as face|size|weight|italic, a sequence's items
joined by ";", each value %-escaped (content.controlslibrary.escape).
"""

import os
import re
from xml.sax.saxutils import escape as xml_escape

from content import descriptions

palette = descriptions.control_table_module("library", "palette")
fonts = descriptions.control_table_module("library", "fonts")
image_lists = descriptions.control_table_module("library", "image_lists")

MODELS = ("Ta2", "Ru2r", "Ke1", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
FOLDER = "ControlsLibrary"
PICTURES = "pictures"
SOURCE = "controls/library/config"
# Parameters whose values are colour names and font names.
COLOUR_KEYS = {"colour", "frame", "base", "grain", "edge", "faces", "border", "lit", "track", "cap", "unlit", "cells",
               "colours", "ticks", "backgrounds", "accent", "face", "lamps", "ink", "inks", "window", "rim"}
FONT_KEYS = {"font"}


def ordered(groups):
    """(models, value) pairs in the order the substring filter needs: an entry
    one of whose models is part of another entry's model's name comes first
    (None, every model, comes last)."""
    def shadows(entry):
        models = entry[0] or ()
        others = [name for other in groups if other is not entry for name in (other[0] or ())]
        return any(model in name and model != name for model in models for name in others)
    return sorted(groups, key=lambda entry: (entry[0] is None, not shadows(entry)))


def by_model(value_of):
    """The models grouped by the value value_of(model) gives, in MODELS order:
    [(models, value), ...]; one group of None when every model gets one value."""
    groups = {}
    for model in MODELS:
        groups.setdefault(value_of(model), []).append(model)
    if len(groups) == 1:
        return [(None, next(iter(groups)))]
    return ordered([(tuple(models), value) for value, models in groups.items()])


def colours_of(model):
    """{name: (r, g, b)} of the model's palette."""
    held = {row.name: row.rgb for row in palette.COLOURS}
    for row in palette.PER_GROUP:
        for models, rgb in row.groups:
            if model in models:
                held[row.name] = rgb
    return held


def fonts_by_name():
    return {row.name: row for row in fonts.FONTS}


def products(models):
    return "" if models is None else f' ProductName="{",".join(models)}"'


def text(tag, value):
    return f"<{tag}>{xml_escape(str(value))}</{tag}>"


def palette_file():
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The controls' colours. Generated from {SOURCE}/palette.py; do not edit. -->", "<Colours>"]
    rows = [(row.name, [(None, row.rgb)]) for row in palette.COLOURS]
    rows += [(row.name, ordered(list(row.groups))) for row in palette.PER_GROUP]
    for name, entries in sorted(rows):
        for models, (red, green, blue) in entries:
            lines.append(f"  <Colour{products(models)}>{text('Name', name)}{text('Red', red)}{text('Green', green)}"
                         f"{text('Blue', blue)}</Colour>")
    lines.append("</Colours>")
    return "\n".join(lines) + "\n"


def fonts_file():
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The controls' fonts. Generated from {SOURCE}/fonts.py; do not edit. -->", "<Fonts>"]
    for row in fonts.FONTS:
        italic = "<Italic/>" if row.italic else ""
        lines.append(f"  <Font>{text('Name', row.name)}{text('FontName', row.face)}{text('Size', row.size)}"
                     f"{text('Bold', 1 if row.bold else 0)}{italic}</Font>")
    lines.append("</Fonts>")
    return "\n".join(lines) + "\n"


def escape(value):
    """A recipe value with its separators %-escaped."""
    return re.sub(r"[%\t\n=;|]", lambda match: f"%{ord(match.group()):02X}", str(value))


class RecipeError(descriptions.TableError):
    pass


def resolved(key, value, colours, font_rows, where):
    """A parameter's value as the recipe holds it, for one model."""
    def colour(name):
        if name not in colours:
            raise RecipeError(f"{where}: {key} names the colour '{name}', which the palette lacks")
        return "#%02X%02X%02X" % colours[name]

    def font(name):
        row = font_rows.get(name)
        if row is None:
            raise RecipeError(f"{where}: {key} names the font '{name}', which fonts.py lacks")
        return "|".join(escape(part) for part in (row.face, row.size, 700 if row.bold else 400, int(row.italic)))

    def one(item):
        if item is None:
            return "-"
        if isinstance(item, tuple):  # a glyph and its colour
            return escape(item[0]) + ":" + colour(item[1])
        if key in COLOUR_KEYS and isinstance(item, str):
            return colour(item)
        if key in FONT_KEYS:
            return font(item)
        return escape(item)

    if isinstance(value, tuple):
        return ";".join(one(item) for item in value)
    return one(value)


def recipe(row, model):
    """The recipe fields of the list for the model, without the file name."""
    colours = colours_of(model)
    font_rows = fonts_by_name()
    where = f"image list '{row.name}'"
    fields = [str(row.width), str(row.height), str(row.count), row.kind, row.style]
    fields += [f"{key}={resolved(key, value, colours, font_rows, where)}" for key, value in sorted(row.params.items())]
    return "\t".join(fields)


def picture_name(name):
    """The file name a list's picture gets: its name with every character but
    letters, digits, blanks, "-" and "_" as "_"."""
    return re.sub(r"[^A-Za-z0-9 _-]", "_", name)


def image_list_entries():
    """[(row, [(models, file, recipe), ...])] of every list, its pictures in the order of their Bitmap children."""
    entries = []
    for row in image_lists.IMAGE_LISTS:
        seen = [m for m in MODELS if row.products is None or m in row.products]
        groups = {}
        for model in seen:
            groups.setdefault(recipe(row, model), []).append(model)
        pictures = [(tuple(models), fields) for fields, models in groups.items()]
        if len(pictures) == 1:
            pictures = [(row.products and tuple(row.products), pictures[0][1])]
        else:
            pictures = ordered(pictures)
        base = picture_name(row.name)
        numbered = len(pictures) > 1
        entries.append((row, [(models, f"{base}.{index + 1}.png" if numbered else f"{base}.png", fields)
                              for index, (models, fields) in enumerate(pictures)]))
    return entries


def image_list_file(entries):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The controls' image lists. Generated from {SOURCE}/image_lists.py; do not edit. The pictures are "
             "painted at build time by ZelkPicturePainter. -->", "<ImageLists>"]
    # The rows of one name together, each model's own before those it would also read.
    names = {}
    for row, pictures in entries:
        names.setdefault(row.name, []).append((row.products and tuple(row.products), (row, pictures)))
    for rows in names.values():
        for _, (row, pictures) in ordered(rows):
            bitmaps = "".join(f"<Bitmap{products(models if len(pictures) > 1 else None)}>"
                              f"{PICTURES}\\{xml_escape(file)}</Bitmap>" for models, file, _ in pictures)
            transparent = "<Transparent/>" if row.kind == "masked" else ""
            lines.append(f"  <ImageList{products(row.products and tuple(row.products))}>{text('Name', row.name)}"
                         f"{bitmaps}{text('ImageWidth', row.width)}{text('ImageHeight', row.height)}"
                         f"{text('ImageCount', row.count)}{transparent}</ImageList>")
    lines.append("</ImageLists>")
    return "\n".join(lines) + "\n"


def recipe_file(entries):
    lines = ["# The pictures of system/controls/ControlsLibrary, one a line: file, cell width, cell height, count, "
             "kind, style, parameters (content/controlslibrary.py)."]
    for _, pictures in entries:
        lines += [f"{PICTURES}/{file}\t{fields}" for _, file, fields in pictures]
    return "\n".join(lines) + "\n"


def files():
    entries = image_list_entries()
    return {"ImageListLibrary.xml": image_list_file(entries), "Palette.xml": palette_file(),
            "Fonts.xml": fonts_file()}, recipe_file(entries)


def main(arguments):
    if len(arguments) != 2:
        raise SystemExit(__doc__)
    recipe_path, controls = arguments
    try:
        written, recipes = files()
    except descriptions.TableError as error:
        raise SystemExit(f"error: {error}")
    folder = os.path.join(controls, FOLDER)
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                os.remove(path)
    descriptions.write_files(folder, written)
    os.makedirs(os.path.dirname(os.path.abspath(recipe_path)), exist_ok=True)
    with open(recipe_path, "w", encoding="utf-8") as out:
        out.write(recipes)
