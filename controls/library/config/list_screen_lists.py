"""The image lists of the list screens, beside image_lists.py (which holds
them among its rows): the cue list page's table, row, scroll and function
key pictures and its sixteen event icons (seven cells each: the current
row, the current row under its marked touch field, then the even and odd
rows, unselected and selected; the cells are alike, drawn blended over the
row); the show and clipboard pages' tables, rows, scroll bars and keys; the
GPIO page's table, scroll bar and the blue and red rows of its selected
ports; the MIDI page's table frame, selected row, scroll track and radio
buttons; the messages page's scroll track; the snapshot scope panel's
items (two cells: cell 0 in the scope, cell 1 out of it), its AUX send and
dynamic-EQ cells (cell 1 in the scope) and its SHOW/HIDE SCOPE keys; the bus selection page's bus keys (unselected,
selected, the left and right halves of a pair, by bus type); the channel
scope page's keys (single, wide and tall channel keys, bus labels, VCA and
VCA scope keys, lit and unlit) and its layer columns; the channel scope
field's ground, map ground and ALL and NONE keys (captions drawn in); the
Ke1 channel scope page's two-cell keys (cell 1 lit). Keys are drawn without their captions: the pages write them.

Rows and styles as image_lists.py describes them; COUNTS: the cell counts
the pages index, as PART_COUNTS there.
"""

from collections import namedtuple

# The rows of image_lists.py.
ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))

_BORDERS = {False: "Grey 85", True: "Grey 120"}


# The keys: (name, width, height, face, lit); the scroll arrows: (name, width, height, glyph).
_KEYS = (
    ("SCREEN CUE LIST Function Large Blue Button Deselect", 71, 48, "Patch In Indication", False),
    ("SCREEN CUE LIST Function Large Black Button Deselect", 71, 48, "Grey 59", False),
    ("SCREEN CUE LIST Function Small Black Button Deselect", 48, 51, "Grey 59", False),
    ("SCREEN CUE LIST Function Small Grey Button Select", 48, 51, "Selection Label", True),
    ("SCREEN MENU SHOW Black Button", 46, 44, "Grey 59", False),
    ("SCREEN MENU SHOW Red Button", 46, 44, "Red", False),
    ("SCREEN MENU SHOW Light Grey Button OFF", 43, 48, "Grey 120", False),
    ("SCREEN MENU SHOW Light Grey Button ON", 43, 48, "Selection Label", True),
    ("SCREEN MENU SHOW Light Grey Long Button", 119, 43, "Grey 120", False),
    ("SCREEN CPL Green Button OFF", 47, 46, "Green", False),
    ("SCREEN CPL Red Button OFF", 47, 46, "Red", False),
    ("SCREEN CPL Black Button OFF", 47, 46, "Grey 59", False),
)
_ARROWS = (
    ("SCREEN CUE LIST Scroll Up", 43, 42, "triangle-up"),
    ("SCREEN CUE LIST Scroll Down", 43, 42, "triangle-down"),
    ("SCREEN MENU SHOW Scroll Up", 43, 42, "triangle-up"),
    ("SCREEN MENU SHOW Scroll Down", 43, 42, "triangle-down"),
    ("SCREEN MENU SHOW Left Arrow Button", 52, 38, "arrow-left"),
    ("SCREEN MENU SHOW Right Arrow Button", 52, 38, "arrow-right"),
    ("SCREEN MENU GPIO Scroll Up", 49, 32, "triangle-up"),
    ("SCREEN MENU GPIO Scroll Down", 49, 32, "triangle-down"),
)

# The snapshot scope panel's items: (name, width, caption, lit face).
_SCOPE_ITEMS = (
    *((f"Input {name}", width, caption, "Patch In Indication") for name, width, caption in (
        ("IN12", 28, "IN1/2"), ("GAIN", 23, "GAIN"), ("TRIM", 25, "TRIM"), ("FIL", 19, "FIL"),
        ("FORMAT", 38, "FORMAT"), ("48V", 19, "48V"), ("PATCH", 28, "PATCH"), ("LABEL", 29, "LABEL"),
        ("DLY", 19, "DLY"), ("EQ", 80, "EQ"), ("GATE", 25, "GATE"), ("DEES", 25, "DEES"), ("COMP", 25, "COMP"),
        ("LIM", 23, "LIM"), ("PAN", 59, "PAN LCR"), ("ZAZO", 19, "ZZ"), ("MG", 20, "MG"), ("ON", 19, "ON"),
        ("INS", 17, "INS"), ("DIR", 18, "DIR"), ("VCA", 20, "VCA"), ("FDR", 19, "FDR"))),
    *((f"Output {name}", width, caption, "Red") for name, width, caption in (
        ("PAN", 39, "PAN LCR"), ("DELAY", 39, "DELAY"), ("LABEL", 41, "LABEL"), ("MG", 17, "MG"), ("ON", 18, "ON"),
        ("INS", 16, "INS"), ("PATCH", 23, "PAT"), ("VCA", 17, "VCA"), ("FADER", 18, "FDR"), ("EQ", 39, "EQ"),
        ("LOCUT", 39, "LO CUT"), ("GEQ", 39, "GEQ"), ("COMP", 27, "COMP"), ("LIM", 23, "LIM"), ("GATE", 26, "GATE"))),
    *((f"FX{n}", 18, f"FX{n}", "FX Indication") for n in range(1, 9)),
    ("INPUT FDR ASSN", 79, "INPUT FDR ASSN", "Green"),
    ("OUTPUT FDR ASSN", 79, "OUTPUT FDR ASSN", "Green"),
)

# The cue list's event icons: (name, width, caption, lit face); each has an " On" and an " Off" strip, the
# off one grey.
_ICONS = (
    ("Snapshot", 24, "SNP", "Green"),
    ("UA Recall Snapshot", 16, "UA", "Patch In Indication"),
    ("Xfade", 16, "XF", "Orange"),
    ("Notes", 14, "N", "Yellow"),
    ("MIDI In", 17, "MI", "Patch In Indication"),
    ("MIDI Out", 17, "MO", "Patch In Indication"),
    ("Gpio In", 12, "I", "Green"),
    ("Gpio Out", 12, "O", "Red"),
)

LIST_SCREEN_LISTS = (
    # The cue list page.
    ImageList("SCREEN CUE LIST List Table BG", 525, 298, 1, "opaque", "fill", {"colour": "MENU Dark"}),
    ImageList("SCREEN CUE LIST Table Row Select", 393, 50, 1, "alpha", "fill", {"colour": "Grey 45", "frame": "Grey 120"}),
    ImageList("SCREEN CUE LIST Scroll Bar BG", 36, 282, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    *(ImageList(f"{name} {word} Sequence", width, 14, 7, "alpha", "key",
                {"faces": (face if word == "On" else "Grey 85",) * 7, "border": "Grey 40", "states": ("lit",) * 7,
                 "caption": caption, "font": "Textcontrol Text Plane Small_9",
                 "inks": ("Black" if word == "On" else "Grey 170",) * 7, "radius": 2})
      for name, width, caption, face in _ICONS for word in ("On", "Off")),

    # The show page (and the clipboard page, which shares its rows, arrows and keys; the setup pages' lists hold
    # "SCREEN MENU SHOW Table Row Select" and the clipboard page's "Screen Textured Background 800_300").
    ImageList("SCREEN MENU SHOW List Table BG", 470, 223, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN MENU SHOW Ext List Table BG", 300, 152, 1, "alpha", "fill",
              {"colour": "Grey 45", "frame": "Grey 59"}),
    ImageList("SCREEN MENU SHOW Scroll Bar", 41, 146, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN MENU SHOW Ext Table Row Select", 196, 50, 1, "alpha", "fill",
              {"colour": "Grey 40", "frame": "Grey 120"}),

    # The clipboard page.
    ImageList("SCREEN CPL List Table BG", 342, 202, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN CPL Ext List Table BG", 300, 202, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN CPL ScrollBar BG", 41, 189, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),

    # The pages' keys and scroll arrows.
    *(ImageList(name, width, height, 1, "alpha", "key",
                {"faces": (face,), "border": _BORDERS[lit], "states": ("lit" if lit else "off",)})
      for name, width, height, face, lit in _KEYS),
    *(ImageList(name, width, height, 1, "alpha", "glyph", {"cells": ((glyph, "White"),), "face": "Grey 59"})
      for name, width, height, glyph in _ARROWS),

    # The GPIO page.
    ImageList("SCREEN MENU GPIO List Table BG", 675, 231, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN MENU GPIO Scroll Bar", 47, 95, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN MENU GPIO Table Blue Row Select", 618, 50, 1, "alpha", "fill",
              {"colour": "Blue", "frame": "Grey 120"}),
    ImageList("SCREEN MENU GPIO Table Red Row Select", 618, 50, 1, "alpha", "fill",
              {"colour": "Red", "frame": "Grey 120"}),

    # The MIDI page (its scroll arrows are the setup pages').
    ImageList("SCREEN MENU MIDI Table Frame", 281, 222, 1, "opaque", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN MENU MIDI Table Row Selected", 268, 50, 1, "alpha", "fill",
              {"colour": "Cue List Selection Bright", "frame": "Grey 140"}),
    ImageList("SCREEN MENU MIDI ScrollBar", 42, 215, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    ImageList("SCREEN MENU MIDI Radio Button OFF", 98, 48, 1, "alpha", "key",
              {"faces": ("Grey 59",), "border": _BORDERS[False], "states": ("off",)}),
    ImageList("SCREEN MENU MIDI Radio Button ON", 98, 48, 1, "alpha", "key",
              {"faces": ("Selection Label",), "border": _BORDERS[True], "states": ("lit",)}),

    # The snapshot scope panel.
    *(ImageList(f"SnapshotScope {name}", width, 11, 2, "alpha", "key",
                {"faces": (lit, "Grey 59"), "border": "Grey 40", "states": ("lit", "off"), "caption": caption,
                 "font": "BusControl", "inks": ("Black", "Grey 170"), "radius": 1})
      for name, width, caption, lit in _SCOPE_ITEMS),
    ImageList("SnapshotScope AUX", 4, 24, 2, "alpha", "led", {"cells": ("Grey 59", "BUS Indication")}),
    ImageList("SnapshotScope DEQ", 17, 9, 2, "alpha", "key",
              {"faces": ("Grey 59", "DEQ Indication"), "border": "Grey 40", "states": ("off", "lit"), "radius": 1}),
    ImageList("SCREEN CUE LIST Hide Button Deselect", 71, 48, 1, "alpha", "key",
              {"faces": ("Grey 59",), "border": _BORDERS[False], "states": ("off",)}),
    ImageList("SCREEN CUE LIST Hide Button Select", 71, 48, 1, "alpha", "key",
              {"faces": ("Selection Label",), "border": _BORDERS[True], "states": ("lit",)}),

    # The bus selection page's keys.
    ImageList("SCREEN OSC Setup Bus Deselect", 48, 48, 1, "alpha", "key",
              {"faces": ("Grey 59",), "border": "Grey 85", "states": ("off",)}),
    *(ImageList(name, 48, 48, 1, "alpha", "key", {"faces": (face,), "border": "Grey 140", "states": ("lit",),
                                                  "radius": radius})
      for name, face, radius in (
          ("SCREEN OSC Setup AUX Select", "AUX Indication", 4), ("SCREEN OSC Setup GRP Select", "GRP Indication", 4),
          ("SCREEN OSC Setup MTX Select", "MTX Indication", 4), ("SCREEN OSC Setup MST Select", "Selection Label", 4),
          ("SCREEN OSC Setup Bus Select Left", "AUX Indication", 1),
          ("SCREEN OSC Setup Bus Select Right", "AUX Indication", 1),
          ("SCREEN OSC Setup Bus Grp Select Left", "GRP Indication", 1),
          ("SCREEN OSC Setup Bus Grp Select Right", "GRP Indication", 1),
          ("SCREEN OSC Setup Matrix Select Left", "MTX Indication", 1),
          ("SCREEN OSC Setup Matrix Select Right", "MTX Indication", 1))),

    # The channel scope page: its layer columns and keys.
    *(ImageList(f"SCREEN CHANNEL SCOPE Setup {n} Layers BG", 50, 50 * n, 1, "alpha", "fill",
                {"colour": "Grey 40", "frame": "Grey 85"}) for n in (2, 3, 4)),
    *(ImageList(f"SCREEN CHANNEL SCOPE {name}", width, 50, 1, "alpha", "key",
                {"faces": (face,), "border": "Grey 140" if lit else "Grey 85", "states": ("lit" if lit else "off",)})
      for name, width, face, lit in (
          ("Setup Grey Button ON", 50, "Selection Label", True), ("Setup Grey Button OFF", 50, "Grey 59", False),
          ("Setup Wide Grey Button ON", 100, "Selection Label", True),
          ("Setup Wide Grey Button OFF", 100, "Grey 59", False),
          ("Setup Tall Grey Button ON Top", 50, "Selection Label", True),
          ("Setup Tall Grey Button OFF Top", 50, "Grey 59", False),
          ("Setup Tall Grey Button ON Bottom", 50, "Selection Label", True),
          ("Setup Tall Grey Button OFF Bottom", 50, "Grey 59", False),
          ("Setup Label Green Button ON", 50, "Green", True), ("Setup Label Grey Button OFF", 50, "Grey 40", False),
          ("Setup Wide Green Label Button ON", 100, "Green", True),
          ("Setup Wide Grey Label Button OFF", 100, "Grey 40", False),
          ("Setup Green Button ON", 50, "Green", True), ("Setup Blue Button OFF", 50, "Patch In Indication", False),
          ("Setup Purple Button OFF", 50, "FX Indication", False), ("VCA Scope DeSel", 50, "Grey 59", False))),

    # The channel scope field of the Tactronix row and the cue list page.
    ImageList("SCREEN CUE LIST TCX CHAN SCOPE Background", 300, 86, 1, "alpha", "texture",
              {"base": "Field Dark", "grain": "Grey 45", "edge": "Grey 59"}),
    ImageList("SCREEN CUE LIST CHAN SCOPE BG", 284, 41, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
    *(ImageList(f"SCREEN CUE LIST TCX Grey {caption} Button {word}", 96, 22, 1, "alpha", "key",
                {"faces": ("Selection Label" if word == "Select" else "Grey 59",), "border": "Grey 85",
                 "states": ("lit" if word == "Select" else "off",), "caption": caption, "font": "Field Description"})
      for caption in ("ALL", "NONE") for word in ("Deselect", "Select")),

    # The Ke1's channel scope page: keys of two cells, the second lit.
    *(ImageList(name, width, height, 2, "alpha", "key",
                {"faces": (off, lit), "border": "Grey 85", "states": ("off", "lit")})
      for name, width, height, off, lit in (
          ("Button ChannelScope", 50, 50, "Grey 59", "Selection Label"),
          ("Button ChannelScope HPaired", 100, 50, "Grey 59", "Selection Label"),
          ("Button ChannelScope VPaired", 50, 100, "Grey 59", "Selection Label"),
          ("Button Grey", 50, 50, "Grey 59", "Selection Label"),
          ("Button ChannelScope VCA1", 50, 50, "Patch In Indication", "Green"),
          ("Button ChannelScope VCA2", 50, 50, "FX Indication", "Green"))),

    # The messages page.
    ImageList("SCREEN MENU MSG_LOG Scroll Bar", 46, 219, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 59"}),
)

COUNTS = {row.name: row.count for row in LIST_SCREEN_LISTS}
