"""The encoder rows' screens of the fader bays, for graphicalui_content.py: the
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


def _encoder(types, row, bus, top):
    """One encoder's group: the send level to the bus, or its pan when the bus is stereo."""
    control = types["Control"]
    return types["Group"](conditions=(CONDITION.format(bus=bus),), alternatives=(
        types["Alternative"](("0",), control(f"{row} Bus Send", f"BusSend1-16{{{bus}}}", None, top, 100, 86)),
        types["Alternative"](("1",), control(f"{row} Bus Send Pan", f"BusSendPan1-16{{{bus}}}", None, top, 100, 86))))


def screens(types):
    """{screen name: Screen} with the namedtuples of graphicalui_content.py in types (by their names)."""
    screen = types["Screen"]
    return {
        "TactronixControlsScreen": screen(type="ChannelBased", strip_type="Input", per_strip_groups=(
            _encoder(types, "Upper", 1, 332), _encoder(types, "Lower", 2, 446))),
        "TactronixControlsScreenFastAssnAndFollow": screen(type="ChannelBased", strip_type="Input", per_strip_groups=(
            _encoder(types, "Upper", 1, 400),)),
    }
