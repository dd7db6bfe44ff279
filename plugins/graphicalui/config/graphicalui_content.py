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

_SELECTION_SOURCE = [Attribute("long", name, 0) for name in (
    "Toggle Redraw", "Selected Strip Assignment Source Button")] + [
    Attribute("string", "Selected Strip Assignment User", "-")] + [Attribute("long", name, 0) for name in (
        "Selected Strip Assignment Source Tab", "Selected Strip Assignment Number Of Sources For Tab",
        "Selected Strip Assignment Index Of First Source For Tab")] + [
    Attribute("long", "Selected Strip Number Of First Source", 1)]

# The fader bay type's 20 attributes.
FADER_BAY = [Attribute("longarray", "Window Handles", [])] + _SELECTION_SOURCE + [
    Attribute("long", name, 0) for name in (
    "Configure Generic Patch Selected", "Configure Input1 Patch Selected", "Configure Input2 Patch Selected",
    "Configure Dynamics Patch Selected", "Configure Insert Selected", "Configure Direct Out Patch Selected",
    "Configure Channel Pairing Selected", "Configure Channel Label Selected", "Configure Bus Out Patch Selected",
    "Configure Matrix Input Patch Selected", "Configure FX Type Selected", "Emulation Screen Selected")]

_METER_PAGES = [f"Meters {first}-{first + 7} Selected" for first in range(1, 128, 8)]

# The control bay type's 70 attributes.
CONTROL_BAY = [Attribute("longarray", "Window Handles", [])] + _SELECTION_SOURCE + [
    Attribute("long", name, 0) for name in (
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
    "Meters Mix 17 - 24 Selected", "Meters Mix 25 - 32 Selected", *_METER_PAGES)] + [
    Attribute("longarray", "Window Position", [0, 0, 0, 0])] + [Attribute("long", name, 0) for name in (
        "Show ClipboardLibrary", "Emulation Screen Selected")]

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
STRIPS = [Attribute("long", name, 0) for name in (
    "Strip Selected", "Input Selected", "EQ Selected", "FX Selected", "GEQ Selected", "Dynamics Selected",
    "DynamicEQ Selected", "Busses 1-16 Selected", "Busses 17-32 Selected", "Pan Selected")] + [
    Attribute("stringarray", "User Strip Assignment Button Labels", ["NONE"] * 5),
    Attribute("stringarray", "User Encoder1 Assignment Button Labels", ["NONE"] * 2),
    Attribute("stringarray", "User Encoder2 Assignment Button Labels", ["NONE"] * 2),
    Attribute("longarray", "User Strip Assignment Button Colour Schemes", [-1] * 5),
    Attribute("longarray", "User Encoder1 Assignment Button Colour Schemes", [-1] * 2),
    Attribute("longarray", "User Encoder2 Assignment Button Colour Schemes", [-1] * 2),
    Attribute("long", "Strip in Bay", 0)]

# The Tactronix control cells of a bay type, (left, top) of each 100 x 86
# cell: two rows of eight at top 332 and 446; on Ke1 one row of sixteen at
# top 400 (fader) or 325 (control).
CELL = (100, 86)
CELL_ROWS = (332, 446)
CELL_ROWS_KE1 = {"fader": 400, "control": 325}


# --- Screens ------------------------------------------------------------------------------------------------------
# What a screen file gives beyond the screen table: the screen's type
# ("ChannelBased", "IgnoreSelectedStrip" or "") and strip types, and the
# controls placed on it, per bay type where the bay types differ. A control's
# products, when given, are the models that see it (the ProductName filter of
# the XML service). A screen is keyed by its name, or by (name, bay type)
# where a bay type places it differently.

Control = namedtuple("Control", "name control_name left top width height extra products",
                     defaults=(None, None))
Group = namedtuple("Group", "conditions alternatives products", defaults=(None,))
Alternative = namedtuple("Alternative", "values control")
Screen = namedtuple("Screen", "type strip_type per_bay per_strip strip_width per_bay_groups per_strip_groups",
                    defaults=("", "", (), (), None, (), ()))

# The models whose control-bay emulation panels are 770 pixels high, and
# those with 805 (as the GUI's emulation windows, plugins/gui/config/emulation_windows.tsv).
PANELS_770 = "Ta2,Zo4,Di6"
PANELS_805 = "Ru2r,Ke1k,De2d,Ke3k,Ze4v,Ke5k,Ta6r,Ke7k"

# The emulation panels of the control bay, each at (0, 0): screen -> (name, width), and their heights per
# control bay type: [(height, models)], models None for every model.
PANELS = {"RovudivadoEmulationTopLeft": ("Rovudivado Emulation Top Left", 130),
          "RovudivadoEmulationTopRight": ("Rovudivado Emulation Top Right", 350),
          "RovudivadoEmulationBottomLeft": ("Rovudivado Emulation Bottom Left", 130),
          "RovudivadoEmulationBottomRightMasterSection": ("Rovudivado Emulation Bottom Right Master Section", 350)}
PANEL_HEIGHTS = {"Rovudivado": [(770, PANELS_770), (805, PANELS_805)], "RovudivadoKe1": [(770, None)]}

# The screens of one per-bay control: (name, definition, left, top, width, height).
MENU_PAGE = (0, 55, 800, 245)
ONE_CONTROL = {
    "CueList": ("CueListScreen", "CueListScreen", 275, 0, 525, 300),
    "MIDIEventsList": ("MIDIEventsListControl", "MIDIEventsListControl", 0, 0, 275, 300),
    "Mute VCA Setup": ("MuteVcaInformation", "MuteVcaInformation", 0, 0, 800, 300),
    "Sync": ("SyncSetup", "SyncSetup") + MENU_PAGE,
    "TalkbackOscillator": ("TalkbackOscScreen", "TalkbackOscScreen", 0, 0, 800, 300),
    "Menu - System - Network Address": ("SystemNetworkAddressScreen", "NetworkAddressStatusScreen") + MENU_PAGE,
    "Menu - System - Mirroring": ("SystemNetworkMirroringStatusScreen", "MirroringStatusScreen") + MENU_PAGE,
    "Menu - System - Quillbox": ("SystemNetworkQuillboxScreen", "QuillboxStatusScreen") + MENU_PAGE,
    "Menu - System - Wireless Mic": ("SystemNetworkWirelessMicScreen", "WirelessStatusScreen") + MENU_PAGE,
    "Menu - System - Local I/O": ("LocalIOStatusScreen", "LocalIOStatusScreen") + MENU_PAGE,
    "Menu - System - Stagebox": ("StageboxStatusScreen", "StageboxStatusScreen") + MENU_PAGE,
    "Menu - System - Desk": ("DeskStatusScreen", "DeskStatusScreen") + MENU_PAGE,
    "Menu - ZAZO": ("ZAZO Status Screen Control", "ZAZO Status Screen Control") + MENU_PAGE,
    "ChannelScope": ("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControl", 0, 0, 800, 300),
    "ScreenPreview": ("TouchScreenThumbnail", "TouchScreenThumbnail", 0, 23, 160, 62),
}

# The screens placed otherwise.
SCREENS = {
    # The main menu: the version page beside the brightness panel.
    "Menu - Main": Screen(per_bay=(Control("VersionInformation", "VersionInformation", 0, 55, 600, 245),
                                   Control("ChooseBrightness", "ChooseBrightness", 600, 55, 200, 245))),
    "RovudivadoStripAssignmentStripSelection": Screen(per_bay=tuple(
        Control(f"StripSelection{k}", f"RovudivadoStripAssignmentStripSelectionControl{{{k}}}", 100 * (k - 1), 0,
                100, 300) for k in range(1, 9))),
    # The strips' page keys are the bay strips' own (the surface's or the probe's): the page has no touch fields.
    "DazedazoStripAssignmentStripSelection": Screen(per_strip=(
        Control("StripSelection", "DazedazoStripAssignmentStripSelectionControl", 0, 0, 100, 300),)),
    "DazedazoEmulation": Screen(per_strip=(
        Control("Dazedazo Emulation Dazedazo", "Dazedazo Emulation Dazedazo", 0, 0, 100, 552),)),
    # The control bay's strips have no encoder: their emulation draws no ring.
    ("DazedazoEmulation", "Rovudivado"): Screen(per_strip=(
        Control("Dazedazo Emulation Rovudivado", "Dazedazo Emulation Rovudivado", 0, 0, 100, 552),)),
    ("DazedazoEmulation", "RovudivadoKe1"): Screen(per_strip=(
        Control("Dazedazo Emulation Rovudivado", "Dazedazo Emulation Rovudivado", 0, 0, 100, 552),)),
    # The preview of a bay's faders: a miniature per strip, 20 pixels apart.
    "FadersPreview": Screen(strip_width=20, per_strip=(Control("FaderOverview", "FaderOverview", 0, 84, 20, 86),)),
}

# The Ke5k and Ke7k show the overviews in full or reduced height by the
# channels the core enables.
ENABLED_CHANNELS = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Enabled channels"

# Screens of one per-bay control with a definition per model group: screen -> (name, shown, reduced_and_full),
# shown [(definition, models, left, top, width, height)], reduced_and_full (or None) the Ke5k's and Ke7k's two
# placements [(definition, left, top, width, height)] chosen by the enabled channels (128 reduced, 64 full).
BY_MODEL = {
    "SystemStatusOverview": ("SystemStatusOverview", [
        ("SystemStatusOverview", "Ta2,Zo4,Di6", 600, 0, 200, 45),
        ("SystemStatusOverviewKe1kDe2dKe3k", "Ke1k,De2d,Ke3k", 600, 0, 200, 22),
        ("SystemStatusOverviewRu2rZe4vTa6r", "Ru2r,Ze4v,Ta6r", 600, 0, 200, 45)], [
        ("ReducedHeightSystemStatusOverviewKe5kKe7k", 600, 0, 200, 22),
        ("FullHeightSystemStatusOverviewKe5kKe7k", 600, 0, 200, 45)]),
    "CueListOverview": ("CueListOverview", [
        ("CueListOverview", "Ta2,Zo4,Di6", 600, 70, 200, 80),
        ("CueListOverviewKe1kDe2dKe3k", "Ke1k,De2d,Ke3k", 600, 47, 200, 53),
        ("CueListOverviewRu2rZe4vTa6r", "Ru2r,Ze4v,Ta6r", 600, 70, 200, 80)], [
        ("ReducedHeightCueListOverviewKe5kKe7k", 600, 47, 200, 53),
        ("FullHeightCueListOverviewKe5kKe7k", 600, 70, 200, 80)]),
}

# Ke1's screen files where they differ: its fader bay is a row of sixteen
# strips below a 75-pixel head; its menu places no network page.
ONE_CONTROL_KE1 = {
    ("ChannelScope", "RovudivadoKe1"): ("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControlKe1",
                                        0, 0, 800, 300),
    ("ChannelScope", "DazedazoKe1"): ("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControlKe1",
                                      0, 75, 800, 300),
    "SystemStatusOverview": ("SystemStatusOverview", "SystemStatusOverview", 1400, 0, 200, 45),
    "CueListOverview": ("CueListOverview", "CueListOverview", 1400, 70, 200, 80),
}
SCREENS_KE1 = {
    "DazedazoStripAssignmentStripSelection": Screen(per_strip=(
        Control("StripSelection", "DazedazoStripAssignmentStripSelectionControl", 0, 75, 100, 300),)),
    "Menu - System - Network Address": Screen(),
    "Menu - System - Mirroring": Screen(),
    "Menu - System - Quillbox": Screen(),
    "Menu - System - Wireless Mic": Screen(),
    "Menu - System - Lumnet": Screen(),
}

# The screen files that hold several screens (file name without ".xml"); any
# other screen has a file of its own named after it, a system page
# ("Menu - System - ...") the file "Menu - System".
FILES = {
    "SystemStatusOverview": "SystemStatusOverviewScreen",
    "CueListOverview": "CueListOverviewScreen",
    "LabelDazedazoControls": "LabelControlsScreen",
    "LabelRovudivadoControls": "LabelControlsScreen",
    "ScreenPreview": "OfflineEditorScreens",
}
SYSTEM_PAGES = ("Menu - System - ", "Menu - System")

# --- Windows ------------------------------------------------------------------------------------------------------
# Where a screen is shown, for the check that no control leaves it: a bay's
# touch screen (1600 x 525 on Ke1's bays, 800 x 307 on every other), or, for
# the emulation panels, the panel's own window. Per-strip controls repeat
# over the channel strips of the bay type's physical bay (system/PhysicalDesk).

TOUCH_SCREENS = {"": (800, 307), "Ke1": (1600, 525)}
CHANNEL_STRIPS = {"Dazedazo": 8, "Rovudivado": 8, "DazedazoKe1": 16, "RovudivadoKe1": 16}
FADER_EMULATION_HEIGHT = 552
