"""The touch screens' configuration: what content/graphicalui.py writes into
system/graphicalui (every model but Ke1) and system/graphicalui_Ke1.

The screens themselves, per bay type, and the attributes of the screens come
from the screen table beside this file (screens.tsv, attributes.tsv); this
file gives GraphicalUI.xml (the bay types of each folder, their attributes and
Tactronix control positions, the strips' attributes) and what the screen
files place on the screens.
"""

from collections import namedtuple

# The bay types of each folder: "" is system/graphicalui, a model name the
# folder system/graphicalui_<model> that the plug-in reads in its place.
FOLDERS = {
    "": {"fader": "Dazedazo", "control": "Rovudivado"},
    "Ke1": {"fader": "DazedazoKe1", "control": "RovudivadoKe1"},
}

# A typed attribute: type word, name, initial value (a list for an array).
Attribute = namedtuple("Attribute", "type name initial")


def longs(*names, initial=0):
    return [Attribute("long", name, initial) for name in names]


_SELECTION_SOURCE = longs(
    "Toggle Redraw", "Selected Strip Assignment Source Button") + [
    Attribute("string", "Selected Strip Assignment User", "-")] + longs(
    "Selected Strip Assignment Source Tab", "Selected Strip Assignment Number Of Sources For Tab",
    "Selected Strip Assignment Index Of First Source For Tab") + longs(
    "Selected Strip Number Of First Source", initial=1)

# The fader bay type's 20 attributes.
FADER_BAY = [Attribute("longarray", "Window Handles", [])] + _SELECTION_SOURCE + longs(
    "Configure Generic Patch Selected", "Configure Input1 Patch Selected", "Configure Input2 Patch Selected",
    "Configure Dynamics Patch Selected", "Configure Insert Selected", "Configure Direct Out Patch Selected",
    "Configure Channel Pairing Selected", "Configure Channel Label Selected", "Configure Bus Out Patch Selected",
    "Configure Matrix Input Patch Selected", "Configure FX Type Selected", "Emulation Screen Selected")

_METER_PAGES = [f"Meters {first}-{first + 7} Selected" for first in range(1, 128, 8)]

# The control bay type's 70 attributes.
CONTROL_BAY = [Attribute("longarray", "Window Handles", [])] + _SELECTION_SOURCE + longs(
    "Input Selected", "EQ Selected", "FX Selected", "GEQ Selected", "Dynamics Selected", "DynamicEQ Selected",
    "Pan Selected", "Configure Generic Patch Selected", "Configure Dynamics Patch Selected",
    "Configure Insert Selected", "Configure Input1 Patch Selected", "Configure Input2 Patch Selected",
    "Configure Direct Out Patch Selected", "Configure Channel Pairing Selected", "Configure Channel Label Selected",
    "Configure Bus Out Patch Selected", "Busses 1-16 Selected", "Busses 17-32 Selected",
    "Configure Matrix Input Patch Selected", "Configure LumNet Patch Selected",
    "Configure MonitorA SoloGroup Selected", "Configure MonitorB SoloGroup Selected",
    "Configure MonitorHP SoloGroup Selected", "Configure Monitor PatchA Selected",
    "Configure Monitor PatchB Selected", "Configure Monitor LabelA Selected", "Configure Monitor LabelB Selected",
    "Configure Osc Out Patch Selected", "Configure Talkback In Patch Selected",
    "Configure External Talkback Patch Selected", "Configure Return Talkback In Patch Selected",
    "Configure Osc Bus Assign Selected", "Configure Talkback Preset1 Bus Assign Selected",
    "Configure Talkback Preset2 Bus Assign Selected", "Configure Talkback Preset3 Bus Assign Selected",
    "Configure FX Type Selected", "Configure Monitor A Out L/R Selected", "Configure Monitor A Out C Selected",
    "Configure Monitor B Out L/R Selected", "Meters Mix 1 - 8 Selected", "Meters Mix 9 - 16 Selected",
    "Meters Mix 17 - 24 Selected", "Meters Mix 25 - 32 Selected", *_METER_PAGES) + [
    Attribute("longarray", "Window Position", [0, 0, 0, 0])] + longs(
    "Show ClipboardLibrary", "Emulation Screen Selected")

# Ke1's shorter selection: its console has no monitor B, no external
# talkback, no LumNet and at most 64 metered channels and 16 mixes.
_KE1_LEFT_OUT = {
    "Configure LumNet Patch Selected", "Configure MonitorB SoloGroup Selected", "Configure Monitor PatchB Selected",
    "Configure Monitor LabelB Selected", "Configure External Talkback Patch Selected",
    "Configure Monitor B Out L/R Selected", "Meters Mix 17 - 24 Selected", "Meters Mix 25 - 32 Selected",
    *_METER_PAGES[8:]}
CONTROL_BAY_KE1 = [attribute for attribute in CONTROL_BAY if attribute.name not in _KE1_LEFT_OUT]
FADER_BAY_KE1 = FADER_BAY

# The 17 attributes of every strip of every bay.
STRIPS = longs("Strip Selected", "Input Selected", "EQ Selected", "FX Selected", "GEQ Selected",
               "Dynamics Selected", "DynamicEQ Selected", "Busses 1-16 Selected", "Busses 17-32 Selected",
               "Pan Selected") + [
    Attribute("stringarray", "User Strip Assignment Button Labels", ["NONE"] * 5),
    Attribute("stringarray", "User Encoder1 Assignment Button Labels", ["NONE"] * 2),
    Attribute("stringarray", "User Encoder2 Assignment Button Labels", ["NONE"] * 2),
    Attribute("longarray", "User Strip Assignment Button Colour Schemes", [-1] * 5),
    Attribute("longarray", "User Encoder1 Assignment Button Colour Schemes", [-1] * 2),
    Attribute("longarray", "User Encoder2 Assignment Button Colour Schemes", [-1] * 2)] + longs("Strip in Bay")

def bay_attributes(model, kind):
    """The attributes of the bay type of that kind ("fader", "control") in the folder of model."""
    if model == "Ke1":
        chosen = FADER_BAY_KE1 if kind == "fader" else CONTROL_BAY_KE1
    else:
        chosen = FADER_BAY if kind == "fader" else CONTROL_BAY
    return chosen


def positions(model, kind):
    """(left, top, width, height, element index) of the bay type's Tactronix control cells: two rows of
    eight 100 x 86 cells at top 332 and 446; Ke1 one row of sixteen at top 400 (fader) or 325 (control)."""
    if model == "Ke1":
        top = 400 if kind == "fader" else 325
        return [(100 * column, top, 100, 86, str(column + 1)) for column in range(16)]
    return [(100 * column, top, 100, 86, str(8 * row + column + 1))
            for row, top in enumerate((332, 446)) for column in range(8)]


# --- Screens ------------------------------------------------------------------------------------------------------
# What a screen file gives beyond the screen table: the screen's type
# ("ChannelBased", "IgnoreSelectedStrip" or "") and strip types, and the
# controls placed on it.

Control = namedtuple("Control", "name control_name left top width height extra", defaults=(None,))
Group = namedtuple("Group", "conditions alternatives")
Alternative = namedtuple("Alternative", "values control")
Screen = namedtuple("Screen", "type strip_type per_bay per_strip strip_width per_bay_groups per_strip_groups",
                    defaults=("", "", (), (), None, (), ()))

SCREENS = {
    "ChannelLink": Screen(strip_type="Input",
                          per_bay=(Control("ChannelLinkScreen", "ChannelLinkScreen", 0, 0, 800, 300),)),
}


def screen(name):
    """What the screen file of that screen places (an empty screen for one without an entry)."""
    return SCREENS.get(name, Screen())
