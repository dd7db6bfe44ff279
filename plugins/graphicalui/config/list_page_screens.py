"""The list pages and their keys: the show page ("ShowOverview", 800 x 245
at 0, 55), the clipboard library page ("ClipboardLibraryScreen", 800 x 300 at
0, 0), the messages page ("Menu - Messages", 800 x 245 at 0, 55), the
snapshot scope panel ("SnapshotScope", 275 x 300 at 0, 0), the MIDI page
("Menu - Midi", 800 x 245 at 0, 55), the control bay's channel scope page
("ChannelScope", 800 x 300 at 0, 0, a key set per model group), the GPIO page
("Menu - GPIO", 800 x 245 at 0, 55, one definition per I/O unit by the
bay's "CurrentMenuGPIOScreen"), the cue list page ("CueList",
graphicalui_content.py places it at 275, 0) and the cue list's questions
(one 800 x 300 dialog each at 0, 0, its OK and CANCEL keys pressing
"Confirmation OK" and "Confirmation Cancel"), and the show menu's questions and messages
(the same dialog, a third key "Confirmation OK Input" between the two where the question has two answers). Each key is the virtual
bay's key it presses and its rectangle on the page as the page's control
draws it (left, top, right, bottom; a scroll bar's arrows as high as the bar
is wide, or a third of the bar when it is less than three times as high as
wide); content/graphicalui.py gives each key the bay's touch cells
("TACTRONIX TOUCH s cRR", 25 pixels, four a strip) its rectangle covers, as
the menu pages' keys (menu_screens.py).
"""

SHOW_KEYS = (
    ("Show Save", (225, 25, 271, 69)),
    ("Show Save As", (274, 25, 320, 69)),
    ("Show Display Defaults", (323, 25, 374, 69)),
    ("Show Local Load", (27, 78, 70, 121)),
    ("Show Local Rename", (27, 128, 70, 171)),
    ("Show Local Delete", (27, 178, 70, 221)),
    ("Show Local Scroll Up", (320, 70, 362, 112)),     # the bar (320, 70)-(362, 219)
    ("Show Local Scroll Down", (320, 180, 362, 219)),
    ("Show Import", (399, 101, 451, 139)),
    ("Show Export", (399, 162, 451, 200)),
    ("Show External Storage", (476, 26, 595, 69)),
    *((f"Show Usb{k + 1}", (627 + 50 * k, 24, 670 + 50 * k, 69)) for k in range(3)),
    ("Show External Rename", (480, 128, 523, 171)),
    ("Show External Delete", (480, 178, 523, 221)),
    ("Show External Scroll Up", (722, 70, 764, 112)),  # the bar (722, 70)-(764, 219)
    ("Show External Scroll Down", (722, 180, 764, 219)),
)

CLIPBOARD_KEYS = (
    ("ClipboardLibrary Lib Local", (23, 74, 70, 120)),
    ("ClipboardLibrary Rename Local", (23, 124, 70, 170)),
    ("ClipboardLibrary Delete Local", (23, 175, 70, 221)),
    ("ClipboardLibrary DirUp Local", (23, 225, 70, 271)),
    ("ClipboardLibrary SaveAs", (276, 26, 319, 69)),
    ("ClipboardLibrary New", (326, 26, 369, 69)),
    ("ClipboardLibrary Select Local", (198, 150, 241, 193)),
    ("ClipboardLibrary ScrollUp Local", (324, 73, 364, 113)),    # the bar (324, 73)-(364, 263)
    ("ClipboardLibrary ScrollDown Local", (324, 226, 364, 263)),
    ("ClipboardLibrary Import", (399, 101, 451, 139)),
    ("ClipboardLibrary Export", (399, 162, 451, 200)),
    *((f"ClipboardLibrary Usb{k + 1}", (627 + 50 * k, 21, 670 + 50 * k, 69)) for k in range(3)),
    ("ClipboardLibrary DirUp Ext", (476, 124, 523, 170)),
    ("ClipboardLibrary Rename Ext", (476, 175, 523, 221)),
    ("ClipboardLibrary Delete Ext", (476, 225, 523, 271)),
    ("ClipboardLibrary Select Ext", (598, 150, 641, 195)),
    ("ClipboardLibrary ScrollUp Ext", (726, 71, 768, 113)),      # the bar (726, 71)-(768, 264)
    ("ClipboardLibrary ScrollDown Ext", (726, 225, 768, 264)),
)

# The GPIO page shows the local I/O's or the stage box's contacts, as the bay's "CurrentMenuGPIOScreen" says:
# (its value, the definition, the page's keys: the ports' scroll arrows of the unit, the unit keys).
GPIO_SCREEN = "VirtualDesk\\Bays\\%bayname%\\Attributes\\CurrentMenuGPIOScreen"
GPIO_PAGES = tuple((value, definition, (
    (f"GPI {word} Up", (626, 36, 674, 68)),  # the inputs' bar (626, 36)-(674, 134)
    (f"GPI {word} Down", (626, 102, 674, 134)),
    (f"GPO {word} Up", (626, 139, 674, 172)),  # the outputs' bar (626, 139)-(674, 239)
    (f"GPO {word} Down", (626, 206, 674, 239)),
    ("GPIO Screen Local", (701, 71, 798, 118)),  # the category keys LOCAL I/O and STAGE BOX
    ("GPIO Screen Stagebox", (701, 121, 798, 168))))
    for value, definition, word in (("Local I/O", "GPIOScreen Local", "Local I/O"),
                                    ("Stagebox", "GPIOScreen Stagebox", "Stagebox")))

# The messages page's scroll arrows and its Auto Scroll and Clear keys (its expand key has no key of the bay).
MESSAGES_KEYS = (
    ("Messages Up", (619, 16, 666, 63)),  # the bar (619, 16)-(666, 237)
    ("Messages Down", (619, 190, 666, 237)),
    ("Messages Auto Scroll", (701, 71, 798, 118)),
    ("Clear messages", (701, 171, 798, 218)),
)

# The snapshot scope panel's twelve groups (each toggles its group's scope) and its SHOW/HIDE SCOPE key.
SCOPE_KEYS = tuple((f"SnapScope - {group}", rect) for group, rect in (
    ("Input", (8, 1, 92, 48)), ("Input EQ", (8, 47, 92, 98)), ("Input Dynamics", (8, 97, 92, 148)),
    ("Input Bus1-16", (8, 147, 92, 198)), ("Input Bus17-32", (8, 197, 92, 248)), ("Input MISC", (8, 247, 92, 298)),
    ("Output MISC", (108, 1, 192, 48)), ("Output EQ", (108, 47, 192, 98)), ("Output Dynamics", (108, 97, 192, 148)),
    ("FX", (108, 147, 192, 198)), ("DEQ", (108, 197, 192, 248)), ("STRIP ASSIGN", (108, 247, 192, 298)),
    ("Show Scope", (201, 50, 272, 98))))

# The MIDI page's page selector (receive channels, transmit channels, transmit device IDs) and its scroll arrows
# (its rename has no key on the page).
MIDI_KEYS = (
    ("Menu - MIDI RX Channels", (302, 47, 400, 95)),
    ("Menu - MIDI TX Channels", (302, 97, 400, 145)),
    ("Menu - MIDI Device IDs", (302, 147, 400, 195)),
    ("Menu - MIDI DeviceScrollUp", (746, 7, 788, 49)),  # the bar (746, 7)-(788, 222)
    ("Menu - MIDI DeviceScrollDown", (746, 180, 788, 222)),
)

# The channel scope page of the control bay (800 x 300 at 0, 0, every model but Ke1): its 50-pixel keys. The
# channel keys (a VCA's on the control bay), eight a row, stand above the page's bottom row by the layers
# shown: the layer names (five) on most models, the largest enabled bank count of a bay on CHANNEL_SCOPE_BANKED
# (then the page carries a key set per count, chosen by CHANNEL_SCOPE_BANKS). The bus row (on the control bay
# the VCA scope keys and LRC, bus 8) is the bottom row; the bay keys stand at (550 + 50 (b - 1), 100).
CHANNEL_SCOPE_PAGE = ("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControl", 0, 0, 800, 300)
CHANNEL_SCOPE_KEY = 50
CHANNEL_SCOPE_LAYERS = 5
CHANNEL_SCOPE_CHANNELS = 40
CHANNEL_SCOPE_BUS_ROW = 250
CHANNEL_SCOPE_BANKED = "Ze4v,Ke5k,Ke7k"
CHANNEL_SCOPE_BANKS = ("Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\"
                       "Highest Bank Count Across All Bays")
# The bay keys per model group: (bays, models). The page draws a key per bay the channel scope model counts (at
# most five); a key it does not draw chooses no bay.
CHANNEL_SCOPE_BAYS = ((5, "Ta2,Ru2r,Ke1k,De2d,Ke3k,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"),)
CHANNEL_SCOPE_FIXED_KEYS = (
    ("Exit", (750, 0, 800, 50)),
    ("ChannelScope Select AllChannels", (500, 200, 550, 250)),
    ("ChannelScope Select NoneChannels", (550, 200, 600, 250)),
    ("ChannelScope Select AllBusses", (500, 250, 550, 300)),
    ("ChannelScope Select NoneBusses", (550, 250, 600, 300)),
    *((f"ChannelScope Select Bus {i + 1}", (50 * i, CHANNEL_SCOPE_BUS_ROW, 50 * i + 50, 300)) for i in range(8)),
)

# Ke1's channel scope page (800 x 300 at 0, 0 of its control bay): two rows of sixteen channel keys of the shown
# sub-page (a VCA's on the control bay) from (0, 100), the bus row of sixteen at 250 (LRC there as bus 8), the
# sub-page keys A-B, C-D and VCA Master, ALL and NONE of the channels at 50 and of the buses at 200, EXIT.
CHANNEL_SCOPE_PAGE_KE1 = ("ChannelScopeConfigScreen", "ChannelScopeConfigScreenControlKe1", 0, 0, 800, 300)
CHANNEL_SCOPE_KEYS_KE1 = (
    ("Exit", (750, 0, 800, 50)),
    ("ChannelScope Select A-B", (300, 50, 350, 100)),
    ("ChannelScope Select C-D", (350, 50, 400, 100)),
    ("ChannelScope Select VCA Master", (400, 50, 450, 100)),
    ("ChannelScope Select AllChannels", (500, 50, 550, 100)),
    ("ChannelScope Select NoneChannels", (550, 50, 600, 100)),
    ("ChannelScope Select AllBusses", (500, 200, 550, 250)),
    ("ChannelScope Select NoneBusses", (550, 200, 600, 250)),
    *((f"ChannelScope Select Channel {k + 1}", (50 * (k % 16), 100 + 50 * (k // 16), 50 * (k % 16) + 50,
                                                150 + 50 * (k // 16))) for k in range(32)),
    *((f"ChannelScope Select Bus {i + 1}", (50 * i, 250, 50 * i + 50, 300)) for i in range(16)),
)

MENU_PAGE = (0, 55, 800, 245)
# The pages of one per-bay control: screen -> (name, definition, left, top, width, height, keys).
PAGES = {
    "ShowOverview": ("ShowOverview", "ShowOverview") + MENU_PAGE + (SHOW_KEYS,),
    "ClipboardLibraryScreen": ("Clipboard Library Screen Control", "Clipboard Library Screen Control", 0, 0, 800, 300,
                               CLIPBOARD_KEYS),
    "Menu - Messages": ("MessagesScreen", "MessagesScreen") + MENU_PAGE + (MESSAGES_KEYS,),
    "Menu - Midi": ("MIDIDeviceConfigControl", "MIDIDeviceConfigControl") + MENU_PAGE + (MIDI_KEYS,),
    "SnapshotScope": ("SnapshotScopeScreenView", "SnapshotScopeScreen", 0, 0, 275, 300, SCOPE_KEYS),
}

# The cue list page's keys, in the page's coordinates (its scroll bar (473, 3)-(515, 284) steps the current cue).
CUE_LIST_KEYS = (
    ("CueList - Delete Cue", (2, 1, 73, 49)),
    ("Update Snapshot", (2, 99, 73, 147)),
    ("CueList - New Cue", (2, 249, 73, 299)),
    ("CueList - Dublicate Cue", (101, 247, 149, 298)),
    ("CueList - Move Cue", (151, 247, 199, 298)),
    ("CueList - Control Touch", (324, 247, 372, 298)),   # "Select": the current cue in or out
    ("CueList - Shift Touch", (374, 247, 422, 298)),     # "Multi Select"
    ("CueList - All Touch", (424, 247, 472, 298)),       # "Select All" / "Select None"
    ("CueList - Cue Up", (473, 3, 515, 45)),
    ("CueList - Cue Down", (473, 242, 515, 284)),
)

# The cue list's questions (the pages the control bay's states open on the cue list's confirmation keys):
# (screen, definition, title, message or None where the cue list writes it ("Update String"), the keys'
# labels). The dialogs draw their keys at QUESTION_KEYS.
CUE_LIST_QUESTIONS = (
    ("CueList Apply Changes", "Question", "Apply Changes",
     "Are you sure you want to store the desk into the snapshots of the selected cues?"),
    ("CueList Delete Cue", "Question", "Delete Cue",
     "Are you sure you want to delete the selected cues and their snapshots?"),
    ("CueList Update Cue", "Snapshot Question", "Update Snapshot", None),
    ("CueList Update Snapshot", "Snapshot Question", "Update Snapshot", None),
    ("CueList Reorder By Timecode", "Question", "Reorder By Timecode",
     "Are you sure you want to order the cue list by time code?"),
    ("CueList Renumber Cue List", "Question", "Renumber Cue List",
     "Are you sure you want to renumber the cue list 1, 2, 3, ...?"),
)
QUESTION_LABELS = ("OK", "CANCEL")
QUESTION_KEYS = (("Confirmation OK", (200, 200, 300, 250)), ("Confirmation Cancel", (500, 200, 600, 250)))

# The show menu's questions and messages (the pages the control bay's states open on the show menu's
# "ConfirmationRequest"): (screen, title, message, the labels of "Confirmation OK", "Confirmation OK Input" (None:
# a question of two keys) and "Confirmation Cancel" ("": a message left with its one key)). A question of three
# keys is a "Question With Cancel", drawing them at ANSWER_KEYS; the others are a "Question" (QUESTION_KEYS).
SHOW_QUESTIONS = (
    ("Show Load Save", "Load Show", "Save the loaded show before the selected show is loaded?",
     ("YES", "NO", "CANCEL")),
    ("Show Save", "Save Show", "Save the desk into the loaded show?", ("OK", None, "CANCEL")),
    ("Show Overwrite", "Save Show As", "A show of this name exists. Replace it with the desk?",
     ("OK", None, "CANCEL")),
    ("Show Overwrite Loaded", "Save Show As", "The name is the loaded show's. Save the desk into the loaded show?",
     ("OK", None, "CANCEL")),
    ("Show Delete Local", "Delete Show", "Delete the selected show from the console?", ("OK", None, "CANCEL")),
    ("Show Delete External", "Delete Show", "Delete the selected show from the USB stick?", ("OK", None, "CANCEL")),
    ("Show Import Overwrite", "Import Show", "A show of this name exists on the console. Replace it?",
     ("OK", None, "CANCEL")),
    ("Show Export Save Overwrite", "Export Show", "Save the desk into the loaded show before it is exported?",
     ("OK", None, "CANCEL")),
    ("Show Export Save", "Export Show", "Save the desk into the loaded show before it is exported?",
     ("YES", "NO", "CANCEL")),
    ("Show Export Overwrite", "Export Show", "A show of this name exists on the USB stick. Replace it?",
     ("OK", None, "CANCEL")),
    ("Show Already Loaded", "Load Show", "The selected show is loaded already.", ("OK", None, "")),
    ("Show Default", "Default Show", "A default show cannot be changed, renamed or deleted.", ("OK", None, "")),
    ("Show Rename", "Rename Show", "A show of this name exists. The show keeps its name.", ("OK", None, "")),
    ("Show Delete Loaded", "Delete Show", "The loaded show cannot be deleted.", ("OK", None, "")),
    ("Show Diskspace", "Not Enough Space", "There is not enough free space for the show.", ("OK", None, "")),
    ("Show Import Loaded", "Import Show", "A show of this name is loaded: it cannot be replaced.", ("OK", None, "")),
)
ANSWER_KEYS = (("Confirmation OK", (100, 200, 200, 250)), ("Confirmation OK Input", (350, 200, 450, 250)),
               ("Confirmation Cancel", (600, 200, 700, 250)))
