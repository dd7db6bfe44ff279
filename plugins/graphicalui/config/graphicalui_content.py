"""The touch screens' configuration: what content/graphicalui.py writes into
system/graphicalui (every model but Ke1) and system/graphicalui_Ke1.

The screens themselves, per bay type, and the attributes of the screens come
from the screen table beside this file (screens.tsv, attributes.tsv); this
file gives GraphicalUI.xml (the bay types of each folder, their attributes and
Tactronix control positions, the strips' attributes) and what the screen
files place on the screens.
"""

from collections import namedtuple

from content import descriptions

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
# controls placed on it, per bay type where the bay types differ. A control's
# products, when given, are the models that see it (the ProductName filter of
# the XML service).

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


def one(name, control_name, left, top, width, height):
    """A screen of one per-bay control."""
    return Screen(per_bay=(Control(name, control_name, left, top, width, height),))


def panel(name, width, heights):
    """An emulation panel of the control bay at (0, 0): [(height, models)], models None for every model."""
    return Screen(per_bay=tuple(Control(name, name, 0, 0, width, height, products=models)
                                for height, models in heights))


_PANELS = {"RovudivadoEmulationTopLeft": ("Rovudivado Emulation Top Left", 130),
           "RovudivadoEmulationTopRight": ("Rovudivado Emulation Top Right", 350),
           "RovudivadoEmulationBottomLeft": ("Rovudivado Emulation Bottom Left", 130),
           "RovudivadoEmulationBottomRightMasterSection": ("Rovudivado Emulation Bottom Right Master Section", 350)}


_MENU_PAGE = dict(left=0, top=55, width=800, height=245)
_SCREENS = {
    "Keyboard": one("Keyboard", "Keyboard", 0, 0, 800, 300),
    "CueList": one("CueListScreen", "CueListScreen", 275, 0, 525, 300),
    "ClipboardLibraryScreen": one("Clipboard Library Screen Control", "Clipboard Library Screen Control",
                                  0, 0, 800, 300),
    "ShowOverview": one("ShowOverview", "ShowOverview", **_MENU_PAGE),
    "Menu - Messages": one("MessagesScreen", "MessagesScreen", **_MENU_PAGE),
    "MIDIEventsList": one("MIDIEventsListControl", "MIDIEventsListControl", 0, 0, 275, 300),
    "Menu - Midi": one("MIDIDeviceConfigControl", "MIDIDeviceConfigControl", **_MENU_PAGE),
    "Menu - Main": one("ChooseBrightness", "ChooseBrightness", 600, 55, 200, 245),
    "FunctionKeySetup": one("FunctionKeySetupScreenControl", "FunctionKeySetupScreenControl", 0, 0, 800, 300),
    "Mute VCA Setup": one("MuteVcaInformation", "MuteVcaInformation", 0, 0, 800, 300),
    "Sync": one("SyncSetup", "SyncSetup", **_MENU_PAGE),
    "TalkbackOscillator": one("TalkbackOscScreen", "TalkbackOscScreen", 0, 0, 800, 300),
    "Menu - System - Network Address": one("SystemNetworkAddressScreen", "NetworkAddressStatusScreen", **_MENU_PAGE),
    "Menu - System - Mirroring": one("SystemNetworkMirroringStatusScreen", "MirroringStatusScreen", **_MENU_PAGE),
    "Menu - System - Quillbox": one("SystemNetworkQuillboxScreen", "QuillboxStatusScreen", **_MENU_PAGE),
    "Menu - System - Wireless Mic": one("SystemNetworkWirelessMicScreen", "WirelessStatusScreen", **_MENU_PAGE),
    "Menu - System - Local I/O": one("LocalIOStatusScreen", "LocalIOStatusScreen", **_MENU_PAGE),
    "Menu - System - Stagebox": one("StageboxStatusScreen", "StageboxStatusScreen", **_MENU_PAGE),
    "Menu - System - Desk": one("DeskStatusScreen", "DeskStatusScreen", **_MENU_PAGE),
    "Menu - ZAZO": one("ZAZO Status Screen Control", "ZAZO Status Screen Control", **_MENU_PAGE),
    "ChannelLink": Screen(strip_type="Input",
                          per_bay=(Control("ChannelLinkScreen", "ChannelLinkScreen", 0, 0, 800, 300),)),
    "ChannelScope": one("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControl", 0, 0, 800, 300),
    "ScreenPreview": one("TouchScreenThumbnail", "TouchScreenThumbnail", 0, 23, 160, 62),
    "StripAssignmentSourceSelection": one("StripAssignmentSourceSelection", "StripAssignmentSourceSelectionControl",
                                          0, 0, 800, 300),
    "DazedazoStripAssignmentStripSelection": Screen(per_strip=(
        Control("StripSelection", "DazedazoStripAssignmentStripSelectionControl", 0, 0, 100, 300),)),
    "RovudivadoStripAssignmentStripSelection": Screen(per_bay=tuple(
        Control(f"StripSelection{k}", f"RovudivadoStripAssignmentStripSelectionControl{{{k}}}", 100 * (k - 1), 0,
                100, 300) for k in range(1, 9))),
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


def by_model(name, shown, reduced_and_full=None):
    """A screen of one per-bay control named name with a definition per model group: shown is
    [(definition, models, left, top, width, height)], reduced_and_full (when given) the Ke5k's and Ke7k's
    two placements chosen by the enabled channels (128 reduced, 64 full)."""
    groups = ()
    if reduced_and_full is not None:
        groups = (Group((ENABLED_CHANNELS,), tuple(
            Alternative((value,), Control(name, definition, left, top, width, height))
            for value, (definition, left, top, width, height) in zip(("128", "64"), reduced_and_full)),
            products="Ke5k,Ke7k"),)
    return Screen(per_bay=tuple(Control(name, definition, left, top, width, height, products=models)
                                for definition, models, left, top, width, height in shown), per_bay_groups=groups)


_SCREENS.update({
    "SystemStatusOverview": by_model("SystemStatusOverview", [
        ("SystemStatusOverview", "Ta2,Zo4,Di6", 600, 0, 200, 45),
        ("SystemStatusOverviewKe1kDe2dKe3k", "Ke1k,De2d,Ke3k", 600, 0, 200, 22),
        ("SystemStatusOverviewRu2rZe4vTa6r", "Ru2r,Ze4v,Ta6r", 600, 0, 200, 45)], [
        ("ReducedHeightSystemStatusOverviewKe5kKe7k", 600, 0, 200, 22),
        ("FullHeightSystemStatusOverviewKe5kKe7k", 600, 0, 200, 45)]),
    "CueListOverview": by_model("CueListOverview", [
        ("CueListOverview", "Ta2,Zo4,Di6", 600, 70, 200, 80),
        ("CueListOverviewKe1kDe2dKe3k", "Ke1k,De2d,Ke3k", 600, 47, 200, 53),
        ("CueListOverviewRu2rZe4vTa6r", "Ru2r,Ze4v,Ta6r", 600, 70, 200, 80)], [
        ("ReducedHeightCueListOverviewKe5kKe7k", 600, 47, 200, 53),
        ("FullHeightCueListOverviewKe5kKe7k", 600, 70, 200, 80)]),
})

_SCREENS.update({(screen, "Rovudivado"): panel(name, width, [(770, PANELS_770), (805, PANELS_805)])
                 for screen, (name, width) in _PANELS.items()})

# The encoder rows' screens of the fader bays (the buses of TCXEncoderAssign), kept in encoder_screens.py.
_ENCODER_SCREENS = descriptions.table_module("graphicalui", "encoder_screens")
_SCREENS.update(_ENCODER_SCREENS.screens(
    {"Screen": Screen, "Group": Group, "Alternative": Alternative, "Control": Control}))

# The setup pages' screens (bus selection, monitoring, effect type, snapshot scope), kept in setup_page_screens.py.
_SETUP_PAGE_SCREENS = descriptions.table_module("graphicalui", "setup_page_screens")
_SCREENS.update(_SETUP_PAGE_SCREENS.screens({"Screen": Screen, "Control": Control}))
# The patching family's pages and questions, kept in patch_screens.py.
_PATCH_SCREENS = descriptions.table_module("graphicalui", "patch_screens")
_SCREENS.update(_PATCH_SCREENS.screens({"Screen": Screen, "Control": Control}))
# The control bay's bus-in-master screen, kept in bus_in_master_screens.py.
_BUS_IN_MASTER_SCREENS = descriptions.table_module("graphicalui", "bus_in_master_screens")
_SCREENS.update(_BUS_IN_MASTER_SCREENS.screens({"Screen": Screen, "Control": Control}))
# The overview column of the fader bays' input strips, kept in strip_overview_screens.py.
_STRIP_OVERVIEW_SCREENS = descriptions.table_module("graphicalui", "strip_overview_screens")
_OVERVIEW_TYPES = {"Screen": Screen, "Group": Group, "Alternative": Alternative, "Control": Control}
_SCREENS.update(_STRIP_OVERVIEW_SCREENS.screens(_OVERVIEW_TYPES))
# The label row of every bay and the control bay's channel scope field, kept in label_screens.py.
_LABEL_SCREENS = descriptions.table_module("graphicalui", "label_screens")
_SCREENS.update(_LABEL_SCREENS.screens(_OVERVIEW_TYPES))
_SCREENS["CueList"] = _SCREENS["CueList"]._replace(per_bay_groups=(_LABEL_SCREENS.cue_list_scope(_OVERVIEW_TYPES, ""),))

# Ke1's screen files where they differ: its fader bay is a row of sixteen
# strips below a 75-pixel head; its menu places no network page.
_SCREENS_KE1 = {
    "ChannelLink": Screen(strip_type="Input",
                          per_bay=(Control("ChannelLinkScreen", "ChannelLinkScreen", 0, 75, 1600, 300),)),
    ("ChannelScope", "RovudivadoKe1"): one("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControlKe1",
                                           0, 0, 800, 300),
    ("ChannelScope", "DazedazoKe1"): one("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControlKe1",
                                         0, 75, 800, 300),
    ("StripAssignmentSourceSelection", "DazedazoKe1"): one(
        "StripAssignmentSourceSelection", "StripAssignmentSourceSelectionControl", 0, 75, 800, 300),
    "DazedazoStripAssignmentStripSelection": Screen(per_strip=(
        Control("StripSelection", "DazedazoStripAssignmentStripSelectionControl", 0, 75, 100, 300),)),
    "Menu - System - Network Address": Screen(),
    "Menu - System - Mirroring": Screen(),
    "Menu - System - Quillbox": Screen(),
    "Menu - System - Wireless Mic": Screen(),
    "SystemStatusOverview": one("SystemStatusOverview", "SystemStatusOverview", 1400, 0, 200, 45),
    "CueListOverview": one("CueListOverview", "CueListOverview", 1400, 70, 200, 80),
}

_SCREENS_KE1.update({(screen, "RovudivadoKe1"): panel(name, width, [(770, None)])
                     for screen, (name, width) in _PANELS.items()})
_SCREENS_KE1.update(_SETUP_PAGE_SCREENS.screens_ke1({"Screen": Screen, "Control": Control}))
_SCREENS_KE1.update(_BUS_IN_MASTER_SCREENS.screens_ke1({"Screen": Screen, "Control": Control}))
_SCREENS_KE1.update(_STRIP_OVERVIEW_SCREENS.screens_ke1(_OVERVIEW_TYPES))
_SCREENS_KE1.update(_LABEL_SCREENS.screens_ke1(_OVERVIEW_TYPES))
_SCREENS_KE1["CueList"] = _SCREENS["CueList"]._replace(
    per_bay_groups=(_LABEL_SCREENS.cue_list_scope(_OVERVIEW_TYPES, "Ke1"),))

# The screen files that hold several screens (file name without ".xml"); any
# other screen has a file of its own named after it.
_FILES = {
    "SystemStatusOverview": "SystemStatusOverviewScreen",
    "CueListOverview": "CueListOverviewScreen",
    "LabelDazedazoControls": "LabelControlsScreen",
    "LabelRovudivadoControls": "LabelControlsScreen",
    "ScreenPreview": "OfflineEditorScreens",
}
_FILES.update(_PATCH_SCREENS.FILES)


def screen(name, model, bay_type):
    """What the screen file of the model's folder places on the screen for the bay type (an empty screen
    for one without an entry)."""
    tables = (_SCREENS_KE1, _SCREENS) if model == "Ke1" else (_SCREENS,)
    for table in tables:
        for key in ((name, bay_type), name):
            if key in table:
                return table[key]
    return Screen()


def file_of(name):
    """The screen file (without ".xml") that holds the screen."""
    if name.startswith("Menu - System - "):
        return "Menu - System"
    return _FILES.get(name, name)


# --- Windows ------------------------------------------------------------------------------------------------------
# Where a screen is shown, for the check that no control leaves it: a bay's
# touch screen (1600 x 525 on Ke1's bays, 800 x 307 on every other), or, for
# the emulation panels, the panel's own window. Per-strip controls repeat
# over the channel strips of the bay type's physical bay (system/PhysicalDesk).

TOUCH_SCREENS = {"": (800, 307), "Ke1": (1600, 525)}
CHANNEL_STRIPS = {"Dazedazo": 8, "Rovudivado": 8, "DazedazoKe1": 16, "RovudivadoKe1": 16}
_FADER_EMULATION_HEIGHT = 552


def window(name, model, bay_type):
    """(width, height) of the window that shows the screen on a bay of the type, on the model."""
    if name == "DazedazoEmulation":
        return 100 * CHANNEL_STRIPS.get(bay_type, 0), _FADER_EMULATION_HEIGHT
    if name in _PANELS:
        return _PANELS[name][1], 805 if model in PANELS_805.split(",") else 770
    if name in _ENCODER_SCREENS.WINDOWS:
        return _ENCODER_SCREENS.WINDOWS[name]
    if name in _LABEL_SCREENS.SCREENS:
        return _LABEL_SCREENS.WINDOWS["Ke1" if model == "Ke1" else ""]
    return TOUCH_SCREENS["Ke1" if model == "Ke1" else ""]
