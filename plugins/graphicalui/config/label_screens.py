"""The label row and the channel scope field of the touch screens, beside
graphicalui_content.py.

The label row, "LabelDazedazoControls" on the fader bays and
"LabelRovudivadoControls" on the control bay (both in LabelControlsScreen.xml),
places one label per strip, 100 x 40 at top 560, below the bay's Tactronix
fields. Each strip's label is one conditional control group on the channel's
"Visible": "LabelOverview" (given the variable "true") for a visible channel,
"EmptyLabel" for a hidden one. On the fader bays the group also follows the
bay's "FollowMatrixSolo": while the bay follows a soloed matrix ("*", any
name) every strip shows the matrix's label "LabelOverviewMatrix". Each alternative has a name of its
own, so that a change between two alternatives of the same definition
replaces the label rather than keeping a stale one.

The channel scope field "ChannelScope - Tactronix" stands in the control bay's
Tactronix row, 300 x 86 at (0, 332); on Ke1's control bay at (0, 325). The
fader bays show the screen without a control. The cue list page "CueList"
shows the same field at the same place, as "CueListScreen - ChannelScopeConfig",
while the cue list shows the scope ("Show Scope" 1): a per-bay group.

Chosen here, where the labels' description gives Ke1 no place: Ke1's labels,
39 pixels high, close the bay's 525-pixel window (top 486), on the fader bay
right below its encoder row. WINDOWS gives the window (width, height) per
folder ("" every model but Ke1) of the screens in SCREENS.
"""

VISIBLE = "Mixer\\Channels\\%channel%\\Attributes\\Visible"
# The matrix a fader bay follows while its output bus is soloed ("" none).
MATRIX_SOLO = "VirtualDesk\\Bays\\%bayname%\\Attributes\\FollowMatrixSolo"

LABELS_CONTROL_BAY = "LabelRovudivadoControls"
LABELS_FADER_BAY = "LabelDazedazoControls"
CHANNEL_SCOPE = "ChannelScope - Tactronix"
CUE_LIST = "CueList"
SCREENS = (LABELS_CONTROL_BAY, LABELS_FADER_BAY, CHANNEL_SCOPE, CUE_LIST)
# The touch screen with the Tactronix fields and the label row below it.
WINDOWS = {"": (800, 600), "Ke1": (1600, 525)}

# (top, height) of the label row per folder.
LABEL_ROWS = {"": (560, 40), "Ke1": (486, 39)}
# (placed name, definition, condition values) of a control bay's label: the
# channel's "Visible".
LABELS = (("LabelOverview", "LabelOverview", ("1",)),
          ("EmptyLabel", "EmptyLabel", ("0",)))
# The same on a fader bay, with the matrix the bay follows ("" none).
FADER_LABELS = (("LabelOverview", "LabelOverview", ("1", "")),
                ("EmptyLabel", "EmptyLabel", ("0", "")),
                ("LabelOverviewMatrix", "LabelOverviewMatrix", ("1", "*")),
                ("LabelOverviewMatrix Hidden", "LabelOverviewMatrix", ("0", "*")))
# The label overview's own variable (id 2, "%0%").
LABEL_VARIABLES = {"LabelOverview": {"Variables": ("true",)}}

# (definition, left, top, width, height) of the channel scope field per folder.
SCOPE_FIELDS = {"": ("ChannelScopeConfigControl", 0, 332, 300, 86),
                "Ke1": ("ChannelScopeConfigControlKe1", 0, 325, 300, 86)}

SHOW_SCOPE = "Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Show Scope"
CUE_LIST_SCOPE = "CueListScreen - ChannelScopeConfig"

# The control bay type of each folder.
CONTROL_BAYS = {"": "Rovudivado", "Ke1": "RovudivadoKe1"}
