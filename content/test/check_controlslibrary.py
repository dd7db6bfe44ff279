"""Checks system/controls/ControlsLibrary, the controls library's palette,
fonts and image lists with their pictures:

    python3 -m content.test.check_controlslibrary CONTROLS_FOLDER SYSTEM_FOLDER

- every model sees each colour, font and image-list name once among the
  entries meant for it (no "ProductName", or one that names it), and no
  model reads an entry meant for another (the library's filter admits by
  part of a name: "Ke1" reads what "Ke1k" is given when it comes first);
- the palette and the fonts hold the names the controls' Parts give (149
  and 103), every face resolves through fontconfig to the family meant for
  it (fonts.py FAMILIES), and every colour and font a picture's recipe names
  is in the tables (controls/library/config);
- every image list holds the cell count the Parts fix for it
  (image_lists.PART_COUNTS), and every picture it names is there, a PNG as
  wide as its cells together and as high as one.
The library's own reader reads the files back for every model in
controls/library/test (ShippedControlsLibrary).
"""

import os
import struct
import subprocess
import sys

from content import controlslibrary
from content.test import check_main, foreign_elements, parsed_root

FOLDER = controlslibrary.FOLDER
FILES = (("ImageListLibrary.xml", "ImageList"), ("Palette.xml", "Colour"), ("Fonts.xml", "Font"))


def admitted(element, model):
    products = element.get("ProductName")
    return products is None or model in {name.strip() for name in products.split(",")}


def name_faults(root, entry, where):
    faults = []
    for model in controlslibrary.MODELS:
        seen = set()
        for element in root.iter(entry):
            if not admitted(element, model):
                continue
            name = element.findtext("Name")
            if name in seen:
                faults.append(f"{where}: {model} is given '{name}' twice")
            seen.add(name)
    return faults


def png_size(path):
    """(width, height) of a PNG file, None for any other file."""
    with open(path, "rb") as picture:
        head = picture.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def family_of(face):
    """The family fontconfig gives for the face."""
    result = subprocess.run(["fc-match", "-f", "%{family}", face], capture_output=True, text=True)
    return result.stdout.split(",")[0].strip() if result.returncode == 0 else ""


def font_faults(root, where):
    faults = []
    families = controlslibrary.fonts.FAMILIES
    for face in sorted({element.findtext("FontName") for element in root.iter("Font")}):
        wanted = families.get(face)
        if wanted is None:
            faults.append(f"{where}: the face '{face}' is none of fonts.py FAMILIES")
        elif family_of(face) != wanted:
            faults.append(f"{where}: the face '{face}' resolves to '{family_of(face)}', not to '{wanted}'")
    return faults


def recipe_faults(image_lists, palette_rows, per_group, font_rows):
    """Every colour and font the lists' recipes name, for every model, against the tables given."""
    faults = []
    colours = {row.name for row in palette_rows} | {row.name for row in per_group}
    fonts = {row.name for row in font_rows}
    for row in image_lists:
        for key, value in row.params.items():
            items = value if isinstance(value, tuple) else (value,)
            for item in items:
                if isinstance(item, tuple):
                    item = item[1]
                if key in controlslibrary.COLOUR_KEYS and isinstance(item, str) and item not in colours:
                    faults.append(f"image list '{row.name}': {key} names the colour '{item}', which the palette lacks")
                if key in controlslibrary.FONT_KEYS and item not in fonts:
                    faults.append(f"image list '{row.name}': {key} names the font '{item}', which fonts.py lacks")
    return faults


def picture_faults(root, folder, where):
    faults = []
    counts = controlslibrary.image_lists.PART_COUNTS
    for element in root.iter("ImageList"):
        name = element.findtext("Name")
        count = int(element.findtext("ImageCount") or "0")
        width, height = int(element.findtext("ImageWidth") or "0"), int(element.findtext("ImageHeight") or "0")
        if name in counts and counts[name] != count:
            faults.append(f"{where}: '{name}' has {count} cells, the Parts give {counts[name]}")
        for bitmap in element.iter("Bitmap"):
            path = os.path.join(folder, *bitmap.text.split("\\"))
            if not os.path.isfile(path):
                faults.append(f"{where}: '{name}' names the picture {bitmap.text}, which is not there")
                continue
            size = png_size(path)
            if size != (count * width, height):
                faults.append(f"{where}: the picture {bitmap.text} of '{name}' is {size}, not "
                              f"{(count * width, height)} ({count} cells of {width} x {height})")
    return faults


def check(controls, system):
    del system
    folder = os.path.join(controls, FOLDER)
    faults = []
    roots = {}
    for file, entry in FILES:
        path = os.path.join(folder, file)
        where = f"controls/{FOLDER}/{file}"
        if not os.path.isfile(path):
            faults.append(f"{where} is missing")
            continue
        root = roots[file] = parsed_root(path)
        faults += name_faults(root, entry, where)
        faults += foreign_elements(root, controlslibrary.MODELS, f"{where}: ")
    if "Palette.xml" in roots:
        names = {element.findtext("Name") for element in roots["Palette.xml"].iter("Colour")}
        if len(names) != controlslibrary.palette.NAME_COUNT:
            faults.append(f"controls/{FOLDER}/Palette.xml holds {len(names)} names, the Parts give "
                          f"{controlslibrary.palette.NAME_COUNT}")
    if "Fonts.xml" in roots:
        names = {element.findtext("Name") for element in roots["Fonts.xml"].iter("Font")}
        if len(names) != controlslibrary.fonts.NAME_COUNT:
            faults.append(f"controls/{FOLDER}/Fonts.xml holds {len(names)} names, the Parts give "
                          f"{controlslibrary.fonts.NAME_COUNT}")
        faults += font_faults(roots["Fonts.xml"], f"controls/{FOLDER}/Fonts.xml")
    if "ImageListLibrary.xml" in roots:
        faults += picture_faults(roots["ImageListLibrary.xml"], folder, f"controls/{FOLDER}/ImageListLibrary.xml")
    faults += recipe_faults(controlslibrary.image_lists.IMAGE_LISTS, controlslibrary.palette.COLOURS,
                            controlslibrary.palette.PER_GROUP, controlslibrary.fonts.FONTS)
    return faults


if __name__ == "__main__":
    sys.exit(check_main(check, __doc__, sys.argv))
