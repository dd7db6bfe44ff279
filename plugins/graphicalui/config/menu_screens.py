"""The main menu's tab row, the System menu's pages, the power-off page and
the file operation's progress dialog, beside graphicalui_content.py
(content/graphicalui.py places them, keyed by the screen, or by (screen,
bay type), as there):

- "Menu - Tabs" (file "Menu - Tabs.xml"): "MenuScreen", 800 x 55 at the top
  of the control bay's touch screen; its tabs, TAB_WIDTH pixels each, press
  "Menu Tab <label>" (ZAZO on the models with ZAZO groups only);
- the System pages ("Menu - System - <page>", file "Menu - System.xml",
  below the tab row): the category column on the right presses "System
  Category <category>", the NETWORK pages' page column on the left "Network
  Page <page>", the stage-box page's keys R01 to R06 "Select Stagebox <n>"
  (R05 on Ke1, R05 and R06 on Ke1k, De2d, Ke3k); Ke1 places no NETWORK page,
  so its NETWORK key presses nothing;
- "PowerOff" (file "PowerOff.xml"): the page's three keys press
  "Confirmation OK", "Confirmation OK Input" (not on Ke1, which has no
  middle key) and "Confirmation Cancel";
- "FileOperationProgress" (file "FileOperationProgress.xml"): the dialog
  on every bay type, on Ke1's fader bay below its 75-pixel head.

A key presses its bay key through the bay's touch cells under it ("TACTRONIX
TOUCH s cRR": strip s of STRIP pixels, column c and row RR of CELL pixels),
every cell the key covers by COVER pixels or more each way.
"""

CELL = 25
STRIP = 100
COVER = 10

ZAZO_MODELS = "Ke1k,De2d,Ke3k,Ke5k,Ke7k"
OTHER_MODELS = "Ta2,Ru2r,Zo4,Ze4v,Di6,Ta6r"
SMALL_RACK_MODELS = "Ke1k,De2d,Ke3k"
FULL_RACK_MODELS = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"

# The tab row: its labels (LOG the messages page; ZAZO added on the ZAZO models), the tabs' width and their rows.
TAB_LABELS = ("MAIN", "SHOW", "FX", "SYSTEM", "GPIO", "SYNC", "MIDI", "LOG")
ZAZO_TAB = "ZAZO"
TAB_ROW = ("MenuScreen", "MenuScreen", 0, 0, 800, 55)
TAB_WIDTH, TAB_TOP, TAB_BOTTOM = 75, 14, 52

# The System pages' columns, in the page's coordinates (the page stands at MENU_PAGE of
# graphicalui_content.py): (key, top) of each 97 x 47 key at LEFT_COLUMN or RIGHT_COLUMN.
KEY_SIZE = (97, 47)
RIGHT_COLUMN, LEFT_COLUMN = 701, 1
CATEGORIES = (("System Category Desk", 21), ("System Category Local I/O", 71), ("System Category Stagebox", 121),
              ("System Category Network", 171))
KE1_CATEGORIES = CATEGORIES[:3]
NETWORK_PAGES = (("Network Page Address", 21), ("Network Page Wireless Mic", 71), ("Network Page Quillbox", 121),
                 ("Network Page Mirroring", 171))
# The stage-box keys: box b's key at (100 (b - 1) + 26, 21), 48 x 47.
STAGEBOX_KEY = (26, 21, 48, 47)
STAGEBOX_PAGE = "Menu - System - Stagebox"
STAGEBOXES = ((tuple(range(1, 7)), FULL_RACK_MODELS), ((5, 6), SMALL_RACK_MODELS))
KE1_STAGEBOXES = (5,)
# The System pages: (screen, control name, definition, whether it has the NETWORK pages' column).
SYSTEM_PAGES = (
    ("Menu - System - Desk", "DeskStatusScreen", "DeskStatusScreen", False),
    ("Menu - System - Local I/O", "LocalIOStatusScreen", "LocalIOStatusScreen", False),
    ("Menu - System - Stagebox", "StageboxStatusScreen", "StageboxStatusScreen", False),
    ("Menu - System - Network Address", "SystemNetworkAddressScreen", "NetworkAddressStatusScreen", True),
    ("Menu - System - Wireless Mic", "SystemNetworkWirelessMicScreen", "WirelessStatusScreen", True),
    ("Menu - System - Quillbox", "SystemNetworkQuillboxScreen", "QuillboxStatusScreen", True),
    ("Menu - System - Mirroring", "SystemNetworkMirroringStatusScreen", "MirroringStatusScreen", True),
    # The Lumnet page: the address page of the Lumnet interface (its state, MAC, IP and mask).
    ("Menu - System - Lumnet", "SystemNetworkLumnetScreen", "NetworkAddressStatusScreen", True),
)
KE1_SYSTEM_PAGES = SYSTEM_PAGES[:3]

# The power-off page (at the top left of the touch screen) and its keys' rectangles.
POWER_OFF = ("PowerOffScreenControl", "PowerOffScreenControl", 0, 0, 800, 300)
POWER_KEYS = (("Confirmation OK", (100, 75, 400, 125)), ("Confirmation OK Input", (100, 150, 400, 200)),
              ("Confirmation Cancel", (100, 225, 400, 275)))
KE1_POWER_KEYS = (POWER_KEYS[0], POWER_KEYS[2])

# The progress dialog, its title and message, and how far down Ke1's fader bay places it.
PROGRESS = ("FileOperationProgress", "File Operation Progress", 0, 0, 800, 300)
PROGRESS_TEXTS = ("File Operation Progress", "Please wait until the file operation has finished.")
KE1_FADER_HEAD = 75
