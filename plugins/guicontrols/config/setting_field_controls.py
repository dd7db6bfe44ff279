"""The setting and status fields, beside field_controls.py
(content/guicontrols_fields.py makes the definitions from these rows): the
overview's current show (ZelkCurrentShowControl), a graphic-EQ band's boost
value (ZelkBoostValueControl), the menu's date and time panel
(ZelkDateTimeControl), the time, text and configuration fields
(ZelkTimeControl, ZelkTextControl, ZelkConfigControl), the knob value and
value fields (ZelkKnobValueOnOffControl, ZelkValueControl), the gate's hi-cut
and gate/de-esser fields (ZelkGateLPFControl,
ZelkGateDeesserSelectionControl), the selection, function-group and
input-select fields (ZelkSelectionControl, ZelkFunctionGroupControl,
ZelkInputSelectControl) and the network page's IP-configuration and mirroring
fields (ZelkIPConfigControl, ZelkMirroringMasterSlaveControl).

The control bay's Tactronix row places the channel's delay, gate time, gate
filter, gate selection, input selection and EQ on/off fields
(plugins/graphicalui/config/tactronix_screens.py); the others are control
types, bound as their fields are meant to be, for the pages that will place
them.
Each library's id table is IDS[library], transcribed from its control class.
A definition is (name, size, {id: value}): a value ("const", type, text), or
("path", attribute path) with optionally a conversion (table, type); the
time fields are rows of TIMES.
"""

CHANNEL = "Mixer\\Channels\\%channel%\\"
FUNCTIONS = CHANNEL + "Functions\\"
BAY = "GraphicalUI\\Bays\\Bay %bay%\\Attributes\\"
GEQ_BAND = "Mixer\\Effects\\%channel% Graphic Equalizer\\Functions\\Graphic EQ +15/-15\\Parameters\\1 Band\\Attributes\\"

CHOSEN = ["the setting fields' definitions' names, their descriptions and which of the fields the Parts list "
          "stand for them (the delay, the gate's times, the channel label, the device network's address, the "
          "delay unit); the selector pictures' texts and the tables GEQGain12, GUIGateDeesser, GUIInputSelect "
          "and GUIDelayUnit"]

# --- Id tables ---------------------------------------------------------------------------------------------------

CURRENT_SHOW_IDS = (
    (1, "string", "the current show; its file name is shown, a name beginning with \"__\" as none"),
    (2, "string", "the incoming time code"),
    (3, "long", "non-zero: the time code instead of the show's name"),
    (4, "string", "the time code's base"),
    (5, "long", "exactly 1: the show's name hidden"),
)

BOOST_VALUE_IDS = (
    (1, "string", "brightness of the label's colour"),
    (2, "string", "colour name while touched"),
    (3, "long", "non-zero: the band's fader is touched"),
    (4, "string", "the band's gain as text"),
)

DATE_TIME_IDS = (
    (1, "string", "the date"),
    (2, "string", "the time"),
    (9, "long", "exactly 1: the set-up is active"),
)

TIME_IDS = (
    (1, "long", "strip number, for alternating brightness"),
    (2, "long", "zebra: non-zero alternates the brightness by the strip number"),
    (3, "string", "colour group"),
    (4, "string", "brightness"),
    (5, "long", "separator; stored, not drawn"),
    (6, "long", "the section's on/off"),
    (7, "long", "value type: 0 long, 1 double, 2 text, -1 none"),
    (8, "long", "the time in ms"),
    (9, "double", "the time in ms"),
    (10, "long", "picture cell, -1 no picture"),
    (11, "string", "picture list while active"),
    (12, "string", "picture list while not"),
    (13, "string", "description"),
    (14, "string", "sub-description"),
    (15, "long", "switch state, -1 no switch key, 1 on"),
    (16, "string", "switch label when off (an image list with id 27)"),
    (17, "string", "switch label when on (an image list with id 27)"),
    (18, "long", "switch active: 1"),
    (19, "long", "the parameter's copy state"),
    (20, "long", "the switch's copy state"),
    (21, "long", "the parameter's isolation state"),
    (22, "long", "exactly 1: fine resolution"),
    (23, "string", "the value's text (type 2)"),
    (24, "string", "the text's unit"),
    (25, "string", "function-group label"),
    (26, "long", "delay unit: 1 metres, 2 feet, any other time"),
    (27, "long", "non-zero: the switch from images"),
    (28, "string", "background image list while not active"),
    (29, "string", "background image list while active"),
    (30, "long", "non-zero: the background from images"),
)

TEXT_IDS = (
    (1, "long", "strip number: brightness by parity"),
    (2, "string", "colour group"),
    (3, "long", "active"),
    (4, "long", "value type: 0 long, 1 double, 2 text, 3 text array, 4 long array, 5 double array, -1 no box"),
    (5, "long", "the long"),
    (6, "double", "the double"),
    (7, "string", "the text; \"_Invalid\" shows none"),
    (8, "string", "description"),
    (9, "string", "sub-description"),
    (10, "long", "separator; stored, not drawn"),
    (11, "long", "index into the array"),
    (12, "stringarray", "the texts"),
    (13, "longarray", "the longs"),
    (14, "doublearray", "the doubles"),
    (15, "long", "stored, not drawn"),
    (16, "string", "the value's font"),
    (17, "long", "switch state, -1 none, 1 on"),
    (18, "long", "exactly 1: the switch key shown"),
    (19, "string", "switch label when off"),
    (20, "string", "switch label when on"),
    (21, "long", "exactly 1: the switch active"),
    (22, "string", "value-box image list while not active"),
    (23, "string", "value-box image list while active"),
    (24, "long", "non-zero: the value box from images"),
    (25, "string", "background image list while not active"),
    (26, "string", "background image list while active"),
    (27, "long", "non-zero: the background from images"),
    (28, "string", "switch image list when off"),
    (29, "string", "switch image list when on"),
    (30, "long", "non-zero: the switch from ids 28 and 29"),
    (31, "long", "1: the description drawn inactive"),
    (32, "long", "the description's copy state"),
    (33, "long", "stored, not drawn"),
    (34, "long", "the description's isolation state"),
    (35, "long", "stored, not drawn"),
)

CONFIG_IDS = (
    (1, "long", "strip number: brightness by parity"),
    (2, "string", "colour group"),
    (3, "long", "active"),
    (4, "long", "1: being configured; -1 no value box and no key"),
    (5, "string", "the value; \"_Invalid\" shows none"),
    (6, "long", "1: the configuration is locked"),
    (7, "string", "description"),
    (8, "string", "sub-description"),
    (9, "long", "separator; stored, not drawn"),
    (10, "string", "characters shown as blanks"),
    (11, "string", "the knob's description"),
    (12, "long", "the parameter's copy state"),
    (13, "long", "the parameter's isolation state"),
    (14, "string", "the value's font"),
    (15, "long", "non-zero: the \"ON\" key of a VCA-enable field"),
    (16, "string", "value-box image list while not configured"),
    (17, "string", "value-box image list while configured"),
    (18, "long", "non-zero: the value box from images"),
    (19, "string", "background image list while not active"),
    (20, "string", "background image list while active"),
    (21, "long", "non-zero: the background from images"),
    (22, "string", "key image list while not configured"),
    (23, "string", "key image list while configured"),
    (24, "long", "non-zero: the key from images"),
    (25, "long", "non-zero: the value box drawn plain, not blended"),
    (26, "string", "text colour while not configured"),
    (27, "string", "text colour while configured"),
    (28, "long", "non-zero: the text colour from ids 26 and 27"),
)

KNOB_VALUE_IDS = (
    (1, "long", "strip number, for alternating brightness"),
    (2, "long", "zebra: non-zero alternates the brightness by the strip number"),
    (3, "string", "colour group"),
    (4, "string", "brightness"),
    (5, "long", "separator; stored, not drawn"),
    (6, "long", "active: exactly 1 lights the description"),
    (7, "long", "value type: 0 long, 1 double, 2 text, -1 no box"),
    (8, "long", "the long"),
    (9, "double", "the double"),
    (10, "string", "description"),
    (11, "string", "the value's description"),
    (12, "string", "units; stored, not drawn"),
    (13, "long", "switch state, -1 no switch key, 1 on"),
    (14, "string", "switch label when off (an image list with id 26)"),
    (15, "string", "switch label when on (an image list with id 26)"),
    (16, "long", "switch active: 1"),
    (17, "string", "the text"),
    (18, "long", "non-zero: the text in \"GREY Dark\""),
    (19, "string", "the value's font"),
    (20, "string", "value-box image list while not active"),
    (21, "string", "value-box image list while active"),
    (22, "long", "stored, not used"),
    (23, "string", "background image list while not active"),
    (24, "string", "background image list while active"),
    (25, "long", "non-zero: the background from images"),
    (26, "long", "non-zero: the value box and the switch from images"),
)

VALUE_IDS = (
    (1, "long", "strip number, for alternating brightness"),
    (2, "long", "zebra: non-zero alternates the brightness by the strip number"),
    (3, "string", "colour group"),
    (4, "string", "brightness"),
    (5, "long", "separator; stored, not drawn"),
    (6, "long", "active"),
    (7, "long", "1: the field is shown"),
    (8, "string", "description"),
    (9, "string", "sub-description"),
    (10, "string", "function-group label"),
    (11, "long", "switch state, -1 no switch key, 1 on"),
    (12, "string", "switch label when off (an image list with id 20)"),
    (13, "string", "switch label when on (an image list with id 20)"),
    (14, "long", "switch active: 1"),
    (15, "long", "the parameter's copy state: the description and the key"),
    (16, "long", "the parameter's isolation state"),
    (17, "long", "1: the function-group label wraps"),
    (18, "long", "stored, not used"),
    (19, "string", "the outside device's identity under the \"UA SNAPSHOT\" field's sub-description"),
    (20, "long", "non-zero: the switch from images"),
    (21, "string", "background image list while not active"),
    (22, "string", "background image list while active"),
    (23, "long", "non-zero: the background from images"),
    (24, "string", "stored, not used"),
)

GATE_LPF_IDS = (
    (1, "long", "strip number, for alternating brightness"),
    (2, "long", "zebra: exactly 1 alternates the brightness by the strip number"),
    (3, "long", "the gate filters' on/off"),
    (4, "double", "frequency in Hz"),
    (5, "long", "picture cell, -1 no picture"),
    (6, "long", "external key on/off, -1 no key"),
    (7, "long", "the frequency's copy state: the description and the key"),
    (8, "long", "the frequency's isolation state"),
    (9, "string", "key image list when off"),
    (10, "string", "key image list when on"),
    (11, "long", "non-zero: the key from images"),
    (12, "string", "background image list while not active"),
    (13, "string", "background image list while active"),
    (14, "long", "non-zero: the background from images"),
)

GATE_DEESSER_IDS = (
    (1, "long", "strip number: brightness by parity"),
    (2, "long", "selector picture cell, -1 no picture"),
    (3, "long", "key state, -1 no key"),
    (4, "long", "1: the key shown"),
    (5, "long", "1: the configuration is locked"),
    (7, "long", "the selector's copy state"),
    (8, "long", "the selector's isolation state"),
    (9, "long", "the processor's on state"),
    (10, "long", "1: shown as off"),
    (11, "long", "non-zero: the key from images"),
    (12, "string", "key image list when off"),
    (13, "string", "key image list when on"),
    (14, "long", "exactly 1: the background from images"),
    (15, "string", "background image list while not active"),
    (16, "string", "background image list while active"),
)

SELECTION_IDS = (
    (1, "long", "strip number: brightness by parity"),
    (2, "string", "colour group"),
    (3, "long", "active"),
    (4, "long", "1: the field is shown"),
    (5, "long", "selector picture cell, -1 no picture"),
    (6, "string", "picture list while active"),
    (7, "string", "picture list while not"),
    (8, "string", "description"),
    (9, "string", "sub-description"),
    (10, "long", "switch state, -1 no key"),
    (11, "string", "key label when off (an image list with id 18)"),
    (12, "string", "key label when on (an image list with id 18)"),
    (13, "long", "1: the key shown"),
    (14, "long", "key active: 1"),
    (15, "long", "separator; stored, not drawn"),
    (16, "long", "the parameter's copy state"),
    (17, "long", "the parameter's isolation state"),
    (18, "long", "non-zero: the key from images"),
    (19, "string", "background image list while not active"),
    (20, "string", "background image list while active"),
    (21, "long", "non-zero: the background from images"),
)

FUNCTION_GROUP_IDS = (
    (1, "long", "strip number: brightness by parity"),
    (2, "string", "colour group"),
    (3, "string", "description"),
    (4, "string", "sub-description"),
    (5, "long", "the group's on/off, -1 nothing shown"),
    (6, "string", "key label when off (an image list with id 12)"),
    (7, "string", "key label when on (an image list with id 12)"),
    (8, "string", "function-group label"),
    (9, "long", "key active: 1"),
    (10, "long", "the copy state: the description and the key"),
    (11, "long", "the isolation state"),
    (12, "long", "non-zero: the key from images"),
)

INPUT_SELECT_IDS = (
    (1, "long", "strip number: brightness by parity"),
    (2, "long", "input picture cell, -1 no picture"),
    (3, "string", "picture list while the input feeds the channel"),
    (4, "string", "picture list while the oscillator does"),
    (5, "long", "1: the oscillator feeds the channel, 0 the input, -1 unknown"),
    (7, "long", "stored, not used"),
    (8, "long", "the copy state"),
    (9, "long", "the key's copy state; stored, not drawn"),
    (10, "long", "the isolation state"),
)

IP_CONFIG_IDS = (
    (1, "string", "address mode: \"DHCP\" or another mode's name"),
    (2, "string", "picture list while enabled"),
    (3, "string", "picture list while not"),
    (4, "long", "1: the device network is enabled"),
    (5, "long", "1: the key shown"),
    (6, "long", "1: the key pressed"),
    (7, "string", "key image list when off"),
    (8, "string", "key image list when on"),
    (9, "long", "non-zero: the key from images"),
    (10, "string", "background image list while not enabled"),
    (11, "string", "background image list while enabled"),
    (12, "long", "non-zero: the background from images"),
)

MIRRORING_IDS = (
    (1, "long", "mirroring mode: 0 cell 1, any other cell 2"),
    (2, "string", "picture list while enabled"),
    (3, "string", "picture list while not"),
    (4, "long", "1: mirroring is enabled"),
    (5, "string", "key image list when off"),
    (6, "string", "key image list when on"),
    (7, "long", "exactly 1: the key from images"),
    (8, "string", "background image list while not enabled"),
    (9, "string", "background image list while enabled"),
    (10, "long", "non-zero: the background from images"),
)

IDS = {
    "ZelkCurrentShowControl": CURRENT_SHOW_IDS,
    "ZelkBoostValueControl": BOOST_VALUE_IDS,
    "ZelkDateTimeControl": DATE_TIME_IDS,
    "ZelkTimeControl": TIME_IDS,
    "ZelkTextControl": TEXT_IDS,
    "ZelkConfigControl": CONFIG_IDS,
    "ZelkKnobValueOnOffControl": KNOB_VALUE_IDS,
    "ZelkValueControl": VALUE_IDS,
    "ZelkGateLPFControl": GATE_LPF_IDS,
    "ZelkGateDeesserSelectionControl": GATE_DEESSER_IDS,
    "ZelkSelectionControl": SELECTION_IDS,
    "ZelkFunctionGroupControl": FUNCTION_GROUP_IDS,
    "ZelkInputSelectControl": INPUT_SELECT_IDS,
    "ZelkIPConfigControl": IP_CONFIG_IDS,
    "ZelkMirroringMasterSlaveControl": MIRRORING_IDS,
}

# --- Definitions -------------------------------------------------------------------------------------------------
# A value: ("const", type, text); ("path", attribute path[, (table, conversion type)]); ("parameter", function,
# parameter[, attribute (default "AudioValue")][, (table, conversion type)]): a parameter of the channel's function.

LOCKED = "Status\\Categories\\Desk\\Parameters\\Config Locked\\Attributes\\Value"
DELAY_UNIT = "Status\\Categories\\Settings\\Parameters\\Delay Unit Selection\\Attributes\\Value"
SHOW = "Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\"
LUMNET = "Status\\Categories\\Lumnet\\Parameters\\"
MIRRORING = "Status\\Categories\\Mirroring\\Parameters\\Status\\Attributes\\"

# The time fields, each a double in ms with its section's on/off as the key (from images): (name, colour group,
# description, function, parameter, the section's on/off, fine resolution, shown in the delay unit).
TIMES = (
    ("Input Delay", "DYN", "DELAY", "Delay", "Time", "On/Off", False, True),
    ("Input Delay Fine", "DYN", "DELAY", "Delay", "Time", "On/Off", True, True),
    ("Gate Attack", "DYN", "ATTACK", "Dynamics", "Gate Attack", "Gate On/Off", False, False),
    ("Gate Hold", "DYN", "HOLD", "Dynamics", "Gate Hold", "Gate On/Off", False, False),
    ("Gate Release", "DYN", "RELEASE", "Dynamics", "Gate Release", "Gate On/Off", False, False),
)
TIME_KEY = ("Input IN OFF", "Input IN ON")
TIME_BACKGROUNDS = ("TCX Background Blank", "TCX DYN Background Light")

DEFINITIONS = {
    "ZelkCurrentShowControl": (
        ("Current Show", (250, 30), {1: ("path", SHOW + "Value"), 5: ("path", SHOW + "HideShowname")}),
    ),
    # Band 1 of the channel's graphic equaliser.
    "ZelkBoostValueControl": (
        ("GEQ Boost Value", (100, 40), {
            1: ("const", "String", "Dark"), 2: ("const", "String", "EQ Dark"), 3: ("path", GEQ_BAND + "Touch"),
            4: ("path", GEQ_BAND + "AudioValue", ("GEQGain12", "ValueToStringValue"))}),
    ),
    "ZelkDateTimeControl": (("Date Time", (300, 245), {}),),
    "ZelkTextControl": (
        ("Lumnet Address Text", (100, 86), {
            2: ("const", "String", "HalvornOrange"), 3: ("path", LUMNET + "Enabled\\Attributes\\Value"),
            4: ("const", "Long", "2"), 7: ("path", LUMNET + "Address\\Attributes\\StringValue"),
            8: ("const", "String", "ADDRESS")}),
    ),
    "ZelkConfigControl": (
        ("Channel Label", (100, 86), {
            2: ("const", "String", "INP"), 3: ("const", "Long", "1"),
            4: ("path", BAY + "Configure Channel Label Selected"),
            5: ("path", FUNCTIONS + "Labels\\Parameters\\User\\Attributes\\Text"), 6: ("path", LOCKED),
            7: ("const", "String", "LABEL"), 11: ("const", "String", "NAME"),
            12: ("path", FUNCTIONS + "Labels\\Attributes\\Copy Channel Label"),
            16: ("const", "String", "Input Text Label OFF"), 17: ("const", "String", "Input Text Label ON"),
            18: ("const", "Long", "1"), 19: ("const", "String", "TCX Background Blank"),
            20: ("const", "String", "Input TCX Background ON"), 21: ("const", "Long", "1"),
            22: ("const", "String", "TCX Cross Button"), 23: ("const", "String", "TCX Minus Button"),
            24: ("const", "Long", "1")}),
    ),
    "ZelkKnobValueOnOffControl": (
        ("Lumnet Address Number", (100, 86), {
            3: ("const", "String", "GREY"), 4: ("const", "String", "Bright"),
            6: ("path", LUMNET + "Enabled\\Attributes\\Value"), 7: ("const", "Long", "0"),
            8: ("path", LUMNET + "Address\\Attributes\\Value"), 10: ("const", "String", "ADDRESS"),
            19: ("const", "String", "Textcontrol Text smaller")}),
    ),
    "ZelkValueControl": (
        ("Delay On/Off", (100, 86), {
            3: ("const", "String", "DYN"), 4: ("const", "String", "Bright"), 6: ("const", "Long", "1"),
            8: ("const", "String", "DELAY"), 11: ("parameter", "Delay", "On/Off"),
            12: ("const", "String", "Input IN OFF"), 13: ("const", "String", "Input IN ON"),
            15: ("parameter", "Delay", "On/Off", "Copy"), 20: ("const", "Long", "1")}),
        # The outside device's identity (id 19) comes with its rack client; until then the field shows none.
        ("UA SNAPSHOT", (100, 86), {
            3: ("const", "String", "SETTING"), 4: ("const", "String", "Bright"), 6: ("const", "Long", "1"),
            8: ("const", "String", "UA SNAPSHOT")}),
    ),
    "ZelkGateLPFControl": (
        ("Gate LPF Frequency", (100, 86), {
            3: ("parameter", "Dynamics", "Filters On/Off"), 4: ("parameter", "Dynamics", "LPF Frequency"),
            5: ("parameter", "Dynamics", "LPF Frequency", "AudioValue", ("GUIFrequency", "ValueToImageIndex")),
            6: ("parameter", "Dynamics", "Ext Key"), 7: ("parameter", "Dynamics", "LPF Frequency", "Copy"),
            9: ("const", "String", "DYN EXT Key OFF"), 10: ("const", "String", "DYN EXT Key ON"),
            11: ("const", "Long", "1"), 12: ("const", "String", "TCX DYN Background Blank"),
            13: ("const", "String", "TCX FX Background Dark"), 14: ("const", "Long", "1")}),
    ),
    # The gate's field has the key that opens the dynamics patch's configuration; the de-esser's none.
    "ZelkGateDeesserSelectionControl": tuple(
        (name, (100, 86), {
            2: ("parameter", "Dynamics", "Gate/Deesser", "AudioValue", ("GUIGateDeesser", "ValueToImageIndex")),
            **({3: ("path", BAY + "Configure Dynamics Patch Selected")} if key else {}),
            4: ("const", "Long", "1" if key else "0"), 5: ("path", LOCKED),
            7: ("parameter", "Dynamics", "Gate/Deesser", "Copy"), 9: ("parameter", "Dynamics", on),
            10: ("const", "Long", "0"), 11: ("const", "Long", "1"), 12: ("const", "String", "TCX Cross Button"),
            13: ("const", "String", "TCX Minus Button"), 14: ("const", "Long", "1"),
            15: ("const", "String", "TCX DYN Background Blank"), 16: ("const", "String", "TCX DYN Background Light")})
        for name, on, key in (("Gate Select", "Gate On/Off", True), ("Deesser Select", "Deesser On/Off", False))),
    "ZelkSelectionControl": (
        ("Delay Unit Selection", (100, 86), {
            2: ("const", "String", "SETTING"), 3: ("const", "Long", "1"), 4: ("const", "Long", "1"),
            5: ("path", DELAY_UNIT, ("GUIDelayUnit", "ValueToImageIndex")),
            6: ("const", "String", "Delay Unit Selection"), 7: ("const", "String", "Delay Unit Selection Grey"),
            8: ("const", "String", "DELAY UNIT")}),
    ),
    "ZelkFunctionGroupControl": (
        ("EQ On/Off", (100, 86), {
            2: ("const", "String", "EQ"), 3: ("const", "String", "EQUALISER"), 5: ("parameter", "Equalizer", "On/Off"),
            6: ("const", "String", "EQ IN OFF"), 7: ("const", "String", "EQ IN ON"), 8: ("const", "String", "EQ"),
            10: ("parameter", "Equalizer", "On/Off", "Copy"), 12: ("const", "Long", "1")}),
    ),
    "ZelkInputSelectControl": (
        ("Input Select", (100, 86), {
            2: ("parameter", "Input", "Input Select", "AudioValue", ("GUIInputSelect", "ValueToImageIndex")),
            3: ("const", "String", "INP Selection"), 4: ("const", "String", "INP Selection Grey"),
            5: ("parameter", "Input", "Osc Select"), 8: ("parameter", "Input", "Input Select", "Copy")}),
    ),
    "ZelkIPConfigControl": (
        ("NetworkIPConfig", (100, 86), {
            1: ("path", LUMNET + "IPConfig\\Attributes\\Mode"), 2: ("const", "String", "IPConfig Selection"),
            3: ("const", "String", "IPConfig Selection Grey"), 4: ("path", LUMNET + "Enabled\\Attributes\\Value"),
            5: ("path", LUMNET + "IPConfig\\Attributes\\Modified"),
            6: ("path", LUMNET + "Address\\Attributes\\SetPressed"),
            7: ("const", "String", "SCREEN MENU LUMNET TCX Orange SET Button OFF"),
            8: ("const", "String", "SCREEN MENU LUMNET TCX Orange SET Button ON"), 9: ("const", "Long", "1"),
            10: ("const", "String", "SCREEN MENU LUMNET TCX Background Grey"),
            11: ("const", "String", "SCREEN MENU LUMNET TCX Background Orange"), 12: ("const", "Long", "1")}),
    ),
    "ZelkMirroringMasterSlaveControl": (
        ("Mirroring Master Slave Control", (100, 86), {
            1: ("path", MIRRORING + "Mode"), 2: ("const", "String", "Mirroring Mode Selection"),
            3: ("const", "String", "Mirroring Mode Selection Grey"), 4: ("path", MIRRORING + "Enabled"),
            5: ("const", "String", "SCREEN MENU LUMNET TCX Blue Button OFF"),
            6: ("const", "String", "SCREEN MENU LUMNET TCX Blue Button ON"), 7: ("const", "Long", "1"),
            8: ("const", "String", "SCREEN MENU LUMNET TCX Background Grey"),
            9: ("const", "String", "TCX FX Background Dark"), 10: ("const", "Long", "1")}),
    ),
}
