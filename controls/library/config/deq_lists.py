"""The image lists of the dynamic-EQ fields, beside image_lists.py (which holds
them among its rows): the field backgrounds, the BELOW, FAST and SC SOLO keys,
the scale pictures of the threshold (as tall as the field's black encoder patch it covers), the comp/exp amount and the Q (a cell per
image index of the "GUIThreshold", "DynamicEQ CompExp" and "GUIDEQ Q" tables of
system/tables/GuiTables.xml, content/tables.py), each with its " Grey" twin, the
shelf pictures (cell 1 the shelf), the band marker, the brand logo lit and
unlit, and the meters: the comp/exp field's segments (cells: centre, lit right,
lit left, dark) and the overview's (cells: centre, lit above, lit below, dark).

Rows and styles as image_lists.py describes them; COUNTS: the cell counts
the fields index, as PART_COUNTS there.
"""

from collections import namedtuple

# The rows of image_lists.py.
ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))

# The cells of the scale pictures, as many as their tables give image indexes.
THRESHOLD_CELLS = 25
COMP_EXP_CELLS = 21
Q_CELLS = 31

DEQ_LISTS = (
    *(ImageList(f"TCX DEQ Background {word}", 100, 86, 1, "alpha", "texture",
                {"base": base, "grain": grain, "edge": "Grey 59"})
      for word, base, grain in (("Light", "DEQ Bright", "DEQ Dark"), ("Dark", "DEQ Dark", "Grey 40"),
                                ("Blank", "Field Dark", "Grey 40"))),
    *(ImageList(f"DEQ {name} {word}", 52, 16, 1, "alpha", "key",
                {"faces": (f"DEQ {face}",), "border": "Grey 120", "states": (state,), "caption": caption,
                 "font": "Function Key"})
      for name, caption in (("BELOW", "BELOW"), ("FAST", "FAST"), ("SCSOLO", "SC SOLO"))
      for word, face, state in (("ON", "Indication", "lit"), ("OFF", "Bright", "off"))),
    *(ImageList(f"DEQ Threshold{grey}", 28, 78, THRESHOLD_CELLS, "alpha", "bar",
                {"lit": "Grey 120" if grey else "DEQ Indication", "unlit": "Grey 40", "orientation": "vertical"})
      for grey in ("", " Grey")),
    *(ImageList(f"DEQ COMP/EXP{grey}", 84, 14, COMP_EXP_CELLS, "alpha", "bar",
                {"lit": "Grey 120" if grey else "DEQ Indication", "unlit": "Grey 40", "orientation": "horizontal",
                 "centre": COMP_EXP_CELLS // 2})
      for grey in ("", " Grey")),
    *(ImageList(f"EQ Q{grey}", 54, 46, Q_CELLS, "alpha", "knob",
                {"lit": "Grey 120" if grey else "DEQ Indication", "track": "Grey 59", "cap": "Grey 70"})
      for grey in ("", " Grey")),
    *(ImageList(f"EQ {side} Shelf{grey}", 54, 46, 2, "alpha", "text",
                {"texts": ("", caption), "font": "Function Key", "colour": "Grey 120" if grey else "DEQ Indication"})
      for side, caption in (("Locut", "LO SHELF"), ("Hicut", "HI SHELF"))
      for grey in ("", " Grey")),
    ImageList("EQ EYE", 12, 8, 1, "alpha", "glyph", {"cells": (("dot", "DEQ Indication"),)}),
    *(ImageList(f"Pelmar Logo {word}", 34, 12, 1, "alpha", "text",
                {"texts": ("PELMAR",), "font": "InputControl", "colour": colour})
      for word, colour in (("ON", "DEQ Indication"), ("OFF", "Grey 120"))),
    ImageList("Pelmar CompExp Meter", 4, 8, 4, "alpha", "led",
              {"cells": ("White", "Meter Segment Colour Green", "Meter Segment Colour Yellow", "Grey 45")}),
    ImageList("Pelmar Touchfield Meter", 6, 2, 4, "alpha", "led",
              {"cells": ("White", "Meter Segment Colour Yellow", "Meter Segment Colour Green", "Grey 45")}),
)

COUNTS = {
    "Pelmar CompExp Meter": 4, "Pelmar Touchfield Meter": 4, "EQ Locut Shelf": 2, "EQ Hicut Shelf": 2,
    "EQ Locut Shelf Grey": 2, "EQ Hicut Shelf Grey": 2, "DEQ Threshold": THRESHOLD_CELLS,
    "DEQ Threshold Grey": THRESHOLD_CELLS, "DEQ COMP/EXP": COMP_EXP_CELLS, "DEQ COMP/EXP Grey": COMP_EXP_CELLS,
    "EQ Q": Q_CELLS, "EQ Q Grey": Q_CELLS,
}
