"""The rules of the plug-in "Logic": what content/logic.py writes into the six
files of system/logic. Each rule keeps a piece of derived state of the
console in step; a rule's models (None: every model) become its
ProductName.

Paths are written with backslashes as the host searches them. In the
channel scope "%channel%" stands for the channel's name, in the strip scopes
"%virtualstrip%" for the strip's. Names chosen here where nothing else fixes
one are the rule names.
"""

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")


def status(category, parameter, attribute="Value"):
    return f"Status\\Categories\\{category}\\Parameters\\{parameter}\\Attributes\\{attribute}"


class Condition:
    """One condition of a group. where: "Condition" (a global path),
    "VirtualBayCondition" (bay-relative), "ChannelCondition" (mixer =
    (function, parameter, attribute) of the channel) or "StripCondition"
    (strip = a path within the item, or path = an absolute path)."""

    def __init__(self, where, operation, value, path=None, mixer=None, strip=None, context=None, trigger=False):
        self.where, self.operation, self.value = where, operation, value
        self.path, self.mixer, self.strip, self.context, self.trigger = path, mixer, strip, context, trigger


def when(path, operation, value, **extra):
    return Condition("Condition", operation, value, path=path, **extra)


def on_bay(attribute, operation, value, **extra):
    return Condition("VirtualBayCondition", operation, value, path=attribute, **extra)


def on_channel(function, parameter, attribute, operation, value, **extra):
    return Condition("ChannelCondition", operation, value, mixer=(function, parameter, attribute), **extra)


def on_strip(path, operation, value, **extra):
    return Condition("StripCondition", operation, value, strip=path, **extra)


class Result:
    """A success or failure: a value text, with a context (type word, value)
    or a delay in milliseconds."""

    def __init__(self, value, context=None, delay=None):
        self.value, self.context, self.delay = value, context, delay


class Rule:
    """A rule of any scope. targets: the static and bay targets; mixer,
    path, strip: the target of the channel and strip scopes; groups: lists
    of conditions; group_mode: the physical strips' shared targets."""

    def __init__(self, name, success=None, failure=None, success_attribute=None, failure_attribute=None,
                 targets=(), mixer=None, path=None, strip=None, groups=(), group_mode=False, models=None):
        self.name = name
        self.success = success if success is None or isinstance(success, Result) else Result(success)
        self.failure = failure if failure is None or isinstance(failure, Result) else Result(failure)
        self.success_attribute, self.failure_attribute = success_attribute, failure_attribute
        self.targets, self.mixer, self.path, self.strip = list(targets), mixer, path, strip
        self.groups = [list(group) for group in groups]
        self.group_mode, self.models = group_mode, models


class Valid:
    """The "Valid" flag of a channel's parameter: 1 while a group holds."""

    def __init__(self, name, function, parameter, groups):
        self.name, self.function, self.parameter, self.groups = name, function, parameter, groups


class Pack:
    """Long sources packed into one long of the channel, bits per source."""

    def __init__(self, name, bits, sources, target, models=None):
        self.name, self.bits, self.sources, self.target, self.models = name, bits, sources, target, models


# --- static rules -----------------------------------------------------------------------------------------------

BANK = status("Desk", "Current Dazedazo Bank")
BANK_BACKUP = status("Desk", "VCA Spill Current Dazedazo Bank Backup")
SPILL_SOLO = status("Solo", "VCA Spill Solo")
SPILL_BANK = "Dazedazo VCA Spill"
WRITE_UPDATE_TIME = status("Desk", "Write Update Time")
BANK_CHANGING = status("Desk", "Bank Changing")
RECALLING = status("Snapshot", "Snapshot Being Recalled")
# The period of the surface output while a bank changes or a snapshot is
# recalled (the desk shows the result once), and the GUI's refresh period
# while a bank or the matrix mode changes, and after.
SLOW_WRITE_UPDATE = "5000"
SLOW_REFRESH, REFRESH = "5000", "40"


def bank_trigger(name, target, models=None):
    """The bank the fader bays show: the backup while no VCA spill solos,
    else the spill's bank; every change of the backup is taken as well."""
    return Rule(name, targets=[target], success_attribute=BANK_BACKUP, failure=SPILL_BANK,
                groups=[[when(SPILL_SOLO, "==", "0"), when(BANK_BACKUP, "==", "*")]], models=models)


STATIC = [
    Rule("Show Loading Excluding Save As", targets=[status("Show", "Current Show", "IsLoadingExcludingSaveAs")],
         success="1", failure="0",
         groups=[[when(status("Show", "Current Show", "IsLoading"), "==", "1"),
                  when(status("Show", "Copy Show"), "==", "")]]),
    Rule("VCA Spill - Current Dazedazo Bank Backup", targets=[BANK_BACKUP], success_attribute=BANK,
         groups=[[when(BANK, "!=", SPILL_BANK), when(BANK, "!=", "")]]),
    bank_trigger("VCA Spill - Dazedazo Bank Trigger (set/restore)", BANK),
    bank_trigger("VCA Spill - Dazedazo Bank Trigger For StripLogic (set/restore)",
                 status("Desk", "Current Dazedazo Bank For StripLogic"), models=("Ze4v",)),
    Rule("VCA Spill - TempBay Restore", targets=["VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer"],
         success_attribute=status("Desk", "Active Temporary Layer"),
         groups=[[when(SPILL_SOLO, "==", "0"), when(status("Desk", "Temporary Bank Active"), "==", "1"),
                  when(status("Desk", "Active Temporary Layer"), "==", "*")]]),
    # The surface output slows down while a bank changes and while a
    # snapshot is recalled, unless timed output is off (-1); the conditions
    # on the target itself are tested, never woken by it.
    Rule("Write Update Time During Bank Change", targets=[WRITE_UPDATE_TIME], success=SLOW_WRITE_UPDATE,
         groups=[[when(BANK_CHANGING, "==", "1"), when(WRITE_UPDATE_TIME, "!=", "-1")]]),
    Rule("Write Update Time After Bank Change", targets=[WRITE_UPDATE_TIME], success="0",
         groups=[[when(BANK_CHANGING, "==", "0"), when(WRITE_UPDATE_TIME, "!=", "-1")]]),
    Rule("stop desk update on loading snapshot", targets=[WRITE_UPDATE_TIME], success=SLOW_WRITE_UPDATE,
         groups=[[when(RECALLING, "==", "1", context=("Empty", "")), when(WRITE_UPDATE_TIME, "!=", "-1")]]),
    Rule("resume desk update after loading snapshot", targets=[WRITE_UPDATE_TIME], success="0",
         groups=[[when(RECALLING, "==", "0", context=("Empty", "")), when(WRITE_UPDATE_TIME, "!=", "-1")]]),
    # The Ke1 always mutes on power off: the setting is put back to 1.
    Rule("Mute on power off", targets=[status("Settings", "Mute on power off")], success="1",
         groups=[[when(status("Settings", "Mute on power off"), "!=", "1", trigger=True)]], models=("Ke1",)),
    Rule("Gui Refresh Rate", targets=[status("Gui", "RefreshRate")], success=SLOW_REFRESH, failure=REFRESH,
         groups=[[when(BANK_CHANGING, "==", "1")], [when(status("Solo", "Changing Matrix Mode"), "==", "1")]]),
    Rule("Monitor on Fader", targets=["VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\MonitorStrip"],
         success="VirtualDesk\\Strips\\Monitor",
         groups=[[when(status("Desk", "Monitor Volume On Fader"), "==", "1")]]),
]


# --- virtual-bay rules ------------------------------------------------------------------------------------------

SOLO_MODE = status("Solo", "Mode")


def mode_words(attribute):
    """"TouchMappingMode" -> "Touch", "VCALampMappingMode" -> "VCA Lamp"."""
    for suffix in ("MappingMode", "Mode"):
        if attribute.endswith(suffix) and attribute != suffix:
            attribute = attribute[:-len(suffix)]
            break
    words, word = [], ""
    for n, character in enumerate(attribute):
        following = attribute[n + 1] if n + 1 < len(attribute) else ""
        if character.isupper() and word and (not word[-1].isupper() or following.islower()):
            words.append(word)
            word = ""
        word += character
    return " ".join(words + [word])


def default_mode_rules(bay_type, defaults):
    """The initial mode of each mode attribute, written at start into a bay
    whose attribute is still empty (a mode set before is kept). The
    condition on the target itself is tested, never woken."""
    rules = []
    for attribute, mode in defaults:
        target = f"Attributes\\{attribute}"
        rules.append(Rule(f"Default {bay_type} {mode_words(attribute)} Mapping Mode", targets=[target], success=mode,
                          groups=[[on_bay(target, "==", "")]]))
    return rules


def solo_mode_rules():
    """The strip keys select, or solo while the solo mode is 1; a bay whose
    keys press link keys keeps them."""
    target = "Attributes\\SoloSelectMappingMode"
    keep_link = on_bay(target, "!=", "Link")
    return [Rule("Solo Mode", targets=[target], success="Solo", groups=[[when(SOLO_MODE, "==", "1"), keep_link]]),
            Rule("Select Mode", targets=[target], success="Select",
                 groups=[[when(SOLO_MODE, "!=", "1"), keep_link]])]


def family(bay_type):
    """"RovudivadoKe1" -> "Rovudivado": the Ke1's bays are of types of their own."""
    return bay_type[:-len("Ke1")] if bay_type.endswith("Ke1") else bay_type


def selector_lamp_rules(studios, selection):
    """The lamps of the monitor studios' source keys: studios {studio:
    [(selector, interlock)]}, selection (studio) the path of its selection,
    one bit per selector in selector order. A key's lamp shines while the
    selection holds its bit: every combination of the interlocked selectors
    that has it, or the selector alone."""
    rules = []
    for studio, selectors in studios.items():
        locked = [bit for bit, (_, interlock) in enumerate(selectors) if interlock]
        combined = [sum(1 << bit for n, bit in enumerate(locked) if mask >> n & 1)
                    for mask in range(1, 1 << len(locked))]
        for bit, (selector, interlock) in enumerate(selectors):
            values = sorted(v for v in combined if v >> bit & 1) if interlock else [1 << bit]
            rules.append(Rule(f"{studio} {selector} Lamp", targets=[f"Leds\\{studio} {selector}\\Attributes\\Value"],
                              success="1", failure="0",
                              groups=[[when(selection(studio), "==", str(v))] for v in values]))
    return rules


def virtual_bays(mode_defaults, selector_lamps=()):
    """mode_defaults: {bay type: [(mode attribute, initial mode)]}, the
    modes the control-mapping groups read; selector_lamps: the rules of the
    control bays' monitor-key lamps."""
    bays = {}
    for bay_type, defaults in mode_defaults.items():
        bays[bay_type] = default_mode_rules(family(bay_type), defaults) + solo_mode_rules()
        if family(bay_type) == "Rovudivado":
            bays[bay_type] += list(selector_lamps)
        if family(bay_type) == "Dazedazo":
            bays[bay_type].append(Rule("FollowMatrixSolo", targets=["Attributes\\FollowMatrixSolo"],
                                       success_attribute=status("Solo", "Active Matrix Solo")))
    return bays


# --- channel rules ----------------------------------------------------------------------------------------------

ENABLED_CHANNELS = status("System Information", "Core", "Enabled channels")
CORVEL_PATCHED = ("Input", "Corvel Patched", "AudioValue")
BUSES_PER_PACK = 16


def bus_pack(name, first, parameter, attribute, target, models=None):
    """Sixteen assign parameters of the buses first.. first+15, two bits each."""
    sources = [f"Mixer\\Channels\\%channel%\\Functions\\Assign\\Parameters\\{n} Bus {parameter}\\Attributes\\{attribute}"
               for n in range(first, first + BUSES_PER_PACK)]
    return Pack(name, 2, sources, f"Mixer\\Channels\\%channel%\\Functions\\Assign\\Attributes\\{target}", models)


def channels(wide_models):
    """wide_models: the models with 32 assignable buses."""
    inputs = {
        "rules": [
            # A channel beyond the core's enabled channels is switched off.
            Rule("Enabled Channel", mixer=("", "", "Enabled"), success="0", failure="1",
                 groups=[[when(ENABLED_CHANNELS, "<", "%channel%")]]),
        ],
        # A patched wireless receiver brings its own gain: the analogue
        # input controls grey out, the receiver's gain becomes valid.
        "valid": [
            Valid("Input Corvel Gain", "Input", "Corvel Gain", [[on_channel(*CORVEL_PATCHED, "==", "1")]]),
            Valid("Input Mic Gain", "Input", "Mic Gain", [[on_channel(*CORVEL_PATCHED, "==", "0")]]),
            Valid("Input Pad", "Input", "Pad", [[on_channel(*CORVEL_PATCHED, "==", "0")]]),
            Valid("Input 48V", "Input", "48V", [[on_channel(*CORVEL_PATCHED, "==", "0")]]),
        ],
        "pack": [
            bus_pack("Bus On/Off 1-16 AudioValue", 1, "On/Off", "AudioValue", "Bus On/Off 1-16 AudioValue"),
            bus_pack("Bus On/Off 17-32 AudioValue", 17, "On/Off", "AudioValue", "Bus On/Off 17-32 AudioValue",
                     wide_models),
            bus_pack("Bus On/Off 1-16 Copy", 1, "On/Off", "Copy", "Bus On/Off 1-16 Copy"),
            bus_pack("Bus On/Off 17-32 Copy", 17, "On/Off", "Copy", "Bus On/Off 17-32 Copy", wide_models),
            bus_pack("Bus Pan 1-16 Valid", 1, "Pan", "Valid", "Bus Pan 1-16 Valid"),
            bus_pack("Bus Pan 17-32 Valid", 17, "Pan", "Valid", "Bus Pan 17-32 Valid", wide_models),
        ],
    }
    return {"Input": inputs}


# --- strip, effect and physical-strip rules ---------------------------------------------------------------------

STRIPS = {}

GEQ_BANDS = 30
# A touched band of the graphic equaliser stays flagged while it moves: the
# flag falls back one second after it was last set.
FADER_MOVING_DELAY = "1000"


def effects(bands=GEQ_BANDS):
    rules = []
    for band in range(1, bands + 1):
        touch = f"*\\Touches\\{band} Band\\Attributes\\Value"
        rules.append(Rule(f"Gain {band} Fader Moving Off", strip=touch, success=Result("0", delay=FADER_MOVING_DELAY),
                          groups=[[on_strip(touch, "==", "1", trigger=True)]]))
    return {"GraphicEQ": rules}


# The touch fields of columns 14 to 16 of the four rows of a Ke1 strip's
# touch screen merge into its shared button "TACTRONIX 1": it shows the
# highest state of any of them.
MERGED_TOUCHES = [row * 100 + column for row in range(1, 5) for column in (14, 15, 16)]


def physical_strips():
    """The strip names repeat in every bay, so a touch is named through the
    one bay of its strip type the Ke1 has."""
    strips = {}
    for strip_type, bay in (("DazedazoChannelStrip", "Dazedazo 1"), ("RovudivadoChannelStrip", "Rovudivado 1")):
        strips[strip_type] = [
            Rule(f"TACTRONIX TOUCH {touch} to TACTRONIX 1", strip="*\\Buttons\\TACTRONIX 1\\Attributes\\Value",
                 success_attribute=f"PhysicalDesk\\Bays\\{bay}\\Strips\\%virtualstrip%\\Buttons\\"
                                   f"TACTRONIX TOUCH {touch}\\Attributes\\Value",
                 group_mode=True, models=("Ke1",))
            for touch in MERGED_TOUCHES]
    return strips
