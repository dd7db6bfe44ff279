"""The overview fields of the control bay's bus-in-master screen, for
controls_content.py (which adds them to its LIBRARIES through register): the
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

from content import descriptions

base = descriptions.table_module("guicontrols", "controls_content")
Control, Property, Library = base.Control, base.Property, base.Library
const, path = base.const, base.path
# The fader bays' overview fields the control bay's are made from.
fader = descriptions.table_module("guicontrols", "strip_overview_controls")

# Names chosen here where nothing else fixes them.
CHOSEN = ["the channel and id 4 of the graphic-equaliser, dynamics and effect master link marks (as the "
          "equaliser's)", "the places of the bus-in-master screen's fields (plugins/graphicalui/config/"
          "bus_in_master_screens.py)"]

BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
DESK = fader.DESK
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


def variant(held, name, unbound=(), sources=None, conversions=None, added=()):
    """The definition held under name: without the ids unbound, the ids of sources ({id: source}) and of
    conversions ({id: (table, type)}) bound or converted anew, with the properties added."""
    sources, conversions = sources or {}, conversions or {}
    kept = tuple(prop._replace(source=sources.get(prop.id, prop.source),
                               conversion=conversions.get(prop.id, prop.conversion))
                 for prop in held.properties if prop.id not in unbound)
    return held._replace(name=name, properties=tuple(sorted(kept + added, key=lambda prop: prop.id)))


def _paths(held, change):
    """The definition held with every path text changed by change."""
    return held._replace(properties=tuple(
        prop._replace(source=path(change(prop.source.path))) if isinstance(prop.source, base.Path) else prop
        for prop in held.properties))


def bay_selected(held, name, outer, **changes):
    """The control bay's definition made from the fader bays' definition held: no strip border (id outer), the
    selection of the bay where held reads that of its strip, and the changes of variant."""
    made = variant(held, name, unbound=(outer,) + changes.pop("unbound", ()), **changes)
    return _paths(made, lambda text: BAY + text[len(fader.STRIP):] if text.startswith(fader.STRIP) else text)


def master_output(held, name, channel, active_pan, strip):
    """A master output made from the bus strips' output section held: the channel named, no pan section, no
    strip border, no copy states; the pan kind the constant active_pan, the inner border that of the master
    strip, the effect on the master output and the isolation of the phase."""
    made = variant(held, name, unbound=(4, 5, 6, 7, 8, 10, 20) + tuple(range(32, 40)) + tuple(range(42, 46)),
                   sources={1: const("String", active_pan), 21: path(MASTER_STRIP.format(strip)),
                            22: path(fader.VIRTUAL_STRIP + "EffectMasterOut")},
                   added=(Property(48, path(fader.isolation("Groups", "MISC", "ParameterGroups", "DELAY",
                                                            "Parameters", "Phase"))),))
    return _paths(made, lambda text: text.replace("%channel%", channel))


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


def libraries(held, kit):
    """{library: Library} of these definitions, made from the fader bays' bus overviews in held ({library:
    Library}) and the fader bays' other overview fields (strip_overview_controls.py, built with the tuples and
    helpers of controls_content.py in kit)."""
    made = fader.libraries(kit)

    def find(library, name):
        return next(control for control in made.get(library, held.get(library)).controls if control.name == name)

    ours = {library: [] for library in fader.IDS}
    for name, library, control_bay, gain in INPUT_SECTIONS:
        ours[library].append(bay_selected(find(library, name), control_bay, 22,
                                          conversions={52: gain} if gain else None))
    ours["ZelkPanOverviewControl"].append(
        bay_selected(find("ZelkPanOverviewControl", "PanOverview"), "PanOverviewRovudivAdo", 20))
    bus_pan = find("ZelkBusPanOverviewControl", "BusPanOverview")
    ours["ZelkBusPanOverviewControl"] += [bay_selected(bus_pan, "BusPanOverviewRovudivAdo", 20,
                                                       unbound=tuple(range(32, 40)))] + [
        master_output(bus_pan, *master) for master in MASTERS]
    ours["ZelkChannelLinkOverviewControl"] += (BUS_LINK_OVERVIEW,) + LINKS
    result = {library: Library(fader.IDS[library], tuple(controls)) for library, controls in ours.items()}
    result["ZelkBusOverviewControl"] = Library(held["ZelkBusOverviewControl"].ids, tuple(
        bay_selected(find("ZelkBusOverviewControl", name), name + " RovudivAdo", 1, sources={16: const("Long", "1")})
        for name in BUS_OVERVIEWS))
    return result


def register(libraries_held, chosen, kit):
    """Adds these definitions to libraries_held ({library: Library}, which must hold the fader bays' bus
    overviews) and the names chosen here to chosen: a library that is there already keeps its own definitions
    first and must list the same ids."""
    base.add_libraries(libraries_held, libraries(libraries_held, kit))
    chosen.extend(CHOSEN)
