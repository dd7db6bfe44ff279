"""The image lists of the dialog, power-off, menu-tab and System status
pages, beside image_lists.py (which holds them among its rows): the progress
bar's frame (the dialogs' textured ground is setup_lists.py's "Screen
Textured Background 800_300"); the power-off
page's long keys (red, yellow, orange, grey: a dark face in a border of the
key's colour, so the white captions stay legible) and its mute option; the
main menu's tab row, its tabs (the current one four pixels taller) and the
insert menu's close key; the local I/O and stage-box pages' card panels
(single and double width) and the core cards' panel. The System pages'
category keys are image_lists.py's "MENU SYSTEM DESK Screen Category Button
ON/OFF", the stage-box keys setup_lists.py's "MENU SYSTEM DESK Screen Square
Button ON/OFF". Every key is drawn without its caption: the pages
write their captions over it.

Rows and styles as image_lists.py describes them; COUNTS: the cell counts
the pages index, as PART_COUNTS there.
"""

from collections import namedtuple

# The rows of image_lists.py.
ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))

# The power-off page's long keys: (colour word, face, border).
_POWER_KEYS = (("Red", "Red", "Red"), ("Yellow", "Copy Paste Yellow", "Copy Paste Yellow"),
               ("Orange", "Orange", "Orange"), ("Grey", "Grey 140", "Grey 140"))

SCREEN_LISTS = (
    ImageList("SCREEN File Operation In Progress BG", 600, 12, 1, "alpha", "fill",
              {"colour": "MENU Black", "frame": "Grey 140"}),
    *(ImageList(f"SCREEN PWR_OFF Long {word} Button", 300, 50, 1, "alpha", "key",
                {"faces": (face,), "border": border, "states": ("off",)})
      for word, face, border in _POWER_KEYS),
    ImageList("SCREEN PWR_OFF Mute Button BG", 150, 120, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 85"}),
    ImageList("SCREEN PWR_OFF Mute Button OFF", 108, 50, 1, "alpha", "key",
              {"faces": ("Grey 59",), "border": "Grey 85", "states": ("off",), "caption": "MUTE", "font": "Menu Bold",
               "inks": ("White",)}),
    ImageList("SCREEN PWR_OFF Mute Button ON", 108, 50, 1, "alpha", "key",
              {"faces": ("Red",), "border": "Border Active", "states": ("lit",), "caption": "MUTE",
               "font": "Menu Bold", "inks": ("White",)}),
    # The tab row: copied (not blended), so opaque.
    ImageList("SCREEN MENU TAB Background", 800, 55, 1, "opaque", "fill", {"colour": "MENU Black"}),
    ImageList("SCREEN MENU Main Button OFF", 74, 36, 1, "opaque", "fill", {"colour": "Grey 140", "frame": "Grey 85"}),
    ImageList("SCREEN MENU Main Button ON", 74, 40, 1, "opaque", "fill", {"colour": "MENU Dark", "frame": "Border Active"}),
    ImageList("SCREEN MENU CLOSE Button", 48, 48, 1, "alpha", "glyph", {"cells": (("cross", "White"),), "face": "Grey 59"}),
    # The local I/O and stage-box pages' slots (48 pixels for twelve cards, 98 for a double one).
    ImageList("MENU SYSTEM LOCAL_IO Panel", 48, 74, 1, "alpha", "fill", {"colour": "Grey 45", "frame": "Grey 85"}),
    ImageList("MENU SYSTEM LOCAL_IO Double Panel", 98, 74, 1, "alpha", "fill", {"colour": "Grey 45", "frame": "Grey 85"}),
    ImageList("MENU SYSTEM DESK Screen DSP Info Panel", 48, 74, 1, "alpha", "fill",
              {"colour": "Field Dark", "frame": "Grey 85"}),
    ImageList("MENU SYSTEM STAGEBOX Panel", 48, 99, 1, "alpha", "fill", {"colour": "Grey 45", "frame": "Grey 85"}),
    ImageList("MENU SYSTEM STAGEBOX Double Panel", 98, 99, 1, "alpha", "fill", {"colour": "Grey 45", "frame": "Grey 85"}),
)

COUNTS = {row.name: 1 for row in SCREEN_LISTS}
