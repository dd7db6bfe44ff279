"""The image lists of the controls library (ImageListLibrary.xml) and how
their pictures are painted: content/controlslibrary.py writes the entries and
one recipe per picture, which ZelkPicturePainter (tools/picturepainter)
paints into build/out/system/controls/ControlsLibrary/pictures/. Nothing of
the pictures is kept in the tree: a change here or in the palette repaints.

A row: the list's name, its cell width and height, its cell count (fixed by
how the controls index it), its kind ("alpha": blended by its alpha;
"opaque": copied; "masked": the mask colour left out), a painting style and
its parameters, and optionally the models whose library holds it. Colours
are palette names (palette.py), fonts font names (fonts.py).

Styles and their parameters:
  fill      colour, frame (optional), window, windowtop, windowbottom
            (optional): a flat face, with a window of its own colour across
            it between two rows
  texture   base, grain, edge: a field background with a fine grain
  key       faces (one colour per cell), border, states (per cell "off",
            "lit" or "pressed"), caption, font, text or inks (optional: the
            caption's colour, or one per cell), radius (optional, 4 without)
  knob      lit, track, cap; pan (optional, the centre cell): a 270 degree
            arc; cell 0 shows the track alone, the last cell the whole arc;
            in the pan form the arc is lit from the top towards the cell's
            side of the centre cell
  bar       lit, unlit, orientation ("horizontal" or "vertical"), centre
            (optional, the centre cell): cell 0 empty, the last cell full;
            with a centre lit from the middle towards the cell's side
  led       cells (one colour per cell): a lamp
  segments  colours (one per segment, bottom up), unlit: cell k lights k
            segments
  ring      leds, lit, unlit, centre (optional): cell k lights k lamps of a
            ring from its left end (with a centre: from the top towards the
            cell's side)
  glyph     cells (per cell a glyph and its colour, or None), face
            (optional): marks, arrows, locks; glyphs: lock, padlock,
            arrow-up/-down/-left/-right, triangle-up/-down/-left/-right,
            cross, minus, link, corner, corner-outline, dot, ring
  text      texts (one per cell), font, colour
  stripe    colours (two), width: the black and yellow bar
  fader     part ("scale" or "cap"), backgrounds (one per cell), ticks, font
  logo      text, colour, accent, weight (optional, 700 without): a wordmark
  dial      face, rim, ticks: a clock's round dial with minute and hour marks

PART_COUNTS: the cell counts the controls' Parts fix, beside the rows (the
lint holds the rows to them).
"""

from collections import namedtuple

from .bus_curve_lists import COUNTS as BUS_CURVE_COUNTS
from .bus_curve_lists import BUS_LISTS, CURVE_LISTS
from .routing_lists import COUNTS as ROUTING_COUNTS
from .routing_lists import ROUTING_LISTS
from .deq_lists import COUNTS as DEQ_COUNTS
from .deq_lists import DEQ_LISTS
from .setup_lists import COUNTS as SETUP_COUNTS
from .setup_lists import SETUP_LISTS
from .screen_lists import COUNTS as SCREEN_COUNTS
from .screen_lists import SCREEN_LISTS
from .list_screen_lists import COUNTS as LIST_SCREEN_COUNTS
from .list_screen_lists import LIST_SCREEN_LISTS
from .status_screen_lists import COUNTS as STATUS_SCREEN_COUNTS
from .status_screen_lists import STATUS_SCREEN_LISTS

ImageList = namedtuple("ImageList", "name width height count kind style params products", defaults=(None,))

IMAGE_LISTS = (
    # The framework's own: the overview fields' copy and isolation marks (cells 0 to 3) and the channel
    # scope's indicator (cells 7 and 8), the blank field background, the list screens' scroll arrows.
    ImageList("Iso Trim Copy", 12, 12, 9, "alpha", "glyph", {
        "cells": (("corner", "Copy Paste Yellow"), ("corner", "Copy Paste Dirty Yellow"),
                  ("corner-outline", "Isolation"), ("corner", "Isolation"), None, None, None,
                  ("dot", "Isolation"), ("ring", "Isolation"))}),
    ImageList("TCX Background Blank", 100, 86, 1, "alpha", "texture",
              {"base": "Field Dark", "grain": "Grey 45", "edge": "Grey 59"}),
    ImageList("ScrollBar Scroll Up", 48, 47, 1, "alpha", "glyph",
              {"cells": (("triangle-up", "White"),), "face": "Grey 59"}),
    ImageList("ScrollBar Scroll Down", 48, 47, 1, "alpha", "glyph",
              {"cells": (("triangle-down", "White"),), "face": "Grey 59"}),

    # The parameter fields (frequency, ratio, pan): the field backgrounds, active and inactive, of each colour
    # group; the pictures, a cell per image index their tables give (GuiTables.xml: GUIFrequency,
    # GUICompressorRatio, GUIPanControl, GUIWidthControl), each with its " Grey" twin for the inactive field;
    # the switch keys drawn from images.
    *(ImageList(f"TCX {group} Background {word}", 100, 86, 1, "alpha", "texture",
                {"base": base, "grain": f"{group} Dark" if word == "Light" else "Grey 40", "edge": "Grey 59"})
      for group in ("EQ", "FILTER", "DYN", "OSC")
      for word, base in (("Light", f"{group} Bright"), ("Blank", "Field Dark"))),
    ImageList("TCX PAN Background ON", 100, 86, 1, "alpha", "texture",
              {"base": "PAN Bright", "grain": "PAN Dark", "edge": "Grey 59"}),
    ImageList("TCX PAN Background OFF", 100, 86, 1, "alpha", "texture",
              {"base": "Field Dark", "grain": "Grey 40", "edge": "Grey 59"}),
    *(ImageList(f"{name}{grey}", 54, 46, 31, "alpha", "knob",
                {"lit": "Grey 120" if grey else lit, "track": "Grey 59", "cap": "Grey 70"})
      for name, lit in (("EQ Frequency", "EQ Indication"), ("Locut Frequency", "FILTER Indication"),
                        ("Hicut Frequency", "FILTER Indication"), ("Deesser Frequency", "DYN Indication"),
                        ("OSC Frequency", "OSC Indication"))
      for grey in ("", " Grey")),
    *(ImageList(f"DYN Ratio{grey}", 48, 44, 28, "alpha", "knob",
                {"lit": "Grey 120" if grey else "DYN Indication", "track": "Grey 59", "cap": "Grey 70"})
      for grey in ("", " Grey")),
    *(ImageList(f"PAN{grey}", 54, 46, 55, "alpha", "knob",
                {"lit": "Grey 120" if grey else "PAN Indication", "track": "Grey 59", "cap": "Grey 70", "pan": 27})
      for grey in ("", " Grey")),
    *(ImageList(f"PAN Width{grey}", 54, 46, 26, "alpha", "knob",
                {"lit": "Grey 120" if grey else "PAN Indication", "track": "Grey 59", "cap": "Grey 70"})
      for grey in ("", " Grey")),
    *(ImageList(f"{prefix} {word}", 40, 16, 1, "alpha", "key",
                {"faces": (f"{group} {face}",), "border": "Grey 120", "states": (state,), "caption": caption,
                 "font": "Function Key"})
      for prefix, group, caption in (("Input IN", "INP", "IN"), ("DYN IN", "DYN", "IN"), ("TCX PAN", "PAN", "ON"))
      for word, face, state in (("ON", "Indication", "lit"), ("OFF", "Bright", "off"))),

    # The master screen's "Link Setup" key: its ground and the key, selected (light, dark text) and not.
    # The menu's ground, as large as the effects rack (800 x 245) that draws it whole; the menu page's date and
    # time panel (300 x 245) shows its left part.
    ImageList("SCREEN MENU Function Background", 800, 245, 1, "opaque", "fill", {"colour": "MENU Dark"}),
    ImageList("SCREEN LRC Setup Button Select", 114, 40, 1, "alpha", "key",
              {"faces": ("Border Active",), "border": "Grey 140", "states": ("lit",)}),
    ImageList("SCREEN LRC Setup Button Deselect", 114, 40, 1, "alpha", "key",
              {"faces": ("Grey 85",), "border": "Grey 120", "states": ("off",)}),

    # The setting and status fields: the overview's show-name panel, the menu's date and time picture and
    # its "SETUP" key; the configuration fields' value boxes, keys and locks; the gate's hi-cut and
    # external key, the equaliser's and the oscillator's keys, the input-select background; the network
    # page's backgrounds and "SET" keys; the selector pictures, a cell per choice of their tables (the
    # IP-configuration and mirroring pictures draw cells 1 and 2), each with its " Grey" twin.
    ImageList("SCREEN Overview Show Name Panel", 250, 30, 1, "alpha", "fill", {"colour": "MENU Dark", "frame": "Grey 85"}),
    ImageList("SCREEN MENU Setting DateTime", 250, 50, 1, "alpha", "fill", {"colour": "MENU Black", "frame": "Grey 85"}),
    *(ImageList(f"SCREEN MENU Setting Setup Button {word}", 100, 50, 1, "alpha", "key",
                {"faces": (face,), "border": "Grey 140", "states": (state,)})
      for word, face, state in (("ON", "Border Active", "lit"), ("OFF", "Grey 85", "off"))),
    *(ImageList(f"{group} Config Lock", 18, 12, 1, "alpha", "glyph", {"cells": (("lock", f"{group} Indication"),)})
      for group in ("INP", "PAN", "DYN", "MTX", "MON")),
    ImageList("Input Text Label OFF", 89, 29, 1, "alpha", "fill", {"colour": "INP Dark", "frame": "Grey 85"}),
    ImageList("Input Text Label ON", 89, 29, 1, "alpha", "fill", {"colour": "Black", "frame": "INP Indication"}),
    *(ImageList(f"TCX {name} Button", 40, 16, 1, "alpha", "glyph", {"cells": ((glyph, "White"),), "face": "Grey 59"})
      for name, glyph in (("Cross", "cross"), ("Minus", "minus"))),
    *(ImageList(f"{prefix} {word}", 40, 16, 1, "alpha", "key",
                {"faces": (f"{group} {face}",), "border": "Grey 120", "states": (state,), "caption": caption,
                 "font": "Function Key"})
      for prefix, group, caption in (("DYN EXT Key", "DYN", "EXT"), ("Input OSC", "OSC", "OSC"), ("EQ IN", "EQ", "IN"),
                                     ("SCREEN MENU LUMNET TCX Orange SET Button", "HalvornOrange", "SET"),
                                     ("SCREEN MENU LUMNET TCX Blue Button", "Patch In", "SET"))
      for word, face, state in (("ON", "Indication", "lit"), ("OFF", "Bright", "off"))),
    ImageList("Input TCX Background ON", 100, 86, 1, "alpha", "texture",
              {"base": "INP Bright", "grain": "INP Dark", "edge": "Grey 59"}),
    ImageList("TCX FX Background Dark", 100, 86, 1, "alpha", "texture",
              {"base": "FX Dark", "grain": "Grey 40", "edge": "Grey 59"}),
    ImageList("SCREEN MENU LUMNET TCX Background Grey", 100, 86, 1, "alpha", "texture",
              {"base": "Field Dark", "grain": "Grey 40", "edge": "Grey 59"}),
    ImageList("SCREEN MENU LUMNET TCX Background Orange", 100, 86, 1, "alpha", "texture",
              {"base": "HalvornOrange Bright", "grain": "Grey 40", "edge": "Grey 59"}),
    *(ImageList(f"{name}{grey}", 54, 46, len(texts), "alpha", "text",
                {"texts": texts, "font": "Function Key", "colour": "Grey 120" if grey else lit})
      for name, texts, lit in (("Gate/Deesser", ("GATE", "DEESSER"), "DYN Indication"),
                               ("INP Selection", ("IN 1", "IN 2"), "INP Indication"),
                               ("IPConfig Selection", (None, "DHCP", "FIXED"), "HalvornOrange Indication"),
                               ("Mirroring Mode Selection", (None, "MASTER", "SLAVE"), "HalvornOrange Indication"),
                               ("Delay Unit Selection", ("TIME", "METRES", "FEET"), "SETTING Indication"))
      for grey in ("", " Grey")),

    # The effects fields, rack and type page: the field backgrounds (dark and light by the column's parity,
    # blank while the unit is off); the parameters' pictures, 25 cells each (cell 0 the least, the last the most;
    # a centred list lights from its middle cell 12), each with its " Grey" twin; the IN and TAP keys; the logo;
    # the rack's column panels (a dark face with a light window for the unit's title and algorithm), the selected
    # unit's mark and the category keys; the type page's algorithm and close keys; the copy-and-paste entry's panel.
    ImageList("TCX FX Background Light", 100, 86, 1, "alpha", "texture",
              {"base": "FX Bright", "grain": "FX Dark", "edge": "Grey 59"}),
    ImageList("TCX FX Background Blank", 100, 86, 1, "alpha", "texture",
              {"base": "Field Dark", "grain": "Grey 40", "edge": "Grey 59"}),
    *(ImageList(f"{name}{grey}", width, height, 25, "alpha", "bar",
                {"lit": "Grey 120" if grey else "FX Indication", "unlit": "Grey 45", "orientation": orientation,
                 **({"centre": 12} if centred else {})})
      for name, width, height, orientation, centred in (
          ("FX Hor Values1", 88, 14, "horizontal", False), ("FX Hor Values2", 88, 14, "horizontal", True),
          ("FX BBoost", 88, 14, "horizontal", False), ("FX Width", 88, 14, "horizontal", True),
          ("FX Mix Wet", 88, 14, "horizontal", False), ("FX Ver Values1", 36, 44, "vertical", False),
          ("FX Ver Values2", 36, 44, "vertical", True), ("FX Ducker Threshold", 36, 44, "vertical", False))
      for grey in ("", " Grey")),
    *(ImageList(f"{name}{grey}", width, height, 25, "alpha", "knob",
                {"lit": "Grey 120" if grey else "FX Indication", "track": "Grey 59", "cap": "Grey 70",
                 **({"pan": 12} if centred else {})})
      for name, width, height, centred in (
          ("FX Diff", 46, 40, False), ("FX Size", 46, 40, False), ("PAN Time", 46, 40, False),
          ("FX Pan", 48, 40, True), ("FX Ratio", 48, 40, False), ("FX Freq High", 48, 40, False),
          ("FX Freq Low", 48, 40, False))
      for grey in ("", " Grey")),
    ImageList("FX Rotary Grey", 40, 40, 25, "alpha", "knob", {"lit": "Grey 120", "track": "Grey 66", "cap": "Grey 70"}),
    ImageList("FX Reverix Logo", 92, 30, 1, "alpha", "logo", {"text": "REVERIX", "colour": "White",
                                                              "accent": "FX Indication"}),
    *(ImageList(f"TCX FX {caption} Button {word}", 40, 16, 1, "alpha", "key",
                {"faces": (f"FX {face}",), "border": "Grey 120", "states": (state,), "caption": caption,
                 "font": "Function Key"})
      for caption in ("IN", "TAP")
      for word, face, state in (("ON", "Indication", "lit"), ("OFF", "Bright", "off"))),
    ImageList("SCREEN FX FXType Menu Button OFF", 100, 150, 1, "alpha", "fill",
              {"colour": "FX Dark", "frame": "Grey 85", "window": "Grey 140", "windowtop": 49, "windowbottom": 94}),
    ImageList("SCREEN FX FXType Menu Button ON", 100, 150, 1, "alpha", "fill",
              {"colour": "FX Bright", "frame": "FX Indication", "window": "FX Indication", "windowtop": 49,
               "windowbottom": 94}),
    ImageList("TCX FX Selected BG", 78, 4, 1, "alpha", "fill", {"colour": "FX Indication"}),
    *(ImageList(f"MENU SYSTEM DESK Screen Category Button {word}", 97, 47, 1, "alpha", "key",
                {"faces": (face,), "border": "Grey 140", "states": (state,)})
      for word, face, state in (("ON", "Border Active", "lit"), ("OFF", "Grey 85", "off"))),
    *(ImageList(f"TCX FX Effects Button {word}", 96, 46, 1, "alpha", "key",
                {"faces": (face,), "border": "Grey 120", "states": (state,)})
      for word, face, state in (("ON", "FX Indication", "lit"), ("OFF", "Grey 85", "off"))),
    ImageList("TCX FX Button CLOSE", 46, 46, 1, "alpha", "glyph", {"cells": (("cross", "White"),), "face": "Grey 59"}),
    ImageList("SCREEN CPL FX Type BG", 86, 42, 1, "alpha", "fill",
              {"colour": "FX Dark", "frame": "Grey 85", "window": "Grey 140", "windowtop": 13, "windowbottom": 38}),
    ImageList("SCREEN MENU SHOW TCX Grey Background", 100, 86, 1, "alpha", "texture",
              {"base": "Field Dark", "grain": "Grey 40", "edge": "Grey 59"}),

    # The on-screen surface's pictures: the aluminium profile between the strips' parts, a Tactronix key
    # (cell 0 released, 1 pressed) and a Tactronix rotary (cell 0 untouched, 1 touched).
    ImageList("Alu Profile Segment", 100, 12, 1, "alpha", "texture",
              {"base": "Grey 85", "grain": "Grey 120", "edge": "Grey 140"}),
    ImageList("Tactronix Button", 40, 20, 2, "alpha", "key",
              {"faces": ("Grey 59", "Orange"), "border": "Grey 120", "states": ("off", "lit")}),
    ImageList("Tactronix Rotary", 40, 40, 2, "alpha", "knob", {"lit": "Orange", "track": "Grey 59", "cap": "Grey 70"}),

    # One list of every other style.
    ImageList("TCX Bus Matrix Background", 100, 86, 1, "alpha", "fill", {"colour": "MTX Dark", "frame": "MTX Bright"}),
    ImageList("FX Rotary", 40, 40, 25, "alpha", "knob", {"lit": "FX Indication", "track": "Grey 66", "cap": "Grey 70"}),
    # The strip overview fields of the fader bays' overview column (input, wireless input, pan, bus, bus pan,
    # link and label fields): the gain and trim bars (vertical, a cell per image index of "GUIMicGainLevel",
    # "GUITrimLevel" and the receivers' tables), their labels, the input's keys (cells: on, off, on isolated,
    # off isolated), the input format (cells 0 to 4, isolated 5 to 9), a receiver's battery, RF level, mute
    # and clip; the pan bar (55 cells, centre 27) and its labels and keys; the bus sends' bars (29 cells, a
    # cell per image index of "LevelBusses"), a group bus's on/off (cell 1 on, 2 off), the isolation dot, the
    # bus numbers' captions and the base lines under 16 and 8 buses (cell 1 the second row's); the label's
    # strip pictures, colour pictures, bank letters, VCA isolation marks and padlocks; the link marks and
    # bands.
    *(ImageList(name, 8, 24, count, "alpha", "bar", {"lit": lit, "unlit": "Grey 40", "orientation": "vertical"})
      for name, count, lit in (("Gain Level Small", 26, "INP Indication"), ("Gain Level Small Isolation", 26, "Isolation"),
                               ("Gain Level Small Grey", 26, "Grey 120"), ("TrimLevel", 24, "INP Indication"),
                               ("Trim Level Small Isolation", 24, "Isolation"))),
    *(ImageList(f"In {caption}", 8, 7, 2, "alpha", "key",
                {"faces": ("INP Dark", "Isolation"), "border": "Grey 85", "states": ("lit", "lit"), "caption": caption,
                 "font": "InputControl"})
      for caption in ("G", "T")),
    ImageList("InTouchField", 19, 9, 10, "alpha", "text",
              {"texts": ("MONO", "ST", "M/S", "L", "R") * 2, "font": "InputControl", "colour": "INP Indication"}),
    *(ImageList(name, width, 9, 4, "alpha", "key",
                {"faces": (lit, lit, "Isolation", "Isolation"), "border": "Grey 85", "states": ("lit", "off", "lit", "off"),
                 "caption": caption, "font": "InputControl", "inks": ("Black", "Grey 170", "Black", "Grey 170"),
                 "radius": 2})
      for name, width, caption, lit in (
          ("In Pad", 18, "PAD", "INP Indication"), ("In Delay", 18, "DLY", "INP Indication"),
          ("In 48V", 18, "48V", "INP Indication"), ("In Phase", 13, "\u00f8", "INP Indication"),
          ("In FX", 13, "FX", "FX Indication"),
          ("PAN LR", 18, "LR", "PAN Indication"), ("PAN C", 18, "C", "PAN Indication"),
          ("PAN LCR", 18, "LCR", "PAN Indication"), ("PAN DIR", 18, "DIR", "PAN Indication"),
          ("PAN INS", 18, "INS", "PAN Indication"), ("PAN FX", 18, "FX", "FX Indication"),
          ("PAN DEQ", 18, "DEQ", "DEQ Indication"), ("PAN C OUT", 11, "C", "PAN Indication"),
          ("PAN PHASE", 11, "\u00f8", "PAN Indication"), ("PAN DLY", 18, "DLY", "PAN Indication"))),
    ImageList("Corvel Battery Level Small", 12, 6, 9, "alpha", "bar",
              {"lit": "Meter Segment Colour Green", "unlit": "Grey 40", "orientation": "horizontal"}),
    ImageList("Corvel Battery Level Small Grey", 12, 6, 2, "alpha", "bar",
              {"lit": "Grey 85", "unlit": "Grey 59", "orientation": "horizontal"}),
    ImageList("In Corvel RF", 12, 8, 3, "alpha", "segments",
              {"colours": ("Meter Segment Colour Green",) * 2, "unlit": "Grey 40"}),
    ImageList("In Corvel Mute", 9, 8, 1, "alpha", "key",
              {"faces": ("Red",), "border": "Grey 85", "states": ("lit",), "caption": "M", "font": "InputControl",
               "inks": ("White",)}),
    ImageList("In Corvel Clip", 6, 6, 1, "alpha", "led", {"cells": ("Red",)}),
    # The wireless level fields: the receiver gain's knob (the cells of CorvelWirelessGainLevel and
    # WirelessMicGainLevel), the transmitter battery's bar (CorvelWirelessBatteryLevel) and the receivers' names
    # as plain wordmarks.
    *(ImageList(f"Wireless Gain{grey}", 40, 40, 26, "alpha", "knob",
                {"lit": "Grey 120" if grey else "INP Indication", "track": "Grey 59", "cap": "Grey 70"})
      for grey in ("", " Grey")),
    *(ImageList(f"Wireless Battery Level{grey}", 38, 14, 9, "alpha", "bar",
                {"lit": "Grey 120" if grey else "Meter Segment Colour Green", "unlit": "Grey 40",
                 "orientation": "horizontal"})
      for grey in ("", " Grey")),
    *(ImageList(f"{vendor} Logo", 66, 16, 1, "alpha", "logo", {"text": text, "colour": "Grey 170",
                                                               "accent": "INP Indication", "weight": 400})
      for vendor, text in (("Corvel", "CORVEL"), ("SHURE", "SHURE"), ("SENNHEISER", "SENNHEISER"))),
    *(ImageList(name, 56, 6, 55, "alpha", "bar",
                {"lit": lit, "unlit": "Grey 40", "orientation": "horizontal", "centre": 27})
      for name, lit in (("PAN Small", "PAN Indication"), ("PAN Small Grey", "Grey 120"),
                        ("PAN Small Isolation", "Isolation"))),
    *(ImageList(f"PAN {caption}", 16, 7, 2, "alpha", "text",
                {"texts": (caption, caption), "font": "PanControl", "colour": "PAN Indication"})
      for caption in ("PAN", "BAL")),
    ImageList("PAN BAL ISO", 16, 7, 4, "alpha", "text",
              {"texts": ("PAN", "BAL", "PAN", "BAL"), "font": "PanControl", "colour": "Isolation"}),
    *(ImageList(name, 4, 26, 29, "alpha", "bar", {"lit": lit, "unlit": "Grey 40", "orientation": "vertical"})
      for name, lit in (("AUX Level Small On", "BUS Indication"), ("AUX Level Small Off", "Grey 120"),
                        ("AUX Level Isolation", "Isolation"))),
    *(ImageList(name, 4, 26, 3, "alpha", "led", {"cells": ("Grey 40", on, "Grey 85")})
      for name, on in (("GRP Level Small", "BUS Indication"), ("GRP Level Small Isolation", "Isolation"))),
    ImageList("AUX Level Dot Isolation", 4, 3, 1, "alpha", "led", {"cells": ("Isolation",)}),
    *(ImageList(f"BUS Font {number}", 14, 9, 1, "alpha", "text",
                {"texts": (number,), "font": "BusControl", "colour": "BUS Indication"})
      for number in ("1", "16", "17", "24", "32")),
    ImageList("BUS Base Line", 82, 2, 2, "alpha", "fill", {"colour": "Grey 85"}),
    ImageList("BUS Base Line 8", 42, 2, 2, "alpha", "fill", {"colour": "Grey 85"}),
    *(ImageList(f"TCX Channel Label {word}", 100, 40, 1, "alpha", "texture", {"base": base, "grain": grain, "edge": "Grey 59"})
      for word, base, grain in (("Light", "Grey 59", "Grey 66"), ("Dark", "Grey 40", "Grey 45"),
                                ("Selected", "Border Active", "Grey 170"))),
    *(ImageList(f"TCX Channel Label Colour {n}", 100, 40, 1, "alpha", "texture",
                {"base": base, "grain": "Grey 40", "edge": "Grey 59"})
      for n, base in enumerate(("Red", "Orange", "Meter Segment Colour Green", "ZAZO Meter Blue", "DEQ Indication"),
                               start=1)),
    *(ImageList(f"{letter} Patch Indication", 10, 8, 1, "alpha", "key",
                {"faces": ("INP Indication",), "border": "Grey 85", "states": ("lit",), "caption": letter,
                 "font": "InputControl", "inks": ("Black",), "radius": 1})
      for letter in "ABCDE"),
    *(ImageList(f"VCA ISOLATION {word}", 10, 8, 1, "alpha", "glyph", {"cells": ((glyph, "Isolation"),)})
      for word, glyph in (("Partial", "corner-outline"), ("Full", "corner"))),
    ImageList("Strip Lock Indicator", 16, 13, 1, "alpha", "glyph", {"cells": (("padlock", "White"),)}),
    ImageList("Strip Lock Indicator Selected", 16, 13, 1, "alpha", "glyph", {"cells": (("padlock", "Black"),)}),
    ImageList("Link Horizontal Left Blue", 51, 12, 1, "alpha", "fill", {"colour": "ZAZO Meter Blue", "window": "Patch In",
                                                                         "windowtop": 4, "windowbottom": 8}),
    ImageList("Link Horizontal Right Blue", 51, 12, 1, "alpha", "fill", {"colour": "ZAZO Meter Blue", "window": "Patch In",
                                                                          "windowtop": 4, "windowbottom": 8}),
    ImageList("Link Vertical Blue", 30, 12, 1, "alpha", "glyph", {"cells": (("link", "White"),), "face": "ZAZO Meter Blue"}),
    ImageList("Link Indication Blue", 20, 12, 1, "alpha", "glyph", {"cells": (("link", "ZAZO Meter Blue"),)}),
    ImageList("Link Master Processing", 30, 25, 2, "alpha", "key",
              {"faces": ("ZAZO Meter Blue", "ZAZO Meter Blue"), "border": "Grey 85", "states": ("lit", "lit"), "caption": "LINK",
               "font": "InputControl"}),
    ImageList("Black Yellow Stripped Bar", 100, 12, 1, "alpha", "stripe", {"colours": ("Copy Paste Yellow", "Black"),
                                                                            "width": 6}),
    *(ImageList(f"TCX {colour} Strip {width}", width, 12, 1, "alpha", "texture",
                {"base": base, "grain": "Grey 40", "edge": "Grey 85"})
      for colour, base in (("Blue", "Patch In"), ("Red", "Patch Out"), ("Yellow", "Copy Paste Yellow"),
                           ("Purple", "DEQ Indication"))
      for width in (100, 800)),
    ImageList("DynamicsIndicator", 8, 5, 4, "alpha", "led", {
        "cells": ("Meter Segment Colour Green", "Meter Segment Colour Yellow", "Meter Segment Colour Red", "Grey 45")}),
    ImageList("Pelmar Rel Meter", 10, 42, 7, "alpha", "segments", {
        "colours": ("Meter Segment Colour Green",) * 4 + ("Meter Segment Colour Yellow", "Meter Segment Colour Red"),
        "unlit": "Grey 40"}),
    ImageList("Copy Paste Stripe", 100, 6, 1, "alpha", "stripe", {"colours": ("Copy Paste Yellow", "Black"), "width": 6}),
    # The desk emulation (system/emulation): the keys of the control bay and the master section on the 46 x 46
    # cells of its grid, dark with their lamps unlit (the first cell of each colour group) or lit; the fader
    # strip's keys, lamps, displays, ring and knob; the scales of the strips, the masters and the monitor fader.
    *(ImageList(name, width, height, len(lamps), "alpha", "emukey", {
        "shape": shape, "face": "Label Dark", "border": "Grey 85", "unlit": "Grey 90",
        "ink": "Emulation Window Indication", "lamps": lamps, **extra})
      for name, width, height, shape, lamps, extra in (
          ("Emulation Button Big", 46, 46, "rect", ("Grey 90", "Emulation Button Mute Green",
                                                    "Emulation Button Mute Red", "Orange", "Emulation Button Solo Blue",
                                                    "DEQ Indication", "Emulation Button Solo Yellow"), {}),
          ("Emulation Button Small", 31, 31, "rect", ("Grey 90", "Emulation Button Mute Red",
                                                      "Emulation Button Solo Yellow") * 2, {}),
          ("Emulation Button Round", 46, 46, "round", ("Grey 90", "Emulation Button Solo Blue") * 2, {}),
          ("Emulation Button Clear Solo", 46, 46, "pill", ("Grey 90", "Emulation Button Mute Red",
                                                           "Emulation Button Solo Blue"), {}),
          ("Emulation Button Arrow", 46, 46, "rect", ("Grey 90", "Emulation Button Solo Blue") * 2 +
           ("Grey 90", "Emulation Button Solo Yellow") * 2,
           {"marks": ("left", "left", "right", "right", "up", "up", "down", "down")}),
          ("Emulation Button Wide", 154, 46, "rect", ("Grey 90",), {}),
          ("Emulation On Button", 46, 30, "rect", ("Grey 90", "Emulation Button Mute Green",
                                                   "Emulation Button Mute Red") * 2,
           {"fill": "lamp", "captions": ("ON",), "font": "Emulation Button Big"}),
          ("Emulation Button Select Master", 56, 36, "rect", ("Grey 90", "Orange",
                                                              "Emulation Button Solo Blue"),
           {"fill": "lamp", "captions": ("SEL",), "font": "Emulation Button Big"}),
          ("Emulation Button Monitor B", 56, 36, "rect", ("Grey 90", "Emulation Button Solo Yellow"),
           {"fill": "lamp", "captions": ("MNTR B",), "font": "Emulation Button Big"}),
          ("Emulation SOLO SEL Button", 64, 36, "rect", ("Grey 90", "Emulation Button Solo Yellow",
                                                         "Emulation Button Solo Blue") * 2,
           {"fill": "lamp", "captions": ("SOLO / SEL",), "font": "Emulation Button Small"}),
          ("Emulation Led PRE", 46, 14, "lamp", ("Grey 90", "Emulation Button Solo Yellow") * 2,
           {"captions": ("PRE",), "font": "Emulation Label Small"}),
          ("Emulation Led Mute Safe", 36, 12, "lamp", ("Grey 90", "Emulation Button Solo Yellow") * 2,
           {"captions": ("SAFE",), "font": "Emulation Label Small", "lampwidth": 7}),
          ("Emulation Led AFL PFL", 46, 30, "lamp", ("Grey 90", "Emulation Button Mute Green",
                                                     "Emulation Button Solo Yellow"),
           {"captions": ("AFL/PFL", "PFL", "AFL"), "font": "Emulation Label Small"}),
      )),
    ImageList("Emulation LCD Display", 78, 32, 2, "alpha", "fill",
              {"colour": "Emulation Display", "frame": "Emulation Display Border"}),
    ImageList("Emulation Mute VCA Display", 30, 96, 2, "alpha", "fill",
              {"colour": "MENU Black", "frame": "Emulation Display Border"}),
    ImageList("Emulation Mute VCA Led", 18, 8, 3, "alpha", "led",
              {"cells": ("Emulation Button Mute Red", "Emulation Button Solo Blue", "DEQ Indication")}),
    ImageList("Emulation Fader", 32, 56, 1, "alpha", "fader",
              {"part": "cap", "backgrounds": ("Grey 85",), "ticks": "White", "font": "Emulation Label Small"}),
    ImageList("Emulation Fader Scales", 44, 256, 2, "alpha", "fader", {
        "part": "scale", "backgrounds": ("Emulation Fader Window Background Even", "Emulation Fader Window Background Odd"),
        "ticks": "Grey 140", "font": "Emulation Label Small", "tracks": (19,), "top": 33, "bottom": 226}),
    ImageList("Emulation Fader Scale Master", 150, 256, 1, "alpha", "fader", {
        "part": "scale", "backgrounds": ("Emulation Fader Window Background Odd",), "ticks": "Grey 140",
        "font": "Emulation Label Small", "tracks": (19, 63, 128), "top": 33, "bottom": 226}),
    ImageList("Emulation Fader Scale Monitor", 62, 256, 1, "alpha", "fader", {
        "part": "scale", "backgrounds": ("Emulation Fader Window Background Even",), "ticks": "Grey 140",
        "font": "Emulation Label Small", "tracks": (19,), "top": 33, "bottom": 226}),
    ImageList("Emulation Led Ring LR dark", 76, 68, 22, "alpha", "ring",
              {"leds": 21, "lit": "Emulation Led Ring Led Yellow", "unlit": "Grey 59"}),
    ImageList("Emulation Led Ring C dark", 76, 68, 22, "alpha", "ring",
              {"leds": 21, "lit": "Emulation Led Ring Led Yellow", "unlit": "Grey 59", "centre": 11}),
    ImageList("Emulation Led Ring Empty", 80, 72, 2, "alpha", "knob",
              {"lit": "Grey 45", "track": "Grey 45", "cap": "Grey 70"}),
    ImageList("Logo Ke1", 160, 48, 1, "alpha", "logo", {"text": "Ke1", "colour": "White", "accent": "INP Indication"}),
    # The curve and bus fields' own (bus_curve_lists.py).
    *CURVE_LISTS,
    *BUS_LISTS,
    # The routing pages' own (routing_lists.py).
    *ROUTING_LISTS,
    # The dynamic-EQ fields' own (deq_lists.py).
    *DEQ_LISTS,
    # The setup pages' own (setup_lists.py).
    *SETUP_LISTS,
    # The dialogs', power-off, menu-tab and System status pages' own (screen_lists.py).
    *SCREEN_LISTS,
    # The list screens' own (list_screen_lists.py).
    *LIST_SCREEN_LISTS,
    # The ZAZO and DESK pages' and the version page's own (status_screen_lists.py).
    *STATUS_SCREEN_LISTS,
)

PART_COUNTS = {
    "Iso Trim Copy": 9,
    "PAN Small": 55, "PAN Small Grey": 55, "PAN Small Isolation": 55,
    "Gain Level Small": 26, "Gain Level Small Isolation": 26, "Gain Level Small Grey": 26,
    "TrimLevel": 24, "Trim Level Small Isolation": 24, "In G": 2, "In T": 2, "InTouchField": 10,
    "In Pad": 4, "In Delay": 4, "In 48V": 4, "In Phase": 4, "In FX": 4,
    "Corvel Battery Level Small": 9, "Corvel Battery Level Small Grey": 2, "In Corvel RF": 3,
    "In Corvel Mute": 1, "In Corvel Clip": 1,
    "PAN LR": 4, "PAN C": 4, "PAN LCR": 4, "PAN DIR": 4, "PAN INS": 4, "PAN FX": 4, "PAN DEQ": 4,
    "PAN C OUT": 4, "PAN PHASE": 4, "PAN DLY": 4, "PAN PAN": 2, "PAN BAL": 2, "PAN BAL ISO": 4,
    "AUX Level Small On": 29, "AUX Level Small Off": 29, "AUX Level Isolation": 29,
    "GRP Level Small": 3, "GRP Level Small Isolation": 3, "AUX Level Dot Isolation": 1,
    "BUS Font 1": 1, "BUS Font 17": 1, "BUS Font 24": 1, "BUS Font 32": 1,
    "BUS Base Line": 2, "BUS Base Line 8": 2, "Link Master Processing": 2, "Black Yellow Stripped Bar": 1,
    "DynamicsIndicator": 4,
    "Pelmar Rel Meter": 7,
    "Emulation Button Big": 7,
    "Emulation Button Small": 6,
    "Emulation Button Round": 4,
    "Emulation Button Clear Solo": 3,
    "Emulation Button Arrow": 8,
    "Emulation Button Wide": 1,
    "Emulation On Button": 6,
    "Emulation Button Select Master": 3,
    "Emulation Button Monitor B": 2,
    "Emulation SOLO SEL Button": 6,
    "Emulation LCD Display": 2,
    "Emulation Mute VCA Display": 2,
    "Emulation Fader Scales": 2,
    "Emulation Led Ring Empty": 2,
    "Emulation Mute VCA Led": 3,
    "Emulation Led PRE": 4,
    "Emulation Led Mute Safe": 4,
    "Emulation Led AFL PFL": 3,
    "Emulation Fader": 1,
    "Emulation Led Ring LR dark": 22,
    "Emulation Led Ring C dark": 22,
    "Emulation Fader Scale Master": 1,
    "Emulation Fader Scale Monitor": 1,
    "TCX Background Blank": 1,
    "ScrollBar Scroll Up": 1,
    "ScrollBar Scroll Down": 1,
    "BUS Font 16": 1,
    "SCREEN MENU Function Background": 1,
    "SCREEN Overview Show Name Panel": 1,
    "SCREEN MENU Setting DateTime": 1,
    "IPConfig Selection": 3,
    "Mirroring Mode Selection": 3,
    "IPConfig Selection Grey": 3,
    "Mirroring Mode Selection Grey": 3,
    **BUS_CURVE_COUNTS,
    **ROUTING_COUNTS,
    **LIST_SCREEN_COUNTS,
    **DEQ_COUNTS,
    **SETUP_COUNTS,
    **SCREEN_COUNTS,
    **STATUS_SCREEN_COUNTS,
}
