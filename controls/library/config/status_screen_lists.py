"""The image lists of the ZAZO and DESK pages and of the main menu's version
page, beside image_lists.py (which holds them among its rows): the ZAZO
group panel; the DESK page's bay panel and its connected and not-connected
panels, each in the normal width (up to four bays) and the reduced one
(five bays side by side); the models' logos (the model's name in the
system's type on the dark panel) and Ke1's clock dial. The category keys and
the FADER CAL key are image_lists.py's and setup_lists.py's.

Rows and styles as image_lists.py describes them; COUNTS: the cell counts
the pages index, as PART_COUNTS there.
"""

from collections import namedtuple

# The rows of image_lists.py.
ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))

# The DESK page's bay panels: (word after "Panel", width, the face of the connection panel).
_DESK_WIDTHS = (("", 135), (" Reduced Width", 108))
# The logos: the four smaller models' lists are "Logo <model>" (Ke1's is image_lists.py's), the others'
# "SCREEN MAIN MENU Logo <model>".
_SHORT_LOGOS = ("Ta2", "Zo4", "Di6")
_MENU_LOGOS = ("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k", "Ru2r", "Ze4v", "Ta6r")

STATUS_SCREEN_LISTS = (
    ImageList("MENU SYSTEM ZAZO Screen Info Panel", 193, 180, 1, "alpha", "fill",
              {"colour": "Grey 45", "frame": "Grey 85"}),
    *(row for word, width in _DESK_WIDTHS for row in (
        ImageList(f"MENU SYSTEM DESK Screen Info Panel{word}", width, 186, 1, "alpha", "fill",
                  {"colour": "Grey 45", "frame": "Grey 85"}),
        ImageList(f"MENU SYSTEM DESK Screen Info Panel Connected{word}", width - (4 if word else 6), 22, 1, "alpha",
                  "fill", {"colour": "Green", "frame": "Grey 140"}),
        ImageList(f"MENU SYSTEM DESK Screen Info Panel Not Connected{word}", width - (4 if word else 6), 22, 1,
                  "alpha", "fill", {"colour": "Red", "frame": "Grey 140"}))),
    *(ImageList(f"Logo {model}", 220, 52, 1, "alpha", "logo",
                {"text": model, "colour": "White", "accent": "INP Indication"}) for model in _SHORT_LOGOS),
    *(ImageList(f"SCREEN MAIN MENU Logo {model}", 220, 52, 1, "alpha", "logo",
                {"text": model, "colour": "White", "accent": "INP Indication"}) for model in _MENU_LOGOS),
    ImageList("Analog Clock", 147, 147, 1, "alpha", "dial", {"face": "MENU Dark", "rim": "Grey 140", "ticks": "White"}),
)

COUNTS = {row.name: 1 for row in STATUS_SCREEN_LISTS}
