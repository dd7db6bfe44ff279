"""The effect fields of the overview screens, beside controls_content.py
(content/guicontrols_fields.py makes them from these rows): the effect-unit field
(ZelkFXControl: the unit a strip feeds, its algorithm and state) and the
dynamic-EQ overview (ZelkPelmar901OverviewControl: the dynamic-EQ unit
inserted into the channel, one meter per band).

The fader bays' overview column of an input strip shows "FX" beside the
equaliser's curve drawn small while its virtual strip's "ShowFXField" is 1,
and "DEQOverview" beside the dynamics drawn small while its "ShowDEQField" is
1 (plugins/graphicalui/config/strip_overview_screens.py). The control bay's
bus-in-master screen shows the fields of the bay's own channel,
"FXBusRovudivAdo" and "DEQOverviewRovudivAdo", which read the selection of
the bay and have no strip border (bus_in_master_screens.py). The master
processing page shows each master output's effect-unit field ("FXMixL",
"FXMixR", "FXMixC", 75 x 75: the master's own virtual strip, the FX selection
of the master strips 9 to 11 of "Bay 4", as the other master fields read it)
and, on the models with dynamic-EQ units, its dynamic-EQ overview
("DEQOverviewMixL" ..., 50 x 75).

Effect units 5 to 8 exist on the models of EIGHT_EFFECTS only; dynamic-EQ
units 1 to 8 on those of DEQ_MODELS, 9 to 16 on those of DEQ_16_MODELS.

Each library's id table is IDS[library], transcribed from the library's
control class.
"""

from .strip_overview_controls import CHANNEL, EIGHT_EFFECTS, STRIP, VIRTUAL_STRIP

CHOSEN = ["the names DEQOverview and DEQOverviewRovudivAdo of the dynamic-EQ overview's definitions",
          "the abbreviations of the algorithms (Effects Abbreviation Small and Large of system/tables/GuiTables.xml)"]

BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
EFFECT = "Mixer\\Effects\\{}\\Attributes\\{}"
EFFECT_ISOLATION = "Isolation\\Trees\\Snapshot\\Effects\\{}\\Attributes\\IsolationState"
DEQ_BAND = "Mixer\\Effects\\{} DynamicEQ\\Functions\\DynamicEQ\\Parameters\\DEQ{} {}\\Attributes\\AudioValue"
# A band's meter as its cell, on the virtual desk's effect of the unit (deq_controls.UNIT_METER).
DEQ_METER = "VirtualDesk\\Effects\\{} DynamicEQ\\Meters\\DEQ{} {}\\Attributes\\Value"
# The models with dynamic-EQ units, and those with sixteen of them.
DEQ_MODELS = ("Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k")
DEQ_16_MODELS = ("Ke5k", "Ke7k")
# The master outputs' fields: (suffix, channel, master strip); the selection of a master strip's function.
MASTERS = (("MixL", "Mix L", 9), ("MixR", "Mix R", 10), ("MixC", "Mix C", 11))
MASTER_STRIP = "GraphicalUI\\Bays\\Bay 4\\Strips\\Strip {strip}\\Attributes\\{selected}"


# --- The effect-unit field ---------------------------------------------------------------------------------------
FX_IDS = ((1, "strip selected: side bars"), (2, "FX selected: 1"), (3, "drawn small: non-zero")) + (
    (7, "string", "number of the unit shown, as text"),) + ((8, "effect connection active"),) + tuple(
    (11 + k, f"on/off of unit {k + 1}") for k in range(8)) + tuple(
    (21 + k, "string", f"algorithm abbreviation of unit {k + 1}") for k in range(8)) + (
    ((29, "copy state of the strip"),)) + tuple(
    (30 + k, f"copy state of unit {k + 1}") for k in range(8)) + (
    ((40, "isolation state of the strip"),)) + tuple(
    (41 + k, f"isolation state of unit {k + 1}") for k in range(8))


# --- The dynamic-EQ overview -------------------------------------------------------------------------------------
DEQ_OVERVIEW_IDS = ((2, "kept"),) + ((3, "string", "name of the effect inserted in the channel"),) + (
    ((4, "kept"), (5, "kept"), (6, "kept"), (7, "kept"))) + (
    (28, "string", "logo image list while a dynamic EQ is inserted"),
    (29, "string", "logo image list while none is")) + (
    ((36, "logo x"), (37, "logo y"), (40, "strip selected: left bar"), (41, "dynamic EQ selected: 1"),
     (42, "channel copy state"), (43, "channel isolation state"))) + tuple(
    (100 + 4 * k + j, f"on/off of band {j + 1} of dynamic-EQ unit {k + 1}") for k in range(16) for j in range(4)) + \
    tuple((164 + 4 * k + j, f"overview meter of band {j + 1} of dynamic-EQ unit {k + 1}")
           for k in range(16) for j in range(4)) + tuple(
    (300 + k, f"isolation state of dynamic-EQ unit {k + 1}") for k in range(16)) + tuple(
    (400 + k, f"copy state of dynamic-EQ unit {k + 1}") for k in range(16))


IDS = {
    "ZelkFXControl": FX_IDS,
    "ZelkPelmar901OverviewControl": DEQ_OVERVIEW_IDS,
}

