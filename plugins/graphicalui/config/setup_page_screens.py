"""The setup pages' screens, beside graphicalui_content.py: the bus selection
grids "BusSelection" and "BusMixSelection" (32 buses on the models of
BUSES_32, 24 on the others and in the Ke1 folder), the monitoring setup page
"Monitoring", the effect type page "FX - Configure FX Type" (on Ke1's fader
bay below its 75-pixel head); the snapshot scope panel "SnapshotScope" is
list_page_screens.py's.
Each places one per-bay control at the top left corner of the touch screen,
keyed by the screen or (screen, bay type) as in graphicalui_content.py.

The monitoring page's keys (MONITORING_RECTS) and the effect type page's
keys press the bay's keys through the touch cells under them ("TACTRONIX
TOUCH s cRR": strip s, column, row of 25 pixels): the type page's grid's key n (column (n - 1) // 6, row (n - 1) % 6, 100 x 50 each) "FX Type
Selection K<n> 42", which MenuLogic reads; the category keys at the right
"FX Type Category <category>"; the close image "Exit".
"""

from .graphicalui_content import Control, Screen
from .menu_screens import CELL, COVER, STRIP

BUSES_32 = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"
BUSES_24 = "Ke1k,De2d,Ke3k"
FX_TYPE = "FX Type Selection Screen Control"

# Pages of one per-bay control: (name, definition, left, top, width, height).
ONE_CONTROL = {}
# The bus grids, a definition per bus count: (name, [(definition, models, left, top, width, height)], None).
BY_MODEL = {
    screen: (name, [(f"{name} 32", BUSES_32, 0, 0, 800, 300), (f"{name} 24", BUSES_24, 0, 0, 800, 300)], None)
    for screen, name in (("BusSelection", "BusSelectionScreen"), ("BusMixSelection", "BusMixSelectionScreen"))
}
ONE_CONTROL_KE1 = {
    "BusSelection": ("BusSelectionScreen", "BusSelectionScreen 24", 0, 0, 800, 300),
    "BusMixSelection": ("BusMixSelectionScreen", "BusMixSelectionScreen 24", 0, 0, 800, 300),
}
# The effect type page's keys and the cells under them (on Ke1's fader bay the cells count from its head's foot).
FX_TYPE_KEYS = tuple(
    (f"FX Type Selection K{n} 42", [f"TACTRONIX TOUCH {(n - 1) // 6 + 1} {column}{row:02d}"
                                    for column in range(1, 5) for row in (2 * ((n - 1) % 6) + 1, 2 * ((n - 1) % 6) + 2)])
    for n in range(1, 43)) + tuple(
    (f"FX Type Category {category}", [f"TACTRONIX TOUCH 8 {column}{row:02d}" for column in range(1, 5)
                                      for row in (7 + 2 * k, 8 + 2 * k)])
    for k, category in enumerate(("Reverbs", "Delays", "Misc"))) + (
    ("Exit", [f"TACTRONIX TOUCH 8 {column}{row:02d}" for column in (3, 4) for row in (1, 2)]),)
SCREENS = {"FX - Configure FX Type": Screen(per_bay=(Control(FX_TYPE, FX_TYPE, 0, 0, 800, 300,
                                                                extra={"Buttons": FX_TYPE_KEYS}),))}
SCREENS_KE1 = {("FX - Configure FX Type", "DazedazoKe1"): Screen(per_bay=(Control(FX_TYPE, FX_TYPE, 0, 75, 800, 300,
                                                                                   extra={"Buttons": FX_TYPE_KEYS}),))}

# The keyboard page's keys (the key table of the keyboard control: rectangles
# of its 60 keys in key order, "KeyboardInd_1".."60"), its two label boxes
# (where they stand with tags of a word or two), the six label colour swatches
# and the exit image; the function key page's keys F1 to F6 and its list's two
# scroll keys. Each presses the bay's key through the touch cells under it
# (25 pixels a cell: strip x // 100 + 1, column x % 100 // 25 + 1, row y // 25 + 1).
KEYBOARD_RECTS = (
    *((f"KeyboardInd_{k + 1}", 1 + 50 * k, 51, 49 + 50 * k, 99) for k in range(13)),
    ("KeyboardInd_14", 651, 51, 799, 99),
    ("KeyboardInd_15", 1, 101, 49, 149),
    *((f"KeyboardInd_{16 + k}", 76 + 50 * k, 101, 124 + 50 * k, 149) for k in range(12)),
    ("KeyboardInd_28", 726, 101, 799, 199),
    ("KeyboardInd_29", 1, 151, 49, 199),
    *((f"KeyboardInd_{30 + k}", 101 + 50 * k, 151, 149 + 50 * k, 199) for k in range(12)),
    ("KeyboardInd_42", 1, 201, 125, 249),
    *((f"KeyboardInd_{43 + k}", 126 + 50 * k, 201, 174 + 50 * k, 249) for k in range(10)),
    ("KeyboardInd_53", 626, 201, 799, 249),
    ("KeyboardInd_54", 1, 251, 75, 299),
    ("KeyboardInd_55", 76, 251, 150, 299),
    ("KeyboardInd_56", 151, 251, 550, 299),
    ("KeyboardInd_57", 551, 251, 625, 299),
    ("KeyboardInd_58", 626, 251, 700, 299),
    ("KeyboardInd_59", 701, 251, 749, 299),
    ("KeyboardInd_60", 751, 251, 799, 299),
    ("LongLabelTouch", 25, 0, 125, 50),
    ("ShortLabelTouch", 175, 0, 275, 50),
    *((f"LongLabelBackgroundColour{i}", 426 + 50 * i, 0, 474 + 50 * i, 48) for i in range(6)),
    ("Exit", 750, 3, 794, 47),
)
# The monitoring setup page's keys that a plug-in answers (the Monitoring plug-in: the solo defaults, MON SETUP,
# the four source keys of monitor A, monitor B and the headphones, 100 pixels wide at a quarter, a half and three
# quarters of the page); its SIP, mute-safe, auto-cancel, solo, talkback-return and follow keys show states that
# no virtual key of the bay sets.
MONITORING_RECTS = (
    *((f"Monitoring {name}", left, top, left + 47, top + 45) for name, left, top in (
        ("IN Solo PFL", 25, 50), ("IN Solo AFL", 75, 50), ("IN Solo AUTO", 125, 50),
        ("OUT Solo PFL", 25, 125), ("OUT Solo AFL", 75, 125), ("Setup", 125, 200))),
    *((f"{studio} {source}", 200 * (m + 1), top, 200 * (m + 1) + 99, top + 45)
      for m, (studio, sources) in enumerate((("MonitorA", ("LCR", "C", "USER A", "USER B")),
                                             ("MonitorB", ("LR", "C", "USER A", "USER B")),
                                             ("MonitorHP", ("LR", "C", "USER A", "USER B"))))
      for source, top in zip(sources, (50, 102, 198, 250))),
)
FUNCTION_KEY_RECTS = (
    *((f"Setup Function Key F{k + 1} Operation", 50 + 75 * k, 150, 99 + 75 * k, 199) for k in range(6)),
    ("Setup Function Key Scroll Function List Up", 750, 56, 798, 102),
    ("Setup Function Key Scroll Function List Down", 750, 247, 798, 293),
)
KEYBOARD_KEYS, FUNCTION_KEY_KEYS, MONITORING_KEYS = (tuple(
    (key, [f"TACTRONIX TOUCH {x // 100 + 1} {x % 100 // 25 + 1}{y // 25 + 1:02d}"
           for x in range(left - left % 25, right, 25) for y in range(top - top % 25, bottom, 25)])
    for key, left, top, right, bottom in rects) for rects in (KEYBOARD_RECTS, FUNCTION_KEY_RECTS, MONITORING_RECTS))
SCREENS = {
    **SCREENS,
    "Keyboard": Screen(per_bay=(Control("Keyboard", "Keyboard", 0, 0, 800, 300, extra={"Buttons": KEYBOARD_KEYS}),)),
    "Monitoring": Screen(per_bay=(Control("MonitoringScreen", "MonitoringScreen", 0, 0, 800, 300,
                                          extra={"Buttons": MONITORING_KEYS}),)),
    "FunctionKeySetup": Screen(per_bay=(Control("FunctionKeySetupScreenControl", "FunctionKeySetupScreenControl",
                                                0, 0, 800, 300, extra={"Buttons": FUNCTION_KEY_KEYS}),)),
}
# Ke1's control bay places the two pages with their keys, as every control bay; Ke1's fader bay without them (its
# touch cells count from the foot of its 75-pixel head, above which the pages stand).
SCREENS_KE1 = {
    **SCREENS_KE1,
    ("Keyboard", "DazedazoKe1"): Screen(per_bay=(Control("Keyboard", "Keyboard", 0, 0, 800, 300),)),
    ("FunctionKeySetup", "DazedazoKe1"): Screen(per_bay=(Control(
        "FunctionKeySetupScreenControl", "FunctionKeySetupScreenControl", 0, 0, 800, 300),)),
}


# The channel link page: a key per channel of the window around the selected channel, a column per strip (8, or
# Ke1's 16) and a row per bank below the title bar, "Link<n>" for the window's channel n (ChannelGrouping answers
# the selected channel's neighbours), CLEAR at the bar's left ("Clear Links") and the exit image at its right
# ("Exit", the state tables'). The page draws no copy-direction keys.
CHANNEL_LINK_RECTS = {strips: (
    *((f"Link{p + 1}", 1 + 100 * (p % strips), 75 + 58 * (p // strips), 97 + 100 * (p % strips),
       123 + 58 * (p // strips)) for p in range(32) if p // strips < 4),
    ("Clear Links", 8, 6, 104, 46), ("Exit", 100 * strips - 50, 6, 100 * strips - 6, 50)) for strips in (8, 16)}
# The strip assignment's source page: the source keys "K1 40".."K32 40" of the tab shown (seven a row, 98 x 48
# from (1, 51)), NONE ("None"), the exit image ("Exit") and the tabs down the right, the bay kind's tab keys in
# the order StripAssignment numbers them (the fader bays': VCA, then the channel tabs; the control bay's: VCA,
# the buses, the channel tabs); five tabs fit the page.
SOURCE_TABS = {"Dazedazo": ("VCA", "Channel 1", "Channel 2", "Channel 3", "Channel 4"),
               "Rovudivado": ("VCA", "Bus", "Channel 1", "Channel 2", "Channel 3")}
SOURCE_RECTS = {kind: (
    *((f"K{k + 1} 40", 1 + 98 * (k % 7), 51 + 50 * (k // 7), 99 + 98 * (k % 7), 99 + 50 * (k // 7))
      for k in range(32)),
    ("None", 590, 251, 688, 298), ("Exit", 745, 3, 789, 47),
    *((f"Strip Assign Source Select {tab} Tab", 701, 51 + 50 * t, 799, 99 + 50 * t)
      for t, tab in enumerate(SOURCE_TABS[kind]))) for kind in SOURCE_TABS}
# The keys of those pages and the cells under them: the bay's "TACTRONIX TOUCH s cRR" of every cell a key covers by
# COVER pixels or more each way.
CELL_SPANS = {(low, high): [k for k in range(low // CELL, (high - 1) // CELL + 1)
                            if min(high, (k + 1) * CELL) - max(low, k * CELL) >= COVER]
              for rects in (*(CHANNEL_LINK_RECTS[strips] for strips in CHANNEL_LINK_RECTS),
                            *(SOURCE_RECTS[kind] for kind in SOURCE_RECTS))
              for _, left, top, right, bottom in rects for low, high in ((left, right), (top, bottom))}
CHANNEL_LINK_KEYS, SOURCE_KEYS = ({name: tuple(
    (key, [f"TACTRONIX TOUCH {g // (STRIP // CELL) + 1} {g % (STRIP // CELL) + 1}{row + 1:02d}"
           for g in CELL_SPANS[(left, right)] for row in CELL_SPANS[(top, bottom)]])
    for key, left, top, right, bottom in table[name]) for name in table} for table in (CHANNEL_LINK_RECTS, SOURCE_RECTS))

SOURCE = ("StripAssignmentSourceSelection", "StripAssignmentSourceSelectionControl")
SCREENS = {
    **SCREENS,
    "ChannelLink": Screen(strip_type="Input", per_bay=(Control(
        "ChannelLinkScreen", "ChannelLinkScreen", 0, 0, 800, 300, extra={"Buttons": CHANNEL_LINK_KEYS[8]}),)),
    **{("StripAssignmentSourceSelection", kind): Screen(per_bay=(Control(
        *SOURCE, 0, 0, 800, 300, extra={"Buttons": SOURCE_KEYS[kind]}),)) for kind in SOURCE_TABS},
}
# Ke1: the channel link page's sixteen columns and the fader bay's pages below its 75-pixel head (its touch cells
# count from the head's foot); the control bay's source page as every control bay's.
SCREENS_KE1 = {
    **SCREENS_KE1,
    "ChannelLink": Screen(strip_type="Input", per_bay=(Control(
        "ChannelLinkScreen", "ChannelLinkScreen", 0, 75, 1600, 300, extra={"Buttons": CHANNEL_LINK_KEYS[16]}),)),
    ("StripAssignmentSourceSelection", "DazedazoKe1"): Screen(per_bay=(Control(
        *SOURCE, 0, 75, 800, 300, extra={"Buttons": SOURCE_KEYS["Dazedazo"]}),)),
    ("StripAssignmentSourceSelection", "RovudivadoKe1"): Screen(per_bay=(Control(
        *SOURCE, 0, 0, 800, 300, extra={"Buttons": SOURCE_KEYS["Rovudivado"]}),)),
}
