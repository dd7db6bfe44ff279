"""The controls-library check on the built area and on copies of it broken in
known ways: the built area has no finding, each broken copy the one it was
broken for; and a recipe that names a colour or a font the tables lack.

    python3 -m content.test.check_controlslibrary_test SYSTEM_FOLDER
"""

import sys

from content import controlslibrary
from content.test import check_built_and_broken, check_controlslibrary

LIBRARY = "ControlsLibrary/"
# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("a colour given twice", LIBRARY + "Palette.xml", "<Name>Grey 40</Name>", "<Name>Grey 45</Name>",
     "is given 'Grey 45' twice"),
    ("a name the Parts give missing", LIBRARY + "Fonts.xml", "<Name>TestFont</Name>", "<Name>Value</Name>",
     "the Parts give 103"),
    ("an entry another model reads first", LIBRARY + "Palette.xml", 'ProductName="Ke5k,Ke7k"', 'ProductName="Ke1k"',
     "Ke1 sees it too"),
    ("a face of no family", LIBRARY + "Fonts.xml", "<FontName>DejaVu Sans Mono</FontName>",
     "<FontName>Zelk Typewriter</FontName>", "the face 'Zelk Typewriter' is none of"),
    ("a count the Parts do not give", LIBRARY + "ImageListLibrary.xml",
     "<ImageHeight>12</ImageHeight><ImageCount>9</ImageCount>", "<ImageHeight>12</ImageHeight><ImageCount>8</ImageCount>",
     "'Iso Trim Copy' has 8 cells, the Parts give 9"),
    ("a picture that is not there", LIBRARY + "ImageListLibrary.xml", "pictures\\Iso Trim Copy.png",
     "pictures\\Iso Trim Copies.png", "which is not there"),
    ("a picture of another size", LIBRARY + "ImageListLibrary.xml", "<ImageWidth>100</ImageWidth>",
     "<ImageWidth>90</ImageWidth>", "not (90, 86)"),
]


def recipe_failures():
    rows = list(controlslibrary.image_lists.IMAGE_LISTS)
    rows[0] = rows[0]._replace(params={"cells": (("dot", "Isolation Pink"),)})
    rows.append(rows[1]._replace(name="Captioned", style="text", params={"texts": ("1",), "font": "Huge Font",
                                                                           "colour": "White"}))
    found = check_controlslibrary.recipe_faults(rows, controlslibrary.palette.COLOURS,
                                                controlslibrary.palette.PER_GROUP, controlslibrary.fonts.FONTS)
    failures = 0
    for words in ("the colour 'Isolation Pink'", "the font 'Huge Font'"):
        if not any(words in fault for fault in found):
            print(f"a recipe naming {words}: no finding among {found}")
            failures += 1
    return failures


def main(argv):
    status = check_built_and_broken("check_controlslibrary", "controls", argv[1], FAULTS)
    return 1 if recipe_failures() or status else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
