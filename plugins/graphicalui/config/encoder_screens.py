"""The encoder rows' screens of the fader bays, beside graphicalui_content.py: the
Tactronix area's "TactronixControlsScreen" (every model but Ke1: two encoders
a strip, an upper row at top 332 and a lower row at top 446) and
"TactronixControlsScreenFastAssnAndFollow" (Ke1: one encoder a strip, at top
400). Each encoder of a strip is one conditional control group of bus sends
whose bus the plug-in "TCXEncoderAssign" rewrites: the first condition names
the bus's "<n> Bus Pan" of the strip's channel, whose "Valid" (the bus is
stereo) shows the send's pan, otherwise its level. Per strip the groups are
numbered upper first: "Conditional Controls 1" (strip 1, upper), 2 (strip 1,
lower), 3 (strip 2, upper), ...; on Ke1 one a strip. The rows of
plugins/tcxencoderassign/config/encoder_rows.tsv name them so, and the
status table's "Default Mode Values" show bus 1 on the upper row and bus 2 on
the lower one, as these groups start.
"""

CONDITION = "Mixer\\Channels\\%channel%\\Functions\\Assign\\Parameters\\{bus} Bus Pan\\Attributes\\Valid"
# The windows of the Tactronix area: the touch screen with the encoders' displays below it.
WINDOWS = {"TactronixControlsScreen": (800, 600), "TactronixControlsScreenFastAssnAndFollow": (1600, 525)}

# The encoder rows of each screen, upper first: (row, bus, top); each one a
# conditional group per strip, its send level to the bus or its pan when the
# bus is stereo (CONDITION).
ENCODERS = {
    "TactronixControlsScreen": (("Upper", 1, 332), ("Lower", 2, 446)),
    "TactronixControlsScreenFastAssnAndFollow": (("Upper", 1, 400),),
}
