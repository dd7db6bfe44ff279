"""The overview fields of the control bay's bus-in-master screen, beside
controls_content.py (content/guicontrols_fields.py makes them): the
bay's own channel in one row ("InputOverviewRovudivAdo" of
ZelkInputOverviewControl, "BusOverview 32 RovudivAdo" and "BusOverview 24
RovudivAdo" of ZelkBusOverviewControl, "PanOverviewRovudivAdo" of
ZelkPanOverviewControl, "BusPanOverviewRovudivAdo" of
ZelkBusPanOverviewControl), the outputs of the master section
("MixLBalanceOverviewRovudivAdo", "MixRBalanceOverviewRovudivAdo",
"MixCPanOverviewRovudivAdo"), the band across the bay ("BusLinkOverview" of
ZelkChannelLinkOverviewControl) and the master link marks between the
master rows ("MasterEQLinkMixLR", "MasterEQLinkMixC", "MasterGEQLinkMixLR",
"MasterGEQLinkMixC", "MasterDynamicsLinkMixLR", "MasterFXLinkMixLR"); and
the control bay's input sections of a channel fed by a wireless receiver
("InputOverviewWirelessRovudivAdo", "InputOverviewWirelessRovudivAdo SHURE"
and "InputOverviewWirelessRovudivAdo SENNHEISER"), which no screen places.

The channel's fields and the master outputs are made from the fader bays'
definitions (bus_overview.py, strip_overview_controls.py, whose id tables
they share), so that the two cannot part: the control-bay fields read the
selection of the bay ("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\...")
where the fader bays' fields read that of their strip, and have no strip
border. The master fields are the bus strips' output section with their
channel ("Mix L", "Mix R", "Mix C") named in every path, without pan
section and copy states; their selection is that of the master strips 9 to
11 of "Bay 4", the control bay of the consoles with three fader bays.
"""

from .controls_content import Const, Control, Path, Property
from .strip_overview_controls import DESK

# Names chosen here where nothing else fixes them.
CHOSEN = ["the channel and id 4 of the graphic-equaliser, dynamics and effect master link marks (as the "
          "equaliser's)", "the places of the bus-in-master screen's fields (plugins/graphicalui/config/"
          "bus_in_master_screens.py)"]

BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
COPY_PASTE = DESK + "CopyPaste\\Attributes\\State"
GLOBAL_FILTER = DESK + "GlobalFilter\\Attributes\\EditMode"
PREVIEW = DESK + "Preview Mode\\Attributes\\State"
EMBEDDED = "Status\\Categories\\System Information\\Parameters\\OS Information\\Attributes\\Embedded"
MASTER_STRIP = "GraphicalUI\\Bays\\Bay 4\\Strips\\Strip {}\\Attributes\\Pan Selected"
# The master fields: (definition, channel, active pan, master strip).
MASTERS = (("MixLBalanceOverviewRovudivAdo", "Mix L", "Balance", 9),
           ("MixRBalanceOverviewRovudivAdo", "Mix R", "Balance", 10),
           ("MixCPanOverviewRovudivAdo", "Mix C", "Pan", 11))

# --- The master link marks and the bus band ----------------------------------------------------------------------

# The master link marks: (name, size, channel, kind, the source of id 5: the function's or effect's "Link").
MASTER_LINKS = (
    ("MasterEQLinkMixLR", (100, 25), "Mix L", 1,
     Path("Mixer\\Channels\\Mix L\\Functions\\Equalizer\\Attributes\\Link")),
    ("MasterEQLinkMixC", (100, 25), "Mix C", 2,
     Path("Mixer\\Channels\\Mix C\\Functions\\Equalizer\\Attributes\\Link")),
    ("MasterGEQLinkMixLR", (100, 25), "Mix L", 1, Path("Mixer\\Effects\\Mix L Graphic Equalizer\\Functions\\"
                                                        "Graphic EQ +15/-15\\Attributes\\Link")),
    ("MasterGEQLinkMixC", (100, 25), "Mix C", 2, Path("Mixer\\Effects\\Mix C Graphic Equalizer\\Functions\\"
                                                       "Graphic EQ +15/-15\\Attributes\\Link")),
    ("MasterDynamicsLinkMixLR", (100, 25), "Mix L", 1, Path("Mixer\\Channels\\Mix L\\Functions\\Compressor/Limiter\\"
                                                             "Attributes\\Link")),
    ("MasterFXLinkMixLR", (75, 25), "Mix L", 1, Const("Long", "1")),
)

BUS_LINK_OVERVIEW = Control("BusLinkOverview", (800, 12), (
    Property(1, Const("String", "Patch Out")),
    Property(2, Const("Long", "0")),
    Property(3, Path(COPY_PASTE)),
    Property(6, Path(GLOBAL_FILTER)),
    Property(7, Path(EMBEDDED)),
    Property(9, Path(PREVIEW)),
    Property(11, Const("String", "TCX Red Strip 800")),
    Property(12, Const("Long", "1")),
))

# The fader bays' bus overviews the control bay's are made from.
BUS_OVERVIEWS = ("BusOverview 32", "BusOverview 24")
# The control bay's input sections: (fader-bay definition and its library, control-bay definition, conversion
# of the receiver gain).
INPUT_SECTIONS = (("InputOverview", "ZelkInputOverviewControl", "InputOverviewRovudivAdo", None),
                  ("InputOverview", "ZelkInputOverviewControl", "InputOverviewWirelessRovudivAdo",
                   ("WirelessMicGainLevel", "ValueToIndex")),
                  ("WirelessInputOverview SHURE", "ZelkWirelessInputOverviewControl",
                   "InputOverviewWirelessRovudivAdo SHURE", None),
                  ("WirelessInputOverview SENNHEISER", "ZelkWirelessInputOverviewControl",
                   "InputOverviewWirelessRovudivAdo SENNHEISER", None))

