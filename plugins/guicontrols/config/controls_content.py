"""The control definitions of system/controls, one file per control library
(content/guicontrols.py writes them, content/test/check_guicontrols.py checks
them). Per library: IDS, the property ids its control class understands
(id, value type, meaning), as the library's control class gives them; and
CONTROLS, its definitions: name (a name range "{first-last}" reads the
definition once per number), default size, properties and the control type's
own attributes.

A property: (id, source) with source one of
  const(type word, value)            a constant ("String", "Long", "LongArray", ...)
  path(attribute path)               an attribute path template
  per_model((models, source), ...)   one of those per model group, as ProductName alternatives in
                                     file order (the product filter admits an element whose list
                                     contains the model's name, so "Ke1" also sees a list naming
                                     "Ke1k": a group of Ke1 alone comes first)
and optional conversion (table, type) and touch-screen element.
"""

from collections import namedtuple

MODELS = ("Ta2", "Ru2r", "Ke1", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")

Const = namedtuple("Const", "type value")
PerModel = namedtuple("PerModel", "alternatives")  # ((models, Const or Path), ...) in file order
Path = namedtuple("Path", "path")
Property = namedtuple("Property", "id source conversion element", defaults=(None, None))
Attribute = namedtuple("Attribute", "name type value")
Control = namedtuple("Control", "name size properties attributes elements", defaults=((), ()))
Library = namedtuple("Library", "ids controls")


def const(type_word, value):
    return Const(type_word, value)


def path(text):
    return Path(text)


def per_model(*alternatives):
    return PerModel(alternatives)


# Names chosen here where nothing else fixes them (the colour groups and
# brightness of the blank fields).
CHOSEN = ["the colour group and brightness of each blank field"]

BLANK_IDS = (
    (1, "long", "strip number"),
    (2, "long", "zebra: non-zero colours by the strip number's parity"),
    (3, "string", "colour group"),
    (4, "string", "brightness suffix"),
    (5, "long", "separator"),
    (6, "long", "active: 1 = active"),
    (7, "string", "first background image list"),
    (8, "long", "non-zero: background from images"),
    (9, "string", "second background image list"),
    (10, "long", "non-zero: choose between the two lists by brightness"),
    (11, "string", "the control's own definition name"),
)


def blank(name, group, brightness, active=True):
    return Control(name, (100, 86), (
        Property(3, const("String", group)),
        Property(4, const("String", brightness)),
    ) + ((Property(6, const("Long", "1")),) if active else ()) + (
        Property(11, const("String", name)),
    ))


THUMBNAIL_IDS = (
    (1, "longarray", "window handles that can be shown"),
    (2, "long", "which of the windows"),
    (3, "longarray", "part of the window shown: left, top, right, bottom"),
    (4, "long", "column number"),
    (5, "long", "column count"),
    (6, "long", "column width"),
    (99, "any", "redraw trigger; answered false"),
)

CHANNEL_LINK_IDS = (
    (1, "stringarray", "button captions, by channel index"),
    (2, "longarray", "1: the channel can be linked"),
    (3, "longarray", "1: the channel is currently linked"),
    (4, "longarray", "link types; kept, not drawn"),
    (5, "long", "direction; kept, not drawn"),
    (6, "long", "row count"),
    (7, "long", "expanded channel mode"),
    (8, "long", "strip count per bay (columns)"),
    (9, "string", "product name"),
)

CHANNEL_LINK = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\ChannelLink\\Attributes\\"

LIBRARIES = {
    "ZelkBlankControl": Library(BLANK_IDS, (
        blank("Empty", "GREY", "Dark"),
        # The place-holders of a strip without channel and of a strip type
        # the control does not serve: blank, never active.
        blank("Empty{NoChannel}", "GREY", "Dark", active=False),
        blank("Empty{InvalidStripType}", "GREY", "Dark", active=False),
        blank("Grey Blank", "GREY", "Bright"),
        blank("Bus Blank", "AUX", "Dark"),
        blank("Deesser Blank", "DYN", "Dark"),
        blank("Pan Blank", "INP", "Dark"),
        blank("EQ Blank", "EQ", "Dark"),
        blank("Menu Blank", "MENU", "Dark"),
        blank("Matrix Blank", "MTX", "Dark"),
        blank("GEQ Blank", "EQ", "Bright"),
        blank("GEQ Blank 2", "EQ", "Dark"),
        blank("FX Blank", "SETTING", "Bright"),
        blank("Setting Blank", "SETTING", "Dark"),
        blank("Empty Black Blank", "GREY", "Black"),
        blank("Empty Pattern Blank", "GREY", "Dark"),
    )),
    "ZelkChannelLinkScreenControl": Library(CHANNEL_LINK_IDS, (
        Control("ChannelLinkScreen", (800, 300), (
            Property(1, path(CHANNEL_LINK + "Labels")),
            Property(2, path(CHANNEL_LINK + "Possible")),
            Property(3, path(CHANNEL_LINK + "Current")),
            Property(4, path(CHANNEL_LINK + "LinkType")),
            Property(5, path(CHANNEL_LINK + "Direction")),
            Property(6, per_model(
                (("Ke1", "Ke1k", "De2d", "Ke3k"), const("Long", "4")),
                (("Ta2", "Ru2r", "Zo4", "Di6", "Ta6r"), const("Long", "3")),
                (("Ze4v", "Ke5k", "Ke7k"),
                 path("Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\"
                      "Highest Bank Count Across All Bays")))),
            Property(7, per_model(
                (("Ke1",), const("Long", "0")),
                (("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"), const("Long", "1")),
                (("Ta2", "Ru2r", "Zo4", "Ze4v", "Di6", "Ta6r"),
                 path("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\"
                      "Expanded Channel Mode")))),
            Property(8, per_model((("Ke1",), const("Long", "16")),
                                  (tuple(m for m in MODELS if m != "Ke1"), const("Long", "8")))),
            Property(9, path("Status\\Categories\\System Information\\Parameters\\Product Information\\"
                             "Attributes\\Name")),
        )),
    )),
    "ZelkThumbnailControl": Library(THUMBNAIL_IDS, (
        Control("TouchScreenThumbnail", (160, 62), (
            Property(1, path("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Window Handles")),
            Property(2, const("Long", "0")),
            # Ke1 first: the product filter admits an element whose list
            # contains the model's name, and "Ke1" is part of "Ke1k".
            Property(3, per_model((("Ke1",), const("LongArray", "0|0|1600|525")),
                                  (tuple(m for m in MODELS if m != "Ke1"), const("LongArray", "0|0|800|307")))),
            Property(99, path("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Toggle Redraw")),
        ), (Attribute("RefreshFactor", "Long", "5"),)),
    )),
}
