"""The image lists of the routing pages, beside image_lists.py (which holds
them among its rows): the insert page's page, setup, select, link, label,
send and return keys and its divider; the patch page's keys (blue for input
patching, red for output patching, bright when selected) and its menu keys;
the tie-lines page's IN and OUT keys and its ISOLATE ALL key; the monitoring
setup page's background and its keys in five colours (each a Deselect and a
Select picture). Every key is drawn without its caption: the pages write
their captions over it, black on a lit key and white on an unlit one.

Rows and styles as image_lists.py describes them; COUNTS: the cell counts
the pages index, as PART_COUNTS there.
"""

from collections import namedtuple

# The rows of image_lists.py.
ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))


# (name, width, height, face when off or None, face when on or None): the insert page's keys.
_INSERT_KEYS = (
    ("SCREEN INSERT PAGE Button", 48, 48, "Grey 59", "Selection Label"),
    ("SCREEN INSERT SETUP Button", 48, 48, "Grey 59", "Orange"),
    ("SCREEN INSERT SELECT Button", 44, 48, "Patch In", "Patch In Indication"),
    ("SCREEN INSERT SELECT LINKED Button", 44, 98, "Patch In", "Patch In Indication"),
    ("SCREEN INSERT FX SELECT Button", 44, 48, "FX Dark", "FX Indication"),
    ("SCREEN INSERT FX SELECT LINKED Button", 44, 98, "FX Dark", "FX Indication"),
    ("SCREEN INSERT SETUP LINK Button", 40, 98, "Grey 59", "Orange"),
    ("SCREEN INSERT LABEL Button", 98, 48, "Grey 45", None),
    ("SCREEN INSERT LABEL STEREO Button", 98, 98, "Grey 45", None),
    ("SCREEN INSERT FX LABEL Button", 98, 48, "FX Box", None),
    ("SCREEN INSERT FX LABEL STEREO Button", 98, 98, "FX Box", None),
    ("SCREEN INSERT SEND Button", 44, 48, "Patch Out", None),
    ("SCREEN INSERT RETURN Button", 44, 48, "Patch In", None),
    ("SCREEN TIE_LINES IN Button", 44, 48, "Patch In", None),
    ("SCREEN TIE_LINES OUT Button", 48, 48, "Patch Out", None),
)

# A key: an unlit face in a dark border, a lit one in a light border.
_BORDERS = {False: "Grey 85", True: "Grey 120"}

ROUTING_LISTS = (
    *(ImageList(f"{name} {word}", width, height, 1, "alpha", "key",
                {"faces": (face,), "border": _BORDERS[word == "ON"], "states": ("lit" if word == "ON" else "off",)})
      for name, width, height, off, on in _INSERT_KEYS
      for word, face in (("OFF", off), ("ON", on)) if face is not None),
    ImageList("SCREEN INSERT Divider", 2, 170, 1, "alpha", "fill", {"colour": "Grey 85"}),
    # The patch page: a 50-pixel key of the grid and NONE, a 100-pixel menu or submenu key.
    *(ImageList(name, 48, 48, 1, "alpha", "key",
                {"faces": (face,), "border": _BORDERS[lit], "states": ("lit" if lit else "off",)})
      for name, face, lit in (("SCREEN PATCHING Blue Button OFF", "Patch In", False),
                              ("SCREEN PATCHING Input Button ON", "Patch In Indication", True),
                              ("SCREEN PATCHING Red Button OFF", "Patch Out", False),
                              ("SCREEN PATCHING Output Button ON", "Patch Out Indication", True))),
    *(ImageList(name, 98, 48, 1, "alpha", "key",
                {"faces": (face,), "border": _BORDERS[lit], "states": ("lit" if lit else "off",)})
      for name, face, lit in (("SCREEN PATCHING MENU Blue Button OFF", "Patch In Bright", False),
                              ("SCREEN PATCHING MENU Red Button OFF", "Patch Out Bright", False),
                              ("SCREEN PATCHING MENU Button ON", "Selection Label", True))),
    # The tie-lines page's ISOLATE ALL key, its caption written in its middle.
    *(ImageList(f"Tielines IsolateAll {word}", 96, 36, 1, "alpha", "key",
                {"faces": (face,), "border": _BORDERS[lit], "states": ("lit" if lit else "off",)})
      for word, face, lit in (("Deselect", "Grey 59", False), ("Select", "Isolation", True))),
    # The monitoring setup page.
    ImageList("SCREEN Monitor Setup Background", 800, 300, 1, "opaque", "fill", {"colour": "MENU Dark"}),
    *(ImageList(f"SCREEN Monitor Setup {kind} {word}", width, 46, 1, "alpha", "key",
                {"faces": (face,), "border": _BORDERS[word == "Select"],
                 "states": ("lit" if word == "Select" else "off",)})
      for kind, width, off, on in (("Blue Button", 46, "Patch In", "Patch In Indication"),
                                   ("Grey Button", 46, "Grey 59", "Selection Label"),
                                   ("Red Button", 46, "Patch Out", "Red"),
                                   ("Orange Button", 46, "FILTER Dark", "Orange"),
                                   ("Label", 98, "Grey 45", "MON Indication"))
      for word, face in (("Deselect", off), ("Select", on))),
)

COUNTS = {row.name: 1 for row in ROUTING_LISTS}
