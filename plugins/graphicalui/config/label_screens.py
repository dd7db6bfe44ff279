"""The label row and the channel scope field of the touch screens, for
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
while the cue list shows the scope ("Show Scope" 1): a per-bay group that
cue_list_scope(types, folder) gives.

Chosen here, where the labels' description gives Ke1 no place: Ke1's labels,
39 pixels high, close the bay's 525-pixel window (top 486), on the fader bay
right below its encoder row.
screens(types) and screens_ke1(types) take the namedtuples of
graphicalui_content.py in types (by their names) and give {screen or
(screen, bay type): Screen}; WINDOWS the window (width, height) per folder
("" every model but Ke1) of the screens in SCREENS.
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


def _labels(types, folder, conditions, labels):
    control, alternative = types["Control"], types["Alternative"]
    top, height = LABEL_ROWS[folder]
    return types["Screen"](per_strip_groups=(types["Group"](conditions=conditions, alternatives=tuple(
        alternative(values, control(name, definition, None, top, 100, height, LABEL_VARIABLES.get(name)))
        for name, definition, values in labels)),))


def _scope_field(types, folder):
    definition, left, top, width, height = SCOPE_FIELDS[folder]
    return types["Screen"](per_bay=(types["Control"](definition, definition, left, top, width, height),))


def cue_list_scope(types, folder):
    """The cue list page's group of the channel scope field, shown while the cue list shows the scope."""
    definition, left, top, width, height = SCOPE_FIELDS[folder]
    return types["Group"](conditions=(SHOW_SCOPE,), alternatives=(types["Alternative"](
        ("1",), types["Control"](CUE_LIST_SCOPE, definition, left, top, width, height)),))


def _screens(types, folder, control_bay):
    return {
        LABELS_CONTROL_BAY: _labels(types, folder, (VISIBLE,), LABELS),
        LABELS_FADER_BAY: _labels(types, folder, (VISIBLE, MATRIX_SOLO), FADER_LABELS),
        (CHANNEL_SCOPE, control_bay): _scope_field(types, folder),
    }


def screens(types):
    return _screens(types, "", "Rovudivado")


def screens_ke1(types):
    return _screens(types, "Ke1", "RovudivadoKe1")
