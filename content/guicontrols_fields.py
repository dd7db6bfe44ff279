"""The control definitions of the overview screens' fields, made from the
tables of plugins/guicontrols/config: the fader bays' bus overview
(bus_overview.py) and the other fields of their overview column
(strip_overview_controls.py), the control bay's bus-in-master fields made
from those (master_overview_controls.py), the processing fields
(processing_controls.py), the encoder rows' bus sends (bus_send_controls.py),
the effect fields (effect_overview_controls.py), the label row
(label_overview_controls.py), the control bay's channel scope field
(channel_scope_field_controls.py), the general and parameter fields
(field_controls.py) and the setting and status fields
(setting_field_controls.py), the effects pages' rack and copy-and-paste entry
(fx_controls.py), the control bay's Tactronix row's channel fields
(tactronix_field_controls.py). content/guicontrols.py gathers them.
"""

from content import descriptions
from content.guicontrols_pages import Control, Library, Path, Property, by_id, const, path, per_model

bus_table = descriptions.table_module("guicontrols", "bus_overview")
strip = descriptions.table_module("guicontrols", "strip_overview_controls")
master = descriptions.table_module("guicontrols", "master_overview_controls")
processing = descriptions.table_module("guicontrols", "processing_controls")
sends = descriptions.table_module("guicontrols", "bus_send_controls")
buses = descriptions.table_module("guicontrols", "bus_field_controls")
effect_fields = descriptions.table_module("guicontrols", "effect_overview_controls")
labels = descriptions.table_module("guicontrols", "label_overview_controls")
scope = descriptions.table_module("guicontrols", "channel_scope_field_controls")
fields = descriptions.table_module("guicontrols", "field_controls")
settings = descriptions.table_module("guicontrols", "setting_field_controls")
fx = descriptions.table_module("guicontrols", "fx_controls")
deq = descriptions.table_module("guicontrols", "deq_controls")
tactronix = descriptions.table_module("guicontrols", "tactronix_field_controls")


def value(parameter, attribute="AudioValue"):
    return f"{parameter}\\Attributes\\{attribute}"


def isolation(*steps):
    """The isolation state of the channel's snapshot isolation group, parameter group or parameter steps."""
    return strip.ISOLATION + "".join(f"{step}\\" for step in steps) + strip.STATE



# --- The bus overview -----------------------------------------------------------------------------------------------

def bus_overview_libraries():
    """{library: Library} of these definitions."""
    level, valid, _ = bus_table.PER_BUS

    def bus_row(number, bus, row):
        parameter = bus_table.ASSIGN + f"Parameters\\{bus} Bus "
        if row is level:
            return Property(number, path(parameter + "Send Level\\Attributes\\Value"), ("LevelBusses", "ValueToIndex"))
        if row is valid:
            return Property(number, path(parameter + "Pan\\Attributes\\Valid"))
        table = "PanBusses" if bus % 2 else "InvPanBusses"
        return Property(number, path(parameter + "Pan\\Attributes\\AudioValue"), (table, "ValueToImageIndex"))

    def overview(name, buses, base_line, caption, position):
        rows = (
            Property(1, path(bus_table.STRIP + "Strip Selected")),
            Property(2, path(bus_table.STRIP + "Busses 1-16 Selected")),
            Property(3, path(bus_table.STRIP + "Busses 17-32 Selected")),
            Property(4, const("Long", bus_table.HIGHEST_LEVEL_CELL)),
            Property(5, path(bus_table.PRODUCT_NAME)),
            Property(6, path("Mixer\\Channels\\%channel%\\Attributes\\Copy")),
            Property(7, path(bus_table.ASSIGN + "Attributes\\Copy")),
            Property(10, const("Long", str(buses))),
            Property(11, const("String", "BUS Base Line")),
            Property(12, const("String", base_line)),
            Property(13, const("String", caption)),
            Property(14, const("Long", str(position))),
            Property(15, path(bus_table.EXPANDED_STEREO)),
            Property(16, const("Long", "0")),
        ) + tuple(bus_row(*entry) for entry in sorted(bus_table.PER_BUS_ROWS, key=lambda entry: entry[0])) + (
            Property(1100, path(bus_table.ISOLATION + "Attributes\\IsolationState")),
            Property(1101, path(bus_table.ISOLATION + "Groups\\Bus 1-16\\Attributes\\IsolationState")),
            Property(1102, path(bus_table.ISOLATION + "Groups\\Bus 17-32\\Attributes\\IsolationState")),
        ) + tuple(Property(number + half, path(source.format(bus_table.GROUPS[half])))
                  for number, _, source in bus_table.PACKED for half in (0, 1))
        return Control(name, (100, 97), rows)

    return {"ZelkBusOverviewControl": Library(bus_table.IDS, (
        overview("BusOverview 32", 32, "BUS Base Line", "BUS Font 32", 71),
        overview("BusOverview 24", 24, "BUS Base Line 8", "BUS Font 24", 35),
    ))}


# --- The fader bays' overview column --------------------------------------------------------------------------------

def effect_units(first):
    """The on/off of effect units 1 to 8 from id first; units 5 to 8 on the models that have them."""
    return tuple(Property(first + k, path(strip.EFFECT_ON.format(k + 1)),
                          products=strip.EIGHT_EFFECTS if k >= 4 else None) for k in range(8))


def input_section(gain_table=None):
    """The properties of the strip's input section, ids 1 to 58: the receiver gain converted with gain_table
    when given."""
    rows = [Property(1, path(value(strip.INPUT + "Active Gain", "Text")))]
    for number, parameter, attribute, table in strip.INPUT_ROWS:
        if number == 52 and gain_table:
            table = gain_table
        rows.append(Property(number, path(value(strip.INPUT + parameter, attribute)),
                             (table, "ValueToIndex") if table else None))
    rows += [Property(21, path(value(strip.CHANNEL + "Functions\\Delay\\Parameters\\On/Off"))),
             Property(22, path(strip.STRIP + "Strip Selected")), Property(23, path(strip.STRIP + "Input Selected")),
             Property(24, path(strip.VIRTUAL_STRIP + "EffectInput1")),
             Property(25, path(strip.VIRTUAL_STRIP + "EffectInput2"))]
    rows += effect_units(26)
    rows += [Property(34 + k, path(source)) for k, source in enumerate(strip.INPUT_COPIES)]
    rows += [Property(40 + k, path(source)) for k, source in enumerate(strip.INPUT_ISOLATIONS)]
    return by_id(rows)


def wireless_section(vendor):
    """The Shure or Sennheiser receiver's input section: the input section with the receiver meters, the
    RF level meter for Shure, the link quality meter and its warning for Sennheiser."""
    shure = vendor == "SHURE"
    meters = [Property(59, const("Long", "1")),
              Property(60, path(value(strip.INPUT + "Corvel Audio Output Metering"))),
              Property(61, const("Long", "0" if shure else "1"))]
    if shure:
        meters += [Property(64, const("Long", "1")), Property(65, path(value(strip.INPUT + "Corvel RF Level")))]
    else:
        meters += [Property(62, path(value(strip.INPUT + "Corvel RF Link Quality"))),
                   Property(63, path(value(strip.INPUT + "Corvel Active Warning")))]
    return input_section("WirelessMicGainLevel") + tuple(meters)


def _pan_keys(output_effect):
    """What the pan sections of an input and of a bus strip share: the insert key, the pan bar and mode, the
    assignment keys, the borders, the effect on the output (the virtual strip's output_effect) and in the insert,
    the effect list and the copy states of the channel, its pan and its mix assignments (ids 2, 4 to 8, 20 to
    37)."""
    return (
        Property(2, path(value(strip.CHANNEL + "Functions\\Insert\\Parameters\\On/Off"))),
        Property(4, path(value(strip.PAN + "PanMode"))),
        Property(5, path(value(strip.PAN + "PanLR")), ("GUIPanControl", "ValueToImageIndex")),
        Property(6, path(value(strip.PAN + "On/Off"))),
        Property(7, path(value(strip.ASSIGN + "Mix LR On/Off"))),
        Property(8, path(value(strip.ASSIGN + "Mix C On/Off"))),
        Property(20, path(strip.STRIP + "Strip Selected")),
        Property(21, path(strip.STRIP + "Pan Selected")),
        Property(22, path(strip.VIRTUAL_STRIP + output_effect)),
        Property(23, path(strip.VIRTUAL_STRIP + "InsertedEffect")),
    ) + effect_units(24) + (
        Property(32, path(strip.CHANNEL + "Attributes\\Copy")),
        Property(33, path(strip.CHANNEL + "Functions\\Pan\\Attributes\\Copy")),
    ) + tuple(Property(34 + k, path(value(strip.ASSIGN + f"{mix} On/Off", "Copy")))
              for k, mix in enumerate(strip.MIXES))


def pan_section():
    return by_id(_pan_keys("EffectDirectOut") + (
        Property(1, const("Long", "0")),
        Property(3, path(value(strip.CHANNEL + "Functions\\Direct Out\\Parameters\\On/Off"))),
        Property(38, path(isolation())),
        Property(39, path(isolation("Groups", "MISC"))),
        Property(40, path(isolation(*strip._LCR, "On/Off"))),
        Property(41, path(isolation(*strip._LCR, "Mix C On/Off"))),
        Property(42, path(isolation(*strip._LCR, "Mix LR On/Off"))),
        Property(43, path(isolation(*strip._LCR, "On/Off"))),
        Property(44, path(isolation("Groups", "MISC", "ParameterGroups", "DIR", "Parameters", "On/Off"))),
        Property(45, path(isolation("Groups", "MISC", "ParameterGroups", "INSERT", "Parameters", "On/Off"))),
        Property(46, path(strip.ZAZO + "Attributes\\Copy"), products=strip.ZAZO_MODELS),
        Property(50, path(value(strip.ZAZO + "Parameters\\Valid")), products=strip.ZAZO_MODELS),
        Property(51, const("String", "ZAZO Insert Meter"), products=strip.ZAZO_MODELS),
        Property(52, path(value(strip.ZAZO + "Parameters\\GainMeter")), ("ZAZOGainMeter25Elems", "ValueToIndex"),
             products=strip.ZAZO_MODELS),
        Property(53, path(value(strip.ZAZO + "Parameters\\Assigned ZAZO Group")), products=strip.ZAZO_MODELS),
        Property(54, path(value(strip.ZAZO + "Parameters\\On/Off")), products=strip.ZAZO_MODELS),
    ) + tuple(Property(55 + k, path(strip.ZAZO_GROUP_ON.format(k + 1)),
                       products=strip.ZAZO_MODELS if k < 2 else strip.FOUR_ZAZO_GROUPS) for k in range(4)))


def bus_pan_section():
    misc = ("Groups", "MISC", "ParameterGroups")
    return by_id(_pan_keys("EffectBusOut") + (
        Property(1, path(value(strip.PAN + "Active Pan", "Text"))),
        Property(3, path(value(strip.CHANNEL + "Functions\\Delay\\Parameters\\On/Off"))),
        Property(9, path(value(strip.CHANNEL + "Functions\\Bus Out\\Parameters\\Phase"))),
        Property(10, path(value(strip.PAN + "Balance")), ("GUIPanControl", "ValueToImageIndex")),
        Property(38, path(strip.CHANNEL + "Functions\\Delay\\Attributes\\Copy")),
        Property(39, path(strip.CHANNEL + "Functions\\Bus Out\\Attributes\\Copy")),
        Property(40, path(isolation())),
        Property(41, path(isolation("Groups", "MISC"))),
        Property(42, path(isolation(*strip._LCR, "On/Off"))),
        Property(43, path(isolation(*strip._LCR, "Mix C On/Off"))),
        Property(44, path(isolation(*strip._LCR, "Mix LR On/Off"))),
        Property(45, path(isolation(*strip._LCR, "On/Off"))),
        Property(46, path(isolation(*misc, "INSERT", "Parameters", "On/Off"))),
        Property(47, path(isolation(*misc, "DELAY", "Parameters", "On/Off"))),
    ))


def link_band(name, whole):
    """The input strip's link band; whole: with the channel's link type, the ISO key, the preview state, the
    bank and the strip locks (the variants without channel or of another strip type have none of them)."""
    rows = [Property(1, const("String", "Patch In")),
            Property(3, path(strip.DESK + "CopyPaste\\Attributes\\State")),
            Property(6, path(strip.DESK + "GlobalFilter\\Attributes\\EditMode")),
            Property(7, path("Status\\Categories\\System Information\\Parameters\\OS Information\\Attributes\\"
                             "Embedded")),
            Property(11, const("String", "TCX Blue Strip 100")),
            Property(12, const("Long", "1"))]
    if whole:
        rows += [Property(2, path(strip.CHANNEL + "Attributes\\Link Type")),
                 Property(8, path("PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\Buttons\\ISO\\Attributes\\"
                                  "Value")),
                 Property(9, path(strip.DESK + "Preview Mode\\Attributes\\State")),
                 Property(10, path(strip.DESK + "Current Dazedazo Bank\\Attributes\\Value")),
                 Property(13, path(strip.STRIP_LOCKS + "Strip %strip%\\Attributes\\Lock")),
                 Property(14, path(strip.STRIP + "Strip in Bay"))]
        rows += [Property(20 + k, path(strip.STRIP_LOCKS + f"Strip {k + 1}\\Attributes\\Lock")) for k in range(8)]
    return Control(name, (100, 12), by_id(rows))


def strip_libraries():
    """{library: Library} of these definitions."""
    return {
        "ZelkInputOverviewControl": Library(strip.INPUT_IDS, (Control("InputOverview", (100, 45), input_section()),)),
        "ZelkWirelessInputOverviewControl": Library(strip.WIRELESS_IDS, tuple(
            Control(f"WirelessInputOverview {vendor}", (100, 45), wireless_section(vendor))
            for vendor in strip.VENDORS)),
        "ZelkPanOverviewControl": Library(strip.PAN_IDS, (Control("PanOverview", (100, 42), pan_section()),)),
        "ZelkBusPanOverviewControl": Library(strip.BUS_PAN_IDS, (
            Control("BusPanOverview", (100, 75), bus_pan_section()),)),
        "ZelkChannelLinkOverviewControl": Library(strip.LINK_IDS, (
            link_band("ChannelLinkOverview", True),
            link_band("ChannelLinkOverview{NoChannel}", False),
            link_band("ChannelLinkOverview{InvalidStripType}", False))),
    }


# --- The control bay's bus-in-master fields -------------------------------------------------------------------------

def master_link(name, size, channel, kind, link):
    """A master link mark: link the source of id 5 (the function's or effect's "Link")."""
    return Control(name, size, (
        Property(1, const("String", "Black")),
        Property(2, path(f"Mixer\\Channels\\{channel}\\Attributes\\Link Type")),
        Property(4, const("Long", str(kind))),
        Property(5, link),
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
        prop._replace(source=path(change(prop.source.path))) if isinstance(prop.source, Path) else prop
        for prop in held.properties))


def bay_selected(held, name, outer, **changes):
    """The control bay's definition made from the fader bays' definition held: no strip border (id outer), the
    selection of the bay where held reads that of its strip, and the changes of variant."""
    made = variant(held, name, unbound=(outer,) + changes.pop("unbound", ()), **changes)
    return _paths(made, lambda text: master.BAY + text[len(strip.STRIP):] if text.startswith(strip.STRIP) else text)


def master_output(held, name, channel, active_pan, master_strip):
    """A master output made from the bus strips' output section held: the channel named, no pan section, no
    strip border, no copy states; the pan kind the constant active_pan, the inner border that of the master
    strip, the effect on the master output and the isolation of the phase."""
    made = variant(held, name, unbound=(4, 5, 6, 7, 8, 10, 20) + tuple(range(32, 40)) + tuple(range(42, 46)),
                   sources={1: const("String", active_pan), 21: path(master.MASTER_STRIP.format(master_strip)),
                            22: path(strip.VIRTUAL_STRIP + "EffectMasterOut")},
                   added=(Property(48, path(isolation("Groups", "MISC", "ParameterGroups", "DELAY", "Parameters",
                                                      "Phase"))),))
    return _paths(made, lambda text: text.replace("%channel%", channel))


def master_libraries(held):
    """{library: Library} of these definitions, made from the fader bays' bus overviews in held ({library:
    Library}) and the fader bays' other overview fields (strip_libraries)."""
    made = strip_libraries()

    def find(library, name):
        return next(control for control in made.get(library, held.get(library)).controls if control.name == name)

    ours = {library: [] for library in strip.IDS}
    for name, library, control_bay, gain in master.INPUT_SECTIONS:
        ours[library].append(bay_selected(find(library, name), control_bay, 22,
                                          conversions={52: gain} if gain else None))
    ours["ZelkPanOverviewControl"].append(
        bay_selected(find("ZelkPanOverviewControl", "PanOverview"), "PanOverviewRovudivAdo", 20))
    bus_pan = find("ZelkBusPanOverviewControl", "BusPanOverview")
    ours["ZelkBusPanOverviewControl"] += [bay_selected(bus_pan, "BusPanOverviewRovudivAdo", 20,
                                                       unbound=tuple(range(32, 40)))] + [
        master_output(bus_pan, *row) for row in master.MASTERS]
    ours["ZelkChannelLinkOverviewControl"] += (master.BUS_LINK_OVERVIEW,) + tuple(
        master_link(*row) for row in master.MASTER_LINKS)
    result = {library: Library(strip.IDS[library], tuple(controls)) for library, controls in ours.items()}
    result["ZelkBusOverviewControl"] = Library(held["ZelkBusOverviewControl"].ids, tuple(
        bay_selected(find("ZelkBusOverviewControl", name), name + " RovudivAdo", 1, sources={16: const("Long", "1")})
        for name in master.BUS_OVERVIEWS))
    return result


# --- The processing fields ------------------------------------------------------------------------------------------

def _equalizer(name, selected, filters, filter_isolation, extra=()):
    """The properties every equaliser field shares: the bands, shelves, switch and copy states of the channel's
    "Equalizer", its selection (selected), the cut filters (filters: [(id, parameter path)]) and the isolation
    of the group holding them."""
    parameters = processing.EQUALIZER + "Parameters\\"
    rows = [Property(2, path(value(parameters + "LF Bell/Shelf"))),
            Property(16, path(value(parameters + "HF Bell/Shelf"))),
            Property(17, path(value(parameters + "On/Off"))),
            Property(41, path(selected)),
            Property(46, path(value(parameters + "Last Selected Band"))),
            Property(48, path(processing.CHANNEL + "Attributes\\Copy")),
            Property(49, path(processing.EQUALIZER + "Attributes\\Copy")),
            Property(84, path(isolation())),
            Property(85, path(isolation("Groups", "EQ"))),
            Property(86, path(filter_isolation)),
            Property(87, const("String", name))]
    rows += [Property(number, path(value(parameter))) for number, parameter in filters]
    for first, word in ((50, "Frequency"), (60, "Q"), (70, "Gain"), (80, "On/Off")):
        rows += [Property(first + k, path(value(parameters + f"{band} {word}")))
                 for k, band in enumerate(processing.BANDS)]
    return by_id(tuple(rows) + tuple(extra))


def eq_curve():
    """The fader bays' field of an input strip: the strip's selection and display mode, the input filters."""
    return Control("EQCurve", (100, 55), _equalizer(
        "EQCurve", processing.STRIP + "EQ Selected",
        ((42, processing.FILTERS + "HPF Frequency"), (43, processing.FILTERS + "LPF Frequency"),
         (44, processing.FILTERS + "HPF On/Off"), (45, processing.FILTERS + "LPF On/Off")),
        isolation("Groups", "Input", "ParameterGroups", "FILTERS"),
        (Property(3, path(processing.VIRTUAL_STRIP + "DisplayModeEQ")),
         Property(40, path(processing.STRIP + "Strip Selected")))))


def geq_curve(name, channel, selected, link_setup=True, size=(100, 75)):
    """A graphic-equaliser field: the bands of the effect "<channel> Graphic Equalizer" ("%channel%" the bus the
    bay shows), its selection (selected) and, for a master, the screen's link set-up."""
    effect = processing.GRAPHIC_EQ.format(channel)
    bands = effect + "Functions\\Graphic EQ +15/-15\\"
    return Control(name, size, tuple(
        Property(k, path(value(bands + f"Parameters\\{k} Band"))) for k in range(1, 31)) + (
        Property(33, path(selected)),
        Property(34, path(value(bands + "Parameters\\On/Off"))),
        Property(35, path(effect + "Attributes\\Algorithm")),
        Property(36, path(processing.CARD_TYPES)),
    ) + ((Property(37, path(processing.LINK_SETUP)),) if link_setup else ()) + (
        Property(38, path(f"Mixer\\Channels\\{channel}\\Attributes\\Copy")),
        Property(39, path(effect + "Attributes\\Copy")),
        Property(40, path(isolation().replace("%channel%", channel))),
        Property(41, path(processing.GEQ_ISOLATION.format(channel))),
    ))


def _dynamics(selected, extra):
    """What every dynamics field shares: the compressor and limiter of the channel, its selection (selected),
    the copy and isolation states of the channel and of its compressor/limiter, the diagram's height."""
    parameters = processing.COMPRESSOR + "Parameters\\"
    return by_id((
        Property(8, path(value(parameters + "Compressor Ratio"))),
        Property(9, path(value(parameters + "Compressor Threshold"))),
        Property(14, path(value(parameters + "Limiter Threshold"))),
        Property(20, path(value(parameters + "Limiter On/Off"))),
        Property(21, path(value(parameters + "Compressor On/Off"))),
        Property(41, path(selected)),
        Property(42, path(processing.CHANNEL + "Attributes\\Copy")),
        Property(44, path(processing.COMPRESSOR + "Attributes\\Copy")),
        Property(45, path(isolation())),
        Property(46, path(isolation("Groups", "Dynamics"))),
        Property(47, const("Long", "56")),
    ) + tuple(extra))


def dynamics_curve():
    """The fader bays' field of an input strip: the gate or de-esser of the channel's "Dynamics" and its meters,
    the strip's selection and display mode."""
    parameters = processing.DYNAMICS + "Parameters\\"
    meters = processing.VIRTUAL_STRIP.replace("Attributes\\", "Meters\\")
    return Control("DynamicsCurve", (100, 56), _dynamics(processing.STRIP + "Dynamics Selected", (
        Property(3, path(processing.VIRTUAL_STRIP + "DisplayModeDynamics")),
        Property(13, path(value(parameters + "Gate Threshold"))),
        Property(23, path(value(parameters + "Gate On/Off"))),
        Property(24, path(value(parameters + "Deesser On/Off"))),
        Property(26, path(value(parameters + "Gate/Deesser"))),
        Property(27, path(meters + "Gate Meter\\Attributes\\Value")),
        Property(28, path(meters + "Deesser Meter\\Attributes\\Value")),
        Property(40, path(processing.STRIP + "Strip Selected")),
        Property(43, path(processing.DYNAMICS + "Attributes\\Copy")),
    )))


def _master(control, channel):
    """The master field control with its channel named in every path."""
    return control._replace(properties=tuple(
        prop._replace(source=path(prop.source.path.replace("%channel%", channel)))
        if isinstance(prop.source, Path) else prop for prop in control.properties))


def master_fields(suffix, channel, master_strip):
    """The equaliser, graphic-equaliser and dynamics fields of a master output: the HPF of its bus output, no
    low-pass filter, and neither gate nor de-esser (their lamps off)."""
    name = f"EQCurve{suffix}"
    eq = Control(name, (100, 75), _equalizer(
        name, processing.MASTER_STRIP.format(strip=master_strip, selected="EQ Selected"),
        ((42, processing.BUS_OUT + "HPF Frequency"), (44, processing.BUS_OUT + "HPF On/Off")),
        isolation("Groups", "MISC", "ParameterGroups", "EQ"), (Property(47, path(processing.LINK_SETUP)),)))
    dynamics = Control(f"DynamicsCurve{suffix}", (100, 75), _dynamics(
        processing.MASTER_STRIP.format(strip=master_strip, selected="Dynamics Selected"),
        tuple(Property(number, const("Long", "0")) for number in (23, 24, 26))))
    selected = processing.MASTER_STRIP.format(strip=master_strip, selected="GEQ Selected")
    geq = geq_curve(f"GEQCurve{suffix}", channel, selected)
    large = tuple(geq_curve(f"GEQCurve{suffix}{shown}", channel, selected, size=size)
                  for shown, size in processing.GEQ_LARGE)
    return _master(eq, channel), (geq,) + large, _master(dynamics, channel)


def bay_channel_fields():
    """The fields of the control bay's own channel (a bus): the selection of the bay, the HPF of the bus output,
    the graphic equaliser of the bus; the dynamics with the gate of the bus on the models of BUS_GATE_MODELS,
    without it (its lamps off) elsewhere."""
    eq = Control("EQCurveBusRovudivAdo", (100, 75), _equalizer(
        "EQCurveBusRovudivAdo", processing.BAY + "EQ Selected",
        ((42, processing.BUS_OUT + "HPF Frequency"), (44, processing.BUS_OUT + "HPF On/Off")),
        isolation("Groups", "MISC", "ParameterGroups", "EQ"),
        (Property(3, path(processing.VIRTUAL_STRIP + "DisplayModeEQ")),)))
    geq = geq_curve("GEQBusRovudivAdo", "%channel%", processing.BAY + "GEQ Selected", link_setup=False)
    display = Property(3, path(processing.VIRTUAL_STRIP + "DisplayModeDynamics"))
    dynamics = Control("DynamicsCurveBusRovudivAdo", (100, 75), _dynamics(
        processing.BAY + "Dynamics Selected",
        (display,) + tuple(Property(number, const("Long", "0")) for number in (23, 24, 26))))
    gate = processing.DYNAMICS + "Parameters\\"
    with_gate = Control("DynamicsCurveBusWithGateRovudivAdo", (100, 75), _dynamics(
        processing.BAY + "Dynamics Selected", (
        display,
        Property(13, path(value(gate + "Gate Threshold"))),
        Property(23, path(value(gate + "Gate On/Off"))),
        Property(24, const("Long", "0")),
        Property(26, const("Long", "0")),
        Property(27, path(processing.VIRTUAL_STRIP.replace("Attributes\\", "Meters\\")
                          + "Gate Meter\\Attributes\\Value")),
        Property(43, path(processing.DYNAMICS + "Attributes\\Copy")),
    )), products=processing.BUS_GATE_MODELS)
    return eq, geq, (dynamics, with_gate)


def processing_libraries():
    """{library: Library} of these definitions."""
    masters = [master_fields(*master) for master in processing.MASTERS]
    eq, geq, dynamics = bay_channel_fields()
    return {
        "ZelkEQCurveControl": Library(processing.EQ_IDS, (eq_curve(), eq) + tuple(fields[0] for fields in masters)),
        "ZelkGEQCurveControl": Library(processing.GEQ_IDS, (geq,) + tuple(
            curve for fields in masters for curve in fields[1])),
        "ZelkDynamicsCurveControl": Library(processing.DYNAMICS_IDS, (dynamics_curve(),) + dynamics + tuple(
            fields[2] for fields in masters)),
    }


# --- The bus sends of the encoder rows ------------------------------------------------------------------------------

def bus_send_definition(family, layout, encoder, group):
    """One family over one bus group: the properties its layout draws, from bus n."""
    first, last, name = group

    def send(parameter, attribute):
        return path(sends.SEND.format(bus="%n%", parameter=parameter, attribute=attribute))

    def isolation(parameter):
        return path(sends.ISOLATION.format(group=name, bus="%n%", parameter=parameter))

    def bus(rest):
        return path(sends.BUS.format(bus="%n%") + rest)

    rows = [Property(1, const("StripIndex", "")),
            Property(3, send("On/Off", "Value")),
            Property(4, const("Long", "1")),
            Property(13, const("String", "%n%")),
            Property(14, bus("Functions\\Bus\\Parameters\\Type\\Attributes\\AudioValue")),
            Property(15, bus("Attributes\\Width")),
            Property(18, send("On/Off", "AudioValue")),
            Property(21, send("On/Off", "Copy")),
            Property(23, isolation("On/Off")),
            Property(26, bus("Functions\\Labels\\Parameters\\Short User\\Attributes\\Text")),
            Property(27, bus("Functions\\Labels\\Parameters\\User\\Attributes\\Text")),
            Property(28, const("String", "TCX AUX SEND OFF")),
            Property(29, const("String", "TCX AUX SEND ON")),
            Property(30, const("Long", "1")),
            Property(31, const("String", "TCX AUX SEND Background OFF")),
            Property(32, const("String", "TCX AUX SEND Background ON Orange")),
            Property(33, const("Long", "1"))]
    if layout == "level":
        rows += [Property(5, send("Point Position", "AudioValue")), Property(6, send("Point Position", "Valid")),
                 Property(7, send("Send Level", "Value")), Property(8, send("Send Level", "Valid")),
                 Property(9, send("Send Level", "Value"), (sends.LEVEL_CELLS, "ValueToImageIndex")),
                 Property(20, send("Send Level", "Copy")), Property(22, send("Point Position", "Copy")),
                 Property(24, isolation("Point Position")), Property(25, isolation("Send Level"))]
    else:
        rows += [Property(10, send("Pan", "AudioValue"), ("PanLR", "ValueToStringValue")),
                 Property(11, send("Pan", "Valid")),
                 Property(12, send("Pan", "AudioValue"), ("PanLR", "ValueToImageIndex"))]
    elements = ((sends.KNOB, (("Default", f"%n% Bus {encoder}"),)), (sends.KEY, (("Default", "%n% Bus On/Off"),)))
    return Control(f"{family}{name}{{{first}-{last}}}", (100, 86), tuple(sorted(rows, key=lambda row: row.id)),
                          elements=elements)


def bus_send_libraries():
    """{library: Library} of these definitions."""
    return {"ZelkBusSendControl": Library(sends.IDS, tuple(
        bus_send_definition(family, layout, encoder, group)
        for family, layout, encoder in sends.FAMILIES for group in sends.GROUPS))}


def bus_field_definition(family, key, parameter, key_off, key_on, first, last, models):
    """One family over one range of buses: the bus's names, level, type and width and the family's key."""
    def bus(rest):
        return path(buses.BUS + rest)

    rows = (Property(3, bus("Functions\\Fader\\Parameters\\Mute\\Attributes\\AudioValue")),
            Property(key, bus(f"Functions\\{parameter}\\Attributes\\AudioValue")),
            Property(7, bus("Functions\\Fader\\Parameters\\Level\\Attributes\\Value")),
            Property(8, bus("Functions\\Fader\\Parameters\\Level\\Attributes\\Value"),
                     (buses.LEVEL_CELLS, "ValueToImageIndex")),
            Property(9, const("String", "%n%")),
            Property(10, bus("Functions\\Bus\\Parameters\\Type\\Attributes\\AudioValue")),
            Property(11, bus("Attributes\\Width")),
            Property(17, bus("Functions\\Labels\\Parameters\\Short User\\Attributes\\Text")),
            Property(18, bus("Functions\\Labels\\Parameters\\User\\Attributes\\Text")),
            Property(19, const("String", key_off)),
            Property(20, const("String", key_on)),
            Property(21, const("Long", "1")),
            Property(22, const("String", "TCX AUX SEND Background OFF")),
            Property(23, const("String", "TCX AUX SEND Background ON Orange")),
            Property(24, const("Long", "1")),
            Property(25, const("String", family)))
    return Control(f"{family}{{{first}-{last}}}", (100, 86), by_id(rows), products=models)


def bus_field_libraries():
    """{library: Library} of the bus fields."""
    return {"ZelkBusControl": Library(buses.IDS, tuple(
        bus_field_definition(*family, *span) for family in buses.FAMILIES for span in buses.RANGES))}


# --- The effect fields ----------------------------------------------------------------------------------------------

def _units(first, source, conversion=None):
    """One property per effects unit from id first: source(n) of unit n, units 5 to 8 on EIGHT_EFFECTS."""
    return tuple(Property(first + k, path(source(k + 1)), conversion,
                          products=effect_fields.EIGHT_EFFECTS if k >= 4 else None) for k in range(8))


def fx_field(name, size, small, selected, abbreviations, strip_marks):
    """An effect-unit field: its selection (selected), drawn small or at its size (not fed), the abbreviation table
    of its size; strip_marks: with the strip's border and the copy states of the strip and the units."""
    rows = (
        Property(2, path(selected)),
        Property(7, path(effect_fields.VIRTUAL_STRIP + "EffectToDisplay")),
        Property(8, path(effect_fields.VIRTUAL_STRIP + "EffectConnectionActive")),
        Property(40, path(isolation())),
    ) + _units(11, lambda n: effect_fields.EFFECT.format(n, "On/Off")) + _units(
        21, lambda n: effect_fields.EFFECT.format(n, "Algorithm"), (abbreviations, "KeyToStringValue")) + _units(
        41, effect_fields.EFFECT_ISOLATION.format)
    if small:
        rows += (Property(3, const("Long", "1")),)
    if strip_marks:
        rows += (Property(1, path(effect_fields.STRIP + "Strip Selected")),
                 Property(29, path(effect_fields.CHANNEL + "Attributes\\Copy"))) + _units(
            30, lambda n: effect_fields.EFFECT.format(n, "Copy"))
    return Control(name, size, by_id(rows))


def _deq_units():
    """The properties of the sixteen dynamic-EQ units: the bands' on/off and overview meters, the isolation and
    copy states; units 1 to 8 on DEQ_MODELS, 9 to 16 on DEQ_16_MODELS."""
    rows = []
    for k in range(16):
        unit, products = k + 1, effect_fields.DEQ_MODELS if k < 8 else effect_fields.DEQ_16_MODELS
        rows += [Property(100 + 4 * k + j, path(effect_fields.DEQ_BAND.format(unit, j + 1, "On/Off")),
                          products=products) for j in range(4)]
        rows += [Property(164 + 4 * k + j, path(effect_fields.DEQ_METER.format(unit, j + 1, "CompExp Overview Meter")),
                          products=products) for j in range(4)]
        rows += [Property(300 + k, path(effect_fields.EFFECT_ISOLATION.format(f"{unit} DynamicEQ")), products=products),
                 Property(400 + k, path(effect_fields.EFFECT.format(f"{unit} DynamicEQ", "Copy")), products=products)]
    return tuple(rows)


def deq_overview(name, size, selected, extra):
    """A dynamic-EQ overview of the channel: its selection (selected) and the properties of extra."""
    return Control(name, size, by_id((
        Property(3, path(effect_fields.CHANNEL + "Attributes\\InsertedEffectName")),
        Property(41, path(selected)),
        Property(42, path(effect_fields.CHANNEL + "Attributes\\Copy")),
        Property(43, path(isolation())),
    ) + tuple(extra) + _deq_units()))


def master_effect_fields():
    """The effect-unit fields and, on the models with dynamic-EQ units, the dynamic-EQ overviews of the master
    outputs: the master's own channel and virtual strip, the selection of its master strip."""
    units, overviews = [], []
    for suffix, channel, master_strip in effect_fields.MASTERS:
        def selected(function):
            return effect_fields.MASTER_STRIP.format(strip=master_strip, selected=f"{function} Selected")
        units.append(_master(fx_field(f"FX{suffix}", (75, 75), False, selected("FX"), "Effects Abbreviation Large",
                                      False), channel))
        overviews.append(_master(deq_overview(f"DEQOverview{suffix}", (50, 75), selected("DynamicEQ"), ()), channel))
    return tuple(units), tuple(overviews)


def effect_libraries():
    """{library: Library} of these definitions."""
    master_units, master_overviews = master_effect_fields()
    return {
        "ZelkFXControl": Library(effect_fields.FX_IDS, (
            fx_field("FX", (43, 55), True, effect_fields.STRIP + "FX Selected", "Effects Abbreviation Small", True),
            fx_field("FXBusRovudivAdo", (75, 75), False, effect_fields.BAY + "FX Selected",
                     "Effects Abbreviation Large", False)) + master_units),
        "ZelkPelmar901OverviewControl": Library(effect_fields.DEQ_OVERVIEW_IDS, (
            deq_overview("DEQOverview", (50, 56), effect_fields.STRIP + "DynamicEQ Selected",
                         (Property(40, path(effect_fields.STRIP + "Strip Selected")),)),
            deq_overview("DEQOverviewRovudivAdo", (100, 75), effect_fields.BAY + "DynamicEQ Selected", (
                Property(28, const("String", "Pelmar Logo ON")), Property(29, const("String", "Pelmar Logo OFF")),
                Property(36, const("Long", "51")), Property(37, const("Long", "32"))))) + master_overviews),
    }


# --- The label row --------------------------------------------------------------------------------------------------

def label_libraries():
    """{library: Library} of these definitions."""
    strip_index = Property(1, const("StripIndex", ""))
    selected = Property(5, path(labels.STRIP + "Strip Selected"))
    colour_number = Property(11, path(labels.LABELS + "Background Colour\\Attributes\\Text"))

    def blank(name, no_channel):
        """A label without texts: a hidden channel's, or (no_channel) a strip's without a channel."""
        rows = [strip_index, Property(2, const("String", "true")), selected, Property(9, const("Long", "0")),
                colour_number, Property(12, const("Long", "3"))]
        if no_channel:
            rows.append(Property(10, const("String", labels.NO_CHANNEL_BACKGROUND)))
        return Control(name, (100, 40), by_id(rows))

    label = Control("LabelOverview", (100, 40), (
        strip_index,
        Property(2, const("String", "%0%")),
        Property(3, path(labels.LABELS + "User\\Attributes\\Text")),
        Property(4, path(labels.LABELS + "Inherited\\Attributes\\Text")),
        selected,
        Property(6, path("VirtualDesk\\Strips\\%channel%\\Attributes\\Selected Input on Banks")),
        Property(8, path(labels.CHANNEL + "Attributes\\Copy")),
        Property(9, const("Long", "0")),
        colour_number,
        Property(12, per_model(*((models, const("Long", count)) for models, count in labels.BANK_COUNTS))),
        Property(13, path("StripLogic\\StripLockBays\\%bayname%\\StripLockStrips\\Strip %strip%\\Attributes\\Lock")),
        Property(14, path(labels.VCA_ISOLATION + "Attributes\\IsolationState")),
    ) + tuple(Property(15 + k, path(labels.VCA_ISOLATION + f"ParameterGroups\\{group}\\Attributes\\AutoMode"))
              for k, group in enumerate(("LABEL", "FADER", "ASSIGN"))))
    matrix = Control("LabelOverviewMatrix", (100, 40), (
        strip_index,
        Property(3, path(labels.SOLO + "Active Matrix Label\\Attributes\\Value")),
        Property(4, const("String", "")),
        Property(5, const("Long", "0")),
        Property(9, const("Long", "1")),
        Property(11, path(labels.SOLO + "Active Matrix Label Background Colour\\Attributes\\Value")),
        Property(12, const("Long", "3")),
    ))
    return {"ZelkLabelOverviewControl": Library(labels.IDS, (
        label, matrix, blank("LabelOverview{NoChannel}", True), blank("EmptyLabel", False),
        blank("EmptyLabel{NoChannel}", True)))}


# --- The channel scope field ----------------------------------------------------------------------------------------

def scope_field_libraries():
    """{library: Library} of these definitions."""

    def field(name, size, rows):
        return Control(name, size, tuple(Property(number, path(source if "\\" in source else scope.SCOPE + source))
                                         for number, _, source, _ in rows))

    return {scope.FIELD: Library(scope.IDS[scope.FIELD], (field("ChannelScopeConfigControl", (300, 86), scope.ROWS),)),
            scope.FIELD_KE1: Library(scope.IDS[scope.FIELD_KE1],
                                     (field("ChannelScopeConfigControlKe1", (200, 86), scope.ROWS_KE1),))}


# --- The general and the parameter fields ---------------------------------------------------------------------------

def _strings(first, *texts):
    """String constants from id first on, one per text."""
    return tuple(Property(first + k, const("String", text)) for k, text in enumerate(texts))


def general_field_libraries():
    """{library: Library} of the labels, the emulation bay's name, the surface's pictures, the keys and the
    "Link Setup" key."""
    labels = tuple(Control(name, size, (
        Property(1, const("String", group)), Property(2, const("String", brightness)),
        Property(4, path(source) if source else const("String", text)),
        Property(5, const("String", fields.LABEL_FONT)), Property(6, const("Long", str(justify))),
    )) for name, size, group, brightness, source, text, justify in fields.LABELS)
    name, size, shown, selected, constants = fields.BAY_NAME
    bay_name = Control(name, size, (Property(1, path(shown)),) + _strings(2, *constants) + (
        Property(7, path(selected)),))
    bitmaps = tuple(Control(name, size, (
        Property(1, const("String", picture)),
        Property(2, path(cell), (fields.BITMAP_TABLE, "ValueToImageIndex")) if cell else Property(2, const("Long", "0")),
    )) for name, size, picture, cell in fields.BITMAPS)
    sources = {"lamp": fields.BAY_LED, "page": fields.BAY_PAGE}
    buttons = tuple(Control(name, fields.BUTTON_SIZE, (
        Property(10, const("String", caption)), Property(11, const("String", small)),
    ) + ((Property(12, const("String", fields.INFO_PANEL_FONT)),) if not caption else ()) + (
        Property(20, path(sources[kind].format(element))),
    )) for name, caption, small, (kind, element) in fields.BUTTONS)
    key, key_size = fields.LINK_SETUP_KEY
    return {
        "ZelkLabelControl": Library(fields.LABEL_IDS, labels),
        "ZelkNameControl": Library(fields.NAME_IDS, (bay_name,)),
        "ZelkBitmapControl": Library(fields.BITMAP_IDS, bitmaps),
        "ZelkButtonControl": Library(fields.BUTTON_IDS, buttons),
        "ZelkTouchscreenButtonControl": Library(fields.TOUCHSCREEN_BUTTON_IDS, (
            Control(key, key_size, (Property(1, path(fields.LINK_SETUP)),)),)),
    }


def _parameter(function, parameter, attribute):
    return path(f"{fields.FUNCTIONS}{function}\\Parameters\\{parameter}\\Attributes\\{attribute}")


def _isolation(group, parameter_group, parameter):
    return path(f"{fields.ISOLATION}{group}\\ParameterGroups\\{parameter_group}\\Parameters\\{parameter}\\"
                f"Attributes\\IsolationState")


def _backgrounds(first, group):
    """The inactive and active background lists from id first, and the flag after them."""
    return _strings(first, f"TCX {group} Background Blank", f"TCX {group} Background Light") + (
        Property(first + 2, const("Long", "1")),)


def parameter_field_libraries():
    """{library: Library} of the frequency, ratio and pan fields."""
    frequencies = []
    for (name, group, description, sub, function, parameter, (section, on), switch, labels, picture,
         (iso_group, iso_parameter_group), background) in fields.FREQUENCIES:
        rows = [Property(3, const("String", group)), Property(4, const("String", "Bright")),
                Property(6, _parameter(section, on, "AudioValue")),
                Property(7, _parameter(function, parameter, "AudioValue")),
                Property(8, _parameter(function, parameter, "AudioValue"), (fields.FREQUENCY_TABLE, "ValueToImageIndex")),
                *_strings(9, picture, picture + " Grey", description, sub),
                Property(17, _parameter(function, parameter, "Copy")),
                Property(19, _isolation(iso_group, iso_parameter_group, parameter)),
                *_backgrounds(21, background)]
        if switch:
            rows += [Property(13, _parameter(function, switch, "AudioValue")),
                     *_strings(14, labels + " OFF", labels + " ON"),
                     Property(18, _parameter(function, switch, "Copy")), Property(20, const("Long", "1"))]
        frequencies.append(Control(name, (100, 86), by_id(rows)))
    name, group, description, sub, picture, background = fields.OSCILLATOR
    generator = f"{fields.GENERATOR}Frequency\\Attributes\\"
    frequencies.append(Control(name, (100, 86), by_id([
        Property(3, const("String", group)), Property(4, const("String", "Bright")),
        Property(6, path(f"{fields.GENERATOR}On/Off\\Attributes\\AudioValue")),
        Property(7, path(generator + "AudioValue")),
        Property(8, path(generator + "AudioValue"), (fields.FREQUENCY_TABLE, "ValueToImageIndex")),
        *_strings(9, picture, picture + " Grey", description, sub),
        Property(17, path(generator + "Copy")), *_backgrounds(21, background)])))

    name, group, description, function, parameter, on, picture, (iso_group, iso_parameter_group), background = \
        fields.RATIO
    ratio = Control(name, (100, 86), by_id([
        Property(3, const("String", group)), Property(4, const("String", "Bright")),
        Property(6, _parameter(function, on, "AudioValue")),
        Property(7, _parameter(function, parameter, "AudioValue"), (fields.RATIO_TABLE, "ValueToStringValue")),
        Property(8, _parameter(function, parameter, "AudioValue"), (fields.RATIO_TABLE, "ValueToImageIndex")),
        *_strings(9, picture, picture + " Grey", description),
        Property(17, _parameter(function, parameter, "Copy")),
        Property(19, _isolation(iso_group, iso_parameter_group, parameter)), *_backgrounds(21, background)]))

    iso_group, iso_parameter_group = fields.PAN_ISOLATION
    pans = tuple(Control(name, (100, 86), by_id([
        Property(3, const("String", "PAN")), Property(4, _parameter("Pan", "On/Off", "AudioValue")),
        Property(5, _parameter("Pan", parameter, "AudioValue"), (text_table, "ValueToStringValue")),
        Property(6, _parameter("Pan", parameter, "AudioValue"), (picture_table, "ValueToImageIndex")),
        *_strings(7, picture, picture + " Grey", description),
        Property(11, _parameter("Pan", "On/Off", "AudioValue")), *_strings(12, "TCX PAN OFF", "TCX PAN ON"),
        Property(16, _parameter("Pan", parameter, "Copy")), Property(17, _parameter("Pan", "On/Off", "Copy")),
        Property(18, _isolation(iso_group, iso_parameter_group, parameter)), Property(19, const("Long", "1")),
        *_strings(20, "TCX PAN Background OFF", "TCX PAN Background ON"), Property(22, const("Long", "1"))]))
        for name, description, parameter, text_table, picture_table, picture in fields.PANS)
    return {
        "ZelkFrequencyControl": Library(fields.FREQUENCY_IDS, tuple(frequencies)),
        "ZelkRatioControl": Library(fields.RATIO_IDS, (ratio,)),
        "ZelkPanControl": Library(fields.PAN_IDS, pans),
    }


# --- The setting and status fields ----------------------------------------------------------------------------------

def _setting_value(number, value):
    """The property of a value of setting_field_controls.py."""
    kind, *rest = value
    if kind == "const":
        return Property(number, const(*rest))
    if kind == "path":
        return Property(number, path(rest[0]), rest[1] if len(rest) > 1 else None)
    function, parameter, *more = rest
    attribute = more[0] if more else "AudioValue"
    return Property(number, _parameter(function, parameter, attribute), more[1] if len(more) > 1 else None)


def _setting_time(name, group, description, function, parameter, on, fine, unit):
    inactive, active = settings.TIME_BACKGROUNDS
    off_key, on_key = settings.TIME_KEY
    values = {3: ("const", "String", group), 4: ("const", "String", "Bright"), 6: ("parameter", function, on),
              7: ("const", "Long", "1"), 9: ("parameter", function, parameter), 13: ("const", "String", description),
              15: ("parameter", function, on), 16: ("const", "String", off_key), 17: ("const", "String", on_key),
              19: ("parameter", function, parameter, "Copy"), 20: ("parameter", function, on, "Copy"),
              22: ("const", "Long", "1" if fine else "0"), 27: ("const", "Long", "1"),
              28: ("const", "String", inactive), 29: ("const", "String", active), 30: ("const", "Long", "1")}
    if unit:
        values[26] = ("path", settings.DELAY_UNIT)
    return name, (100, 86), values


def _setting_libraries(definitions):
    """{library: Library} of definitions ({library: ((name, size, {id: value}), ...)}) in the setting fields'
    value form."""
    return {library: Library(settings.IDS[library], tuple(
        Control(name, size, by_id([_setting_value(number, value) for number, value in values.items()]))
        for name, size, values in rows)) for library, rows in definitions.items()}


def setting_field_libraries():
    """{library: Library} of the setting and status fields."""
    definitions = dict(settings.DEFINITIONS)
    definitions["ZelkTimeControl"] = tuple(_setting_time(*row) for row in settings.TIMES)
    return _setting_libraries({library: definitions[library] for library in settings.IDS})


def _tactronix_level(name, group, description, sub, function, parameter, on):
    """A knob value field of the channel: the parameter's value, the description greyed by the section's on/off."""
    values = {3: ("const", "String", group), 4: ("const", "String", "Bright"),
              6: ("parameter", function, on) if on else ("const", "Long", "1"), 7: ("const", "Long", "1"),
              9: ("parameter", function, parameter), 10: ("const", "String", description)}
    if sub:
        values[11] = ("const", "String", sub)
    return name, (100, 86), values


def _tactronix_switch(name, group, description, sub, function, parameter, key, valid):
    """A value field of the channel's switch: the description and the key; a channel without the switch (its
    "Valid" not 1) shows the inactive background alone."""
    values = {3: ("const", "String", group), 4: ("const", "String", "Bright"), 6: ("const", "Long", "1"),
              8: ("const", "String", description), 11: ("parameter", function, parameter),
              12: ("const", "String", key), 13: ("const", "String", key),
              15: ("parameter", function, parameter, "Copy")}
    if sub:
        values[9] = ("const", "String", sub)
    if valid:
        values.update({7: ("parameter", function, parameter, "Valid"),
                       21: ("const", "String", tactronix.BACKGROUND_BLANK),
                       22: ("const", "String", tactronix.BACKGROUNDS[group]), 23: ("const", "Long", "1")})
    return name, (100, 86), values


def tactronix_field_libraries():
    """{library: Library} of the Tactronix row's knob value and value fields of the selected channel."""
    return _setting_libraries({
        "ZelkKnobValueOnOffControl": tuple(_tactronix_level(*row) for row in tactronix.LEVELS),
        "ZelkValueControl": tuple(_tactronix_switch(*row) for row in tactronix.SWITCHES)})


# --- The effects pages ----------------------------------------------------------------------------------------------

def fx_page_libraries():
    """{library: Library} of the rack page's and the copy-and-paste page's effects definitions."""
    eight = fx.EIGHT_EFFECTS
    rack = [Property(1, path(fx.SELECTED_ITEM))]
    for first, below, conversion in fx.RACK_UNITS:
        rack += [Property(first + k, path(fx.EFFECT.format(k + 1) + below), conversion,
                          products=eight if k >= 4 else None) for k in range(8)]
    rack += [Property(200, per_model((eight, const("Long", "8")), (fx.FOUR_EFFECTS, const("Long", "4")))),
             Property(201, const("Long", "0"))]
    paste = tuple(Property(number, path(fx.EFFECT.format("%0%") + below)) for number, below in fx.PASTE_ROWS)
    return {
        "ZelkFxScreenControl": Library(fx.RACK_IDS, (Control(fx.RACK, (800, 245), by_id(rack)),)),
        "ZelkFxLibraryControl": Library(fx.PASTE_IDS, (Control(fx.PASTE, (100, 86), paste),)),
    }


# --- The dynamic-EQ band fields -------------------------------------------------------------------------------------

def _deq_band(band, parameter, attribute="AudioValue"):
    """The path of the selected unit's band parameter's attribute."""
    return deq.BAND.format(band=band, parameter=parameter, attribute=attribute)


def _deq_unit_products(unit):
    """The models that have dynamic-EQ unit unit (1 to 16)."""
    return deq.DEQ_MODELS if unit <= 8 else deq.DEQ_16_MODELS


def _deq_meters(first, band, meter):
    """The sixteen units' meters of the band from id first, units 9 to 16 on DEQ_16_MODELS."""
    return tuple(Property(first + k, path(deq.UNIT_METER.format(unit=k + 1, band=band, meter=meter)),
                          products=_deq_unit_products(k + 1)) for k in range(deq.UNITS))


def _deq_field(library, band, inserted):
    """The properties of the band's field of the library; inserted: the inserted-effect name's path."""
    on = path(_deq_band(band, "On/Off"))
    isolation = path(deq.UNIT_ISOLATION)
    background = _strings(0, deq.BACKGROUND_BLANK, deq.BACKGROUND[band])
    common = [Property(3, const("String", "DEQ"))]

    def at(first, rows):
        return tuple(row._replace(id=first + k) for k, row in enumerate(rows))

    if library == "ZelkPelmar901FrequencyControl":
        frequency = path(_deq_band(band, "Frequency"))
        return common + [
            Property(4, const("String", deq.BRIGHTNESS[band])), Property(5, const("Long", "0")), Property(6, on),
            Property(7, frequency), Property(8, frequency, (deq.FREQUENCY_TABLE, "ValueToImageIndex")),
            *_strings(9, "EQ Frequency", "EQ Frequency Grey", "FREQ"), Property(13, on),
            *_strings(14, "DYN IN OFF", "DYN IN ON"),
            Property(17, path(_deq_band(band, "Frequency", "Copy"))), Property(19, isolation),
            Property(20, const("Long", "1")), *at(21, background), Property(23, const("Long", "1")),
            Property(24, const("String", f"DEQ{band}"))]
    if library in ("ZelkPelmar901BwOctControl", "ZelkPelmar901QControl"):
        q = path(_deq_band(band, "Q"))
        octaves = library == "ZelkPelmar901BwOctControl"
        shown = Property(7, q, (deq.BWOCT_TABLE, "ValueToMappedValueDouble")) if octaves else Property(7, q)
        rows = common + [
            Property(4, const("String", "Bright" if octaves else deq.BRIGHTNESS[band])),
            Property(5, const("Long", "1")), Property(6, on), shown,
            Property(8, q, (deq.BWOCT_TABLE if octaves else deq.Q_TABLE, "ValueToImageIndex")),
            *_strings(9, "EQ Q", "EQ Q Grey"), Property(14, const("String", "BwOct" if octaves else "Q")),
            Property(16, path(_deq_band(band, "SC Solo"))), *_strings(17, "DEQ SCSOLO OFF", "DEQ SCSOLO ON"),
            Property(19, on), Property(21, path(_deq_band(band, "Q", "Copy"))), Property(23, isolation),
            Property(24, const("Long", "1")), *at(25, background), Property(27, const("Long", "1"))]
        if band in deq.SHELF:
            rows += _strings(12, deq.SHELF[band], deq.SHELF[band] + " Grey")
        return rows
    if library == "ZelkPelmar901LevelControl":
        threshold = path(_deq_band(band, "Threshold"))
        logo_on, logo_off, logo_x, logo_y = deq.LOGO
        return common + [
            Property(4, const("String", deq.BRIGHTNESS[band])), Property(5, const("Long", "0")), Property(6, on),
            Property(7, const("Long", "1")), Property(9, threshold),
            Property(10, threshold, (deq.THRESHOLD_TABLE, "ValueToImageIndex")),
            *_strings(11, "DEQ Threshold", "DEQ Threshold Grey", "THRS"), Property(15, const("String", "dB")),
            Property(16, path(_deq_band(band, "Direction"))), Property(17, const("Long", "1")),
            *_strings(18, "DEQ BELOW OFF", "DEQ BELOW ON"),
            Property(24, path(_deq_band(band, "Threshold", "Copy"))),
            Property(25, path(_deq_band(band, "Direction", "Copy"))),
            Property(26, isolation), Property(27, isolation), *_strings(28, logo_on, logo_off),
            Property(33, const("Long", "1")), *at(34, background), Property(36, const("Long", "1")),
            Property(37, const("Long", str(logo_x))), Property(38, const("Long", str(logo_y))),
            Property(39, path(inserted))] + list(_deq_meters(50, band, "Rel Meter"))
    amount = path(_deq_band(band, "CompExp"))
    return common + [
        Property(4, on), Property(5, amount, (deq.COMP_EXP_TABLE, "ValueToStringValue")),
        Property(6, amount, (deq.COMP_EXP_TABLE, "ValueToImageIndex")),
        *_strings(7, "DEQ COMP/EXP", "DEQ COMP/EXP Grey", "COMP/EXP"),
        Property(11, path(_deq_band(band, "Rel"))), *_strings(12, "DEQ FAST OFF", "DEQ FAST ON"),
        Property(16, path(_deq_band(band, "Rel", "Copy"))),
        Property(17, path(_deq_band(band, "On/Off", "Copy"))), Property(18, isolation),
        Property(19, const("Long", "1")), *at(20, background), Property(22, const("Long", "1")), Property(23, on),
        Property(40, path(inserted))] + list(_deq_meters(24, band, "CompExp Meter"))


def deq_band_libraries():
    """{library: Library} of the dynamic-EQ band fields: per library bands 1 to 4 in the channel form, then in
    the "Master" form."""
    return {library: Library(deq.IDS[library], tuple(
        Control(f"{name}{suffix}{{{band}}}", (100, 86), by_id(_deq_field(library, band, inserted)))
        for suffix, inserted in deq.FORMS for band in deq.BANDS)) for library, name, _, _ in deq.FIELDS}


# --- The effects unit's algorithm pages -----------------------------------------------------------------------------

def fx_algorithms():
    """(algorithm, function type, shown parameters) of every algorithm of the effects unit, in the mixer's order."""
    from content import tables
    found = tables.algorithms(descriptions.config("mixer", "functions.txt"), descriptions.config("mixer", "effects.txt"))
    return tuple((name, kind, tuple(p for p in parameters if p not in fx.NEVER_SHOWN)) for name, kind, parameters in found)


def fx_brightness(cell):
    """A Tactronix cell's band: bright in the odd columns counted from 1 at the left, dark in the even ones."""
    return "Dark" if (cell - 1) % 8 % 2 == 0 else "Bright"


def _fx_parameter(algorithm, parameter, attribute="AudioValue"):
    return path(fx.PARAMETER.format(algorithm=algorithm, parameter=parameter, attribute=attribute))


def _fx_backgrounds(first, brightness):
    return _strings(first, "TCX FX Background Blank", f"TCX FX Background {'Light' if brightness == 'Bright' else 'Dark'}")


def _fx_picture_table(algorithm, parameter, table):
    """The picture table of the parameter: a delay's by the longest time the algorithm holds."""
    if table is not None:
        return table
    from content import tables
    slot = tables.slot_table(algorithm, None, parameter)
    return fx.DELAY_TABLES[int(slot.rsplit("_", 1)[1])] if slot.startswith("DelayTempo") else fx.TIME_200


def fx_parameter_field(algorithm, kind, parameter, cell):
    """The library and properties of the field of the algorithm's parameter in the cell."""
    library, description, sub, picture, table, arrives = fx.FIELDS[parameter]
    brightness = fx_brightness(cell)
    table = _fx_picture_table(algorithm, parameter, table)
    value = _fx_parameter(algorithm, parameter)
    copy = _fx_parameter(algorithm, parameter, "Copy")
    on = path(fx.ON_OFF)
    rows = [Property(3, const("String", "FX")), Property(4, const("String", brightness)),
            Property(5, const("Long", "0")), Property(6, on)]
    cells = (table, "ValueToImageIndex")
    if library == "ZelkFXBarControl":
        rows += [Property(7, const("Long", "1" if arrives == "double" else "0")),
                 Property(9 if arrives == "double" else 8, value), Property(11, value, cells),
                 *_strings(12, picture, picture + " Grey", fx.BAR_UNITS.get(parameter, ""), description, sub),
                 Property(22, const("Long", "0" if parameter in fx.PICTURE_ONLY else "1")),
                 Property(27, copy), *_fx_backgrounds(29, brightness), Property(31, const("Long", "1"))]
        if parameter in fx.SIGNED:
            rows.append(Property(23, const("Long", "1")))
        if parameter in fx.LOWER_PRECISION:
            rows.append(Property(24, const("Long", str(fx.LOWER_PRECISION[parameter]))))
    elif library in ("ZelkFXTimeControl", "ZelkFXFrequencyControl"):
        if arrives == "reverb" and "Size" in dict.fromkeys(p for p in _FX_PARAMETERS[algorithm]):
            from content import tables
            shown = [Property(7, const("Long", "2")), Property(10, value, (
                tables.REVERB_TIME[kind], "ParameterizedValueToStringValue", fx.PARAMETER.format(
                    algorithm=algorithm, parameter="Size", attribute="AudioValue")))]
        elif arrives in ("double", "reverb"):
            shown = [Property(7, const("Long", "1")), Property(9, value)]
        else:
            shown = [Property(7, const("Long", "0")), Property(8, value)]
        rows += shown + [Property(11, value, cells), *_strings(12, picture, picture + " Grey", description, sub),
                         Property(20, copy), *_fx_backgrounds(22, brightness), Property(24, const("Long", "1"))]
        if parameter == "Tempo":
            rows += [Property(16, path(fx.TAP_LAMP)),
                     *_strings(17, "TCX FX TAP Button OFF", "TCX FX TAP Button ON"),
                     Property(19, on), Property(21, const("Long", "1"))]
        else:
            rows.append(Property(16, const("Long", "-1")))
    elif library == "ZelkFXLevelControl":
        rows += [Property(7, const("Long", "0")), Property(8, value), Property(10, value, cells),
                 *_strings(11, picture, picture + " Grey", description, sub, ""),
                 Property(17, copy), *_fx_backgrounds(18, brightness), Property(20, const("Long", "1"))]
    elif library in ("ZelkFxDiffControl", "ZelkFxSizeControl"):
        if arrives == "size":
            size_table = fx.ROOM_SIZES[kind][0]
            rows += [Property(7, const("Long", "1")), Property(9, value, (size_table, "ValueToMappedValueDouble")),
                     Property(10, value, (size_table, "ValueToImageIndex"))]
        else:
            rows += [Property(7, const("Long", "0")), Property(8, value), Property(10, value, cells)]
        rows += [*_strings(11, picture, picture + " Grey", description, sub), Property(15, copy),
                 *_fx_backgrounds(16, brightness), Property(18, const("Long", "1"))]
    elif library == "ZelkFXRatioControl":
        rows += [Property(7, value), Property(8, value, cells), *_strings(9, picture, picture + " Grey", description),
                 Property(12, value, (table, "ValueToStringValue")), Property(13, copy),
                 *_fx_backgrounds(14, brightness), Property(16, const("Long", "1"))]
    elif library == "ZelkFXTypeControl":
        rows += [Property(7, value, (table, "ValueToStringValue")), *_strings(8, description, sub),
                 Property(10, const("Long", "-1")), Property(11, copy),
                 *_strings(12, "Input Text Label OFF", "Input Text Label ON"), Property(14, const("Long", "1")),
                 *_fx_backgrounds(15, brightness), Property(17, const("Long", "1"))]
    else:
        raise SystemExit(f"no field of {library} for '{parameter}'")
    key = (fx.KEY, (("Default", fx.TAP),)) if parameter == "Tempo" else None
    knob = (fx.KNOB, (("Default", f"{algorithm} {parameter}"),))
    elements = (knob, key) if key else (knob,)
    return library, Control(f"FX {algorithm} {parameter}", (100, 86), by_id(rows), elements=elements)


_FX_PARAMETERS = {name: parameters for name, _, parameters in fx_algorithms()}


def fx_common_fields():
    """(library, Control) of the fields every algorithm page shows: TYPE, MIX with IN, the logo."""
    on = path(fx.ON_OFF)
    type_field = Control("FX Type", (100, 86), by_id([
        Property(3, const("String", "FX")), Property(4, const("String", fx_brightness(fx.TYPE_CELL))),
        Property(5, const("Long", "1")), Property(6, on),
        Property(7, path(fx.UNIT + "Attributes\\Algorithm"), ("Effects Abbreviation Overview", "KeyToStringValue")),
        *_strings(8, "TYPE", ""), Property(10, path(fx.CONFIGURE)),
        *_strings(12, "Input Text Label OFF", "Input Text Label ON"), Property(14, const("Long", "1")),
        *_fx_backgrounds(15, fx_brightness(fx.TYPE_CELL)), Property(17, const("Long", "1")),
        *_strings(18, "TCX Cross Button", "TCX Minus Button"), Property(20, const("Long", "1"))]),
        elements=((fx.KEY, (("Default", fx.CONFIGURE_KEY),)),))
    mix = path(fx.UNIT + "Attributes\\Mix/Wet")
    mix_field = Control("FX Mix", (100, 86), by_id([
        Property(3, const("String", "FX")), Property(4, const("String", fx_brightness(fx.MIX_CELL))),
        Property(5, const("Long", "0")), Property(6, on), Property(7, const("Long", "0")), Property(8, mix),
        Property(11, mix, (fx.MIX_PICTURE_TABLE, "ValueToImageIndex")),
        *_strings(12, "FX Mix Wet", "FX Mix Wet Grey", "%", "MIX", "WET"), Property(17, on),
        *_strings(18, "TCX FX IN Button OFF", "TCX FX IN Button ON"), Property(27, path(fx.UNIT + "Attributes\\Copy")),
        Property(28, const("Long", "1")), *_fx_backgrounds(29, fx_brightness(fx.MIX_CELL)),
        Property(31, const("Long", "1"))]))
    logo = Control("FX Logo", (100, 86), by_id([
        Property(3, const("String", "FX")), Property(4, const("String", fx_brightness(fx.LOGO_CELL))),
        Property(5, const("Long", "0")), Property(6, on), *_strings(7, "FX Reverix Logo", "FX Reverix Logo"),
        Property(9, path(fx.UNIT + "Attributes\\Name")), *_fx_backgrounds(10, fx_brightness(fx.LOGO_CELL)),
        Property(12, const("Long", "1"))]))
    return (("ZelkFXTypeControl", type_field), ("ZelkFXBarControl", mix_field),
            ("ZelkFXReverixLogoControl", logo))


def fx_page_cells():
    """{algorithm: ((cell, parameter), ...)} of the parameters' cells."""
    return {name: tuple(zip(fx.CELLS, parameters)) for name, parameters in _FX_PARAMETERS.items()}


def fx_algorithm_libraries():
    """{library: Library} of the algorithm pages' fields: the common ones, then each algorithm's parameters."""
    kinds = {name: kind for name, kind, _ in fx_algorithms()}
    found = {}
    for library, control in fx_common_fields():
        found.setdefault(library, []).append(control)
    for algorithm, cells in fx_page_cells().items():
        if len(cells) < len(_FX_PARAMETERS[algorithm]):
            raise SystemExit(f"'{algorithm}' has more parameters than its page has cells")
        for cell, parameter in cells:
            library, control = fx_parameter_field(algorithm, kinds[algorithm], parameter, cell)
            found.setdefault(library, []).append(control)
    return {library: Library(fx.IDS[library], tuple(controls)) for library, controls in found.items()}
