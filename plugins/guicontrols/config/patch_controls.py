"""The control definitions of the patching family's screens, beside
controls_content.py (content/guicontrols_pages.py adds them to its libraries): the
patch page, the tie-lines page, the insert page with its page menu, the two
override questions and the control bay's encoder assignment. IDS and
definitions as controls_content.py describes them; each page reads the
attributes of its own screen of the bay ("GraphicalUI\\Bays\\Bay %bay%\\
Screens\\<screen>\\Attributes\\...").

The audio-network card selector ("DanteMadiSelector") is a status value of
the consoles with a Dante/MADI card only (Ke1k, De2d, Ke3k): only their
definitions hold the property, and the page of any other console keeps its
own "no card" value, -1. Ke1 sees the property too (its name is part of
"Ke1k"), as its status holds the selector for the same reason.
"""

from .controls_content import DANTE_MODELS, PRODUCT_NAME, VIRTUAL_BAY, Const, Control, Library, Path, Property

# Names chosen here where nothing else fixes them.
CHOSEN = ["the patching pages' definition names", "the override questions' titles and keys",
          "the encoder assignment's colour-scheme ids 30 to 47"]


# The attributes of a screen of the bay: SCREEN + "<screen>\\Attributes\\...".
SCREEN = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\"
PATCH = SCREEN + "Patch\\Attributes\\"
TIELINES = SCREEN + "Tielines\\Attributes\\"
INSERT = SCREEN + "Insert\\Attributes\\"
CARD_SELECTOR = "Status\\Categories\\Core\\Parameters\\DanteMadiSelector\\Attributes\\Value"

PATCH_SCREEN_IDS = (
    (1, "stringarray", "menu names"),
    (2, "stringarray", "submenu names"),
    (3, "long", "current menu"),
    (4, "long", "current submenu"),
    (5, "stringarray", "patch names, one per key"),
    (6, "longarray", "selected patches: key indexes"),
    (7, "longarray", "used patches: non-zero at a key index"),
    (8, "long", "patch direction: 0 input, non-zero output"),
    (9, "long", "active LR patch: 0 L, 1 R, -1 no L/R keys"),
    (10, "longarray", "patch numbers, one per key"),
    (11, "long", "audio-network card selector: 0 Dante, 1 MADI, -1 none"),
)

TIELINES_SCREEN_IDS = (
    (1, "long", "start index: first tie-line of the page"),
    (2, "stringarray", "labels, one per tie-line"),
    (3, "stringarray", "input connection names"),
    (4, "stringarray", "output connection names"),
    (5, "long", "audio-network card selector"),
    (6, "long", "isolate-all active"),
)

INSERT_SCREEN_IDS = (
    (1, "long", "start index: first row of the page"),
    (2, "stringarray", "labels, one per insert"),
    (3, "stringarray", "send names of the external inserts"),
    (4, "stringarray", "return names of the external inserts"),
    (5, "long", "current selection"),
    (6, "long", "setup mode"),
    (7, "longarray", "links: non-zero pairs inserts i and i + 1"),
    (8, "longarray", "used: greater than 0 in use"),
    (9, "long", "audio-network card selector"),
    (10, "string", "product name"),
    (11, "long", "current menu: 0 external, 1 effects, 2 dynamic EQ"),
    (12, "long", "label offset of the effects menu"),
    (13, "long", "label offset of the dynamic-EQ menu"),
)

MENU_SCREEN_IDS = (
    (1, "string", "name of the current tab"),
    (2, "stringarray", "tab labels in display order"),
    (3, "long", "non-zero draws the close button"),
)

CONFIRMATION_SCREEN_IDS = (
    (1, "string", "title"),
    (2, "string", "message"),
    (3, "string", "positive key label"),
    (4, "string", "negative key label"),
)

ENCODER_ROWS = (("User Encoder1 Assignment Button Labels", "stringarray"),
                ("User Encoder2 Assignment Button Labels", "stringarray"),
                ("User Encoder1 Assignment Button Colour Schemes", "longarray"),
                ("User Encoder2 Assignment Button Colour Schemes", "longarray"))
# Ids 10 * (row + 1) + strip - 1: a row per attribute, a column per strip 1 to 8 of the bay.
ENCODER_ASSIGNMENT_IDS = tuple((10 * row + strip - 1, kind, f"{name} of strip {strip}")
                               for row, (name, kind) in enumerate(ENCODER_ROWS, 1) for strip in range(1, 9))


# An override question: title and keys are the placed control's variables, the message its screen's.
QUESTIONS = (Const("String", "%0%"), Const("String", "%1%"), Const("String", "%2%"))


LIBRARIES = {
    "ZelkPatchScreenControl": Library(PATCH_SCREEN_IDS, (
        Control("PatchScreen", (800, 300), tuple(
            Property(number, Path(PATCH + name)) for number, name in (
                (1, "Menu Names"), (2, "Submenu Names"), (3, "Current Menu"), (4, "Current Submenu"),
                (5, "Patch Names"), (6, "Selected Patches"), (7, "Used Patches"), (8, "Patch Direction"),
                (9, "Active LR Patch"), (10, "Patch Numbers"))) + (
            Property(11, Path(CARD_SELECTOR), products=DANTE_MODELS),)),
    )),
    "ZelkTielinesScreenControl": Library(TIELINES_SCREEN_IDS, (
        Control("TielinesScreen", (800, 245), (
            Property(1, Path(TIELINES + "Start Index")),
            Property(2, Path(TIELINES + "Labels")),
            Property(3, Path(TIELINES + "Inputs")),
            Property(4, Path(TIELINES + "Outputs")),
            Property(5, Path(CARD_SELECTOR), products=DANTE_MODELS),
            Property(6, Path(TIELINES + "IsolateAll Active")),
        )),
    )),
    "ZelkInsertScreenControl": Library(INSERT_SCREEN_IDS, (
        Control("InsertScreen", (800, 250), tuple(
            Property(number, Path(INSERT + name)) for number, name in (
                (1, "Start Index"), (2, "Labels"), (3, "Sends"), (4, "Returns"), (5, "Current Selection"),
                (6, "Setup Mode"), (7, "Links"), (8, "Used"))) + (
            Property(9, Path(CARD_SELECTOR), products=DANTE_MODELS),
            Property(10, Path(PRODUCT_NAME)),
            Property(11, Path(INSERT + "Current Menu Selection")),
            Property(12, Path(INSERT + "Labels FX Offset")),
            Property(13, Path(INSERT + "Labels DEQ Offset")),
        )),
    )),
    # The insert page's menu: the page the insert page shows, its tabs and its close key.
    "ZelkMenuScreenControl": Library(MENU_SCREEN_IDS, (
        Control("InsertScreenMenu", (800, 50), (
            Property(1, Path(VIRTUAL_BAY + "CurrentInsertPage")),
            Property(2, Path(INSERT + "MenuLabels")),
            Property(3, Const("Long", "1")),
        )),
    )),
    "ZelkConfirmationScreenControl": Library(CONFIRMATION_SCREEN_IDS, tuple(
        Control(name, (800, 300), (
            Property(1, QUESTIONS[0]),
            Property(2, Path(SCREEN + screen + "\\Attributes\\Confirmation Message")),
            Property(3, QUESTIONS[1]),
            Property(4, QUESTIONS[2]),
        )) for name, screen in (("ConfirmPatchOverrideScreen", "ConfirmPatchOverride"),
                                ("ConfirmInsertOverrideScreen", "ConfirmInsertOverride")))),
    # Its library is still to come; the definition binds what the page shows.
    "ZelkRovudivadoEncoderAssignmentStripSelectionControl": Library(ENCODER_ASSIGNMENT_IDS, (
        Control("RovudivadoEncoderAssignmentStripSelectionControl", (800, 300), tuple(
            Property(number, Path(f"GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip {number % 10 + 1}\\Attributes\\"
                                  + ENCODER_ROWS[number // 10 - 1][0]))
            for number, _, _ in ENCODER_ASSIGNMENT_IDS)),
    )),
}

