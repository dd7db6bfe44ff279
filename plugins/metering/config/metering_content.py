"""The meter configuration as tables: the meter kinds (meterlinks.xml) and, per
channel type, the meter links (meters.xml). Shared by the generator
(content/metering.py) and its check (content/test/check_metering.py).

Models: None for every model, else the set of models a row serves. The Ke1
reads files of its own (its name is part of "Ke1k", so a ProductName cannot
single it out), and a row whose kind differs on the Ke1 names both.
"""

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
KE1 = frozenset({"Ke1"})
NOT_KE1 = frozenset(MODELS) - KE1

# name, table, decay rate (dB per second), class word when it differs from the name, models
LINK_TYPES = [
    ("DecayMeter", "Meter19Elements6HeadRoom", 25.0, None, None),
    ("MeterBridgeDecayMeter", "Meter256Elements", 25.0, None, None),
    ("SimpleMeter", "Meter19Elements6HeadRoom", None, None, None),
    ("SimpleMeterSmall", "Meter10Elements3HeadRoom", None, None, KE1),
    ("GrmMeter", "MeterGrm9Elems", None, None, None),
    ("GrmMeterSmall", "MeterGrm4Elems", None, None, KE1),
    ("DeesserGrmMeter", "MeterGrm5Elems", None, None, None),
    ("StereoSimpleMeter", "Meter19Elements6HeadRoom", None, None, NOT_KE1),
    ("StereoSimpleMeter", "Meter10Elements3HeadRoom", None, None, KE1),
    ("StereoGrmMeter", "MeterGrm9Elems", None, None, None),
    ("StereoGrmDeskMeter", "MeterGrm4Elems", None, "StereoGrmMeter", KE1),
    ("OvlMeter", "MeterOvl1Elem", None, None, None),
    ("StereoOvlMeter", "MeterOvl1Elem", None, None, None),
    ("GateMeter", None, None, None, None),
    ("DynamicEQOverviewMeterLink", "MeterDynamicEQOverview13Elems", None, "DynamicEQCompExpMeter", None),
    ("DynamicEQCompExpMeterLink", "MeterDynamicEQCompExp17Elems", None, "DynamicEQCompExpMeter", None),
    ("DynamicEQRelMeterLink", "MeterDynamicEQRelMeter6Elems", None, "DynamicEQRelMeter", None),
]

# The source selection of the input meters: the status setting and the
# sources it chooses among, in selection order.
SELECTION_PATH = "Status\\Categories\\Settings\\Parameters\\Input Meter Selection\\Attributes\\Value"
SELECTION = [("Input", "Input Meter"), ("Input", "Meter"), ("Fader", "Pre Fader Meter"), ("Fader", "After Fader Meter")]

FADER = ("Fader", "After Fader Meter")
COMPRESSOR = ("Compressor/Limiter", "Meter")

# channel type -> rows: link name, source ((function, parameter) or SELECTION), target,
# kind, models, the kind on the Ke1 when it differs
METER_LINKS = {
    "Input": [
        ("Input Gui Meter", SELECTION, "Gui Meter", "DecayMeter", None, None),
        ("Input MeterBridge Meter", SELECTION, "MeterBridge Meter", "MeterBridgeDecayMeter", None, None),
        ("Input Desk Meter", SELECTION, "Mono Meter", "SimpleMeter", None, "SimpleMeterSmall"),
        ("Input Desk Meter On Control Bay Left", SELECTION, "Stereo Meter Left", "SimpleMeter", NOT_KE1, None),
        ("Input Desk Meter On Control Bay Right", SELECTION, "Stereo Meter Right", "SimpleMeter", NOT_KE1, None),
        ("Input Grm Meter", COMPRESSOR, "Grm Meter", "GrmMeter", None, "GrmMeterSmall"),
        ("Input Grm Meter On Control Bay Left", COMPRESSOR, "Grm Meter Left", "GrmMeter", NOT_KE1, None),
        ("Input Grm Meter On Control Bay Right", COMPRESSOR, "Grm Meter Right", "GrmMeter", NOT_KE1, None),
        ("Deesser Grm Meter", ("Dynamics", "Meter"), "Deesser Meter", "DeesserGrmMeter", None, None),
        ("Input Gate Meter", ("Dynamics", "Gate Meter"), "Gate Meter", "GateMeter", None, None),
        ("Input Overload Meter", ("Input", "Input Meter"), "Overload Meter", "OvlMeter", None, None),
        ("Input Overload Meter On Control Bay Left", ("Input", "Input Meter"), "Overload Meter Left", "OvlMeter",
         NOT_KE1, None),
        ("Input Overload Meter On Control Bay Right", ("Input", "Input Meter"), "Overload Meter Right", "OvlMeter",
         NOT_KE1, None),
    ],
    "Bus": [
        ("Bus Gui Meter", FADER, "Gui Meter", "DecayMeter", None, None),
        ("Bus MeterBridge Meter", FADER, "MeterBridge Meter", "MeterBridgeDecayMeter", None, None),
        ("Bus Desk Meter", FADER, "Stereo Meter", "StereoSimpleMeter", NOT_KE1, None),
        ("Bus Desk Meter", FADER, "Mono Meter", "SimpleMeterSmall", KE1, None),
        ("Bus Grm Meter", COMPRESSOR, "Grm Meter", "StereoGrmMeter", None, None),
        ("Bus Grm Desk Meter", COMPRESSOR, "Grm Desk Meter", "StereoGrmDeskMeter", KE1, None),
        ("Bus Overload Meter", FADER, "Gui Overload Meter", "OvlMeter", None, None),
        ("Bus Overload Desk Meter", FADER, "Overload Meter", "OvlMeter", KE1, None),
        ("Bus Gate Meter", ("Dynamics", "Gate Meter"), "Gate Meter", "GateMeter", frozenset({"Ke5k", "Ke7k"}), None),
    ],
    "Mix": [
        ("Master Desk Meter", FADER, "Mono Meter", "SimpleMeter", None, None),
        ("Input Grm Meter", COMPRESSOR, "Grm Meter", "GrmMeter", None, None),
        ("Input Overload Meter", FADER, "Overload Meter", "OvlMeter", None, None),
        ("Input MeterBridge Meter", FADER, "MeterBridge Meter", "MeterBridgeDecayMeter", None, None),
    ],
    "Monitor": [
        (f"Monitor {unit} {side}{ovl}", (f"Monitor{unit}", f"Meter {side[0]}"), f"{unit} Meter {side}{ovl}",
         "OvlMeter" if ovl else "SimpleMeter", None, None)
        for ovl in ("", " Ovl") for unit in ("A", "B") for side in ("Left", "Right")
    ],
    "DynamicEQ": [
        row
        for band in range(1, 5)
        for row in (
            (f"DEQ{band} Comp Meter", ("DynamicEQ", f"DEQ{band} Comp Meter"), f"DEQ{band} Comp Meter",
             "DynamicEQOverviewMeterLink", None, None),
            (f"DEQ{band} Exp Meter", ("DynamicEQ", f"DEQ{band} Exp Meter"), f"DEQ{band} Exp Meter",
             "DynamicEQOverviewMeterLink", None, None),
            (f"DEQ{band} CompExp Overview Meter", ("DynamicEQ", f"DEQ{band} CompExp Meter"),
             f"DEQ{band} CompExp Overview Meter", "DynamicEQOverviewMeterLink", None, None),
            (f"DEQ{band} CompExp Meter", ("DynamicEQ", f"DEQ{band} CompExp Meter"), f"DEQ{band} CompExp Meter",
             "DynamicEQCompExpMeterLink", None, None),
            (f"DEQ{band} Rel Meter", ("DynamicEQ", f"DEQ{band} Rel Meter"), f"DEQ{band} Rel Meter",
             "DynamicEQRelMeterLink", None, None),
        )
    ],
}

# The channel types of the mixer whose channels take the links of another key.
KEY_OF_TYPE = {"Master": "Mix"}

# The classes the kinds' class words select, as the plug-in reads them; a
# word missing here makes no link.
CLASSES = {
    "MeterBridgeDecayMeter": "DecayMeterLink", "DecayMeter": "DecayMeterLink",
    "SimpleMeter": "SimpleMeterLink", "SimpleMeterSmall": "SimpleMeterLink",
    "GrmMeter": "GrmMeterLink", "GrmMeterSmall": "GrmMeterLink", "DeesserGrmMeter": "GrmMeterLink",
    "StereoSimpleMeter": "StereoMeterLink", "StereoGrmMeter": "StereoGrmMeterLink",
    "OvlMeter": "DelayedPeakMeterLink", "GateMeter": "GateMeterLink",
    "DynamicEQCompExpMeter": "DynamicEQ_MeterLink", "DynamicEQRelMeter": "DynamicEQ_Rel_MeterLink",
}
