"""The channel-name field at the foot of every strip, for controls_content.py:
the five definitions of ZelkLabelOverviewControl, all 100 x 40. "LabelOverview"
shows a channel's labels, its selection, banks, copy state, strip lock and
VCA isolation; "LabelOverviewMatrix" the active matrix's label while a matrix
is soloed; "EmptyLabel" a strip whose channel is hidden; the {NoChannel}
variants a strip without a channel, on the "NoChannel Label Background".

IDS is the library's id table; register() adds the definitions to the
libraries of controls_content.py.
"""

CHANNEL = "Mixer\\Channels\\%channel%\\"
LABELS = CHANNEL + "Functions\\Labels\\Parameters\\"
STRIP = "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\"
VCA_ISOLATION = "Isolation\\Trees\\Snapshot\\Channels\\%channel%\\Groups\\VCA\\"
SOLO = "Status\\Categories\\Solo\\Parameters\\"
NO_CHANNEL_BACKGROUND = "NoChannel Label Background"

IDS = (
    (1, "long", "strip index; -1 draws the background only"),
    (2, "string", "the screen's variable; kept, not drawn"),
    (3, "string", "user label"),
    (4, "string", "inherited label"),
    (5, "long", "strip selected"),
    (6, "long", "selected-input banks, bit 0 bank A to bit 4 bank E"),
    (8, "long", "copy state"),
    (9, "long", "kept, not drawn"),
    (10, "string", "background colour name"),
    (11, "string", "background colour number"),
    (12, "long", "bank count"),
    (13, "long", "strip lock"),
    (14, "long", "VCA isolation state"),
    (15, "long", "isolation auto mode of the parameter group LABEL"),
    (16, "long", "isolation auto mode of the parameter group FADER"),
    (17, "long", "isolation auto mode of the parameter group ASSIGN"),
)

# The input banks per model, Ke1 first: the product filter admits a list
# containing the model's name, and "Ke1" is part of "Ke1k".
BANK_COUNTS = ((("Ke1", "De2d", "Ke3k", "Ke5k", "Ke7k"), "4"),
               (("Ta2", "Ru2r", "Zo4", "Ze4v", "Di6", "Ta6r"), "3"),
               (("Ke1k",), "5"))


def _sorted(rows):
    return tuple(sorted(rows, key=lambda row: row.id))


def libraries(kit):
    """{library: Library} with the tuples and helpers of controls_content.py in kit (by their names)."""
    prop, path, const, control = kit["Property"], kit["path"], kit["const"], kit["Control"]
    strip_index = prop(1, const("StripIndex", ""))
    selected = prop(5, path(STRIP + "Strip Selected"))
    colour_number = prop(11, path(LABELS + "Background Colour\\Attributes\\Text"))

    def blank(name, no_channel):
        """A label without texts: a hidden channel's, or (no_channel) a strip's without a channel."""
        rows = [strip_index, prop(2, const("String", "true")), selected, prop(9, const("Long", "0")),
                colour_number, prop(12, const("Long", "3"))]
        if no_channel:
            rows.append(prop(10, const("String", NO_CHANNEL_BACKGROUND)))
        return control(name, (100, 40), _sorted(rows))

    label = control("LabelOverview", (100, 40), (
        strip_index,
        prop(2, const("String", "%0%")),
        prop(3, path(LABELS + "User\\Attributes\\Text")),
        prop(4, path(LABELS + "Inherited\\Attributes\\Text")),
        selected,
        prop(6, path("VirtualDesk\\Strips\\%channel%\\Attributes\\Selected Input on Banks")),
        prop(8, path(CHANNEL + "Attributes\\Copy")),
        prop(9, const("Long", "0")),
        colour_number,
        prop(12, kit["per_model"](*((models, const("Long", count)) for models, count in BANK_COUNTS))),
        prop(13, path("StripLogic\\StripLockBays\\%bayname%\\StripLockStrips\\Strip %strip%\\Attributes\\Lock")),
        prop(14, path(VCA_ISOLATION + "Attributes\\IsolationState")),
    ) + tuple(prop(15 + k, path(VCA_ISOLATION + f"ParameterGroups\\{group}\\Attributes\\AutoMode"))
              for k, group in enumerate(("LABEL", "FADER", "ASSIGN"))))
    matrix = control("LabelOverviewMatrix", (100, 40), (
        strip_index,
        prop(3, path(SOLO + "Active Matrix Label\\Attributes\\Value")),
        prop(4, const("String", "")),
        prop(5, const("Long", "0")),
        prop(9, const("Long", "1")),
        prop(11, path(SOLO + "Active Matrix Label Background Colour\\Attributes\\Value")),
        prop(12, const("Long", "3")),
    ))
    return {"ZelkLabelOverviewControl": kit["Library"](IDS, (
        label, matrix, blank("LabelOverview{NoChannel}", True), blank("EmptyLabel", False),
        blank("EmptyLabel{NoChannel}", True)))}


def register(held, chosen, kit):
    """Adds these definitions to held ({library: Library}); the label overview chooses no name of its own."""
    kit["add_libraries"](held, libraries(kit))
