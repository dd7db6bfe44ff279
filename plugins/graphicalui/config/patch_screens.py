"""The patching family's screens, beside graphicalui_content.py: the patch page
("Patch", file PatchScreen.xml), the tie-lines page ("Tielines",
TielinesScreen.xml), the insert page with its page menu ("Insert",
InsertScreen.xml), the two override questions ("ConfirmPatchOverride" and
"ConfirmInsertOverride", both in ConfirmationScreen.xml) and the control bay's
encoder assignment ("StripAssignmentScreen").

Each page is one screen-sized control at the top left of the touch screen
(the tie-lines page below the main menu's 55-pixel tab row, the insert page
below its own 50-pixel page menu); on Ke1's fader bay everything stands 75
pixels lower, below the bay's head. The questions' title and answer keys are
the placed control's variables ("%0%" title, "%1%" positive key, "%2%"
negative key); the message is the screen's "Confirmation Message".

The patch, tie-lines and insert pages' keys (PATCH_KEYS, TIELINES_KEYS,
INSERT_MENU_KEYS, INSERT_KEYS) press the keys the Patch plug-in reads through
the touch cells under them, on every bay type that shows the page (the
tie-lines page's on the control bays only).
"""

# The screen files that hold these screens (without ".xml").
FILES = {
    "Patch": "PatchScreen",
    "Tielines": "TielinesScreen",
    "Insert": "InsertScreen",
    "ConfirmPatchOverride": "ConfirmationScreen",
    "ConfirmInsertOverride": "ConfirmationScreen",
}

# How far down the fader bay of Ke1 places what the other bays place at the top.
KE1_FADER_HEAD = 75

# The questions: (screen, definition, title, positive key, negative key).
QUESTIONS = (
    ("ConfirmPatchOverride", "ConfirmPatchOverrideScreen", "Confirm Patch Override", "YES", "NO"),
    ("ConfirmInsertOverride", "ConfirmInsertOverrideScreen", "Confirm Insert Override", "YES", "NO"),
)

# {screen: [(name, definition, left, top, width, height, variables)]} at the
# top of the touch screen; each question of QUESTIONS is one
# "ConfirmationScreen" control of its definition, 800 x 300, with its texts
# as the variables. Every screen but those of CONTROL_BAY_ONLY also stands on
# Ke1's fader bay, KE1_FADER_HEAD lower.
PLACEMENTS = {
    "Patch": [("PatchScreen", "PatchScreen", 0, 0, 800, 300, None)],
    "Tielines": [("TielinesScreen", "TielinesScreen", 0, 55, 800, 245, None)],
    "Insert": [("InsertScreenMenu", "InsertScreenMenu", 0, 0, 800, 50, None),
               ("InsertScreen", "InsertScreen", 0, 50, 800, 250, None)],
    "StripAssignmentScreen": [("RovudivadoEncoderAssignmentStripSelection",
                               "RovudivadoEncoderAssignmentStripSelectionControl", 0, 0, 800, 300, None)],
}
CONTROL_BAY_ONLY = ("StripAssignmentScreen",)

# The pages' keys: (the virtual bay's key, (left, top, right, bottom) in the placed control's pixels, where its
# control draws the key); content/graphicalui.py gives each the bay's touch cells its rectangle covers
# ("TACTRONIX TOUCH s cRR", as the menu pages' keys). On Ke1's fader bay the cells count from the foot of its
# head, so the keys keep their rectangles there.
#
# The patch page: the 66 slots (key k in column k // 6, row k % 6, 50 pixels each), NONE, the menus upwards from
# the bottom right (the fifth one's halves are the L and R keys of a stereo patch), the two submenus and the
# close key.
PATCH_KEYS = (
    *((f"K{k + 1} 80", (50 * (k // 6), 50 * (k % 6), 50 * (k // 6) + 50, 50 * (k % 6) + 50)) for k in range(66)),
    ("None", (550, 250, 600, 300)),
    *((f"Menu{i + 1}", (700, 250 - 50 * i, 800, 300 - 50 * i)) for i in range(4)),
    ("Menu5_L", (700, 50, 750, 100)),
    ("Menu5_R", (750, 50, 800, 100)),
    *((f"Submenu{i + 1}", (600, 50 * i, 700, 50 * i + 50)) for i in range(2)),
    ("Exit", (751, 1, 799, 49)),
)
# The tie-lines page: its 16 page keys of eight tie lines, ISOLATE ALL, and per shown tie line (the first four
# from the left at 300, the next four at 550) its IN, LABEL and OUT keys.
TIELINES_KEYS = (
    *((f"Tielines Page {8 * p + 1}-{8 * p + 8}",
       (25 + 72 * (p // 4), 45 + 50 * (p % 4), 73 + 72 * (p // 4), 93 + 50 * (p % 4))) for p in range(16)),
    ("Tielines IsolateAll button", (201, 6, 297, 42)),
    *(key for block, left in enumerate((300, 550)) for d in range(4) for key in (
        (f"Tieline Edit Input {4 * block + d + 1}", (left + 50, 45 + 50 * d, left + 94, 93 + 50 * d)),
        (f"Tieline Label {4 * block + d + 1}", (left + 95, 45 + 50 * d, left + 193, 93 + 50 * d)),
        (f"Tieline Edit Output {4 * block + d + 1}", (left + 200, 45 + 50 * d, left + 248, 93 + 50 * d)))),
)
# The insert page's menu: its tabs (external inserts, effects, dynamic EQ) and the close key.
INSERT_MENU_KEYS = (
    *((f"Insert Menu {menu}", (1 + 75 * i, 14, 76 + 75 * i, 52))
      for i, menu in enumerate(("External", "Reverix", "DynamicEQ"))),
    ("Exit", (750, 1, 800, 49)),
)
# The insert page's keys: the page keys, SETUP, and per insert position (1 to 4 in the column at 175, 5 to 8 at
# 450, 50 pixels a row from 50) the key of its first column ("Insert {first} <n>": "Select", or "Link" in setup
# mode), SEND, LABEL and RET; the effects menus draw their label where SEND stands, which answers nothing there.
INSERT_KEYS = (
    *((f"Insert Page {8 * p + 1}-{8 * p + 8}", (25 + 70 * (p // 4), 50 + 49 * (p % 4), 73 + 70 * (p // 4),
                                               98 + 49 * (p % 4))) for p in range(8)),
    ("Insert Setup Mode", (725, 50, 773, 98)),
    *(key for block, left in enumerate((175, 450)) for row in range(4) for key in (
        (f"Insert {{first}} {4 * block + row + 1}", (left, 50 + 50 * row, left + 44, 98 + 50 * row)),
        (f"Insert Send {4 * block + row + 1}", (left + 50, 50 + 50 * row, left + 94, 98 + 50 * row)),
        (f"Insert Label {4 * block + row + 1}", (left + 100, 50 + 50 * row, left + 198, 98 + 50 * row)),
        (f"Insert Return {4 * block + row + 1}", (left + 200, 50 + 50 * row, left + 244, 98 + 50 * row)))),
)
# The pages whose keys only the control bay has (the Patch plug-in makes the tie-lines page there alone).
CONTROL_BAY_KEYS = ("TielinesScreen",)
KEYS = {"PatchScreen": PATCH_KEYS, "TielinesScreen": TIELINES_KEYS, "InsertScreenMenu": INSERT_MENU_KEYS}
# A page whose keys follow an attribute of its screen, one group of the page for the values: the insert page's
# first column selects, or links in setup mode. {control name: (condition, keys, {value: {placeholder: word}})}.
KEYS_BY = {"InsertScreen": ("GraphicalUI\\Bays\\Bay %bay%\\Screens\\Insert\\Attributes\\Setup Mode", INSERT_KEYS,
                            {"0": {"first": "Select"}, "1": {"first": "Link"}})}
