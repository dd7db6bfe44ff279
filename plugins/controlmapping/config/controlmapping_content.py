"""The control mapping as tables: per bay type the strips by strip type, the
mapping groups of each strip and of the bay, their modes, their controls and,
per control, one mapping per mapping key. content/controlmapping.py writes
the 25 description files from them.

A group lists only controls the physical bay or strip has, and a mapping's
"To" names a virtual control of the same kind that map logic links (the
strips' "Level", "Mute", "Select", "Iso", "Solo", "VCA Assign n", "Mute Group
Assign n", "Channel Label", "FaderHalo", the meters, the dynamic "PanBal",
"Input Gain", "Tactronix Knob n" and "Tactronix Button n", the input's "n Bus
Send Level", the monitor's "Solo Trim" and "Monitor Level"; the bay keys and
lamps of the control bay). An empty "To" leaves the control without target;
an absent one ("Ignore") leaves its target as it was.

Names chosen here where nothing else fixes one: CHOSEN below (it goes into
the header of mappinggroups.xml).
"""

# The ten control kinds: the group's list element, its entry element, the
# control file, the mapping file and their elements.
KINDS = ("Buttons", "Knobs", "Leds", "Faders", "Meters", "Motors", "Touches", "Displays", "LedRings", "FaderHalos")
ELEMENT = {"Buttons": "Button", "Knobs": "Knob", "Leds": "Led", "Faders": "Fader", "Meters": "Meter",
           "Motors": "Motor", "Touches": "Touch", "Displays": "Display", "LedRings": "LedRing",
           "FaderHalos": "FaderHalo"}

CHOSEN = [
    'strip groups "Fader", "Fader Halo", "Mute", "Solo Select", "Isolate", "VCA Lamps", "Meter", "Display", '
    '"Encoder", "Tactronix", "Select" (the own groups of the bay strips), "Monitor"',
    'control-bay groups "Master Section" beside "Tactronix", "Virtual Strip Touch", "Solo Select Bus", '
    '"Follow Output Solo", "Fader Mute"',
    'mode controls (virtual-bay attributes) "EncoderMappingMode", "FaderHaloMappingMode", "VCALampMappingMode", '
    '"DisplayMappingMode"; "FaderHaloColour" names the halo colour the mode "Colour" shows',
    'the modes and mapping keys of every group ("Page 1".., "Effect 1".., "Link 1".., "Send 1"..)',
]

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")


class Mapping:
    """One mapping entry: "To" (None: no "To" at all), "ResetToDefaultValue"
    (None: absent), "SourceDestination", "SourceDestinationPostfix",
    "VirtualEffectAttribute" (None: absent)."""

    def __init__(self, to, reset=None, destination=None, postfix=None, effect_attribute=None):
        self.to, self.reset, self.destination, self.postfix = to, reset, destination, postfix
        self.effect_attribute = effect_attribute

    def attributes(self):
        out = []
        if self.to is not None:
            out.append(("To", "string", self.to))
        if self.reset is not None:
            out.append(("ResetToDefaultValue", "long", str(self.reset)))
        if self.destination is not None:
            out.append(("SourceDestination", "string", self.destination))
        if self.postfix is not None:
            out.append(("SourceDestinationPostfix", "string", self.postfix))
        if self.effect_attribute is not None:
            out.append(("VirtualEffectAttribute", "string", self.effect_attribute))
        return out


NOTHING = Mapping("")
IGNORE = Mapping(None)


class Mode:
    def __init__(self, name, control_attribute=None, keys=None, valid_with=None, source_destination=None):
        self.name, self.control_attribute = name, control_attribute
        self.keys, self.valid_with, self.source_destination = list(keys or []), list(valid_with or []), \
            source_destination

    def mapping_keys(self):
        """The keys every control of the group maps: the "ModesToSet" or, without them, the mode's name."""
        return self.keys or [self.name]

    def attributes(self):
        out = []
        if self.control_attribute:
            out.append(("ControlAttribute", "string", self.control_attribute))
        if self.keys:
            out.append(("ModesToSet", "stringarray", "{" + "|".join(self.keys) + "}"))
        if self.valid_with:
            out.append(("ValidWithBayModes", "stringarray", "{" + "|".join(self.valid_with) + "}"))
        if self.source_destination:
            out.append(("SourceDestination", "string", self.source_destination))
        return out


class Group:
    """A mapping group: its modes (the first is the initial one), its
    attributes, and per kind its controls with {mapping key: Mapping}."""

    def __init__(self, name, modes, mode_control=None, strip_mode_control=None, strip_control=None,
                 bay_control=None, effect_control=None, unknown_clears=False):
        self.name, self.modes = name, modes
        self.attributes_ = [("ModeControl", mode_control), ("StripModeControl", strip_mode_control),
                            ("VirtualStripControl", strip_control), ("VirtualBayControl", bay_control),
                            ("VirtualEffectControl", effect_control)]
        self.unknown_clears = unknown_clears
        self.controls = {kind: [] for kind in KINDS}

    def keys(self):
        return [key for mode in self.modes for key in mode.mapping_keys()]

    def add(self, kind, control, targets):
        """targets: a Mapping for every key, or {key: Mapping} naming each key."""
        if isinstance(targets, Mapping):
            targets = {key: targets for key in self.keys()}
        missing = [key for key in self.keys() if key not in targets]
        if missing:
            raise ValueError(f"group '{self.name}' control '{control}': no mapping for {missing}")
        self.controls[kind].append((control, [(key, targets[key]) for key in self.keys()]))
        return self

    def per_mode(self, kind, control, by_mode):
        """{mode name: Mapping} for modes without keys of their own."""
        return self.add(kind, control, {key: by_mode[mode.name] for mode in self.modes
                                        for key in mode.mapping_keys()})

    def attributes(self):
        out = [("InitialMappingMode", "string", self.modes[0].name)]
        out += [(name, "string", value) for name, value in self.attributes_ if value]
        if self.unknown_clears:
            out.append(("DefaultMappingModeIfUnknown", "long", "1"))
        return out


def to(name, **extra):
    return Mapping(name, **extra)


# --- the strips -------------------------------------------------------------------------------------------------

class Surface:
    """What the physical strips of one bay family have: the strips per bay,
    the touch-screen sections of a channel strip, the encoder."""

    def __init__(self, strips, sections, encoder):
        self.strips, self.sections, self.encoder = strips, sections, encoder


FADER_BAY = Surface(8, ["TACTRONIX 1", "TACTRONIX 2"], True)
FADER_BAY_KE1 = Surface(16, ["TACTRONIX 1"], True)
CONTROL_BAY = Surface(8, ["TACTRONIX 1", "TACTRONIX 2"], False)
CONTROL_BAY_KE1 = Surface(16, ["TACTRONIX 1"], False)

# The meter each channel type shows on the strip's level meter.
LEVEL_METER = {"Input": "Mono Meter", "Bus": "Stereo Meter", "Matrix": "Stereo Meter", "Master": "Stereo Meter"}
OVERLOAD_METER = {"Input": "Overload Meter", "Bus": "Overload Meter", "Matrix": "Overload Meter"}
HAS_LEVEL = {"Input", "Bus", "VCA", "Master"}
HAS_MUTE = {"Input", "Bus", "VCA"}
HAS_VCA_LAMPS = {"Input", "Bus"}
HAS_PAN = {"Input", "Bus"}
STRIP_MODE_TYPES = ("Input", "Bus", "VCA", "Matrix")


def fader_group(kind):
    """Fader, motor and touch follow the channel's "Level". The motor keeps its
    position across a switch (no reset) and moves to the new level at once."""
    target = "Level" if kind in HAS_LEVEL else ""
    group = Group("Fader", [Mode("Level")])
    group.add("Faders", "FADER", to(target))
    group.add("Motors", "FADER", to(target, reset=0))
    group.add("Touches", "FADER", to(target))
    return group


def halo_group(kind):
    """The fader halo: dark, or the colour the bay attribute "FaderHaloColour"
    names (one of the halo names of the map logic's definitions); a matrix
    strip shows its own halo."""
    if kind == "Matrix":
        return Group("Fader Halo", [Mode("Matrix")]).add("FaderHalos", "FADER HALO", to("FaderHalo"))
    group = Group("Fader Halo", [Mode("Off"), Mode("Colour", source_destination="FaderHaloColour")],
                  mode_control="FaderHaloMappingMode")
    return group.per_mode("FaderHalos", "FADER HALO", {"Off": NOTHING, "Colour": to("FaderHalo")})


def mute_group():
    """The ON key toggles the mute; its green lamp shows that the channel
    sounds, the red one that an external mute (VCA, mute group) holds it."""
    group = Group("Mute", [Mode("Mute"), Mode("Empty")], mode_control="FaderMuteMode")
    group.per_mode("Buttons", "ON", {"Mute": to("Mute"), "Empty": NOTHING})
    group.per_mode("Leds", "ON green", {"Mute": to("Mute"), "Empty": NOTHING})
    group.per_mode("Leds", "ON red", {"Mute": to("External Mute"), "Empty": NOTHING})
    return group


def link_keys(surface):
    return [f"Link {n}" for n in range(1, surface.strips + 1)]


def solo_select_group(kind, surface):
    """The SOLO SEL key selects the channel (blue lamp) and its yellow lamp
    shows the solo. In "Solo" the key presses the strip's "Solo" key (a
    matrix has none). In "Link" (the link page)
    the keys of the bay press the selected virtual bay's "Link n" keys."""
    links = link_keys(surface)
    group = Group("Solo Select", [Mode("Select"), Mode("Solo"),
                                  Mode("Link", control_attribute="VirtualBayControl", keys=links)],
                  mode_control="SoloSelectMappingMode", bay_control="SelectedVirtualBay")
    solo = NOTHING if kind == "Matrix" else to("Solo")
    key = {"Select": to("Select"), "Solo": solo}
    key.update({link: to(link.replace(" ", "")) for link in links})
    group.add("Buttons", "SOLO SEL", key)
    blue = {"Select": to("Select"), "Solo": NOTHING}
    blue.update({link: NOTHING for link in links})
    group.add("Leds", "SOLO SEL blue", blue)
    yellow = {"Select": solo, "Solo": solo}
    yellow.update({link: NOTHING for link in links})
    group.add("Leds", "SOLO SEL yellow", yellow)
    return group


def isolate_group():
    group = Group("Isolate", [Mode("Isolate"), Mode("Empty")], mode_control="IsolateMappingMode")
    group.per_mode("Buttons", "ISO", {"Isolate": to("Iso"), "Empty": NOTHING})
    group.per_mode("Leds", "ISO", {"Isolate": to("Iso"), "Empty": NOTHING})
    return group


def vca_lamps_group(kind):
    """The blue lamps show the VCAs 1 to 8, the red ones 9 to 16, or the blue
    lamps 1 to 4 the mute groups. The strip's "VCAStripModeControl" refines
    the bay's choice."""
    group = Group("VCA Lamps", [Mode("VCA Assign"), Mode("Mute Group Assign")],
                  mode_control="VCALampMappingMode", strip_mode_control="VCAStripModeControl")
    vca = kind in HAS_VCA_LAMPS
    groups = kind in HAS_MUTE
    for n in range(1, 9):
        group.per_mode("Leds", f"VCA {n} blue", {
            "VCA Assign": to(f"VCA Assign {n}") if vca else NOTHING,
            "Mute Group Assign": to(f"Mute Group Assign {n}") if groups and n <= 4 else NOTHING})
        group.per_mode("Leds", f"VCA {n} red", {
            "VCA Assign": to(f"VCA Assign {n + 8}") if vca else NOTHING, "Mute Group Assign": NOTHING})
    return group


def meter_group(kind):
    group = Group("Meter", [Mode("Meter")])
    group.add("Meters", "METER", to(LEVEL_METER.get(kind, "")))
    group.add("Meters", "OVERLOAD", to(OVERLOAD_METER.get(kind, "")))
    return group


def display_group():
    """The label display shows the channel label or nothing; the strip's
    "DisplayMappingMode" refines the bay's choice."""
    group = Group("Display", [Mode("Label"), Mode("Empty")], mode_control="DisplayMappingMode",
                  strip_mode_control="DisplayMappingMode")
    return group.per_mode("Displays", "CHANNEL LABEL", {"Label": to("Channel Label"), "Empty": NOTHING})


SEND_KEYS = [[f"Send {n}" for n in range(1, 9)], [f"Send {n}" for n in range(9, 17)]]


def encoder_group(kind):
    """The fader bay's encoder with its ring and touch: the channel's pan (or
    balance: the pan link chooses), its input gain, or, in "Sends 1-8" and
    "Sends 9-16", the sends of the bay's selected input channel, one bus per
    strip ("Send n": the input's "n Bus Send Level"; the ring shows nothing)."""
    modes = [Mode("Pan"), Mode("Input Gain"),
             Mode("Sends 1-8", control_attribute="VirtualStripControl", keys=SEND_KEYS[0]),
             Mode("Sends 9-16", control_attribute="VirtualStripControl", keys=SEND_KEYS[1])]
    group = Group("Encoder", modes, mode_control="EncoderMappingMode", strip_control="SelectedVirtualStrip")
    pan = "PanBal" if kind in HAS_PAN else ""
    gain = "Input Gain" if kind == "Input" else ""
    sends = {key: to(f"{key.split()[1]} Bus Send Level") if kind == "Input" else NOTHING
             for keys in SEND_KEYS for key in keys}
    knob = {"Pan": to(pan), "Input Gain": to(gain)}
    knob.update(sends)
    group.add("Knobs", "ENCODER", knob)
    others = {"Pan": to(pan), "Input Gain": to(gain)}
    others.update({key: NOTHING for keys in SEND_KEYS for key in keys})
    group.add("LedRings", "ENCODER", others)
    group.add("Touches", "ENCODER", others)
    return group


def tactronix_group(surface):
    """The touch-screen sections of a channel strip (knob, touch and key of
    each): "Page p" shows the elements of page p of the virtual strip (with
    two sections, elements 2p-1 and 2p); "Effect" gives strip n the elements
    of the bay's selected effect (with two sections, 2n-1 and 2n). The strip's
    "TouchMappingMode" may choose another page while the bay shows a page."""
    sections = surface.sections
    count = len(sections)
    pages = [f"Page {p}" for p in range(1, 16 // count + 1)]
    effect_keys = [f"Effect {n}" for n in range(1, surface.strips + 1)]
    modes = [Mode(page, valid_with=pages) for page in pages]
    modes.append(Mode("Effect", control_attribute="VirtualEffectControl", keys=effect_keys))
    group = Group("Tactronix", modes, mode_control="TouchMappingMode", strip_mode_control="TouchMappingMode",
                  effect_control="SelectedVirtualEffect", unknown_clears=True)
    for index, section in enumerate(sections):
        def element(number):
            return number * count - count + index + 1
        knob = {page: to(f"Tactronix Knob {element(p)}") for p, page in enumerate(pages, 1)}
        button = {page: to(f"Tactronix Button {element(p)}") for p, page in enumerate(pages, 1)}
        for n, key in enumerate(effect_keys, 1):
            knob[key] = to(f"Tactronix Knob {element(n)}") if element(n) <= 16 else NOTHING
            button[key] = to(f"Tactronix Button {element(n)}") if element(n) <= 16 else NOTHING
        group.add("Knobs", section, knob)
        group.add("Touches", section, knob)
        group.add("Buttons", section, button)
    return group


def channel_groups(kind, surface):
    """The groups of a channel strip of the fader or control bay for one channel type."""
    groups = [fader_group(kind), halo_group(kind)]
    if kind in HAS_MUTE:
        groups += [mute_group()]
    groups += [solo_select_group(kind, surface)]
    if kind in HAS_MUTE:
        groups += [isolate_group(), vca_lamps_group(kind)]
    groups += [meter_group(kind), display_group()]
    if surface.encoder:
        groups.append(encoder_group(kind))
    groups.append(tactronix_group(surface))
    return groups


def bay_strip_groups():
    """An empty channel strip (its bay's own placeholder strip): the SOLO SEL
    key and its blue lamp select the placeholder."""
    group = Group("Select", [Mode("Select")])
    group.add("Buttons", "SOLO SEL", to("Select"))
    group.add("Leds", "SOLO SEL blue", to("Select"))
    return [group]


def master_groups():
    return [fader_group("Master")]


def monitor_groups():
    """The monitor strip: TRIM sets the solo trim, PHONES the monitor level."""
    group = Group("Monitor", [Mode("Monitor")])
    group.add("Knobs", "TRIM", to("Solo Trim", destination="Solo Trim"))
    group.add("Knobs", "PHONES", to("Monitor Level"))
    return [group]


# --- the control bay's own groups ------------------------------------------------------------------------------

# (key, plain, on the cue list, on the recall-and-update page)
SNAPSHOT_KEYS = (("STORE", "Store Snapshot", "CueList - Update Cue", "Update Snapshot"),
                 ("RECALL", "Recall Cue", "Recall Cue", "Recall Cue"),
                 ("LAST", "Last Cue", "Last Cue", "Last Cue"), ("NEXT", "Next Cue", "Next Cue", "Next Cue"),
                 ("UP", "Cue Up", "CueList - Cue Up", "Cue Up"), ("DOWN", "Cue Down", "CueList - Cue Down", "Cue Down"))
# The lamps of the snapshot keys (the virtual bay lights the cue-list keys with the plain ones).
SNAPSHOT_LAMPS = {"Store Snapshot": "Store Snapshot", "Update Snapshot": "Store Snapshot",
                  "CueList - Update Cue": "Store Snapshot",
                  "Recall Cue": "Recall Cue", "Last Cue": "Last Cue", "Next Cue": "Next Cue",
                  "Cue Up": "Cue Up", "CueList - Cue Up": "Cue Up", "Cue Down": "Cue Down",
                  "CueList - Cue Down": "Cue Down"}


# The monitor source keys of the control bay: studio ("A" keys "MonitorA")
# and its selectors.
MONITOR_KEYS = (("A", ("LCR", "C", "USER A", "USER B")), ("B", ("LR", "C", "USER A", "USER B")),
                ("HP", ("LR", "C", "USER A", "USER B")))


def control_bay_groups():
    """The bay-level groups of the control bay."""
    groups = []
    # The snapshot keys: plain, on the cue list, on the recall-and-update page.
    tactronix = Group("Tactronix", [Mode("Empty"), Mode("CueListTactronix"), Mode("RecallAndUpdateTactronix")],
                      mode_control="TactronixMappingMode")
    for key, plain, cue_list, update in SNAPSHOT_KEYS:
        targets = {"Empty": plain, "CueListTactronix": cue_list, "RecallAndUpdateTactronix": update}
        tactronix.per_mode("Buttons", key, {mode: to(target) for mode, target in targets.items()})
        tactronix.per_mode("Leds", key, {mode: to(SNAPSHOT_LAMPS[target]) for mode, target in targets.items()})
    groups.append(tactronix)
    # The LEVEL encoder scrolls the cue list or goes to a cue.
    touch = Group("Virtual Strip Touch", [Mode("Empty"), Mode("CueList"), Mode("CueListNoScope")],
                  mode_control="VirtualStripTouchMappingMode")
    touch.per_mode("Knobs", "LEVEL", {"Empty": NOTHING, "CueList": to("CueList - Scroll Cue List"),
                                      "CueListNoScope": to("CueList - Go To Cue")})
    groups.append(touch)
    # The user-definable key: the user row assignment, or the fast assignment of the encoders.
    solo_bus = Group("Solo Select Bus", [Mode("Empty"), Mode("TCXEncoderFastAssign")],
                     mode_control="SoloSelectBusMappingMode")
    solo_bus.per_mode("Buttons", "SETUP user definable", {"Empty": to("User Row Assign"),
                                                          "TCXEncoderFastAssign": to("Upper Fast Assign")})
    solo_bus.add("Leds", "SETUP user definable", to("User Row Assign"))
    groups.append(solo_bus)
    # The lamps of the output solo follow its mode.
    follow = Group("Follow Output Solo", [Mode("Follow"), Mode("Empty")], mode_control="FollowOutputSolo")
    for lamp in ("PFL", "AFL"):
        follow.per_mode("Leds", lamp, {"Follow": to(lamp), "Empty": NOTHING})
    groups.append(follow)
    # F1 to F4: function keys, or the masters of the mute groups.
    fader_mute = Group("Fader Mute", [Mode("Empty"), Mode("Mute Groups")], mode_control="FaderMuteMode")
    for n in range(1, 5):
        master = f"Mute Group Master {n}"
        fader_mute.per_mode("Buttons", f"F{n}", {"Empty": to(f"F{n}"), "Mute Groups": to(master)})
        fader_mute.per_mode("Leds", f"F{n}", {"Empty": to(f"F{n}"), "Mute Groups": to(master)})
        fader_mute.per_mode("Leds", str(n), {"Empty": NOTHING, "Mute Groups": to(master)})
    groups.append(fader_mute)
    # Keys with one meaning.
    master = Group("Master Section", [Mode("Default")])
    for key, target in (("MENU", "Menu"), ("F5", "F5"), ("F6", "F6"), ("GANG", "Gang"),
                        ("SEL master", "Select master"), ("UNDO edit", "Undo")):
        master.add("Buttons", key, to(target))
    for lamp, target in (("F5", "F5"), ("F6", "F6"), ("UNDO edit", "Undo"), ("SOLO CLEAR", "Solo Clear")):
        master.add("Leds", lamp, to(target))
    # The bank keys and their lamps: the fader-bay banks (input fader pages)
    # and the control-bay banks, whose selections are the mode selection's.
    banks = [(f"{x} input fader pages", f"Dazedazo {x}") for x in "ABCD"]
    banks += [(f"USER {n} input fader pages", f"Dazedazo USER {n}") for n in range(1, 6)]
    banks += [(x, f"Rovudivado {x}") for x in "ABCDE"] + [("VCA", "Rovudivado VCA")]
    # The monitor source keys press the studios' selectors, whose lamps the
    # selections light; the preset keys choose the talkback preset.
    banks += [(f"MNTR {studio} {selector}", f"Monitor{studio} {selector}") for studio, selectors in MONITOR_KEYS
              for selector in selectors]
    for key, target in banks:
        master.add("Buttons", key, to(target))
        master.add("Leds", key, to(target))
    for n in range(1, 4):
        master.add("Buttons", f"PRESET {n}", to(f"Talkback Preset {n}"))
        master.add("Leds", f"PRESET {n}", to(f"Talkback Preset {n}"))
    groups.append(master)
    return groups


# --- bays and models -------------------------------------------------------------------------------------------

class Bay:
    """A control-mapping bay: its strips [(strip type, [Group])] and its own groups."""

    def __init__(self, name, strips, groups):
        self.name, self.strips, self.groups = name, strips, groups


def fader_bay(name, surface):
    strips = [("VirtualStrip", bay_strip_groups())]
    strips += [(kind, channel_groups(kind, surface)) for kind in ("Input", "Bus", "VCA", "Matrix")]
    return Bay(name, strips, [])


def control_bay(name, surface, kinds):
    strips = [("VirtualRovudivadoStrip", bay_strip_groups()), ("VirtualMasterStrip", []),
              ("VirtualMonitorStrip", [])]
    strips += [(kind, channel_groups(kind, surface)) for kind in kinds]
    strips += [("Master", master_groups()), ("Monitor", monitor_groups())]
    return Bay(name, strips, control_bay_groups())


def bays():
    return [fader_bay("Dazedazo", FADER_BAY), control_bay("Rovudivado", CONTROL_BAY, ("Input", "Bus", "VCA")),
            fader_bay("DazedazoKe1", FADER_BAY_KE1),
            control_bay("RovudivadoKe1", CONTROL_BAY_KE1, ("Bus", "VCA"))]


def model_bays(model):
    """The bay types of a model's surface."""
    return ["DazedazoKe1", "RovudivadoKe1"] if model == "Ke1" else ["Dazedazo", "Rovudivado"]
