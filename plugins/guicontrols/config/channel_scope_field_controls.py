"""The channel scope field of the control bay's Tactronix row, beside
controls_content.py: "ChannelScopeConfigControl" (ZelkChannelScopeConfigControl,
300 x 86, every model but Ke1: the scope map of up to five bays and the VCA
scope marks) and "ChannelScopeConfigControlKe1" (ZelkChannelScopeConfigControlKe1,
200 x 86: Ke1's fixed map of one fader bay and the control bay). Both draw
from the channel scope model of the snapshot status.

IDS[library] is each library's id table; content/guicontrols_fields.py makes
the definitions from these rows.
"""

SCOPE = "Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\"
SNAPSHOT_SCOPE = "Status\\Categories\\Snapshot\\Parameters\\Snapshot Scope\\Attributes\\"
SYSTEM_INFORMATION = "Status\\Categories\\System Information\\Parameters\\"
PRODUCT_NAME = SYSTEM_INFORMATION + "Product Information\\Attributes\\Name"
EXPANDED_CHANNEL_MODE = SYSTEM_INFORMATION + "Core\\Attributes\\Expanded Channel Mode"

# (id, value type, attribute of the channel scope or whole path, meaning), by the bays they serve.
PER_BAY = tuple((first + k, "longarray", f"Bay{k + 1}{kind}", f"{meaning} of bay {k + 1}") for first, kind, meaning in (
    (2, "ChannelSelections", "channel selections"), (7, "BusSelections", "bus selections"),
    (14, "BusTypes", "bus types")) for k in range(5))
ROWS = tuple(sorted((
    (1, "long", "ConfigActive", "configuration active"), (12, "stringarray", "Layers", "layer names"),
    (13, "long", "SelectionLed", "selection LED; kept, not drawn"), (19, "long", "BayCount", "bay count; kept"),
    (20, "long", EXPANDED_CHANNEL_MODE, "expanded channel mode"), (21, "string", PRODUCT_NAME, "product name")) + (
    PER_BAY) + tuple((22 + k, "long", SNAPSHOT_SCOPE + f"VCA VCA {flag}", f"VCA {word} scope flag")
                     for k, (flag, word) in enumerate((("LABEL", "label"), ("FADER", "fader"), ("ASSIGN", "assign"))))))
# Ke1's class takes the first two bays and neither the expanded channel mode nor the VCA flags.
KE1_LEFT_OUT = {4, 5, 6, 9, 10, 11, 16, 17, 18, 20, 22, 23, 24}
ROWS_KE1 = tuple(row for row in ROWS if row[0] not in KE1_LEFT_OUT)

FIELD = "ZelkChannelScopeConfigControl"
FIELD_KE1 = "ZelkChannelScopeConfigControlKe1"
IDS = {FIELD: tuple((number, kind, meaning) for number, kind, _, meaning in ROWS),
       FIELD_KE1: tuple((number, kind, meaning) for number, kind, _, meaning in ROWS_KE1)}
