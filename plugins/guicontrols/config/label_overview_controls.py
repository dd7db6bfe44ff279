"""The channel-name field at the foot of every strip, beside controls_content.py:
the five definitions of ZelkLabelOverviewControl, all 100 x 40. "LabelOverview"
shows a channel's labels, its selection, banks, copy state, strip lock and
VCA isolation; "LabelOverviewMatrix" the active matrix's label while a matrix
is soloed; "EmptyLabel" a strip whose channel is hidden; the {NoChannel}
variants a strip without a channel, on the "NoChannel Label Background".

IDS is the library's id table; content/guicontrols_fields.py makes the
definitions from these rows.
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

