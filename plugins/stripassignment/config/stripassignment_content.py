"""The content of system/stripassignment as tables: the strip assignment of
the strip-logic mode "Default", one StripAssign per kind of bay ("Dazedazo"
the fader bays with their user pages, "Rovudivado" the control bay with its
output pages A to E). Shared by the generator and the lint.

Every path names the bay by "%baytype%" (the virtual bay "Dazedazo 1", ...),
a strip by "%strip%" and a numbered key by "%button%".
"""

from collections import namedtuple

MAIN_MODELS = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]
ALL_MODELS = ["Ke1"] + MAIN_MODELS
# The models whose fader-bay strips show three user pages (keys "K1 3" to
# "K3 3"); the others show five (keys "K1 5" to "K5 5").
THREE_PAGES = ["Ta2", "Ru2r", "Zo4", "Ze4v", "Di6", "Ta6r"]
FIVE_PAGES = [m for m in ALL_MODELS if m not in THREE_PAGES]
# The models with 128 input channels: a fourth channel tab.
FOUR_CHANNEL_TABS = ["Ke5k", "Ke7k"]

MODE = "Default"

# Names chosen here where nothing else fixes one (they go into the header of
# the written files).
CHOSEN = [
    'the trigger: the bay\'s "TouchMode" holding "Strip Assignment" opens the bay\'s setup screen',
    'the bay keys "K1 40" to "K32 40" (source buttons) and "Strip Assign Source Select VCA Tab", '
    '"... Bus Tab", "... Channel 1 Tab" to "... Channel 4 Tab" (tab buttons)',
    'the bay-strip keys "K1 3" to "K3 3" and "K1 5" to "K5 5" (page keys)',
    'the display names "Output Fader Page A" to "Output Fader Page E" of the control bay\'s pages',
]

BAY = "VirtualDesk\\Bays\\%baytype%"
STRIP = BAY + "\\Strips\\Strip %strip%"
TRIGGER = (BAY + "\\Attributes\\TouchMode", "Strip Assignment")
SOURCE_BUTTONS = BAY + "\\Buttons\\K%button% 40\\Attributes\\Value"
SOURCE_BUTTON_COUNT = 32
SELECT_KEY = STRIP + "\\Buttons\\Select\\Attributes\\Value"
SELECT_LED = STRIP + "\\Leds\\Select\\Attributes\\Value"
EXIT = BAY + "\\Buttons\\Exit\\Attributes\\Value"
NONE = BAY + "\\Buttons\\None\\Attributes\\Value"

# The page keys of a strip, by the number of its user pages.
PAGE_KEYS = {pages: f"{STRIP}\\Buttons\\K%button% {pages}\\Attributes\\Value" for pages in (3, 5)}
# The tab buttons of the source selection, by tab.
TAB_BUTTON = {tab: f"{BAY}\\Buttons\\Strip Assign Source Select {tab} Tab\\Attributes\\Value"
              for tab in ("VCA", "Bus", "Channel 1", "Channel 2", "Channel 3", "Channel 4")}
CHANNEL_TABS = ([(TAB_BUTTON[f"Channel {n}"], None) for n in range(1, 4)]
                + [(TAB_BUTTON["Channel 4"], FOUR_CHANNEL_TABS)])

# One kind of bay: name (also its strip-logic group), bay type per model,
# page keys per model, tab buttons, pages and strip types, each with the
# models it is meant for (None: every model): bay_types [(bay type, models)],
# page_keys and tabs [(path, models)], pages [(bank, display name, models)],
# strip_types [pattern].
StripAssign = namedtuple("StripAssign", "name bay_types page_keys tabs pages strip_types mapping_type "
                         "mappings_per_strip", defaults=("StripMapping", 1))

STRIP_ASSIGNS = [
    StripAssign(
        "Dazedazo",
        [("Dazedazo", MAIN_MODELS), ("DazedazoKe1", ["Ke1"])],
        [(PAGE_KEYS[3], THREE_PAGES), (PAGE_KEYS[5], FIVE_PAGES)],
        [(TAB_BUTTON["VCA"], None)] + CHANNEL_TABS,
        [(f"Dazedazo USER {n}", f"Input Fader Page USER {n}", None if n <= 3 else FIVE_PAGES) for n in range(1, 6)],
        ["%strip% VCA", "%strip%"]),
    StripAssign(
        "Rovudivado",
        [("Rovudivado", MAIN_MODELS), ("RovudivadoKe1", ["Ke1"])],
        [(PAGE_KEYS[5], None)],
        [(TAB_BUTTON["VCA"], None), (TAB_BUTTON["Bus"], None)] + CHANNEL_TABS,
        [(f"Rovudivado {x}", f"Output Fader Page {x}", None) for x in "ABCDE"],
        ["%strip% VCA", "%strip% Bus", "%strip%"]),
]
