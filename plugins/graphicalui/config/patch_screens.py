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
