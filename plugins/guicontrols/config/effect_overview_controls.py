"""The effect fields of the overview screens, for controls_content.py (which
adds them to its LIBRARIES through register): the effect-unit field
(ZelkFXControl: the unit a strip feeds, its algorithm and state) and the
dynamic-EQ overview (ZelkPelmar901OverviewControl: the dynamic-EQ unit
inserted into the channel, one meter per band).

The fader bays' overview column of an input strip shows "FX" beside the
equaliser's curve drawn small while its virtual strip's "ShowFXField" is 1,
and "DEQOverview" beside the dynamics drawn small while its "ShowDEQField" is
1 (plugins/graphicalui/config/strip_overview_screens.py). The control bay's
bus-in-master screen shows the fields of the bay's own channel,
"FXBusRovudivAdo" and "DEQOverviewRovudivAdo", which read the selection of
the bay and have no strip border (bus_in_master_screens.py).

Effect units 5 to 8 exist on the models of EIGHT_EFFECTS only; dynamic-EQ
units 1 to 8 on those of DEQ_MODELS, 9 to 16 on those of DEQ_16_MODELS.

Each library's id table is IDS[library], transcribed from the library's
control class.
"""

from content import descriptions

base = descriptions.table_module("guicontrols", "controls_content")
Control, Property, Library = base.Control, base.Property, base.Library
const, path = base.const, base.path
fader = descriptions.table_module("guicontrols", "strip_overview_controls")

CHOSEN = ["the names DEQOverview and DEQOverviewRovudivAdo of the dynamic-EQ overview's definitions",
          "the abbreviations of the algorithms (Effects Abbreviation Small and Large of system/tables/GuiTables.xml)"]

CHANNEL = fader.CHANNEL
STRIP = fader.STRIP
VIRTUAL_STRIP = fader.VIRTUAL_STRIP
BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
EFFECT = "Mixer\\Effects\\{}\\Attributes\\{}"
EFFECT_ISOLATION = "Isolation\\Trees\\Snapshot\\Effects\\{}\\Attributes\\IsolationState"
DEQ_BAND = "Mixer\\Effects\\{} DynamicEQ\\Functions\\DynamicEQ\\Parameters\\DEQ{} {}\\Attributes\\AudioValue"
EIGHT_EFFECTS = fader.EIGHT_EFFECTS
# The models with dynamic-EQ units, and those with sixteen of them.
DEQ_MODELS = ("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k")
DEQ_16_MODELS = ("Ke5k", "Ke7k")


def _longs(rows):
    return tuple((number, "long", meaning) for number, meaning in rows)


def _sorted(rows):
    return tuple(sorted(rows, key=lambda row: row.id))


# --- The effect-unit field ---------------------------------------------------------------------------------------
FX_IDS = _longs(((1, "strip selected: side bars"), (2, "FX selected: 1"), (3, "drawn small: non-zero"))) + (
    (7, "string", "number of the unit shown, as text"),) + _longs(((8, "effect connection active"),)) + _longs(
    (11 + k, f"on/off of unit {k + 1}") for k in range(8)) + tuple(
    (21 + k, "string", f"algorithm abbreviation of unit {k + 1}") for k in range(8)) + _longs(
    ((29, "copy state of the strip"),)) + _longs(
    (30 + k, f"copy state of unit {k + 1}") for k in range(8)) + _longs(
    ((40, "isolation state of the strip"),)) + _longs(
    (41 + k, f"isolation state of unit {k + 1}") for k in range(8))


def _units(first, source, conversion=None):
    """One property per effects unit from id first: source(n) of unit n, units 5 to 8 on EIGHT_EFFECTS."""
    return tuple(Property(first + k, path(source(k + 1)), conversion, products=EIGHT_EFFECTS if k >= 4 else None)
                 for k in range(8))


def fx_field(name, size, small, selected, abbreviations, strip_marks):
    """An effect-unit field: its selection (selected), drawn small or at its size (not fed), the abbreviation table
    of its size; strip_marks: with the strip's border and the copy states of the strip and the units."""
    rows = (
        Property(2, path(selected)),
        Property(7, path(VIRTUAL_STRIP + "EffectToDisplay")),
        Property(8, path(VIRTUAL_STRIP + "EffectConnectionActive")),
        Property(40, path(fader.isolation())),
    ) + _units(11, lambda n: EFFECT.format(n, "On/Off")) + _units(
        21, lambda n: EFFECT.format(n, "Algorithm"), (abbreviations, "KeyToStringValue")) + _units(
        41, EFFECT_ISOLATION.format)
    if small:
        rows += (Property(3, const("Long", "1")),)
    if strip_marks:
        rows += (Property(1, path(STRIP + "Strip Selected")), Property(29, path(CHANNEL + "Attributes\\Copy"))) + \
            _units(30, lambda n: EFFECT.format(n, "Copy"))
    return Control(name, size, _sorted(rows))


# --- The dynamic-EQ overview -------------------------------------------------------------------------------------
DEQ_OVERVIEW_IDS = _longs(((2, "kept"),)) + ((3, "string", "name of the effect inserted in the channel"),) + _longs(
    ((4, "kept"), (5, "kept"), (6, "kept"), (7, "kept"))) + (
    (28, "string", "logo image list while a dynamic EQ is inserted"),
    (29, "string", "logo image list while none is")) + _longs(
    ((36, "logo x"), (37, "logo y"), (40, "strip selected: left bar"), (41, "dynamic EQ selected: 1"),
     (42, "channel copy state"), (43, "channel isolation state"))) + _longs(
    (100 + 4 * k + j, f"on/off of band {j + 1} of dynamic-EQ unit {k + 1}") for k in range(16) for j in range(4)) + \
    _longs((164 + 4 * k + j, f"overview meter of band {j + 1} of dynamic-EQ unit {k + 1}")
           for k in range(16) for j in range(4)) + _longs(
    (300 + k, f"isolation state of dynamic-EQ unit {k + 1}") for k in range(16)) + _longs(
    (400 + k, f"copy state of dynamic-EQ unit {k + 1}") for k in range(16))


def _deq_units():
    """The properties of the sixteen dynamic-EQ units: the bands' on/off and overview meters, the isolation and
    copy states; units 1 to 8 on DEQ_MODELS, 9 to 16 on DEQ_16_MODELS."""
    rows = []
    for k in range(16):
        unit, products = k + 1, DEQ_MODELS if k < 8 else DEQ_16_MODELS
        rows += [Property(100 + 4 * k + j, path(DEQ_BAND.format(unit, j + 1, "On/Off")), products=products)
                 for j in range(4)]
        rows += [Property(164 + 4 * k + j, path(DEQ_BAND.format(unit, j + 1, "CompExp Overview Meter")),
                          products=products) for j in range(4)]
        rows += [Property(300 + k, path(EFFECT_ISOLATION.format(f"{unit} DynamicEQ")), products=products),
                 Property(400 + k, path(EFFECT.format(f"{unit} DynamicEQ", "Copy")), products=products)]
    return tuple(rows)


def deq_overview(name, size, selected, extra):
    """A dynamic-EQ overview of the channel: its selection (selected) and the properties of extra."""
    return Control(name, size, _sorted((
        Property(3, path(CHANNEL + "Attributes\\InsertedEffectName")),
        Property(41, path(selected)),
        Property(42, path(CHANNEL + "Attributes\\Copy")),
        Property(43, path(fader.isolation())),
    ) + tuple(extra) + _deq_units()))


IDS = {
    "ZelkFXControl": FX_IDS,
    "ZelkPelmar901OverviewControl": DEQ_OVERVIEW_IDS,
}


def libraries():
    """{library: Library} of these definitions."""
    return {
        "ZelkFXControl": Library(FX_IDS, (
            fx_field("FX", (43, 55), True, STRIP + "FX Selected", "Effects Abbreviation Small", True),
            fx_field("FXBusRovudivAdo", (75, 75), False, BAY + "FX Selected", "Effects Abbreviation Large", False))),
        "ZelkPelmar901OverviewControl": Library(DEQ_OVERVIEW_IDS, (
            deq_overview("DEQOverview", (50, 56), STRIP + "DynamicEQ Selected",
                         (Property(40, path(STRIP + "Strip Selected")),)),
            deq_overview("DEQOverviewRovudivAdo", (100, 75), BAY + "DynamicEQ Selected", (
                Property(28, const("String", "Pelmar Logo ON")), Property(29, const("String", "Pelmar Logo OFF")),
                Property(36, const("Long", "51")), Property(37, const("Long", "32")))))),
    }


def register(held, chosen):
    """Adds these definitions to held ({library: Library}) and the names chosen here to chosen."""
    base.add_libraries(held, libraries())
    chosen.extend(CHOSEN)
