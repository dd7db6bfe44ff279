"""The overview column of the fader bays' input strips, beside
graphicalui_content.py: the screen "DefaultDazedazo" places per strip, in one
column 100 pixels wide, the input section at rows 0 to 45, the equaliser's
curve at rows 45 to 100, the dynamics at rows 100 to 156, the bus sends at
rows 156 to 253 (32 buses on the models of BUSES_32, 24 on the others and in
the Ke1 folder), the pan section at rows 253 to 295 and the link band at rows
295 to 307.

The input section is one conditional control group on the channel's
"Wireless Vendor": the input overview for an empty vendor and for "Corvel",
the wireless input overview of the vendor for "SHURE" and "SENNHEISER". Each
alternative has a name of its own, so that a change between two vendors of
the same field replaces the field rather than keeping a stale one.

The equaliser's row follows the virtual strip's "ShowFXField": 0 shows the
curve across the column ("Regular EQ"), 1 the curve in the left 57 pixels
("Small EQ", which the strip's "DisplayModeEQ" draws without its right bar)
and the effect-unit field "FX" in the right 43, whose small drawing has its
right bar only. The dynamics' row follows "ShowDEQField" the same way: 0 the
dynamics across the column ("Regular Dynamics"), 1 the dynamic-EQ overview
("DynamicEQ", its left bar only) in the left 50 pixels and the dynamics drawn
small ("Small Dynamics", its right bar only) in the right 50. Each place is a
group of its own (the curve's, the effect field's, the dynamics', the
dynamic EQ's), so that a strip's groups stand in the column's order: the
input section, the equaliser, the effect unit, the dynamics, the dynamic EQ.
The widths beside the fields' own sizes (43 x 55 and 50 x 56) are chosen
here.
"""

BUSES_32 = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"
BUSES_24 = "Ke1k,De2d,Ke3k"
WIRELESS_VENDOR = "Mixer\\Channels\\%channel%\\Functions\\Input\\Parameters\\Wireless Vendor\\Attributes\\AudioValue"
SHOW_FX = "VirtualDesk\\Strips\\%channel%\\Attributes\\ShowFXField"
SHOW_DEQ = "VirtualDesk\\Strips\\%channel%\\Attributes\\ShowDEQField"

# The input section's alternatives: (vendor, placed name, definition).
INPUT_SECTIONS = (
    ("", "InputOverview", "InputOverview"),
    ("Corvel", "InputOverview Corvel", "InputOverview"),
    ("SHURE", "WirelessInputOverview SHURE", "WirelessInputOverview SHURE"),
    ("SENNHEISER", "WirelessInputOverview SENNHEISER", "WirelessInputOverview SENNHEISER"),
)
INPUT_ROWS = (0, 45)
# The rows that follow the strip's effect fields: (condition, [(place's alternatives: (value, name, definition,
# left, width))]), the row's top and height.
EQ_ROW = (SHOW_FX, ((("0", "Regular EQ", "EQCurve", 0, 100), ("1", "Small EQ", "EQCurve", 0, 57)),
                    (("1", "FX", "FX", 57, 43),)), 45, 55)
DYNAMICS_ROW = (SHOW_DEQ, ((("0", "Regular Dynamics", "DynamicsCurve", 0, 100),
                            ("1", "Small Dynamics", "DynamicsCurve", 50, 50)),
                           (("1", "DynamicEQ", "DEQOverview", 0, 50),)), 100, 56)
BUS_ROWS = (156, 97)
PAN = ("PanOverview", "PanOverview", 253, 42)
LINK = ("ChannelLinkOverview", "ChannelLinkOverview", 295, 12)

SCREEN = "DefaultDazedazo"
# The bus sends per folder ("" every model but Ke1): [(definition, products)].
BUS_SENDS = {"": (("BusOverview 32", BUSES_32), ("BusOverview 24", BUSES_24)), "Ke1": (("BusOverview 24", None),)}
