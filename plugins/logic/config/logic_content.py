"""The rules of the plug-in "Logic": what content/logic.py writes into the six
files of system/logic. Each rule keeps a piece of derived state of the
console in step; a rule's models (None: every model) become its
ProductName.

Paths are written with backslashes as the host searches them. In the
channel scope "%channel%" stands for the channel's name, in the strip scopes
"%virtualstrip%" for the strip's. Names chosen here where nothing else fixes
one are the rule names. content/logic.py builds the rules that follow other
tables (the bays' default modes, the monitor keys' lamps, the bus packs, the
graphic equaliser's bands, the Ke1's merged touches) from the rows here.
"""

from collections import namedtuple

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")

# A status attribute's path: STATUS + category + PARAMETERS + parameter + ATTRIBUTES + attribute.
STATUS, PARAMETERS, ATTRIBUTES = "Status\\Categories\\", "\\Parameters\\", "\\Attributes\\"

# The conditions of a group, by where they look: a global path (When), a
# bay-relative path (OnBay), the channel's mixer parameter (OnChannel: mixer
# = (function, parameter, attribute)) or a path within the strip (OnStrip);
# context (type word, value) and trigger (the condition wakes the rule) are
# optional.
When = namedtuple("When", "path operation value context trigger", defaults=(None, False))
OnBay = namedtuple("OnBay", "path operation value context trigger", defaults=(None, False))
OnChannel = namedtuple("OnChannel", "mixer operation value context trigger", defaults=(None, False))
OnStrip = namedtuple("OnStrip", "strip operation value context trigger", defaults=(None, False))

# A success or failure: a value text, with a context (type word, value) or a
# delay in milliseconds. A rule may give a plain text for one without either.
Result = namedtuple("Result", "value context delay", defaults=(None, None))

# A rule of any scope. targets: the static and bay targets; mixer, path,
# strip: the target of the channel and strip scopes; groups: lists of
# conditions; group_mode: the physical strips' shared targets; models None:
# every model.
Rule = namedtuple("Rule", "name success failure success_attribute failure_attribute targets mixer path strip groups "
                  "group_mode models", defaults=(None, None, None, None, (), None, None, None, (), False, None))

# The "Valid" flag of a channel's parameter: 1 while a group holds.
Valid = namedtuple("Valid", "name function parameter groups")

# Long sources packed into one long of the channel, bits per source.
Pack = namedtuple("Pack", "name bits sources target models", defaults=(None,))


# --- static rules -----------------------------------------------------------------------------------------------

BANK = STATUS + "Desk" + PARAMETERS + "Current Dazedazo Bank" + ATTRIBUTES + "Value"
BANK_BACKUP = STATUS + "Desk" + PARAMETERS + "VCA Spill Current Dazedazo Bank Backup" + ATTRIBUTES + "Value"
BANK_FOR_STRIPLOGIC = STATUS + "Desk" + PARAMETERS + "Current Dazedazo Bank For StripLogic" + ATTRIBUTES + "Value"
SPILL_SOLO = STATUS + "Solo" + PARAMETERS + "VCA Spill Solo" + ATTRIBUTES + "Value"
SPILL_BANK = "Dazedazo VCA Spill"
WRITE_UPDATE_TIME = STATUS + "Desk" + PARAMETERS + "Write Update Time" + ATTRIBUTES + "Value"
BANK_CHANGING = STATUS + "Desk" + PARAMETERS + "Bank Changing" + ATTRIBUTES + "Value"
RECALLING = STATUS + "Snapshot" + PARAMETERS + "Snapshot Being Recalled" + ATTRIBUTES + "Value"
TEMPORARY_BANK_ACTIVE = STATUS + "Desk" + PARAMETERS + "Temporary Bank Active" + ATTRIBUTES + "Value"
ACTIVE_TEMPORARY_LAYER = STATUS + "Desk" + PARAMETERS + "Active Temporary Layer" + ATTRIBUTES + "Value"
MUTE_ON_POWER_OFF = STATUS + "Settings" + PARAMETERS + "Mute on power off" + ATTRIBUTES + "Value"
# The period of the surface output while a bank changes or a snapshot is
# recalled (the desk shows the result once), and the GUI's refresh period
# while a bank or the matrix mode changes, and after.
SLOW_WRITE_UPDATE = "5000"
SLOW_REFRESH, REFRESH = "5000", "40"

STATIC = [
    Rule("Show Loading Excluding Save As",
         targets=[STATUS + "Show" + PARAMETERS + "Current Show" + ATTRIBUTES + "IsLoadingExcludingSaveAs"],
         success="1", failure="0",
         groups=[[When(STATUS + "Show" + PARAMETERS + "Current Show" + ATTRIBUTES + "IsLoading", "==", "1"),
                  When(STATUS + "Show" + PARAMETERS + "Copy Show" + ATTRIBUTES + "Value", "==", "")]]),
    Rule("VCA Spill - Current Dazedazo Bank Backup", targets=[BANK_BACKUP], success_attribute=BANK,
         groups=[[When(BANK, "!=", SPILL_BANK), When(BANK, "!=", "")]]),
    # The bank the fader bays show: the backup while no VCA spill solos, else
    # the spill's bank; every change of the backup is taken as well.
    Rule("VCA Spill - Dazedazo Bank Trigger (set/restore)", targets=[BANK], success_attribute=BANK_BACKUP,
         failure=SPILL_BANK, groups=[[When(SPILL_SOLO, "==", "0"), When(BANK_BACKUP, "==", "*")]]),
    Rule("VCA Spill - Dazedazo Bank Trigger For StripLogic (set/restore)", targets=[BANK_FOR_STRIPLOGIC],
         success_attribute=BANK_BACKUP, failure=SPILL_BANK,
         groups=[[When(SPILL_SOLO, "==", "0"), When(BANK_BACKUP, "==", "*")]], models=("Ze4v",)),
    Rule("VCA Spill - TempBay Restore", targets=["VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer"],
         success_attribute=ACTIVE_TEMPORARY_LAYER,
         groups=[[When(SPILL_SOLO, "==", "0"), When(TEMPORARY_BANK_ACTIVE, "==", "1"),
                  When(ACTIVE_TEMPORARY_LAYER, "==", "*")]]),
    # The surface output slows down while a bank changes and while a
    # snapshot is recalled, unless timed output is off (-1); the conditions
    # on the target itself are tested, never woken by it.
    Rule("Write Update Time During Bank Change", targets=[WRITE_UPDATE_TIME], success=SLOW_WRITE_UPDATE,
         groups=[[When(BANK_CHANGING, "==", "1"), When(WRITE_UPDATE_TIME, "!=", "-1")]]),
    Rule("Write Update Time After Bank Change", targets=[WRITE_UPDATE_TIME], success="0",
         groups=[[When(BANK_CHANGING, "==", "0"), When(WRITE_UPDATE_TIME, "!=", "-1")]]),
    Rule("stop desk update on loading snapshot", targets=[WRITE_UPDATE_TIME], success=SLOW_WRITE_UPDATE,
         groups=[[When(RECALLING, "==", "1", context=("Empty", "")), When(WRITE_UPDATE_TIME, "!=", "-1")]]),
    Rule("resume desk update after loading snapshot", targets=[WRITE_UPDATE_TIME], success="0",
         groups=[[When(RECALLING, "==", "0", context=("Empty", "")), When(WRITE_UPDATE_TIME, "!=", "-1")]]),
    # The Ke1 always mutes on power off: the setting is put back to 1.
    Rule("Mute on power off", targets=[MUTE_ON_POWER_OFF], success="1",
         groups=[[When(MUTE_ON_POWER_OFF, "!=", "1", trigger=True)]], models=("Ke1",)),
    Rule("Gui Refresh Rate", targets=[STATUS + "Gui" + PARAMETERS + "RefreshRate" + ATTRIBUTES + "Value"],
         success=SLOW_REFRESH, failure=REFRESH,
         groups=[[When(BANK_CHANGING, "==", "1")],
                 [When(STATUS + "Solo" + PARAMETERS + "Changing Matrix Mode" + ATTRIBUTES + "Value", "==", "1")]]),
    Rule("Monitor on Fader", targets=["VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\MonitorStrip"],
         success="VirtualDesk\\Strips\\Monitor",
         groups=[[When(STATUS + "Desk" + PARAMETERS + "Monitor Volume On Fader" + ATTRIBUTES + "Value", "==", "1")]]),
]


# --- virtual-bay rules ------------------------------------------------------------------------------------------
# Every bay gets the initial mode of each mode attribute its control-mapping
# groups read (written at start into a bay whose attribute is still empty,
# a mode set before is kept) and the solo-mode rules; the control bays the
# lamps of their monitor keys (one bit per selector of a studio's selection:
# a key's lamp shines while the selection holds its bit); the fader bays
# FOLLOW_MATRIX_SOLO.

SOLO_MODE = STATUS + "Solo" + PARAMETERS + "Mode" + ATTRIBUTES + "Value"
SOLO_SELECT_MODE = "Attributes\\SoloSelectMappingMode"

# The strip keys select, or solo while the solo mode is 1; a bay whose keys
# press link keys keeps them.
SOLO_MODE_RULES = [
    Rule("Solo Mode", targets=[SOLO_SELECT_MODE], success="Solo",
         groups=[[When(SOLO_MODE, "==", "1"), OnBay(SOLO_SELECT_MODE, "!=", "Link")]]),
    Rule("Select Mode", targets=[SOLO_SELECT_MODE], success="Select",
         groups=[[When(SOLO_MODE, "!=", "1"), OnBay(SOLO_SELECT_MODE, "!=", "Link")]]),
]
FOLLOW_MATRIX_SOLO = Rule("FollowMatrixSolo", targets=["Attributes\\FollowMatrixSolo"],
                          success_attribute=STATUS + "Solo" + PARAMETERS + "Active Matrix Solo" + ATTRIBUTES + "Value")


# --- channel rules ----------------------------------------------------------------------------------------------

ENABLED_CHANNELS = STATUS + "System Information" + PARAMETERS + "Core" + ATTRIBUTES + "Enabled channels"
CORVEL_PATCHED = ("Input", "Corvel Patched", "AudioValue")

# The virtual strip of a channel names the effect inserted on it (the strip's "InsertedEffect", which the
# control bays' strip selection and the copy marks read), kept up to date from the mixer channel's.
INSERTED_EFFECT = Rule("Inserted Effect", path="VirtualDesk\\Strips\\%channel%\\Attributes\\InsertedEffect",
                       success_attribute="Mixer\\Channels\\%channel%\\Attributes\\InsertedEffectName")
# The channel types whose channels and strips have both.
INSERTED_EFFECT_TYPES = ("Input", "Bus", "Master")
INPUT_RULES = [
    # A channel beyond the core's enabled channels is switched off.
    Rule("Enabled Channel", mixer=("", "", "Enabled"), success="0", failure="1",
         groups=[[When(ENABLED_CHANNELS, "<", "%channel%")]]),
    INSERTED_EFFECT,
]
# A patched wireless receiver brings its own gain: the analogue input
# controls grey out, the receiver's gain becomes valid.
INPUT_VALID = [
    Valid("Input Corvel Gain", "Input", "Corvel Gain", [[OnChannel(CORVEL_PATCHED, "==", "1")]]),
    Valid("Input Mic Gain", "Input", "Mic Gain", [[OnChannel(CORVEL_PATCHED, "==", "0")]]),
    Valid("Input Pad", "Input", "Pad", [[OnChannel(CORVEL_PATCHED, "==", "0")]]),
    Valid("Input 48V", "Input", "48V", [[OnChannel(CORVEL_PATCHED, "==", "0")]]),
]
# The packs of sixteen assign parameters of the buses first.. first+15, two
# bits each: (name, first bus, parameter, attribute, target, whether only
# the models with 32 assignable buses have it).
BUSES_PER_PACK = 16
BUS_PACKS = [
    ("Bus On/Off 1-16 AudioValue", 1, "On/Off", "AudioValue", "Bus On/Off 1-16 AudioValue", False),
    ("Bus On/Off 17-32 AudioValue", 17, "On/Off", "AudioValue", "Bus On/Off 17-32 AudioValue", True),
    ("Bus On/Off 1-16 Copy", 1, "On/Off", "Copy", "Bus On/Off 1-16 Copy", False),
    ("Bus On/Off 17-32 Copy", 17, "On/Off", "Copy", "Bus On/Off 17-32 Copy", True),
    ("Bus Pan 1-16 Valid", 1, "Pan", "Valid", "Bus Pan 1-16 Valid", False),
    ("Bus Pan 17-32 Valid", 17, "Pan", "Valid", "Bus Pan 17-32 Valid", True),
]
ASSIGN = "Mixer\\Channels\\%channel%\\Functions\\Assign\\"


# --- strip, effect and physical-strip rules ---------------------------------------------------------------------

STRIPS = {}

GEQ_BANDS = 30
# A touched band of the graphic equaliser stays flagged while it moves: the
# flag falls back one second after it was last set.
FADER_MOVING_DELAY = "1000"

# The touch fields of columns 14 to 16 of the four rows of a Ke1 strip's
# touch screen merge into its shared button "TACTRONIX 1": it shows the
# highest state of any of them. The strip names repeat in every bay, so a
# touch is named through the one bay of its strip type the Ke1 has.
MERGED_TOUCHES = [row * 100 + column for row in range(1, 5) for column in (14, 15, 16)]
MERGED_TOUCH_BAYS = (("DazedazoChannelStrip", "Dazedazo 1"), ("RovudivadoChannelStrip", "Rovudivado 1"))
