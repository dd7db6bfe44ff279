"""The control definitions of system/controls, one file per control library
(content/guicontrols.py writes them, content/test/check_guicontrols.py checks
them). Per library: IDS, the property ids its control class understands
(id, value type, meaning), as the library's control class gives them; and
CONTROLS, its definitions: name (a name range "{first-last}" reads the
definition once per number), default size, properties and the control type's
own attributes.

A property: (id, source) with source one of
  const(type word, value)            a constant ("String", "Long", "LongArray", ...)
  const_per_model({models: value}, type word)
                                     one constant per model group, as ProductName alternatives
  path(attribute path)               an attribute path template
and optional conversion (table, type) and touch-screen element.
"""

from collections import namedtuple

MODELS = ("Ta2", "Ru2r", "Ke1", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")

Const = namedtuple("Const", "type value")
PerModel = namedtuple("PerModel", "type values")  # values: ((models, value), ...) in file order
Path = namedtuple("Path", "path")
Property = namedtuple("Property", "id source conversion element", defaults=(None, None))
Attribute = namedtuple("Attribute", "name type value")
Control = namedtuple("Control", "name size properties attributes elements", defaults=((), ()))
Library = namedtuple("Library", "ids controls")


def const(type_word, value):
    return Const(type_word, value)


def path(text):
    return Path(text)


def per_model(type_word, *values):
    return PerModel(type_word, values)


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


def blank(name, group, brightness, size=(100, 86)):
    return Control(name, size, (
        Property(3, const("String", group)),
        Property(4, const("String", brightness)),
        Property(6, const("Long", "1")),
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

LIBRARIES = {
    "ZelkBlankControl": Library(BLANK_IDS, (
        blank("Empty", "GREY", "Dark"),
        # The place-holders of a strip without channel and of a strip type
        # the control does not serve: blank, never active.
        Control("Empty{NoChannel}", (100, 86), (Property(3, const("String", "GREY")),
                                                Property(4, const("String", "Dark")),
                                                Property(11, const("String", "Empty{NoChannel}")))),
        Control("Empty{InvalidStripType}", (100, 86), (Property(3, const("String", "GREY")),
                                                       Property(4, const("String", "Dark")),
                                                       Property(11, const("String", "Empty{InvalidStripType}")))),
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
    "ZelkThumbnailControl": Library(THUMBNAIL_IDS, (
        Control("TouchScreenThumbnail", (160, 62), (
            Property(1, path("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Window Handles")),
            Property(2, const("Long", "0")),
            # Ke1 first: the product filter admits an element whose list
            # contains the model's name, and "Ke1" is part of "Ke1k".
            Property(3, per_model("LongArray", (("Ke1",), "0|0|1600|525"),
                                  (tuple(m for m in MODELS if m != "Ke1"), "0|0|800|307"))),
            Property(99, path("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Toggle Redraw")),
        ), (Attribute("RefreshFactor", "Long", "5"),)),
    )),
}
