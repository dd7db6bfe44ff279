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

from collections import namedtuple

CONTROL_BAY_TYPES = ["Rovudivado", "RovudivadoKe1"]
FADER_BAY_TYPES = ["Dazedazo", "DazedazoKe1"]
ALL_BAY_TYPES = CONTROL_BAY_TYPES + FADER_BAY_TYPES

# The areas a screen mode may fill.
AREAS = ["Tactronix", "Touch", "TouchTopLeft", "TouchTopRight", "TouchBottom", "LabelControls", "ButtonPanel",
         "InfoPanel", "MetersTopLeft", "MetersTopRight", "MetersBottom", "ScreenPreview", "FadersPreview",
         "FaderEmulation", "RovudivadoEmulationLeft", "RovudivadoEmulationRight", "TactronixRotaryEmulation"]

# The areas each bay type gets: each must be named by a mode of that type.
EMULATION_CONTROL = ["ScreenPreview", "FaderEmulation", "RovudivadoEmulationLeft", "RovudivadoEmulationRight",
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
    'the screens "Menu - Tabs" (the main menu\'s tab row over its pages) and "FileOperationProgress"; a page of '
    'the touch screen\'s main area comes back once a file operation ends (the mode "<page> After File Operation")',
]

VB = "VirtualDesk\\Bays\\%bayname%\\Attributes\\"
GUI_BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
GUI_STRIP = "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\"
PREVIEW = "Status\\Categories\\Desk\\Parameters\\Preview Mode\\Attributes\\State"
FADERS_SHOWN = "Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\FadersEmulationVisible"

# Values that something other than the state tables writes, by attribute
# (the last part of the path) and the writer's name. Conditions may compare them.
# The Files plug-in's running operation ("" while none runs) and the operations whose progress the
# dialog shows.
FILE_OPERATION = "Status\\Categories\\Files\\Parameters\\File Operation\\Attributes\\Value"
FILE_OPERATIONS = ("Copy Directory", "Delete Directory", "Clear Directory")

OTHER_WRITERS = {
    **{("Value", operation): "the Files plug-in's worker while it runs the operation" for operation in FILE_OPERATIONS},
    ("TouchTopLeftMode", "Generic Patch"): "the patch menu's tie-line entry (the patch page reads it)",
    ("CurrentMenu", "Tie Lines"): "the patch menu's tie-line entry (the patch page reads it)",
    ("FadersEmulationVisible", "0"): "the desk emulation (TactronixEmulation: its screen keys, the navigation strip, "
                                     "the keyboard shortcuts)",
    ("FadersEmulationVisible", "1"): "the desk emulation (TactronixEmulation: its fader-page keys, the navigation "
                                     "strip, the keyboard shortcuts)",
    **{("Link Setup Active", value): "the master screen's link set-up (its initial value 0; nothing sets it to 1 "
                                     "yet: the \"Link Setup\" key draws it, and no Part names its writer)"
       for value in ("0", "1")},
    ("TactronixMode", "CueMidiTouch"): "the cue list page's MIDI field chosen as its touch field (nothing chooses it "
                                       "yet: until then the show page keeps the snapshot scope panel)",
}


# An indication sets `set_value` while its mode shows and `reset_value`
# afterwards; a counter (+1, -1) without values.
Indication = namedtuple("Indication", "attribute set_value reset_value", defaults=(None, None))
# A screen mode: its file, name, bay types, area, screens, conditions [(path,
# value)] and indications, and whether it keeps its screens as they are
# while it shows again (dont_update).
Mode = namedtuple("Mode", "file name bay_types area screens conditions indications dont_update",
                  defaults=((), (), False))

# The cue list's questions: each a page of the control bay's states and a screen of its own.
CUE_LIST_QUESTIONS = ("CueList Apply Changes", "CueList Delete Cue", "CueList Update Cue", "CueList Update Snapshot",
                      "CueList Reorder By Timecode", "CueList Renumber Cue List")

# The show menu's questions and messages: each a page of the control bay's states and a screen of its own.
SHOW_QUESTIONS = ("Show Load Save", "Show Save", "Show Overwrite", "Show Overwrite Loaded", "Show Delete Local",
                  "Show Delete External", "Show Import Overwrite", "Show Export Save Overwrite", "Show Export Save",
                  "Show Export Overwrite", "Show Already Loaded", "Show Default", "Show Rename", "Show Delete Loaded",
                  "Show Diskspace", "Show Import Loaded")

# The state tables' requests that type a name on the keyboard page.
KEYBOARD_REQUESTS = ("Show SaveAs", "Show Rename Local", "Show Rename External", "ClipboardLibrary Rename",
                     "ClipboardLibrary SaveAs", "ClipboardLibraryTypeEntry Rename")

# The bay's touch modes the state tables write.
TOUCH_TOP_LEFT = VB + "TouchTopLeftMode"
TOUCH = VB + "TouchMode"
LINK_SETUP = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\BusInMaster\\Attributes\\Link Setup Active"

C, F = CONTROL_BAY_TYPES, FADER_BAY_TYPES

# The main menu's tab row, shown above the menu's pages.
TABS = "Menu - Tabs"
# The main menu's pages besides the main page and the effects rack: (page, touch mode, screens below the tabs).
MENU_PAGES = (("System Desk", "System Desk", ["Menu - System - Desk"]),
              ("System Local I/O", "System Local I/O", ["Menu - System - Local I/O"]),
              ("System Stagebox", "System Stagebox", ["Menu - System - Stagebox"]),
              ("System Network Address", "System Network Address", ["Menu - System - Network Address"]),
              ("System Wireless Mic", "System Wireless Mic", ["Menu - System - Wireless Mic"]),
              ("System Quillbox", "System Quillbox", ["Menu - System - Quillbox"]),
              ("System Mirroring", "System Mirroring", ["Menu - System - Mirroring"]),
              ("GPIO", "GPIO", ["Menu - GPIO"]), ("Sync", "Sync", ["Sync"]), ("MIDI", "MIDI", ["Menu - Midi"]),
              ("Messages", "Messages", ["Menu - Messages"]), ("ZAZO", "ZAZO", ["Menu - ZAZO"]))

# The channel scope page (its state's touch mode) over the main area, and its field in the Tactronix row while
# the bay's menu screen is the page's; the encoders' controls come back with the other pages' menu screens.
CHANNEL_SCOPE = "ChannelScope"
MENU_SCREEN = VB + "VirtualStripTouchMappingMode_MenuScreen"
# The show page's left part: the snapshot scope panel, or the MIDI events list while the cue list's MIDI field
# is the touch field (the bay's "TactronixMode"); the panel again once no field is.
SHOW_PAGE = (MENU_SCREEN, "MainMenu_Show")
CUE_TOUCH_FIELD = VB + "TactronixMode"
CUE_MIDI_FIELD = "CueMidiTouch"
CUE_OTHER_FIELDS = ("",)

MODES = [
    # The encoders' screens and the default pages.
    Mode("ScreenModes", "Rovudivado Tactronix", C, "Tactronix", ["TactronixRovudivadoControls"],
         [(PREVIEW, "Off")]),
    *(Mode("ScreenModes", f"Rovudivado Tactronix {name}", C, "Tactronix", ["TactronixRovudivadoControls"],
           [(MENU_SCREEN, screen), (PREVIEW, "Off")]) for name, screen in (("Pages", ""), ("Show", "MainMenu_Show"))),
    Mode("ChannelScope", "Channel Scope Tactronix", C, "Tactronix", ["ChannelScope - Tactronix"],
         [(MENU_SCREEN, CHANNEL_SCOPE)]),
    Mode("ScreenModes", "Dazedazo Tactronix", ["Dazedazo"], "Tactronix", ["TactronixControlsScreen"]),
    Mode("ScreenModes", "Dazedazo Tactronix Fast Assign", ["DazedazoKe1"], "Tactronix",
         ["TactronixControlsScreenFastAssnAndFollow"]),
    Mode("ScreenModes", "Confirm Patch Override", C, "TouchTopLeft", ["ConfirmPatchOverride"],
         [(TOUCH_TOP_LEFT, "ConfirmPatchOverride")]),
    Mode("ScreenModes", "Confirm Insert Override", C, "TouchTopLeft", ["ConfirmInsertOverride"],
         [(TOUCH_TOP_LEFT, "ConfirmInsertOverride")]),
    Mode("ScreenModes", "Confirm Patch Override Touch", F, "Touch", ["ConfirmPatchOverride"],
         [(TOUCH, "ConfirmPatchOverride")]),
    Mode("ScreenModes", "Confirm Insert Override Touch", F, "Touch", ["ConfirmInsertOverride"],
         [(TOUCH, "ConfirmInsertOverride")]),
    Mode("Empty", "Preview Tactronix", C, "Tactronix", [], [(PREVIEW, "On")]),
    Mode("DefaultDazedazo", "Default Dazedazo", F, "Touch", ["DefaultDazedazo"], [(TOUCH, "")],
         [Indication(GUI_STRIP + "Strip Selected")], dont_update=True),
    Mode("RovudivadoOverviewScreens", "Show Overview", C, "TouchTopLeft", ["ShowOverview"], [(TOUCH_TOP_LEFT, "")],
         [Indication(GUI_STRIP + "Strip Selected")]),
    Mode("SystemAndCueListOverview", "System Status Overview", C, "TouchTopRight", ["SystemStatusOverview"],
         [(TOUCH_TOP_LEFT, "")]),
    Mode("SystemAndCueListOverview", "Cue List Overview", C, "MetersTopRight", ["CueListOverview"]),
    Mode("MainMenu", "Main Menu", C, "TouchTopLeft", [TABS, "Menu - Main"], [(TOUCH_TOP_LEFT, "Menu")],
         [Indication(GUI_BAY + "Configure Menu Selected")]),
    Mode("MainMenu", "Main Menu Bottom", C, "TouchBottom", [],
         [(VB + "VirtualStripTouchMappingMode_MenuScreen", "")]),
    Mode("MainMenu", "Main Menu Show Bottom", C, "TouchBottom", ["SnapshotScope"], [SHOW_PAGE]),
    *(Mode("CueList", f"Show Menu Scope {field or 'Without Touch Field'}", C, "TouchBottom", ["SnapshotScope"],
           [SHOW_PAGE, (CUE_TOUCH_FIELD, field)]) for field in CUE_OTHER_FIELDS),
    Mode("CueList", "Show Menu MIDI Events", C, "TouchBottom", ["MIDIEventsList"],
         [SHOW_PAGE, (CUE_TOUCH_FIELD, CUE_MIDI_FIELD)]),
    Mode("CueList", "Show Menu", C, "TouchTopLeft", ["CueList"], [(TOUCH_TOP_LEFT, "Show")]),
    # The clipboard library over the whole touch screen while its state (the
    # control bay's "ClipboardLibrary CopyTo" or "... PasteFrom") shows it.
    Mode("ClipboardLibrary", "Clipboard Library", C, "TouchTopLeft", ["ClipboardLibraryScreen"],
         [(TOUCH_TOP_LEFT, "ClipboardLibrary")]),
    # The cue list's and the show menu's questions over the page, each while its state's touch mode is the page.
    *(Mode("ScreenModes", question, C, "TouchTopLeft", [question], [(TOUCH_TOP_LEFT, question)])
      for question in CUE_LIST_QUESTIONS + SHOW_QUESTIONS),
    Mode("FX", "FX Menu", C, "TouchTopLeft", [TABS, "Menu - FX"], [(TOUCH_TOP_LEFT, "FX")],
         [Indication(GUI_BAY + "FX Selected")]),
    Mode("FX", "FX Selected Effect", C, "TouchTopLeft", [TABS, "Menu - FX"], [(TOUCH_TOP_LEFT, "FX Selected")],
         [Indication(GUI_BAY + "FX Selected")]),
    Mode("FX", "FX Configure FX Type", C, "TouchTopLeft", ["FX - Configure FX Type"],
         [(TOUCH_TOP_LEFT, "Configure FX Type")], [Indication(GUI_BAY + "Configure FX Type Selected", "1", "0")]),
    # The master menu's pages below the tab row: its processing page, a master's graphic equaliser.
    Mode("GEQ", "GEQ Overview", C, "TouchTopLeft", [TABS, "GEQFunctionOverview"], [(TOUCH_TOP_LEFT, "GEQ")],
         [Indication(GUI_BAY + "GEQ Selected")]),
    Mode("MasterProcessing", "Master Menu", C, "TouchTopLeft", [TABS, "MasterProcessing"],
         [(TOUCH_TOP_LEFT, "Master"), (LINK_SETUP, "0")]),
    # The master menu's bus-in-master screen while the master screen's link set-up is active.
    Mode("MasterProcessing", "Bus In Master", C, "TouchTopLeft", ["BusInMaster"],
         [(TOUCH_TOP_LEFT, "Master"), (LINK_SETUP, "1")]),
    Mode("MuteVCASetup", "Mute VCA Setup", C, "TouchTopLeft", ["Mute VCA Setup"],
         [(VB + "FaderMuteStateMachine", "Mute Groups")]),
    # Opened by its SETUP key, the page covers the top right.
    Mode("MuteVCASetup", "Mute VCA Setup Top Right", C, "TouchTopRight", [], [(TOUCH_TOP_LEFT, "Mute VCA Setup")]),
    # The keyboard page over the whole touch screen while a name is typed: the
    # show menu's and the clipboard library's names (their states write the
    # request as the touch mode and the edited text's path).
    *(Mode("Keyboard", f"Keyboard {request}", C, "TouchTopLeft", ["Keyboard"], [(TOUCH_TOP_LEFT, request)])
      for request in KEYBOARD_REQUESTS),
    # The setup pages their owners open: the fader bays' strip assignment (the strip selection, then the source
    # page of a strip's user page), the channel link page (a fader bay's by its "TouchTopLeftMode", the control
    # bay's by its touch mode), the function key setup page.
    Mode("StripAssignment", "Strip Assignment Strip Selection", F, "Touch", ["DazedazoStripAssignmentStripSelection"],
         [(TOUCH, "Strip Assignment"), (VB + "CurrentMenu", "Strip Selection")]),
    Mode("StripAssignment", "Strip Assignment Source Selection", F, "Touch", ["StripAssignmentSourceSelection"],
         [(TOUCH, "Strip Assignment"), (VB + "CurrentMenu", "Source Selection")]),
    # The control bay's own strip assignment (its output fader pages): the strip selection of its eight strips,
    # then the source page of a strip's page; the top right emptied under both.
    Mode("StripAssignment", "Output Strip Assignment Strip Selection", C, "TouchTopLeft",
         ["RovudivadoStripAssignmentStripSelection"],
         [(TOUCH_TOP_LEFT, "Strip Assignment"), (VB + "CurrentMenu", "Strip Selection")]),
    Mode("StripAssignment", "Output Strip Assignment Source Selection", C, "TouchTopLeft",
         ["StripAssignmentSourceSelection"],
         [(TOUCH_TOP_LEFT, "Strip Assignment"), (VB + "CurrentMenu", "Source Selection")]),
    Mode("StripAssignment", "Output Strip Assignment Top Right", C, "TouchTopRight", [],
         [(TOUCH_TOP_LEFT, "Strip Assignment")]),
    Mode("ScreenModes", "Channel Link Touch", F, "Touch", ["ChannelLink"], [(TOUCH_TOP_LEFT, "Pairing")]),
    Mode("ScreenModes", "Channel Link", ["Rovudivado"], "TouchTopLeft", ["ChannelLink"], [(TOUCH_TOP_LEFT, "Pairing")]),
    Mode("FunctionKeySetup", "Function Key Setup", C, "TouchTopLeft", ["FunctionKeySetup"],
         [(TOUCH_TOP_LEFT, "FunctionKeySetup")]),
    # The talkback and oscillator page while the talkback SETUP key's state shows it.
    Mode("TalkbackOscillator", "Talkback Oscillator", C, "TouchTopLeft", ["TalkbackOscillator"],
         [(TOUCH_TOP_LEFT, "TalkbackOscillator")]),
    Mode("Patch", "Generic Patch Tie Lines", C, "TouchTopLeft", ["Patch"],
         [(TOUCH_TOP_LEFT, "Generic Patch"), (VB + "CurrentMenu", "Tie Lines")]),
    # The main menu's other pages below its tab row: the System menu's, GPIO (its list to come), sync, MIDI, ZAZO.
    *(Mode("MainMenu", f"Main Menu {page}", C, "TouchTopLeft", [TABS] + screens, [(TOUCH_TOP_LEFT, mode)])
      for page, mode, screens in MENU_PAGES),
    Mode("PowerOff", "Power Off", C, "TouchTopLeft", ["PowerOff"], [(TOUCH_TOP_LEFT, "PowerOff")]),
    Mode("ChannelScope", "Channel Scope", C, "TouchTopLeft", [CHANNEL_SCOPE], [(TOUCH_TOP_LEFT, CHANNEL_SCOPE)]),
    # The monitoring page while its state (the monitor section's SETUP key) shows it.
    Mode("Monitoring", "Monitoring", C, "TouchTopLeft", ["Monitoring"], [(TOUCH_TOP_LEFT, "Monitoring")]),
    # While a file operation runs its progress covers the main area of every bay's touch screen (and the
    # top right); content/screenlogic.py adds to every page of those areas its twin "<page> After File
    # Operation", which shows it again once the operation ends, and to every page of the main area that
    # covers the top right a mode "<page> Top Right" that empties it.
    *(Mode("ScreenModes", f"File Operation {operation}", C, "TouchTopLeft", ["FileOperationProgress"],
           [(FILE_OPERATION, operation)]) for operation in FILE_OPERATIONS),
    *(Mode("ScreenModes", f"File Operation {operation} Touch", F, "Touch", ["FileOperationProgress"],
           [(FILE_OPERATION, operation)]) for operation in FILE_OPERATIONS),
    Mode("LabelArea", "Rovudivado Labels", C, "LabelControls", ["LabelRovudivadoControls"]),
    Mode("LabelArea", "Dazedazo Labels", F, "LabelControls", ["LabelDazedazoControls"]),
    Mode("ButtonPanel", "Button Panel", C, "ButtonPanel", []),
    Mode("InfoPanel", "Info Panel", C, "InfoPanel", []),
    Mode("Meters", "Meters Top Left", C, "MetersTopLeft", []),
    Mode("Meters", "Meters Bottom", C, "MetersBottom", []),
    # The emulation of the PC editions.
    Mode("OffLineEditor", "Screen Preview", C, "ScreenPreview", ["ScreenPreview"]),
    # The control bay's two windows show its screen keys while its screens
    # are shown, and its fader keys and master section while its faders are.
    Mode("OffLineEditor", "Rovudivado Emulation Top Left", C, "RovudivadoEmulationLeft",
         ["RovudivadoEmulationTopLeft"], [(FADERS_SHOWN, "0")]),
    Mode("OffLineEditor", "Rovudivado Emulation Bottom Left", C, "RovudivadoEmulationLeft",
         ["RovudivadoEmulationBottomLeft"], [(FADERS_SHOWN, "1")]),
    Mode("OffLineEditor", "Rovudivado Emulation Top Right", C, "RovudivadoEmulationRight",
         ["RovudivadoEmulationTopRight"], [(FADERS_SHOWN, "0")]),
    Mode("OffLineEditor", "Rovudivado Emulation Bottom Right", C, "RovudivadoEmulationRight",
         ["RovudivadoEmulationBottomRightMasterSection"], [(FADERS_SHOWN, "1")]),
    Mode("OffLineEditor", "Tactronix Rotary Emulation", C, "TactronixRotaryEmulation", []),
    # Every bay's faders, the control bay's strips among them.
    Mode("OffLineEditor", "Rovudivado Fader Emulation", C, "FaderEmulation", ["DazedazoEmulation"]),
    Mode("OffLineEditor", "Faders Preview", F, "FadersPreview", ["FadersPreview"]),
    Mode("OffLineEditor", "Fader Emulation", F, "FaderEmulation", ["DazedazoEmulation"]),
]



# One file per function; a function whose pages nothing drives yet holds no mode.
FILES = ["BusConfiguration", "BusSendFunction", "ButtonPanel", "ChannelScope", "ClipboardLibrary", "RovudivadoOverviewScreens",
         "CueList", "DefaultDazedazo", "DynamicEQFunction", "DynamicsFunction", "Empty", "EqFunction", "FX",
         "FunctionKeySetup", "GEQ", "InfoPanel", "InputFunction", "Keyboard", "LabelArea", "MIDIDevice", "MainMenu",
         "MasterProcessing", "MatrixSources", "Meters", "Monitoring", "MuteVCASetup", "OffLineEditor",
         "PanFunction", "Patch", "PowerOff", "ScreenModes", "StripAssignment", "SystemAndCueListOverview",
         "TalkbackOscillator", "UserSetupButtonScreenModeSetup"]
