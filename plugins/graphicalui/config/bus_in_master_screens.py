"""The control bay's bus-in-master screen "BusInMaster", beside
graphicalui_content.py: the overview fields of the bay's own channel in one
row on the left, the master section on the right with the outputs Mix L,
Mix R and Mix C one above the other at rows 15, 115 and 215, each row with
its equaliser, graphic-equaliser and dynamics fields in the columns at x 400,
500 and 600, the master link marks in the 25-pixel rows between them, and the
bus band across the bay at row 295. The bus overview shows 32 buses on the
models of BUSES_32, 24 on the others and in the Ke1 folder; the channel's
dynamics field shows the gate of the bus on the models of BUS_GATE. The
channel's effect-unit field follows its dynamics in the second row, and its
dynamic-EQ overview stands on the models with dynamic-EQ units (DEQ_MODELS).

Chosen here, where the fields' descriptions give no place: the channel's
fields from the left at row 15 (its input overview in the first column with
its pan overview below it from row 60, the bus overview's 200 x 75
rectangle, then its output), its equaliser, graphic-equaliser and dynamics
fields in a second row at row 115 from the left, its effect-unit field after
them (x 300), its dynamic-EQ overview in a third row below its equaliser
(row 215), the master outputs in the
section's last column (x 700), the link marks below the master section's
equaliser, graphic-equaliser, dynamics and effect columns (x 400, 500, 600,
700), the Mix LR
marks between Mix L and Mix R (row 90), the Mix C marks between Mix R and
Mix C (row 190); the screen channel-based without a strip type (its fields
follow the bay's selected strip, whatever its type).
"""

SCREEN = "BusInMaster"
BUSES_32 = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"
BUSES_24 = "Ke1k,De2d,Ke3k"
BUS_GATE = "Ke5k,Ke7k"
NO_BUS_GATE = "Ta2,Ru2r,Ke1k,De2d,Ke3k,Zo4,Ze4v,Di6,Ta6r"

# The rows of the master outputs, and the link marks' rows between them.
MASTER_ROWS = (15, 115, 215)
MIX_LR_LINKS, MIX_C_LINKS = 90, 190

# (name, definition, left, top, width, height) of every field but the bus overview.
CHANNEL = (("InputOverview", "InputOverviewRovudivAdo", 0, 15, 100, 45),
           ("PanOverview", "PanOverviewRovudivAdo", 0, 60, 100, 42),
           ("BusPanOverview", "BusPanOverviewRovudivAdo", 300, 15, 100, 75))
MASTERS = tuple((name, f"{name}RovudivAdo", 700, top, 100, 75)
                for name, top in zip(("MixLBalanceOverview", "MixRBalanceOverview", "MixCPanOverview"), MASTER_ROWS))
# The processing fields of the channel in its second row, the dynamics by model.
CHANNEL_PROCESSING = (("EQCurveBus", "EQCurveBusRovudivAdo", 0, 115, 100, 75),
                      ("GEQBus", "GEQBusRovudivAdo", 100, 115, 100, 75))
CHANNEL_DYNAMICS = ("DynamicsCurveBus", 200, 115, 100, 75)
# The effect fields of the channel: the effect unit, and the dynamic EQ on the models that have one.
CHANNEL_FX = (("FXBus", "FXBusRovudivAdo", 300, 115, 75, 75),)
CHANNEL_DEQ = ("DEQOverviewBus", "DEQOverviewRovudivAdo", 0, 215, 100, 75)
DEQ_MODELS = "Ke1k,De2d,Ke3k,Ke5k,Ke7k"
# The processing fields of each master row: (field, column).
PROCESSING = (("EQCurve", 400), ("GEQCurve", 500), ("DynamicsCurve", 600))
MASTER_PROCESSING = tuple((f"{field}{mix}", f"{field}{mix}", left, top, 100, 75)
                          for mix, top in zip(("MixL", "MixR", "MixC"), MASTER_ROWS) for field, left in PROCESSING)
LINKS = (("MasterEQLinkMixLR", "MasterEQLinkMixLR", 400, MIX_LR_LINKS, 100, 25),
         ("MasterEQLinkMixC", "MasterEQLinkMixC", 400, MIX_C_LINKS, 100, 25),
         ("MasterGEQLinkMixLR", "MasterGEQLinkMixLR", 500, MIX_LR_LINKS, 100, 25),
         ("MasterGEQLinkMixC", "MasterGEQLinkMixC", 500, MIX_C_LINKS, 100, 25),
         ("MasterDynamicsLinkMixLR", "MasterDynamicsLinkMixLR", 600, MIX_LR_LINKS, 100, 25),
         ("MasterFXLinkMixLR", "MasterFXLinkMixLR", 700, MIX_LR_LINKS, 75, 25))
BAND = (("BusLinkOverview", "BusLinkOverview", 0, 295, 800, 12),)
BUS_OVERVIEW = ("BusOverview", 100, 15, 200, 75)

# The screen per folder ("" every model but Ke1): the bus overviews [(definition, products)], the channel's
# dynamics [(definition, products)] and the models of its dynamic-EQ overview (None: no dynamic-EQ overview).
VARIANTS = {
    "": ((("BusOverview 32 RovudivAdo", BUSES_32), ("BusOverview 24 RovudivAdo", BUSES_24)),
         (("DynamicsCurveBusRovudivAdo", NO_BUS_GATE), ("DynamicsCurveBusWithGateRovudivAdo", BUS_GATE)), DEQ_MODELS),
    "Ke1": ((("BusOverview 24 RovudivAdo", None),), (("DynamicsCurveBusRovudivAdo", None),), None),
}
