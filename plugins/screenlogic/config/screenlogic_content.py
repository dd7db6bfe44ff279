"""The content of system/ScreenLogic as one table of screen modes: per mode its
file (one file per function), name, bay types, area, conditions, indications
and screens. Conditions compare attributes the state tables write (the virtual
bays' touch modes and machine states, the preview state in the status tree)
or values named in OTHER_WRITERS; screens are names of the screen table of the
touch screens (plugins/graphicalui/config/screens.tsv). Shared by the
generator (content/screenlogic.py) and the lint (content/test/lint_screenlogic.py).

Names chosen here where nothing else fixes one: CHOSEN below (it goes into the
header of each file).
"""

CONTROL_BAY_TYPES = ["Rovudivado", "RovudivadoKe1"]
FADER_BAY_TYPES = ["Dazedazo", "DazedazoKe1"]
ALL_BAY_TYPES = CONTROL_BAY_TYPES + FADER_BAY_TYPES

# The areas a screen mode may fill.
AREAS = ["Tactronix", "Touch", "TouchTopLeft", "TouchTopRight", "TouchBottom", "LabelControls", "ButtonPanel",
         "InfoPanel", "MetersTopLeft", "MetersTopRight", "MetersBottom", "ScreenPreview", "FadersPreview",
         "FaderEmulation", "RovudivadoEmulationLeft", "RovudivadoEmulationRight", "TactronixRotaryEmulation"]

# The areas each bay type gets: each must be named by a mode of that type.
EMULATION_CONTROL = ["ScreenPreview", "RovudivadoEmulationLeft", "RovudivadoEmulationRight",
                     "TactronixRotaryEmulation"]
EMULATION_FADER = ["FadersPreview", "FaderEmulation"]
BAY_AREAS = {
    **{t: ["Tactronix", "TouchTopLeft", "TouchTopRight", "TouchBottom", "LabelControls", "ButtonPanel",
           "InfoPanel", "MetersTopLeft", "MetersTopRight", "MetersBottom"] + EMULATION_CONTROL
       for t in CONTROL_BAY_TYPES},
    **{t: ["Tactronix", "Touch", "LabelControls"] + EMULATION_FADER for t in FADER_BAY_TYPES},
}

CHOSEN = [
    'the mode names of every file',
    'the GraphicalUI bay counter "Configure Menu Selected" (raised while the main menu shows)',
    'the screens "TactronixRovudivadoControls", "GEQFunctionOverview" and "MasterProcessing"',
]

VB = "VirtualDesk\\Bays\\%bayname%\\Attributes\\"
GUI_BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
GUI_STRIP = "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\"
PREVIEW = "Status\\Categories\\Desk\\Parameters\\Preview Mode\\Attributes\\State"

# Values that something other than the state tables writes, by attribute
# (the last part of the path) and the writer's name. Conditions may compare them.
OTHER_WRITERS = {
    ("TouchTopLeftMode", "Generic Patch"): "the patch menu's tie-line entry (the patch page reads it)",
    ("CurrentMenu", "Tie Lines"): "the patch menu's tie-line entry (the patch page reads it)",
}


class Indication:
    """Sets `set_value` while its mode shows and `reset_value` afterwards; a
    counter (+1, -1) without values."""

    def __init__(self, attribute, set_value=None, reset_value=None):
        self.attribute, self.set_value, self.reset_value = attribute, set_value, reset_value


class Mode:
    def __init__(self, file, name, bay_types, area, screens, conditions=(), indications=(), dont_update=False):
        self.file, self.name, self.bay_types, self.area = file, name, list(bay_types), area
        self.screens = list(screens)
        self.conditions = list(conditions)
        self.indications = list(indications)
        self.dont_update = dont_update


def touch_top_left(value):
    return [(VB + "TouchTopLeftMode", value)]


def touch(value):
    return [(VB + "TouchMode", value)]


C, F = CONTROL_BAY_TYPES, FADER_BAY_TYPES

MODES = [
    # The encoders' screens and the default pages.
    Mode("ScreenModes", "Rovudivado Tactronix", C, "Tactronix", ["TactronixRovudivadoControls"],
         [(PREVIEW, "Off")]),
    Mode("ScreenModes", "Dazedazo Tactronix", ["Dazedazo"], "Tactronix", ["TactronixControlsScreen"]),
    Mode("ScreenModes", "Dazedazo Tactronix Fast Assign", ["DazedazoKe1"], "Tactronix",
         ["TactronixControlsScreenFastAssnAndFollow"]),
    Mode("ScreenModes", "Confirm Patch Override", C, "TouchTopLeft", ["ConfirmPatchOverride"],
         touch_top_left("ConfirmPatchOverride")),
    Mode("ScreenModes", "Confirm Insert Override", C, "TouchTopLeft", ["ConfirmInsertOverride"],
         touch_top_left("ConfirmInsertOverride")),
    Mode("ScreenModes", "Confirm Patch Override Touch", F, "Touch", ["ConfirmPatchOverride"],
         touch("ConfirmPatchOverride")),
    Mode("ScreenModes", "Confirm Insert Override Touch", F, "Touch", ["ConfirmInsertOverride"],
         touch("ConfirmInsertOverride")),
    Mode("Empty", "Preview Tactronix", C, "Tactronix", [], [(PREVIEW, "On")]),
    Mode("DefaultDazedazo", "Default Dazedazo", F, "Touch", ["DefaultDazedazo"], touch(""),
         [Indication(GUI_STRIP + "Strip Selected")], dont_update=True),
    Mode("RovudivadoOverviewScreens", "Show Overview", C, "TouchTopLeft", ["ShowOverview"], touch_top_left(""),
         [Indication(GUI_STRIP + "Strip Selected")]),
    Mode("SystemAndCueListOverview", "System Status Overview", C, "TouchTopRight", ["SystemStatusOverview"],
         touch_top_left("")),
    Mode("SystemAndCueListOverview", "Cue List Overview", C, "MetersTopRight", ["CueListOverview"]),
    Mode("MainMenu", "Main Menu", C, "TouchTopLeft", ["Menu - Main"], touch_top_left("Menu"),
         [Indication(GUI_BAY + "Configure Menu Selected")]),
    Mode("MainMenu", "Main Menu Messages", C, "TouchTopRight", ["Menu - Messages"], touch_top_left("Menu")),
    Mode("MainMenu", "Main Menu Bottom", C, "TouchBottom", [],
         [(VB + "VirtualStripTouchMappingMode_MenuScreen", "")]),
    Mode("MainMenu", "Main Menu Show Bottom", C, "TouchBottom", ["SnapshotScope"],
         [(VB + "VirtualStripTouchMappingMode_MenuScreen", "MainMenu_Show")]),
    Mode("CueList", "Show Menu", C, "TouchTopLeft", ["CueList"], touch_top_left("Show")),
    Mode("FX", "FX Menu", C, "TouchTopLeft", ["FX - Configure FX Type"], touch_top_left("FX"),
         [Indication(GUI_BAY + "FX Selected")]),
    Mode("FX", "FX Selected Effect", C, "TouchTopLeft", ["FX - Configure FX Type"], touch_top_left("FX Selected"),
         [Indication(GUI_BAY + "FX Selected")]),
    Mode("GEQ", "GEQ Overview", C, "TouchTopLeft", ["GEQFunctionOverview"], touch_top_left("GEQ"),
         [Indication(GUI_BAY + "GEQ Selected")]),
    Mode("MasterProcessing", "Master Menu", C, "TouchTopLeft", ["MasterProcessing"], touch_top_left("Master")),
    Mode("MuteVCASetup", "Mute VCA Setup", C, "TouchTopLeft", ["Mute VCA Setup"],
         [(VB + "FaderMuteStateMachine", "Mute Groups")]),
    Mode("Patch", "Generic Patch Tie Lines", C, "TouchTopLeft", ["Patch"],
         touch_top_left("Generic Patch") + [(VB + "CurrentMenu", "Tie Lines")]),
    Mode("LabelArea", "Rovudivado Labels", C, "LabelControls", ["LabelRovudivadoControls"]),
    Mode("LabelArea", "Dazedazo Labels", F, "LabelControls", ["LabelDazedazoControls"]),
    Mode("ButtonPanel", "Button Panel", C, "ButtonPanel", []),
    Mode("InfoPanel", "Info Panel", C, "InfoPanel", []),
    Mode("Meters", "Meters Top Left", C, "MetersTopLeft", []),
    Mode("Meters", "Meters Bottom", C, "MetersBottom", []),
    # The emulation of the PC editions.
    Mode("OffLineEditor", "Screen Preview", C, "ScreenPreview", ["ScreenPreview"]),
    Mode("OffLineEditor", "Rovudivado Emulation Left", C, "RovudivadoEmulationLeft",
         ["RovudivadoEmulationTopLeft", "RovudivadoEmulationBottomLeft"]),
    Mode("OffLineEditor", "Rovudivado Emulation Right", C, "RovudivadoEmulationRight",
         ["RovudivadoEmulationTopRight", "RovudivadoEmulationBottomRightMasterSection"]),
    Mode("OffLineEditor", "Tactronix Rotary Emulation", C, "TactronixRotaryEmulation", []),
    Mode("OffLineEditor", "Faders Preview", F, "FadersPreview", ["FadersPreview"]),
    Mode("OffLineEditor", "Fader Emulation", F, "FaderEmulation", ["DazedazoEmulation"]),
]

# One file per function; a function whose pages nothing drives yet holds no mode.
FILES = ["BusConfiguration", "BusSendFunction", "ButtonPanel", "ClipboardLibrary", "RovudivadoOverviewScreens",
         "CueList", "DefaultDazedazo", "DynamicEQFunction", "DynamicsFunction", "Empty", "EqFunction", "FX",
         "FunctionKeySetup", "GEQ", "InfoPanel", "InputFunction", "LabelArea", "MIDIDevice", "MainMenu",
         "MasterProcessing", "MatrixSources", "Meters", "Monitoring", "MuteVCASetup", "OffLineEditor",
         "PanFunction", "Patch", "PowerOff", "ScreenModes", "StripAssignment", "SystemAndCueListOverview",
         "TalkbackOscillator", "UserSetupButtonScreenModeSetup"]


def modes_of(file):
    return [mode for mode in MODES if mode.file == file]
