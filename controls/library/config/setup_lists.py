"""The image lists of the setup pages, beside image_lists.py (which holds
them among its rows): the keyboard page's title bar, exit image, label boxes,
colour swatches (the channel label colours) and its keys in each size with
the arrows; the brightness panel's keys; the function key page's panels,
keys, list row and scroll bar; the mute and VCA page's and the talkback
page's panels and keys; the sync page's grounds and keys; the channel link
page's clear key and channel keys (linked, free, not available); the strip
assignment pages' panels, tabs, exit image and source keys. Every key is
drawn without its caption: the pages write their captions over it, black on
a lit key and white (the keyboard: dark grey) on an unlit one.

Rows and styles as image_lists.py describes them; COUNTS: the cell counts
the pages index, as PART_COUNTS there.
"""

from collections import namedtuple

# The rows of image_lists.py.
ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))

# A key: an unlit face in a dark border, a lit one in a light border.
_BORDERS = {False: "Grey 85", True: "Grey 140"}

# The keys of two pictures: (stem, width, height, unlit face, lit face, the two words).
_SELECT = ("Deselect", "Select")
_ON = ("OFF", "ON")
_PAIRS = (
    *((f"SCREEN KEYB Setup Key SZ {size}", width, height, "Grey 170", "Orange", _SELECT)
      for size, width, height in (("50_50", 48, 48), ("150_50", 148, 48), ("75_100", 73, 98), ("125_50", 124, 48),
                                  ("175_50", 173, 48), ("75_50", 74, 48), ("400_50", 399, 48))),
    *((f"SCREEN MAIN MENU Brightness {level}", 98, 48, "Grey 59", "Selection Label", _SELECT)
      for level in ("High", "Medium", "Low")),
    ("MENU SYSTEM DESK Screen Square Button", 49, 49, "Grey 59", "Selection Label", _ON),
    ("SCREEN VCA Setup Button", 98, 48, "Grey 59", "Selection Label", _SELECT),
    ("SCREEN MENU SYNC Small Button", 53, 53, "Grey 59", "Selection Label", _ON),
    ("SCREEN MENU SYNC Large Button", 103, 46, "Grey 59", "Selection Label", _ON),
    ("SCREEN Output Selection Category Button", 98, 48, "Grey 59", "Selection Label", _SELECT),
    ("SCREEN Output Selection Label", 98, 48, "Grey 45", "Grey 120", _SELECT),
)
# The keys of one picture: (name, width, height, face, lit, border).
_SINGLE_KEYS = (
    ("SCREEN PARING Setup Chan Deselect", 96, 48, "Grey 85", False, "Grey 120"),
    ("SCREEN PARING Setup Chan Select", 96, 48, "Orange", True, "Grey 140"),
    ("SCREEN PARING Setup Chan InUse", 96, 48, "Grey 40", False, "Grey 59"),
)


# The label background colours of a channel, swatch 0 the default.
_SWATCHES = (("DFLT", "Grey 59"), ("1", "Red"), ("2", "Orange"), ("3", "Meter Segment Colour Green"),
             ("4", "ZAZO Meter Blue"), ("5", "DEQ Indication"))

SETUP_LISTS = (
    *(ImageList(f"{stem} {word}", width, height, 1, "alpha", "key",
                {"faces": (face,), "border": _BORDERS[lit], "states": ("lit" if lit else "off",)})
      for stem, width, height, off, on, words in _PAIRS
      for word, face, lit in ((words[0], off, False), (words[1], on, True))),
    *(ImageList(name, width, height, 1, "alpha", "key",
                {"faces": (face,), "border": border, "states": ("lit" if lit else "off",)})
      for name, width, height, face, lit, border in _SINGLE_KEYS),
    # The keyboard page (its title bar and exit image also the channel link page's).
    ImageList("SCREEN KEYB Setup Title Bar", 800, 50, 1, "alpha", "fill", {"colour": "MENU Dark", "frame": "Grey 85"}),
    ImageList("SCREEN KEYB Setup Exit Button", 44, 44, 1, "alpha", "glyph",
              {"cells": (("cross", "White"),), "face": "Grey 59"}),
    ImageList("SCREEN KEYB Setup Label Deselect", 88, 30, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 85"}),
    ImageList("SCREEN KEYB Setup Label Select", 88, 30, 1, "alpha", "fill", {"colour": "Blue", "frame": "Grey 140"}),
    ImageList("SCREEN KEYB Setup Long Label Deselect", 150, 30, 1, "alpha", "fill",
              {"colour": "MENU Black", "frame": "Grey 85"}),
    *(ImageList(f"SCREEN KEYB Setup Colour {word} {state}", 48, 48, 1, "alpha", "key",
                {"faces": (face,), "border": "White" if state == "Select" else "Grey 40",
                 "states": ("lit" if state == "Select" else "off",)})
      for word, face in _SWATCHES for state in ("Deselect", "Select")),
    *(ImageList(f"SCREEN KEYB Setup {side} Arrow Key {word}", 48, 48, 1, "alpha", "glyph",
                {"cells": ((glyph, "MENU Black"),), "face": face})
      for side, glyph in (("Left", "arrow-left"), ("Right", "arrow-right"))
      for word, face in (("Deselect", "Grey 170"), ("Select", "Orange"))),

    # The main menu's brightness keys (its SETUP key is the insert page's).

    # The function key page; its title panel and ground also the mute and VCA page's.
    ImageList("Screen Textured Background 800_300", 800, 300, 1, "alpha", "texture",
              {"base": "MENU Dark", "grain": "Grey 40", "edge": "Grey 45"}),
    ImageList("SCREEN VCA Setup Title Panel", 800, 50, 1, "alpha", "fill", {"colour": "Grey 170", "frame": "Grey 140"}),
    ImageList("FUNCTION KEY SETUP Button Panel", 470, 170, 1, "alpha", "fill", {"colour": "Grey 45", "frame": "Grey 85"}),
    ImageList("SCREEN MENU MIDI ScrollBar Up", 50, 46, 1, "alpha", "glyph",
              {"cells": (("triangle-up", "White"),), "face": "Grey 59"}),
    ImageList("SCREEN MENU MIDI ScrollBar Down", 50, 46, 1, "alpha", "glyph",
              {"cells": (("triangle-down", "White"),), "face": "Grey 59"}),
    ImageList("FUNCTION KEY SETUP ScrollBar_BG", 49, 237, 1, "alpha", "fill", {"colour": "Grey 40"}),
    ImageList("SCREEN MENU SHOW Table Row Select", 247, 50, 1, "alpha", "fill",
              {"colour": "Cue List Selection Bright", "frame": "Grey 140"}),

    # The mute and VCA page (its keys also the talkback page's).
    ImageList("SCREEN VCA Setup Info Panel", 680, 230, 1, "alpha", "fill", {"colour": "Grey 40", "frame": "Grey 85"}),
    ImageList("SCREEN VCA Setup Group Info Panel", 416, 230, 1, "alpha", "fill",
              {"colour": "Grey 40", "frame": "Grey 85"}),
    ImageList("SCREEN VCA Setup Exit Button", 44, 44, 1, "alpha", "glyph",
              {"cells": (("cross", "White"),), "face": "Grey 59"}),

    # The sync page: the grounds of its keys, the keys small and large.
    ImageList("SCREEN MENU SYNC Background", 355, 195, 1, "alpha", "fill", {"colour": "Grey 45", "frame": "Grey 85"}),
    ImageList("SCREEN MENU SYNC Background Dante Slave Mode", 290, 195, 1, "alpha", "fill",
              {"colour": "Grey 45", "frame": "Grey 85"}),

    # The channel link page: its clear key, the channel keys linked, free and not available.
    ImageList("SCREEN OSC Setup None Button", 96, 40, 1, "alpha", "key",
              {"faces": ("Grey 59",), "border": "Grey 85", "states": ("off",), "caption": "CLEAR",
               "font": "Menu Bold", "inks": ("White",)}),

    # The strip assignment pages.
    ImageList("SCREEN Output Selection Status Panel", 800, 50, 1, "alpha", "fill",
              {"colour": "Grey 170", "frame": "Grey 140"}),
    ImageList("SCREEN Output Selection Buttons Panel", 686, 249, 1, "alpha", "fill", {"colour": "Grey 40"}),
    ImageList("SCREEN Output Selection Exit Button Select", 44, 44, 1, "alpha", "glyph",
              {"cells": (("cross", "White"),), "face": "Grey 59"}),
)

COUNTS = {row.name: 1 for row in SETUP_LISTS}
