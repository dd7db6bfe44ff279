"""The image lists of the curve and bus fields, beside image_lists.py (which
holds them among its rows): the dynamics curve's gate and de-esser captions
and lamps in their full and small forms; the bus-send and bus fields' backgrounds, keys, level and pan knobs
(a cell per image index of "GUIBusSendLevel" and "PanLR": 30 and 60 cells, the pan's centre in cell 34), the
audio-point pictures (cell 0 no tap point, then pre-EQ, pre-compressor, pre-fader and post-fader) and the
stereo mark; the bus selection's locks, the bus format's and the matrix position's pictures.

Rows and styles as image_lists.py describes them; COUNTS: the cell counts
the fields index, as PART_COUNTS there.
"""

from collections import namedtuple

# The rows of image_lists.py.
ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))

CURVE_LISTS = (
    # The dynamics curve: the section's caption (cell 0 on, 1 off) at (65, 8) of the 100-wide form and at
    # (28, 8) of the 50-wide small one, and its lamps (cells: green, yellow, red, unlit).
    *(ImageList(f"Dynamics {section}", width, 10, 2, "alpha", "key",
                {"faces": ("DYN Indication", "Grey 59"), "border": "Grey 85", "states": ("lit", "off"),
                 "caption": caption, "font": "InputControl", "inks": ("Black", "Grey 170"), "radius": 2})
      for section, width, caption in (("Gate", 26, "GATE"), ("Deesser", 26, "DES"), ("Gate Small", 13, "G"),
                                      ("Deesser Small", 13, "D"))),
    ImageList("DynamicsIndicator Small", 6, 4, 4, "alpha", "led", {
        "cells": ("Meter Segment Colour Green", "Meter Segment Colour Yellow", "Meter Segment Colour Red", "Grey 45")}),
)

# The key groups of the bus fields: (list name prefix, caption, face colour group).
BUS_KEYS = (("TCX Bus Aux Button", "ON", "AUX"), ("TCX Bus Group Button", "ON", "GRP"),
            ("TCX Bus Mtx Button", "ON", "MTX"), ("TCX Bus Send TB ASSIGN Button", "TB", "AUX"),
            ("TCX Bus Send SOLO Button", "SOLO", "AUX"), ("TCX Bus Send SEL Button", "SEL", "AUX"))
TAP_POINTS = ("", "PRE EQ", "PRE COMP", "PRE FADE", "POST")
BUS_FORMATS = ("MONO", "STEREO")
# Where a matrix source is taken: a channel's and a bus's points.
MATRIX_IN_POINTS = ("PRE EQ", "PRE FADE", "POST FADE", "POST PAN")
MATRIX_OUT_POINTS = ("PRE EQ", "PRE FADE", "POST FADE", "POST MUTE")

BUS_LISTS = (
    ImageList("TCX AUX SEND Background ON Orange", 100, 86, 1, "alpha", "texture",
              {"base": "AUX Bright", "grain": "AUX Dark", "edge": "AUX Indication"}),
    ImageList("TCX AUX SEND Background OFF", 100, 86, 1, "alpha", "texture",
              {"base": "Field Dark", "grain": "Grey 40", "edge": "Grey 59"}),
    ImageList("TCX Bus Group Background", 100, 86, 1, "alpha", "texture",
              {"base": "GRP Bright", "grain": "GRP Dark", "edge": "GRP Indication"}),
    *(ImageList(f"{prefix} {word}", 40, 16, 1, "alpha", "key",
                {"faces": (f"{group} {face}",), "border": "Grey 120", "states": (state,), "caption": caption,
                 "font": "Function Key"})
      for prefix, caption, group in BUS_KEYS + (("TCX AUX SEND", "ON", "AUX"),)
      for word, face, state in ((("ON", "Indication", "lit"), ("OFF", "Bright", "off")) if prefix == "TCX AUX SEND"
                                else (("Select", "Indication", "lit"), ("Deselect", "Bright", "off")))),
    *(ImageList(f"{group} Level{grey}", 40, 46, 30, "alpha", "knob",
                {"lit": "Grey 120" if grey else f"{group} Indication", "track": "Grey 59", "cap": "Grey 70"})
      for group in ("AUX", "GRP", "MTX") for grey in ("", " Grey")),
    *(ImageList(f"AUX Pan{grey}", 54, 46, 60, "alpha", "knob",
                {"lit": "Grey 120" if grey else "AUX Indication", "track": "Grey 59", "cap": "Grey 70", "pan": 34})
      for grey in ("", " Grey")),
    *(ImageList(f"BUS Send Audio Point{group}{grey}", 54, 46, len(TAP_POINTS), "alpha", "text",
                {"texts": TAP_POINTS, "font": "Function Key", "colour": "Grey 120" if grey else lit})
      for group, lit in (("", "AUX Indication"), (" GRP", "GRP Indication"))
      for grey in ("", " Grey")),
    ImageList("TCX Bus Send Stereo Indicator", 34, 12, 1, "alpha", "text",
              {"texts": ("STEREO",), "font": "InputControl", "colour": "White"}),
    # The bus selection's lock of the oscillator's and the talkback's assignments (the monitor's is among the
    # parameter fields' locks), the bus format's picture (cell per format: mono, stereo) and the matrix
    # position's pictures and background.
    *(ImageList(f"{group} Config Lock", 18, 12, 1, "alpha", "glyph", {"cells": (("lock", f"{group} Indication"),)})
      for group in ("OSC", "TALK")),
    ImageList("Bus Format", 54, 46, len(BUS_FORMATS), "alpha", "text",
              {"texts": BUS_FORMATS, "font": "Function Key", "colour": "GREY Indication"}),
    *(ImageList(f"MTX {side} Position", 54, 46, len(points), "alpha", "text",
                {"texts": points, "font": "InputControl", "colour": "MTX Indication"})
      for side, points in (("IN", MATRIX_IN_POINTS), ("OUT", MATRIX_OUT_POINTS))),
    ImageList("MTX CONTR SCREEN TCX BG", 100, 86, 1, "alpha", "texture",
              {"base": "MTX Bright", "grain": "MTX Dark", "edge": "Grey 59"}),
)

COUNTS = {
    **{f"{group} Level{grey}": 30 for group in ("AUX", "GRP", "MTX") for grey in ("", " Grey")},
    "AUX Pan": 60, "AUX Pan Grey": 60, "MTX OUT Position": 4,
    **{f"BUS Send Audio Point{group}{grey}": 5 for group in ("", " GRP") for grey in ("", " Grey")},
    "Dynamics Gate": 2, "Dynamics Deesser": 2, "Dynamics Gate Small": 2, "Dynamics Deesser Small": 2,
    "DynamicsIndicator Small": 4,
}
