"""The control definitions of the power-off page and the main menu's tab row,
beside controls_content.py (content/guicontrols_pages.py adds them to its
libraries): "PowerOffScreenControl" (its texts; the mute option on the models
that have it, fast restart on all but Ke1; the PC edition shows power-off and
cancel only) and "MenuScreen" (the bay's "CurrentMenu", the tab row screen's
labels, no close key). The insert page's menu is patch_controls.py's.

The product filter admits an element whose list contains the model's name,
so "Ke1" also sees a list naming "Ke1k": Ke1's own group comes first.
"""

from .controls_content import MODELS, VIRTUAL_BAY, Const, Control, Library, Path, PerModel, Property

CHOSEN = ["the power-off page's mute setting (\"Settings\" \"Mute on power off\")",
          "the tab row screen's label lists \"Labels\" and \"ZAZO Labels\""]

POWER_OFF_IDS = (
    (1, "string", "title"),
    (3, "string", "power-off key caption"),
    (4, "string", "fast-restart key caption"),
    (5, "string", "cancel key caption"),
    (6, "string", "mute option caption; kept, not drawn"),
    (7, "stringarray", "mute information: while muting on power off, while not"),
    (8, "long", "muting on power off is set"),
    (9, "long", "desk emulation is enabled"),
    (10, "long", "show the mute option"),
    (11, "long", "show the fast-restart key"),
    (12, "long", "an update package was found on an external drive"),
    (13, "string", "software-update key caption"),
)

MUTE_ON_POWER_OFF = "Status\\Categories\\Settings\\Parameters\\Mute on power off\\Attributes\\Value"
EMULATION_ENABLED = "Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\EmulationEnabled"
# The models without the mute option, and without fast restart.
NO_MUTE_OPTION = ("Ke1", "Ke1k", "De2d", "Ke3k")
NO_FAST_RESTART = ("Ke1",)
# The models with ZAZO groups, whose tab row has a ZAZO tab.
ZAZO_MODELS = ("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k")
TABS = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\Menu - Tabs\\Attributes\\"
# The models of each group's other side.
WITH_MUTE_OPTION = tuple(m for m in MODELS if m not in NO_MUTE_OPTION)
WITH_FAST_RESTART = tuple(m for m in MODELS if m not in NO_FAST_RESTART)
WITHOUT_ZAZO = tuple(m for m in MODELS if m not in ZAZO_MODELS + ("Ke1",))


LIBRARIES = {
    "ZelkPowerOffScreenControl": Library(POWER_OFF_IDS, (
        Control("PowerOffScreenControl", (800, 300), (
            Property(1, Const("String", "Power Off")),
            Property(3, Const("String", "Power off the console")),
            Property(4, Const("String", "Fast restart the console")),
            Property(5, Const("String", "Cancel power off")),
            Property(6, Const("String", "Mute")),
            Property(7, Const("StringArray", "{Audio will mute on power off|Audio will NOT mute on power off}")),
            Property(8, Path(MUTE_ON_POWER_OFF)),
            Property(9, Path(EMULATION_ENABLED)),
            Property(10, PerModel(((("Ke1",), Const("Long", "0")), (NO_MUTE_OPTION[1:], Const("Long", "0")),
                                   (WITH_MUTE_OPTION, Const("Long", "1"))))),
            Property(11, PerModel(((NO_FAST_RESTART, Const("Long", "0")),
                                   (WITH_FAST_RESTART, Const("Long", "1"))))),
            # No upgrader publishes a found package yet.
            Property(12, Const("Long", "0")),
            Property(13, Const("String", "Update console software")),
        )),
    )),
    "ZelkMenuScreenControl": Library((
        (1, "string", "name of the current tab"),
        (2, "stringarray", "tab labels in display order"),
        (3, "long", "non-zero draws the close button"),
    ), (
        Control("MenuScreen", (800, 55), (
            Property(1, Path(VIRTUAL_BAY + "CurrentMenu")),
            Property(2, PerModel(((("Ke1",), Path(TABS + "Labels")), (ZAZO_MODELS, Path(TABS + "ZAZO Labels")),
                                  (WITHOUT_ZAZO, Path(TABS + "Labels"))))),
            Property(3, Const("Long", "0")),
        )),
    )),
}
