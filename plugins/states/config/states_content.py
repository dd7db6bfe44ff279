"""The content of system/States as tables: the bay state machines of the
control bay's and the fader bays' touch screens, their mute machines and the
control bay's preview machine, each as states, keys and screens their
rows are built of (content/states.py builds the machines, state, parent,
fallback, entry actions, transitions). Shared by the generator and the lint.

Names chosen here where nothing else fixes one: CHOSEN below (it goes into
the header of each file).
"""

MAIN_MODELS = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]
ALL_MODELS = ["Ke1"] + MAIN_MODELS

CONTROL_BAY_TYPES = ["Rovudivado", "RovudivadoKe1"]
FADER_BAY_TYPES = ["Dazedazo", "DazedazoKe1"]

CHOSEN = [
    'the virtual-bay keys of the confirmation screens "Confirmation OK", "Confirmation OK Input" and '
    '"Confirmation Cancel"',
    'the states "Menu - Master" (after "Select master" in the menu), "Menu - FX" (the same state as '
    '"Menu - FX - Reverix"), "Mute" (fader bays), "Function Keys" and "Mute Groups" (control bay)',
    'the touch modes "Menu", "FX", "FX Selected", "Master", "GEQ", "Show" of "TouchTopLeftMode"',
    'the control-bay keys "ClipboardLibrary CopyTo" and "ClipboardLibrary PasteFrom" that open the clipboard-library '
    'screen (the state "Show ClipboardLibrary", touch mode "ClipboardLibrary"); the clipboard library\'s pages are '
    'states and touch modes named as their requests',
    'the control-bay key "Configure FX Type" (the TYPE field\'s key) that opens the effect type page (the state '
    '"Menu - FX - Configure FX Type", touch mode "Configure FX Type")',
    'the machine "CopyPasteStateMachine" of the control bay with the states "CopyPaste Off", "CopyPaste Copy" and '
    '"CopyPaste Paste", led by the virtual keys "Copy" and "Paste" (events "COPY", "PASTE") and lighting their lamps',
    'the main menu\'s tab keys "Menu Tab <label>", the states "Menu - System - <page>", "Menu - GPIO", "Menu - Sync", '
    '"Menu - MIDI", "Menu - Messages", "Menu - ZAZO" with the touch modes "System <page>", "GPIO", "Sync", "MIDI", '
    '"Messages", "ZAZO" and the '
    '"CurrentMenu" names of the tabs; the System menu\'s keys "System Category <category>", "Network Page <page>" and '
    '"Select Stagebox <n>"; the power key "Power Off", the state "Power Off" and its touch mode "PowerOff"',
    'the fader bays\' states "Strip Assignment" and "Strip Assignment - Source" with their "CurrentMenu" names '
    '"Strip Selection" and "Source Selection", the states "Channel Link" (every bay) and "Function Key Setup" (control '
    'bay) with the touch mode "FunctionKeySetup"',
    'the control-bay key "ChannelScope Setup" (the snapshot section\'s SETUP key) that opens and closes the channel '
    'scope page: the state, touch mode and menu screen "ChannelScope"',
    'the control-bay keys "Talkback Osc Setup", "Mute VCA Groups Setup" and "Input Fader Pages Setup" (the surface\'s '
    'SETUP keys of talkback, the mute and VCA groups and the input fader pages) and their lamps; the states "Talkback '
    'Oscillator" (touch mode "TalkbackOscillator"), "Mute VCA Setup" (touch mode "Mute VCA Setup") and "Input Fader '
    'Pages Setup", the control bay\'s setup screen "StripAssignment" while the fader bays assign their strips',
    'the control-bay key and lamp "Fader Pages Setup" (the surface\'s "SETUP fader pages") and the states "Fader '
    'Pages Setup" and "Fader Pages Setup - Source" of the control bay\'s strip assignment (touch mode "Strip '
    'Assignment", "CurrentMenu" "Strip Selection" and "Source Selection")',
    'the control-bay key "Monitoring Page" (the monitor section\'s SETUP key) and its lamp; the state and touch mode '
    '"Monitoring"',
    'the machine "StripSelectStateMachine" of every bay (its one state "Strip Select", led by the strips\' '
    '"Select" keys) and the bay attribute "SelectedStripEffect" it keeps the selected strip\'s inserted effect in',
]

PREVIEW_STATE = "Status\\Categories\\Desk\\Parameters\\Preview Mode\\Attributes\\State"
# The copy and paste modes of the surface: the status the copy/paste client
# follows, and the lamps of the two keys.
COPYPASTE_STATE = "Status\\Categories\\Desk\\Parameters\\CopyPaste\\Attributes\\State"
COPYPASTE_LAMP = "VirtualDesk\\Bays\\Rovudivado 1\\Leds\\{}\\Attributes\\Value"
# (state, "State" written, the lamp lit: the other goes out)
COPYPASTE_MODES = (("CopyPaste Off", "", None), ("CopyPaste Copy", "Copy", "Copy"),
                   ("CopyPaste Paste", "Paste", "Paste"))
COPYPASTE_KEYS = ("Copy", "Paste")

# --- The control bay's touch screen ----------------------------------------------------------------------------

EFFECTS = range(1, 9)
# The effect type page of the selected unit: the TYPE field's key opens it,
# the category keys "FX Type Category <category>" choose the grid it shows.
FX_TYPE_KEY = "Configure FX Type"
FX_CATEGORIES = ("Reverbs", "Delays", "Misc")
FX_CATEGORY = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\FX - Configure FX Type\\Attributes\\Selected FX Category"
GEQ_SCREENS = ("MixL", "MixC", "MixR")

# The confirmation protocol: a request written into "ConfirmationRequest" is
# an event of its own name; the state shows its screen, and the answer keys
# write the answer words into "ConfirmedAction" and return.
CONFIRMATIONS = (
    ("Patch Override", "ConfirmPatchOverride", (("Confirmation OK", "Override Patch"),
                                                ("Confirmation OK Input", "Override Input Patch"))),
    ("Insert Override", "ConfirmInsertOverride", (("Confirmation OK", "Override Insert"),)),
)
CONFIRM_KEYS = ("Confirmation OK", "Confirmation OK Input", "Confirmation Cancel")

# --- The clipboard-library screen of the control bay --------------------------------------------------------------

# The library presenters' requests in "ConfirmationRequest" of "Rovudivado 1":
# a confirmation page whose OK writes the answer word.
LIBRARY_CONFIRMATIONS = (
    ("ClipboardLibrary Load", "LoadClipboardLibrary"),
    ("ClipboardLibrary Delete Local", "DeleteClipboardLibraryLocal"),
    ("ClipboardLibrary Delete External", "DeleteClipboardLibraryExternal"),
    ("ClipboardLibraryTypeEntry Delete Local", "DeleteClipboardLibraryTypeEntryLocal"),
    ("ClipboardLibraryTypeEntry Delete External", "DeleteClipboardLibraryTypeEntryExternal"),
    ("ClipboardLibraryType Clear Local", "ClearClipboardLibraryTypeLocal"),
    ("ClipboardLibraryType Clear External", "ClearClipboardLibraryTypeExternal"),
)
# A keyboard page editing the status text the presenter takes the new name from.
LIBRARY_STATUS = "Status\\Categories\\Clipboard Library\\Parameters\\"
LIBRARY_KEYBOARDS = (
    ("ClipboardLibrary Rename", LIBRARY_STATUS + "RenameString\\Attributes\\Value"),
    ("ClipboardLibrary SaveAs", LIBRARY_STATUS + "SaveAsString\\Attributes\\Value"),
    ("ClipboardLibraryTypeEntry Rename", LIBRARY_STATUS + "RenameString\\Attributes\\Value"),
)
# A page that only tells the operator, left with OK.
LIBRARY_NOTICES = ("ClipboardLibrary Delete Loaded", "ClipboardLibrary Default", "ClipboardLibrary Rename Loaded",
                   "ClipboardLibrary Rename Existing", "ClipboardLibrary SaveAs Existing",
                   "ClipboardLibraryTypeEntry Rename Existing")
# The library screen: the key that opens it and what it is opened for.
LIBRARY_SCREEN = "Show ClipboardLibrary"
LIBRARY_SCREEN_MODE = "ClipboardLibrary"
LIBRARY_KEYS = (("ClipboardLibrary CopyTo", "COPY TO"), ("ClipboardLibrary PasteFrom", "PASTE FROM"))
LIBRARY_OPEN = LIBRARY_STATUS + "ClipboardLibraryState\\Attributes\\ClipboardLibraryOpen"
LIBRARY_STATE = LIBRARY_STATUS + "ClipboardLibraryState\\Attributes\\Value"
# The twenty library buttons of "Rovudivado 1" the library plug-in listens to.
LIBRARY_BUTTONS = (
    "ClipboardLibrary Select Local", "ClipboardLibrary Lib Local", "ClipboardLibrary DirUp Local",
    "ClipboardLibrary Rename Local", "ClipboardLibrary Delete Local", "ClipboardLibrary SaveAs",
    "ClipboardLibrary New", "ClipboardLibrary ScrollUp Local", "ClipboardLibrary ScrollDown Local",
    "ClipboardLibrary Import", "ClipboardLibrary Export", "ClipboardLibrary Select Ext", "ClipboardLibrary DirUp Ext",
    "ClipboardLibrary Rename Ext", "ClipboardLibrary Delete Ext", "ClipboardLibrary Usb1", "ClipboardLibrary Usb2",
    "ClipboardLibrary Usb3", "ClipboardLibrary ScrollUp Ext", "ClipboardLibrary ScrollDown Ext",
)

# --- The show menu's questions ------------------------------------------------------------------------------

# The show menu's requests in "ConfirmationRequest" of "Rovudivado 1": a page
# each, named as its request. (request, the answers of "Confirmation OK" and
# "Confirmation OK Input" (None: no such key), the answer of "Confirmation
# Cancel" with the page it opens instead of returning (None: none), the page
# "Confirmation OK" goes on to instead of returning (None: it returns)).
SHOW_CONFIRMATIONS = (
    ("Show Load Save", "LoadSaveShow", "LoadShow", None, None),
    ("Show Save", "SaveShow", None, None, None),
    ("Show Overwrite", "ShowOverwrite", None, ("ReturnToShowSaveAs", "Show SaveAs"), None),
    ("Show Overwrite Loaded", "ShowOverwriteLoaded", None, ("ReturnToShowSaveAs", "Show SaveAs"), None),
    ("Show Delete Local", "DeleteShowLocal", None, None, None),
    ("Show Delete External", "DeleteShowExternal", None, None, None),
    ("Show Import Overwrite", "ShowImportOverwrite", None, None, None),
    ("Show Export Save Overwrite", "ShowExportSaveOverwrite", None, None, "Show Export Overwrite"),
    ("Show Export Save", "ShowExportSave", "ShowExport", None, None),
    ("Show Export Overwrite", "ShowExportOverwrite", None, None, None),
)
# A keyboard page editing the status text the show menu takes the new name from.
SHOW_STATUS = "Status\\Categories\\Show\\Parameters\\"
SHOW_KEYBOARDS = (
    ("Show SaveAs", SHOW_STATUS + "SaveAsString\\Attributes\\Value"),
    ("Show Rename Local", SHOW_STATUS + "RenameString\\Attributes\\Value"),
    ("Show Rename External", SHOW_STATUS + "RenameString\\Attributes\\Value"),
)
# A page that only tells the operator, left with OK.
SHOW_NOTICES = ("Show Already Loaded", "Show Default", "Show Rename", "Show Delete Loaded", "Show Diskspace",
                "Show Import Loaded")

# --- The main menu's tabs, the System menu and the power-off page ------------------------------------------------

# The tab row over the main menu's pages: (label, the virtual-bay key "Menu Tab <label>" enters the state, the
# touch mode its page shows by). "CurrentMenu" names the tab of the page shown. ZAZO is a tab on the models with
# ZAZO groups only.
ZAZO_MODELS = ["Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"]
MENU_TABS = (("MAIN", "Menu", "Menu"), ("SHOW", "Menu - Show", "Show"), ("FX", "Menu - FX - Reverix", "FX"),
             ("SYSTEM", "Menu - System - Desk", "System Desk"), ("GPIO", "Menu - GPIO", "GPIO"),
             ("SYNC", "Menu - Sync", "Sync"), ("MIDI", "Menu - MIDI", "MIDI"),
             ("LOG", "Menu - Messages", "Messages"), ("ZAZO", "Menu - ZAZO", "ZAZO"))
MENU_TAB_KEY = "Menu Tab {}"
# The System menu's pages: (state, touch mode); the first is the page the SYSTEM tab opens.
SYSTEM_PAGES = (("Menu - System - Desk", "System Desk"), ("Menu - System - Local I/O", "System Local I/O"),
                ("Menu - System - Stagebox", "System Stagebox"),
                ("Menu - System - Network Address", "System Network Address"),
                ("Menu - System - Wireless Mic", "System Wireless Mic"),
                ("Menu - System - Quillbox", "System Quillbox"), ("Menu - System - Mirroring", "System Mirroring"))
# The category column of every System page and the NETWORK pages' page column: (key, the page it opens).
SYSTEM_CATEGORY_KEYS = (("System Category Desk", "Menu - System - Desk"),
                        ("System Category Local I/O", "Menu - System - Local I/O"),
                        ("System Category Stagebox", "Menu - System - Stagebox"),
                        ("System Category Network", "Menu - System - Network Address"))
NETWORK_PAGE_KEYS = (("Network Page Address", "Menu - System - Network Address"),
                     ("Network Page Wireless Mic", "Menu - System - Wireless Mic"),
                     ("Network Page Quillbox", "Menu - System - Quillbox"),
                     ("Network Page Mirroring", "Menu - System - Mirroring"))
# The stage-box page's keys R01 to R06: each chooses its box as the bay's "SelectedItem".
# The GPIO page's unit keys: (key, the bay's "CurrentMenuGPIOScreen" it writes).
GPIO_SCREEN_KEYS = (("GPIO Screen Local", "Local I/O"), ("GPIO Screen Stagebox", "Stagebox"))
STAGEBOX_KEYS = tuple((f"Select Stagebox {n}", str(n)) for n in range(1, 7))
STAGEBOX_PAGE = "Menu - System - Stagebox"
# The power-off page: the control bay's power key (the emulation presses it too) opens it; "Confirmation OK"
# powers off, "Confirmation OK Input" restarts (or reinstalls while an update package was found; none is
# published yet, so always restarts) and only while the page shows its middle key (not in the PC edition);
# "Confirmation Cancel" goes back.
POWER_OFF_STATE = "Power Off"
POWER_OFF_MODE = "PowerOff"
POWER_KEY = "Power Off"
POWER_OFF_ANSWERS = (("Confirmation OK", "PowerOff"), ("Confirmation OK Input", "Restart"))
EMULATION_ENABLED = "Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\EmulationEnabled"
# The bay conditions the transitions name: (name, attribute, value).
BAY_CONDITIONS = (("Emulation Off", EMULATION_ENABLED, "0"),)

# --- The cue list's questions --------------------------------------------------------------------------------

# A question of the cue list, opened by the pulse of its confirmation key on
# "Rovudivado 1": (the key, the page, the answer of "Confirmation OK", the
# answer of "Confirmation Cancel" or None, whether the page first asks the cue
# list for the update question's text); the page returns to the state it came
# from.
CUELIST_CONFIRMATIONS = (
    ("CueListBase - Confirm Apply Changes", "CueList Apply Changes", "RecallSelectedSnapshot", None, False),
    ("CueList - Confirm Delete Cue", "CueList Delete Cue", "DeleteSelectedCue", None, False),
    ("CueList - Confirm Update Cue", "CueList Update Cue", "UpdateSelectedSnapshot", None, True),
    ("Confirm Update Snapshot", "CueList Update Snapshot", "UpdateSelectedSnapshot", None, True),
    ("CueListBase - Confirm Reorder By Timecode", "CueList Reorder By Timecode", "ConfirmReorderByTimecode",
     "DiscardReorderByTimecode", False),
    ("CueListBase - Confirm Renumber Cue List", "CueList Renumber Cue List", "ConfirmRenumberCue",
     "DiscardRenumberCue", False),
)
# Written into the cue list's "Update String" before an update question: the
# cue list answers with the question's text.
UPDATE_STRING = "Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Update String"
UPDATE_NAME_REQUEST = "SetUpdateName"

# --- The channel scope page ----------------------------------------------------------------------------------

# The snapshot section's SETUP key opens the channel scope page from any page of the control bay and closes it
# again, as EXIT does (back to the page it came from); the channel scope model's "ConfigActive" is 1 while the
# page shows (the strips' select keys then choose channels into the scope).
CHANNEL_SCOPE_KEY = "ChannelScope Setup"
CHANNEL_SCOPE_STATE = "ChannelScope"
CHANNEL_SCOPE_MODE = "ChannelScope"
CHANNEL_SCOPE_ACTIVE = "Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\ConfigActive"

# --- Mute and preview machines ---------------------------------------------------------------------------------

MUTE_SETUP_SCREEN = "VCA Mute Group"

# --- The setup pages their owners open ---------------------------------------------------------------------------

# The fader bays' strip assignment: while "TouchMode" is "Strip Assignment" StripAssignment edits the user pages.
# The strips' page keys first (the strip selection, the cells the strips' own), a page key opens the source page
# (the bay's cells), whose EXIT goes back; "CurrentMenu" names the page shown.
STRIP_ASSIGNMENT = "Strip Assignment"
STRIP_ASSIGNMENT_PAGES = (("Strip Assignment", "Strip Selection"), ("Strip Assignment - Source", "Source Selection"))
STRIP_PAGE_KEYS = tuple(f"K{n} {pages}" for pages in (3, 5) for n in range(1, pages + 1))
# The channel link page (ChannelGrouping's): shown while the bay's touch mode is "Pairing" (a fader bay's
# "TouchTopLeftMode" or, as a Ke1's page follows it, its "TouchMode"; the control bay's "TouchMode"); EXIT leaves it.
CHANNEL_LINK_MODE = "Pairing"
CHANNEL_LINK_STATE = "Channel Link"
# The function key setup page (FunctionKeySetup's, while "CurrentSetupScreen" is "Function Key").
FUNCTION_KEY_SETUP_SCREEN = "Function Key"
FUNCTION_KEY_SETUP_STATE = "Function Key Setup"
FUNCTION_KEY_SETUP_MODE = "FunctionKeySetup"

# The pages the control bay's set-up keys open and close again (the key's lamp lit while its page shows): (key,
# state, touch mode of the page, the setup screen the page opens). The input fader pages' key keeps the control
# bay's page and opens the fader bays' strip assignment: the fader bays follow the control bay's setup screen.
STRIP_ASSIGNMENT_SETUP_SCREEN = "StripAssignment"
CONTROL_SETUP_SCREEN = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\CurrentSetupScreen"
SETUP_PAGES = (("Talkback Osc Setup", "Talkback Oscillator", "TalkbackOscillator", ""),
               ("Mute VCA Groups Setup", "Mute VCA Setup", "Mute VCA Setup", MUTE_SETUP_SCREEN),
               ("Input Fader Pages Setup", "Input Fader Pages Setup", "", STRIP_ASSIGNMENT_SETUP_SCREEN),
               ("Monitoring Page", "Monitoring", "Monitoring", ""))
# The Tactronix mode a page writes while it shows (emptied on every way out): the monitoring page is the mode
# the Monitoring plug-in's page follows (leaving it ends the page's setup mode).
SETUP_PAGE_TACTRONIX = {"Monitoring Page": "MonitoringTactronix"}
# The control bay's own strip assignment (its output fader pages A to E): the "SETUP fader pages" key opens the
# strip selection of the bay's strips, a strip's page key the source page (EXIT back); the key again, or any way
# out of the two pages, closes the strip assignment. Its states, with the "CurrentMenu" they write.
OUTPUT_PAGES_KEY = "Fader Pages Setup"
OUTPUT_PAGE_KEYS = tuple(f"K{n} 5" for n in range(1, 6))
OUTPUT_PAGES = (("Fader Pages Setup", "Strip Selection"), ("Fader Pages Setup - Source", "Source Selection"))

# --- The strip selection -----------------------------------------------------------------------------------------

# A channel strip's select key (the SOLO SEL key while the strip keys select) makes the strip its bay's
# selected strip and the control bay's, which the Tactronix row, the routing pages and the encoders follow
# (a fader bay's strip is no strip of the control bay: the control bay's strip index becomes -1); with it the
# effect inserted on the strip's channel becomes the control bay's selected effect (the fields of its unit
# follow), or no effect when the channel has none. Nothing changes while a setup mode has the select keys,
# and the selected effect stays while an effect page of the control bay shows the unit the rack chose.
# (state machine, its one state, the strip's key, the bay attribute the inserted effect's name is copied to)
STRIP_SELECT_MACHINE = "StripSelectStateMachine"
STRIP_SELECT_STATE = "Strip Select"
STRIP_SELECT_KEY = "Select"
STRIP_EFFECT = "SelectedStripEffect"
CONTROL_BAY = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\"
SELECTION_ACTIVE = "Status\\Categories\\Desk\\Parameters\\Selection Active\\Attributes\\Value"
# The control bay's touch modes of the pages that show the rack's unit.
EFFECT_PAGES = ("FX Selected", "Configure FX Type")
# The strip condition on the strip selected: its channel has an effect inserted.
STRIP_HAS_EFFECT = ("Strip Has Effect", "InsertedEffect", "", True)
