"""The overview fields of the control bay's bus-in-master screen, for
controls_content.py (which adds them to its LIBRARIES through register): the
bay's own channel in one row ("BusOverview 32 RovudivAdo" and "BusOverview 24
RovudivAdo" of ZelkBusOverviewControl, "BusPanOverviewRovudivAdo" of
ZelkBusPanOverviewControl), the outputs of the master section
("MixLBalanceOverviewRovudivAdo", "MixRBalanceOverviewRovudivAdo",
"MixCPanOverviewRovudivAdo"), the band across the bay ("BusLinkOverview" of
ZelkChannelLinkOverviewControl) and the master link marks between the
master rows ("MasterEQLinkMixLR", "MasterEQLinkMixC", "MasterGEQLinkMixLR",
"MasterGEQLinkMixC", "MasterDynamicsLinkMixLR", "MasterFXLinkMixLR").

The control-bay fields read the selection of the bay ("GraphicalUI\\Bays\\
Bay %bay%\\Attributes\\...") where the fader bays' fields read that of their
strip. The master fields name their channel ("Mix L", "Mix R", "Mix C") in
every path; their selection is that of the master strips 9 to 11 of "Bay 4",
the control bay of the consoles with three fader bays.
"""

from content import descriptions

base = descriptions.table_module("guicontrols", "controls_content")
Control, Property, Library = base.Control, base.Property, base.Library
const, path = base.const, base.path

# Names chosen here where nothing else fixes them.
CHOSEN = ["the channel and id 4 of the graphic-equaliser, dynamics and effect master link marks (as the "
          "equaliser's)", "the places of the bus-in-master screen's fields (plugins/graphicalui/config/"
          "bus_in_master_screens.py)"]

BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
ISOLATION = "Isolation\\Trees\\Snapshot\\Channels\\{}\\"
MISC = "Groups\\MISC\\ParameterGroups\\{}\\Parameters\\{}\\Attributes\\IsolationState"
EFFECT_ON = "Mixer\\Effects\\{}\\Attributes\\On/Off"
# The models with eight effect units; the others have four.
EIGHT_EFFECTS = ("Ta2", "Ru2r", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
DESK = "Status\\Categories\\Desk\\Parameters\\"
COPY_PASTE = DESK + "CopyPaste\\Attributes\\State"
GLOBAL_FILTER = DESK + "GlobalFilter\\Attributes\\EditMode"
PREVIEW = DESK + "Preview Mode\\Attributes\\State"
EMBEDDED = "Status\\Categories\\System Information\\Parameters\\OS Information\\Attributes\\Embedded"
PAN_CELLS = ("GUIPanControl", "ValueToImageIndex")


def effect_list(first):
    """The on/off of effect units 1 to 8 from id first; 5 to 8 on the models that have them."""
    return tuple(Property(first + k, path(EFFECT_ON.format(k + 1)), products=EIGHT_EFFECTS if k >= 4 else None)
                 for k in range(8))


# --- The bus pan overview ------------------------------------------------------------------------------------------

BUS_PAN_OVERVIEW_IDS = (
    (1, "string", "active pan: \"Pan\" the pan level and PAN label, anything else the balance"),
    (2, "long", "insert on"),
    (3, "long", "delay on: 1 on"),
    (4, "long", "pan mode: -1 no pan section, 0 LR and C keys, else the LCR key"),
    (5, "long", "pan bar cell"),
    (6, "long", "pan on: the bar bright or grey"),
    (7, "long", "Mix LR on"),
    (8, "long", "Mix C on"),
    (9, "long", "phase on"),
    (10, "long", "balance bar cell"),
    (20, "long", "strip selected: outer border"),
    (21, "long", "pan selected: inner border"),
    (22, "string", "effect on the bus or master output; kept, not drawn"),
    (23, "string", "effect inserted in the channel"),
) + tuple((24 + k, "long", f"effect unit {k + 1} on") for k in range(8)) + tuple(
    (32 + k, "long", f"copy state of the {what}") for k, what in enumerate((
        "channel", "pan function", "Mix L assignment", "Mix R assignment", "Mix LR assignment", "Mix C assignment",
        "delay function", "bus-out function"))) + tuple(
    (40 + k, "long", f"isolation state of the {what}") for k, what in enumerate((
        "channel", "group MISC", "PAN LCR On/Off", "PAN LCR Mix C On/Off", "PAN LCR Mix LR On/Off",
        "PAN LCR On/Off (LCR key)", "INSERT On/Off", "DELAY On/Off", "DELAY Phase")))


def bus_pan_overview(name, channel, selection, active_pan=None, output="EffectBusOut"):
    """A bus pan overview of the channel (a name or "%channel%"), its inner border the attribute selection. A
    master's (active_pan its constant) has no pan section and takes the isolation of its phase."""
    functions = f"Mixer\\Channels\\{channel}\\Functions\\"
    isolation = ISOLATION.format(channel)
    strip = f"VirtualDesk\\Strips\\{channel}\\Attributes\\"

    def audio(function, parameter):
        return path(functions + f"{function}\\Parameters\\{parameter}\\Attributes\\AudioValue")

    pan = () if active_pan is not None else (
        Property(4, audio("Pan", "PanMode")),
        Property(5, audio("Pan", "PanLR"), PAN_CELLS),
        Property(6, audio("Pan", "On/Off")),
        Property(7, audio("Assign", "Mix LR On/Off")),
        Property(8, audio("Assign", "Mix C On/Off")),
    )
    return Control(name, (100, 75), (
        Property(1, const("String", active_pan) if active_pan is not None else
                 path(functions + "Pan\\Parameters\\Active Pan\\Attributes\\Text")),
        Property(2, audio("Insert", "On/Off")),
        Property(3, audio("Delay", "On/Off")),
    ) + pan + (
        Property(9, audio("Bus Out", "Phase")),
    ) + (() if active_pan is not None else (Property(10, audio("Pan", "Balance"), PAN_CELLS),)) + (
        Property(21, path(selection)),
        Property(22, path(strip + output)),
        Property(23, path(strip + "InsertedEffect")),
    ) + effect_list(24) + (
        Property(40, path(isolation + "Attributes\\IsolationState")),
        Property(41, path(isolation + "Groups\\MISC\\Attributes\\IsolationState")),
    ) + (() if active_pan is not None else tuple(
        Property(42 + k, path(isolation + MISC.format("PAN LCR", parameter)))
        for k, parameter in enumerate(("On/Off", "Mix C On/Off", "Mix LR On/Off", "On/Off")))) + (
        Property(46, path(isolation + MISC.format("INSERT", "On/Off"))),
        Property(47, path(isolation + MISC.format("DELAY", "On/Off"))),
    ) + ((Property(48, path(isolation + MISC.format("DELAY", "Phase"))),) if active_pan is not None else ()))


# --- The pan overview ----------------------------------------------------------------------------------------------

# The models with ZAZO groups, and those with four of them (the others two).
ZAZO_MODELS = ("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k")
FOUR_ZAZO_GROUPS = ("Ke5k", "Ke7k")
ZAZO_GROUP_ON = "Mixer\\Effects\\{} ZAZO Group\\Functions\\ZAZO Group\\Parameters\\On/Off\\Attributes\\AudioValue"

PAN_OVERVIEW_IDS = (
    (1, "long", "label: 0 pan, 1 balance"),
    (2, "long", "insert on"),
    (3, "long", "direct out on"),
    (4, "long", "pan mode: 0 LR and C keys, else the LCR key"),
    (5, "long", "pan bar cell"),
    (6, "long", "pan on: the bar bright or grey"),
    (7, "long", "Mix LR on"),
    (8, "long", "Mix C on"),
    (20, "long", "strip selected: outer border"),
    (21, "long", "pan selected: inner border"),
    (22, "string", "effect fed from the direct out"),
    (23, "string", "effect inserted in the channel"),
) + tuple((24 + k, "long", f"effect unit {k + 1} on") for k in range(8)) + tuple(
    (32 + k, "long", f"copy state of the {what}") for k, what in enumerate((
        "channel", "pan function", "Mix L assignment", "Mix R assignment", "Mix LR assignment",
        "Mix C assignment"))) + tuple(
    (38 + k, "long", f"isolation state of the {what}") for k, what in enumerate((
        "channel", "group MISC", "PAN LCR On/Off", "PAN LCR Mix C On/Off", "PAN LCR Mix LR On/Off",
        "PAN LCR On/Off (LCR key)", "DIR On/Off", "INSERT On/Off"))) + (
    (46, "long", "copy state of the ZAZO function"),
    (50, "long", "ZAZO valid: the meter shown when 1"),
    (51, "string", "ZAZO meter name; kept, not drawn"),
    (52, "long", "ZAZO gain meter cell, 0 to 24"),
    (53, "long", "assigned ZAZO group, 1 to 4"),
    (54, "long", "ZAZO on"),
) + tuple((55 + k, "long", f"ZAZO group {k + 1} on") for k in range(4))


def pan_overview(name, selection):
    """The pan overview of the strip's channel, its inner border the attribute selection."""
    channel = "Mixer\\Channels\\%channel%\\"
    isolation = ISOLATION.format("%channel%")

    def audio(function, parameter):
        return path(channel + f"Functions\\{function}\\Parameters\\{parameter}\\Attributes\\AudioValue")

    strip = "VirtualDesk\\Strips\\%channel%\\Attributes\\"
    return Control(name, (100, 42), (
        Property(1, const("Long", "0")),
        Property(2, audio("Insert", "On/Off")),
        Property(3, audio("Direct Out", "On/Off")),
        Property(4, audio("Pan", "PanMode")),
        Property(5, audio("Pan", "PanLR"), PAN_CELLS),
        Property(6, audio("Pan", "On/Off")),
        Property(7, audio("Assign", "Mix LR On/Off")),
        Property(8, audio("Assign", "Mix C On/Off")),
        Property(21, path(selection)),
        Property(22, path(strip + "EffectDirectOut")),
        Property(23, path(strip + "InsertedEffect")),
    ) + effect_list(24) + (
        Property(32, path(channel + "Attributes\\Copy")),
        Property(33, path(channel + "Functions\\Pan\\Attributes\\Copy")),
    ) + tuple(Property(34 + k, path(channel + f"Functions\\Assign\\Parameters\\{mix} On/Off\\Attributes\\Copy"))
              for k, mix in enumerate(("Mix L", "Mix R", "Mix LR", "Mix C"))) + (
        Property(38, path(isolation + "Attributes\\IsolationState")),
        Property(39, path(isolation + "Groups\\MISC\\Attributes\\IsolationState")),
    ) + tuple(Property(40 + k, path(isolation + MISC.format("PAN LCR", parameter)))
              for k, parameter in enumerate(("On/Off", "Mix C On/Off", "Mix LR On/Off", "On/Off"))) + (
        Property(44, path(isolation + MISC.format("DIR", "On/Off"))),
        Property(45, path(isolation + MISC.format("INSERT", "On/Off"))),
        Property(46, path(channel + "Functions\\ZAZO\\Attributes\\Copy"), products=ZAZO_MODELS),
        Property(50, audio("ZAZO", "Valid"), products=ZAZO_MODELS),
        Property(51, const("String", "ZAZO Insert Meter"), products=ZAZO_MODELS),
        Property(52, audio("ZAZO", "GainMeter"), ("ZAZOGainMeter25Elems", "ValueToIndex"), products=ZAZO_MODELS),
        Property(53, audio("ZAZO", "Assigned ZAZO Group"), products=ZAZO_MODELS),
        Property(54, audio("ZAZO", "On/Off"), products=ZAZO_MODELS),
    ) + tuple(Property(55 + k, path(ZAZO_GROUP_ON.format(k + 1)), products=ZAZO_MODELS if k < 2 else FOUR_ZAZO_GROUPS)
              for k in range(4)))


MASTER_STRIP = "GraphicalUI\\Bays\\Bay 4\\Strips\\Strip {}\\Attributes\\Pan Selected"
# The master fields: (definition, channel, active pan, master strip).
MASTERS = (("MixLBalanceOverviewRovudivAdo", "Mix L", "Balance", 9),
           ("MixRBalanceOverviewRovudivAdo", "Mix R", "Balance", 10),
           ("MixCPanOverviewRovudivAdo", "Mix C", "Pan", 11))

# --- The channel link overview -------------------------------------------------------------------------------------

CHANNEL_LINK_OVERVIEW_IDS = (
    (1, "string", "background colour"),
    (2, "long", "link type"),
    (3, "string", "copy/paste state: yellow band for \"Copy\" and \"Paste\""),
    (4, "long", "master link kind: 1 Mix LR, 2 Mix C; 0 a strip band"),
    (5, "long", "master link on"),
    (6, "string", "global-filter edit mode: purple band for \"On\""),
    (7, "long", "embedded: the ISO key only when not 1"),
    (8, "long", "ISO key"),
    (9, "string", "preview mode state: striped band for \"On\""),
    (10, "string", "current fader-bay bank"),
    (11, "string", "strip image list"),
    (12, "long", "strip image enabled"),
    (13, "long", "strip lock of this strip"),
    (14, "long", "position of the strip in its bay"),
) + tuple((20 + k, "long", f"strip lock of strip {k + 1} of the bay") for k in range(8))


def master_link(name, size, channel, kind, link):
    """A master link mark: link the source of id 5 (the function's or effect's "Link")."""
    return Control(name, size, (
        Property(1, const("String", "Black")),
        Property(2, path(f"Mixer\\Channels\\{channel}\\Attributes\\Link Type")),
        Property(4, const("Long", str(kind))),
        Property(5, link),
    ))


def function_link(channel, function):
    return path(f"Mixer\\Channels\\{channel}\\Functions\\{function}\\Attributes\\Link")


def geq_link(channel):
    return path(f"Mixer\\Effects\\{channel} Graphic Equalizer\\Functions\\Graphic EQ +15/-15\\Attributes\\Link")


LINKS = (
    master_link("MasterEQLinkMixLR", (100, 25), "Mix L", 1, function_link("Mix L", "Equalizer")),
    master_link("MasterEQLinkMixC", (100, 25), "Mix C", 2, function_link("Mix C", "Equalizer")),
    master_link("MasterGEQLinkMixLR", (100, 25), "Mix L", 1, geq_link("Mix L")),
    master_link("MasterGEQLinkMixC", (100, 25), "Mix C", 2, geq_link("Mix C")),
    master_link("MasterDynamicsLinkMixLR", (100, 25), "Mix L", 1, function_link("Mix L", "Compressor/Limiter")),
    master_link("MasterFXLinkMixLR", (75, 25), "Mix L", 1, const("Long", "1")),
)

BUS_LINK_OVERVIEW = Control("BusLinkOverview", (800, 12), (
    Property(1, const("String", "Patch Out")),
    Property(2, const("Long", "0")),
    Property(3, path(COPY_PASTE)),
    Property(6, path(GLOBAL_FILTER)),
    Property(7, path(EMBEDDED)),
    Property(9, path(PREVIEW)),
    Property(11, const("String", "TCX Red Strip 800")),
    Property(12, const("Long", "1")),
))


def bay_bus_overview(held):
    """The control bay's bus overview made from the fader bays' definition held: one row (id 16 = 1), no strip
    border (id 1), the inner borders from the bay's bus selection."""
    borders = {2: path(BAY + "Busses 1-16 Selected"), 3: path(BAY + "Busses 17-32 Selected"),
               16: const("Long", "1")}
    return held._replace(name=held.name + " RovudivAdo", properties=tuple(
        prop._replace(source=borders.get(prop.id, prop.source)) for prop in held.properties if prop.id != 1))


LIBRARIES = {
    "ZelkBusPanOverviewControl": Library(BUS_PAN_OVERVIEW_IDS, (
        bus_pan_overview("BusPanOverviewRovudivAdo", "%channel%", BAY + "Pan Selected"),
    ) + tuple(bus_pan_overview(name, channel, MASTER_STRIP.format(strip), active, "EffectMasterOut")
              for name, channel, active, strip in MASTERS)),
    "ZelkPanOverviewControl": Library(PAN_OVERVIEW_IDS, (pan_overview("PanOverviewRovudivAdo", BAY + "Pan Selected"),)),
    "ZelkChannelLinkOverviewControl": Library(CHANNEL_LINK_OVERVIEW_IDS, (BUS_LINK_OVERVIEW,) + LINKS),
}

# The fader bays' bus overviews the control bay's are made from.
BUS_OVERVIEWS = ("BusOverview 32", "BusOverview 24")


def register(libraries, chosen):
    """Adds these definitions to libraries ({library: Library}, which must hold the fader bays' bus overviews)
    and the names chosen here to chosen: a library that is there already keeps its own definitions first and
    must list the same ids."""
    held = libraries["ZelkBusOverviewControl"]
    by_name = {control.name: control for control in held.controls}
    ours = dict(LIBRARIES)
    ours["ZelkBusOverviewControl"] = Library(held.ids, tuple(bay_bus_overview(by_name[name])
                                                             for name in BUS_OVERVIEWS))
    base.add_libraries(libraries, ours)
    chosen.extend(CHOSEN)
