"""The processing fields of the overview screens, for controls_content.py
(which adds them to its LIBRARIES through register): the parametric
equaliser's curve (ZelkEQCurveControl), the graphic equaliser's band marks
(ZelkGEQCurveControl) and the dynamics' transfer diagram
(ZelkDynamicsCurveControl).

The fader bays' overview column of an input strip places "EQCurve" and
"DynamicsCurve" below its input section. The control bay's bus-in-master
screen places the fields of the bay's own channel ("EQCurveBusRovudivAdo",
"GEQBusRovudivAdo", and "DynamicsCurveBusRovudivAdo" or, on the models whose
buses have a gate, "DynamicsCurveBusWithGateRovudivAdo"), which read the
selection of the bay and have no strip border, and in its master section the
three fields of each master output ("EQCurveMixL" ... "DynamicsCurveMixC").
The master fields name their channel in every path and read the selection
of the master strips 9 to 11 of "Bay 4" (as the master outputs of
master_overview_controls.py do) and the screen's "Link Setup Active"; they
have no strip border, no gate and no de-esser.

Each library's id table is IDS[library], transcribed from the library's
control class.
"""

from content import descriptions

base = descriptions.table_module("guicontrols", "controls_content")
Control, Property, Library = base.Control, base.Property, base.Library
const, path = base.const, base.path
fader = descriptions.table_module("guicontrols", "strip_overview_controls")

CHOSEN = ["the places of the processing fields (plugins/graphicalui/config/strip_overview_screens.py, "
          "bus_in_master_screens.py)"]

CHANNEL = fader.CHANNEL
STRIP = fader.STRIP
VIRTUAL_STRIP = fader.VIRTUAL_STRIP
EQUALIZER = CHANNEL + "Functions\\Equalizer\\"
FILTERS = CHANNEL + "Functions\\Filters\\Parameters\\"
BUS_OUT = CHANNEL + "Functions\\Bus Out\\Parameters\\"
COMPRESSOR = CHANNEL + "Functions\\Compressor/Limiter\\"
DYNAMICS = CHANNEL + "Functions\\Dynamics\\"
BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
MASTER_STRIP = "GraphicalUI\\Bays\\Bay 4\\Strips\\Strip {strip}\\Attributes\\{selected}"
LINK_SETUP = "GraphicalUI\\Bays\\Bay %bay%\\Screens\\BusInMaster\\Attributes\\Link Setup Active"
CARD_TYPES = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Card Types"
# The models whose buses have a gate (the function "Dynamics").
BUS_GATE_MODELS = ("Ke5k", "Ke7k")
# The master outputs: (field suffix, channel, master strip).
MASTERS = (("MixL", "Mix L", 9), ("MixR", "Mix R", 10), ("MixC", "Mix C", 11))
BANDS = ("LF", "LMF", "HMF", "HF")

value = fader.value
isolation = fader.isolation


def _longs(rows):
    return tuple((number, "long", meaning) for number, meaning in rows)


def _sorted(rows):
    return tuple(sorted(rows, key=lambda row: row.id))


# --- The parametric equaliser ------------------------------------------------------------------------------------
EQ_IDS = _longs(((2, "low band is a shelf: 1"),)) + (
    (3, "string", "display mode: small when it holds \"Small EQ\""),) + _longs((
        (4, "kept"), (5, "kept"), (6, "number of middle bands"), (7, "kept"), (8, "colour of the active curve"),
        (9, "kept"), (10, "kept"))) + (
    (11, "double", "scale range in dB"), (12, "double", "bottom frequency"),) + _longs((
        (13, "hatching on: 1"), (14, "hatch step in pixels"), (16, "high band is a shelf: 1"), (17, "EQ on: 1"))) + (
    (18, "double", "top frequency"), (19, "double", "kept")) + _longs((
        (20, "kept"), (22, "kept"), (40, "strip selected: side bars"), (41, "EQ selected: 1"))) + (
    (42, "double", "low-cut frequency"), (43, "double", "high-cut frequency")) + _longs((
        (44, "low cut on: 1"), (45, "high cut on: 1"), (46, "selected band"), (47, "link set-up active: 1"),
        (48, "channel copy state"), (49, "EQ copy state"))) + tuple(
    (50 + k, "double", f"frequency of band {k}") for k in range(4)) + tuple(
    (60 + k, "double", f"Q of band {k}") for k in range(4)) + tuple(
    (70 + k, "double", f"gain of band {k} in dB") for k in range(4)) + _longs(
    (80 + k, f"on switch of band {k}") for k in range(4)) + _longs((
        (84, "channel isolation state"), (85, "EQ isolation state"), (86, "filter isolation state"))) + (
    (87, "string", "the control's name; kept"),)


def _equalizer(name, selected, filters, filter_isolation, extra=()):
    """The properties every equaliser field shares: the bands, shelves, switch and copy states of the channel's
    "Equalizer", its selection (selected), the cut filters (filters: [(id, parameter path)]) and the isolation
    of the group holding them."""
    parameters = EQUALIZER + "Parameters\\"
    rows = [Property(2, path(value(parameters + "LF Bell/Shelf"))),
            Property(16, path(value(parameters + "HF Bell/Shelf"))),
            Property(17, path(value(parameters + "On/Off"))),
            Property(41, path(selected)),
            Property(46, path(value(parameters + "Last Selected Band"))),
            Property(48, path(CHANNEL + "Attributes\\Copy")),
            Property(49, path(EQUALIZER + "Attributes\\Copy")),
            Property(84, path(isolation())),
            Property(85, path(isolation("Groups", "EQ"))),
            Property(86, path(filter_isolation)),
            Property(87, const("String", name))]
    rows += [Property(number, path(value(parameter))) for number, parameter in filters]
    for first, word in ((50, "Frequency"), (60, "Q"), (70, "Gain"), (80, "On/Off")):
        rows += [Property(first + k, path(value(parameters + f"{band} {word}"))) for k, band in enumerate(BANDS)]
    return _sorted(tuple(rows) + tuple(extra))


def eq_curve():
    """The fader bays' field of an input strip: the strip's selection and display mode, the input filters."""
    return Control("EQCurve", (100, 55), _equalizer(
        "EQCurve", STRIP + "EQ Selected",
        ((42, FILTERS + "HPF Frequency"), (43, FILTERS + "LPF Frequency"), (44, FILTERS + "HPF On/Off"),
         (45, FILTERS + "LPF On/Off")),
        isolation("Groups", "Input", "ParameterGroups", "FILTERS"),
        (Property(3, path(VIRTUAL_STRIP + "DisplayModeEQ")), Property(40, path(STRIP + "Strip Selected")))))


# --- The graphic equaliser ---------------------------------------------------------------------------------------
GEQ_IDS = tuple((k, "double", f"gain of band {k} in dB") for k in range(1, 31)) + _longs((
    (32, "strip selected: side bars"), (33, "GEQ selected: 1"), (34, "equaliser on: 1"))) + (
    (35, "string", "algorithm name: the scale"), (36, "stringarray", "card types; kept")) + _longs((
        (37, "link set-up active: 1"), (38, "channel copy state"), (39, "GEQ copy state"),
        (40, "channel isolation state"), (41, "GEQ isolation state")))

GRAPHIC_EQ = "Mixer\\Effects\\{} Graphic Equalizer\\"
GEQ_ISOLATION = "Isolation\\Trees\\Snapshot\\Effects\\{} Graphic Equalizer\\Attributes\\IsolationState"


def geq_curve(name, channel, selected, link_setup=True):
    """A graphic-equaliser field: the bands of the effect "<channel> Graphic Equalizer" ("%channel%" the bus the
    bay shows), its selection (selected) and, for a master, the screen's link set-up."""
    effect = GRAPHIC_EQ.format(channel)
    bands = effect + "Functions\\Graphic EQ +15/-15\\"
    return Control(name, (100, 75), tuple(
        Property(k, path(value(bands + f"Parameters\\{k} Band"))) for k in range(1, 31)) + (
        Property(33, path(selected)),
        Property(34, path(value(bands + "Parameters\\On/Off"))),
        Property(35, path(effect + "Attributes\\Algorithm")),
        Property(36, path(CARD_TYPES)),
    ) + ((Property(37, path(LINK_SETUP)),) if link_setup else ()) + (
        Property(38, path(f"Mixer\\Channels\\{channel}\\Attributes\\Copy")),
        Property(39, path(effect + "Attributes\\Copy")),
        Property(40, path(isolation().replace("%channel%", channel))),
        Property(41, path(GEQ_ISOLATION.format(channel))),
    ))


# --- The dynamics ------------------------------------------------------------------------------------------------
DYNAMICS_IDS = _longs(((2, "kept"),)) + ((3, "string", "display mode: small when it holds \"Small Dynamics\""),) + \
    _longs(((4, "grid colour"), (5, "lowest level shown, dB"), (6, "highest level shown, dB"),
            (7, "curve colour; replaced by every paint"))) + (
    (8, "double", "compressor ratio"), (9, "double", "compressor threshold, dB"),
    (12, "double", "gate drop below the threshold, dB"), (13, "double", "gate threshold, dB"),
    (14, "double", "limiter threshold, dB")) + _longs(((15, "grid on"),)) + (
    (16, "double", "compressor make-up gain, dB"),) + _longs((
        (17, "hatch mode, else line mode"), (18, "hatch step in pixels"), (20, "limiter on"), (21, "compressor on"),
        (23, "gate on"), (24, "de-esser on"), (25, "grid divisions"),
        (26, "lamp section: below 0 none, 0 gate, else de-esser"), (27, "gate state"), (28, "de-esser level"),
        (40, "strip selected"), (41, "dynamics selected"), (42, "channel copy state"), (43, "dynamics copy state"),
        (44, "compressor/limiter copy state"), (45, "channel isolation state"), (46, "dynamics isolation state"),
        (47, "height of the diagram area, 0 the field's")))


def _dynamics(selected, extra):
    """What every dynamics field shares: the compressor and limiter of the channel, its selection (selected),
    the copy and isolation states of the channel and of its compressor/limiter, the diagram's height."""
    parameters = COMPRESSOR + "Parameters\\"
    return _sorted((
        Property(8, path(value(parameters + "Compressor Ratio"))),
        Property(9, path(value(parameters + "Compressor Threshold"))),
        Property(14, path(value(parameters + "Limiter Threshold"))),
        Property(20, path(value(parameters + "Limiter On/Off"))),
        Property(21, path(value(parameters + "Compressor On/Off"))),
        Property(41, path(selected)),
        Property(42, path(CHANNEL + "Attributes\\Copy")),
        Property(44, path(COMPRESSOR + "Attributes\\Copy")),
        Property(45, path(isolation())),
        Property(46, path(isolation("Groups", "Dynamics"))),
        Property(47, const("Long", "56")),
    ) + tuple(extra))


def dynamics_curve():
    """The fader bays' field of an input strip: the gate or de-esser of the channel's "Dynamics" and its meters,
    the strip's selection and display mode."""
    parameters = DYNAMICS + "Parameters\\"
    meters = VIRTUAL_STRIP.replace("Attributes\\", "Meters\\")
    return Control("DynamicsCurve", (100, 56), _dynamics(STRIP + "Dynamics Selected", (
        Property(3, path(VIRTUAL_STRIP + "DisplayModeDynamics")),
        Property(13, path(value(parameters + "Gate Threshold"))),
        Property(23, path(value(parameters + "Gate On/Off"))),
        Property(24, path(value(parameters + "Deesser On/Off"))),
        Property(26, path(value(parameters + "Gate/Deesser"))),
        Property(27, path(meters + "Gate Meter\\Attributes\\Value")),
        Property(28, path(meters + "Deesser Meter\\Attributes\\Value")),
        Property(40, path(STRIP + "Strip Selected")),
        Property(43, path(DYNAMICS + "Attributes\\Copy")),
    )))


def _master(control, channel):
    """The master field control with its channel named in every path."""
    return control._replace(properties=tuple(
        prop._replace(source=path(prop.source.path.replace("%channel%", channel)))
        if isinstance(prop.source, base.Path) else prop for prop in control.properties))


def master_fields(suffix, channel, strip):
    """The equaliser, graphic-equaliser and dynamics fields of a master output: the HPF of its bus output, no
    low-pass filter, and neither gate nor de-esser (their lamps off)."""
    name = f"EQCurve{suffix}"
    eq = Control(name, (100, 75), _equalizer(
        name, MASTER_STRIP.format(strip=strip, selected="EQ Selected"),
        ((42, BUS_OUT + "HPF Frequency"), (44, BUS_OUT + "HPF On/Off")),
        isolation("Groups", "MISC", "ParameterGroups", "EQ"), (Property(47, path(LINK_SETUP)),)))
    dynamics = Control(f"DynamicsCurve{suffix}", (100, 75), _dynamics(
        MASTER_STRIP.format(strip=strip, selected="Dynamics Selected"),
        tuple(Property(number, const("Long", "0")) for number in (23, 24, 26))))
    geq = geq_curve(f"GEQCurve{suffix}", channel, MASTER_STRIP.format(strip=strip, selected="GEQ Selected"))
    return _master(eq, channel), geq, _master(dynamics, channel)


def bay_channel_fields():
    """The fields of the control bay's own channel (a bus): the selection of the bay, the HPF of the bus output,
    the graphic equaliser of the bus; the dynamics with the gate of the bus on the models of BUS_GATE_MODELS,
    without it (its lamps off) elsewhere."""
    eq = Control("EQCurveBusRovudivAdo", (100, 75), _equalizer(
        "EQCurveBusRovudivAdo", BAY + "EQ Selected",
        ((42, BUS_OUT + "HPF Frequency"), (44, BUS_OUT + "HPF On/Off")),
        isolation("Groups", "MISC", "ParameterGroups", "EQ"),
        (Property(3, path(VIRTUAL_STRIP + "DisplayModeEQ")),)))
    geq = geq_curve("GEQBusRovudivAdo", "%channel%", BAY + "GEQ Selected", link_setup=False)
    display = Property(3, path(VIRTUAL_STRIP + "DisplayModeDynamics"))
    dynamics = Control("DynamicsCurveBusRovudivAdo", (100, 75), _dynamics(
        BAY + "Dynamics Selected", (display,) + tuple(Property(number, const("Long", "0")) for number in (23, 24, 26))))
    gate = DYNAMICS + "Parameters\\"
    with_gate = Control("DynamicsCurveBusWithGateRovudivAdo", (100, 75), _dynamics(BAY + "Dynamics Selected", (
        display,
        Property(13, path(value(gate + "Gate Threshold"))),
        Property(23, path(value(gate + "Gate On/Off"))),
        Property(24, const("Long", "0")),
        Property(26, const("Long", "0")),
        Property(27, path(VIRTUAL_STRIP.replace("Attributes\\", "Meters\\") + "Gate Meter\\Attributes\\Value")),
        Property(43, path(DYNAMICS + "Attributes\\Copy")),
    )), products=BUS_GATE_MODELS)
    return eq, geq, (dynamics, with_gate)


IDS = {
    "ZelkEQCurveControl": EQ_IDS,
    "ZelkGEQCurveControl": GEQ_IDS,
    "ZelkDynamicsCurveControl": DYNAMICS_IDS,
}


def libraries():
    """{library: Library} of these definitions."""
    masters = [master_fields(*master) for master in MASTERS]
    eq, geq, dynamics = bay_channel_fields()
    return {
        "ZelkEQCurveControl": Library(EQ_IDS, (eq_curve(), eq) + tuple(fields[0] for fields in masters)),
        "ZelkGEQCurveControl": Library(GEQ_IDS, (geq,) + tuple(fields[1] for fields in masters)),
        "ZelkDynamicsCurveControl": Library(DYNAMICS_IDS, (dynamics_curve(),) + dynamics + tuple(
            fields[2] for fields in masters)),
    }


def register(held, chosen):
    """Adds these definitions to held ({library: Library}) and the names chosen here to chosen."""
    base.add_libraries(held, libraries())
    chosen.extend(CHOSEN)
