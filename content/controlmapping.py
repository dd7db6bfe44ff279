"""Writes the control-mapping descriptions (system/ControlMapping) from the
tables of plugins/controlmapping/config/controlmapping_content.py.

    python3 -m content controlmapping OUTPUT_FOLDER          write the files
    python3 -m content controlmapping --check OUTPUT_FOLDER  fail when they differ

Template names: a mapping template is named by its attributes ("To Level",
"To Nothing" for an empty "To", "Ignore" without one); a strip template by its
bay and strip type ("Dazedazo Input"). Mode, control and group templates are
written once for every distinct content and named by the mode, control or
group, numbered on where one name has several contents ("SOLO SEL (2)").
"""

from content import descriptions

content = descriptions.table_module("controlmapping", "controlmapping_content")

SOURCE = "plugins/controlmapping/config/generate_controlmapping.py"
LIST_ORDER = ("Bays", "Strips", "MappingGroups", "MappingModes") + content.KINDS


# --- The groups, their modes and mappings ------------------------------------------------------------------------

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
        self.controls = {kind: [] for kind in content.KINDS}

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


def fader_group(kind):
    """Fader, motor and touch follow the channel's "Level". The motor keeps its
    position across a switch (no reset) and moves to the new level at once."""
    target = "Level" if kind in content.HAS_LEVEL else ""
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
    vca = kind in content.HAS_VCA_LAMPS
    groups = kind in content.HAS_MUTE
    for n in range(1, 9):
        group.per_mode("Leds", f"VCA {n} blue", {
            "VCA Assign": to(f"VCA Assign {n}") if vca else NOTHING,
            "Mute Group Assign": to(f"Mute Group Assign {n}") if groups and n <= 4 else NOTHING})
        group.per_mode("Leds", f"VCA {n} red", {
            "VCA Assign": to(f"VCA Assign {n + 8}") if vca else NOTHING, "Mute Group Assign": NOTHING})
    return group


def meter_group(kind):
    group = Group("Meter", [Mode("Meter")])
    group.add("Meters", "METER", to(content.LEVEL_METER.get(kind, "")))
    group.add("Meters", "OVERLOAD", to(content.OVERLOAD_METER.get(kind, "")))
    return group


def display_group():
    """The label display shows the channel label or nothing; the strip's
    "DisplayMappingMode" refines the bay's choice."""
    group = Group("Display", [Mode("Label"), Mode("Empty")], mode_control="DisplayMappingMode",
                  strip_mode_control="DisplayMappingMode")
    return group.per_mode("Displays", "CHANNEL LABEL", {"Label": to("Channel Label"), "Empty": NOTHING})


def encoder_group(kind):
    """The fader bay's encoder with its ring and touch: the channel's pan (or
    balance: the pan link chooses), its input gain, or, in "Sends 1-8" and
    "Sends 9-16", the sends of the bay's selected input channel, one bus per
    strip ("Send n": the input's "n Bus Send Level"; the ring shows nothing)."""
    modes = [Mode("Pan"), Mode("Input Gain"),
             Mode("Sends 1-8", control_attribute="VirtualStripControl", keys=content.SEND_KEYS[0]),
             Mode("Sends 9-16", control_attribute="VirtualStripControl", keys=content.SEND_KEYS[1])]
    group = Group("Encoder", modes, mode_control="EncoderMappingMode", strip_control="SelectedVirtualStrip")
    pan = "PanBal" if kind in content.HAS_PAN else ""
    gain = "Input Gain" if kind == "Input" else ""
    sends = {key: to(f"{key.split()[1]} Bus Send Level") if kind == "Input" else NOTHING
             for keys in content.SEND_KEYS for key in keys}
    knob = {"Pan": to(pan), "Input Gain": to(gain)}
    knob.update(sends)
    group.add("Knobs", "ENCODER", knob)
    others = {"Pan": to(pan), "Input Gain": to(gain)}
    others.update({key: NOTHING for keys in content.SEND_KEYS for key in keys})
    group.add("LedRings", "ENCODER", others)
    group.add("Touches", "ENCODER", others)
    return group


def tactronix_group(surface):
    """The touch-screen sections of a channel strip (knob, touch and key of
    each): "Page p" shows the elements of page p of the virtual strip (with
    two sections, elements 2p-1 and 2p); "Effect" gives strip n the elements
    of the bay's selected effect under its sections, numbered as the bay
    type's Tactronix cells are, row by row (with two sections of eight
    strips, n above and n + 8 below). The strip's "TouchMappingMode" may
    choose another page while the bay shows a page."""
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
            cell = n + index * surface.strips
            knob[key] = to(f"Tactronix Knob {cell}") if cell <= 16 else NOTHING
            button[key] = to(f"Tactronix Button {cell}") if cell <= 16 else NOTHING
        group.add("Knobs", section, knob)
        group.add("Touches", section, knob)
        group.add("Buttons", section, button)
    return group


def touch_cells(rows, columns=content.TOUCH_COLUMNS):
    """The cells' column-and-row suffixes: "101" to "412" (column, row in two digits)."""
    return [f"{column}{row:02d}" for column in range(1, columns + 1) for row in range(1, rows + 1)]


def touch_cell_group(surface):
    """The touch cells of a strip's touch screen: on a page drawn per strip
    ("Strip") each presses the shown strip's remap key of its own name, which
    the touch-screen map logic points at the key the page draws there; on a
    full-width page ("Bay", strip n taking "Touch n") the bay's key
    "TACTRONIX TOUCH n cRR", pointed at the per-bay page's key."""
    keys = [f"Touch {n}" for n in range(1, surface.strips + 1)]
    group = Group("Touch Cells", [Mode("Strip"), Mode("Bay", control_attribute="VirtualBayControl", keys=keys)],
                  mode_control="TouchCellMappingMode", bay_control="TouchCellBay")
    for cell in touch_cells(surface.touch_rows):
        name = f"TACTRONIX TOUCH {cell}"
        targets = {"Strip": to(name)}
        targets.update({key: to(f"TACTRONIX TOUCH {n} {cell}") for n, key in enumerate(keys, 1)})
        group.add("Buttons", name, targets)
    return group


def right_touch_group():
    """Ke1's control bay: its own cells right of the strips press the bay's remap keys of their names."""
    prefix, columns, rows = content.RIGHT_TOUCH
    group = Group("Right Touch Cells", [Mode("Bay")])
    for cell in touch_cells(rows, columns):
        group.add("Buttons", prefix + cell, to(prefix + cell))
    return group


def channel_groups(kind, surface):
    """The groups of a channel strip of the fader or control bay for one channel type."""
    groups = [fader_group(kind), halo_group(kind)]
    if kind in content.HAS_MUTE:
        groups += [mute_group()]
    groups += [solo_select_group(kind, surface)]
    if kind in content.HAS_MUTE:
        groups += [isolate_group(), vca_lamps_group(kind)]
    groups += [meter_group(kind), display_group()]
    if surface.encoder:
        groups.append(encoder_group(kind))
    groups.append(tactronix_group(surface))
    groups.append(touch_cell_group(surface))
    return groups


def bay_strip_groups(surface):
    """An empty channel strip (its bay's own placeholder strip): the SOLO SEL
    key and its blue lamp select the placeholder; its touch cells as a
    channel's."""
    group = Group("Select", [Mode("Select")])
    group.add("Buttons", "SOLO SEL", to("Select"))
    group.add("Leds", "SOLO SEL blue", to("Select"))
    return [group, touch_cell_group(surface)]


def master_groups():
    return [fader_group("Master")]


def monitor_groups():
    """The monitor strip: TRIM sets the solo trim, PHONES the monitor level."""
    group = Group("Monitor", [Mode("Monitor")])
    group.add("Knobs", "TRIM", to("Solo Trim", destination="Solo Trim"))
    group.add("Knobs", "PHONES", to("Monitor Level"))
    return [group]


# --- the control bay's own groups ------------------------------------------------------------------------------

def control_bay_groups():
    """The bay-level groups of the control bay."""
    groups = []
    # The snapshot keys: plain, on the cue list, on the recall-and-update page.
    tactronix = Group("Tactronix", [Mode("Empty"), Mode("CueListTactronix"), Mode("RecallAndUpdateTactronix")],
                      mode_control="TactronixMappingMode")
    for key, plain, cue_list, update in content.SNAPSHOT_KEYS:
        targets = {"Empty": plain, "CueListTactronix": cue_list, "RecallAndUpdateTactronix": update}
        tactronix.per_mode("Buttons", key, {mode: to(target) for mode, target in targets.items()})
        tactronix.per_mode("Leds", key, {mode: to(content.SNAPSHOT_LAMPS[target])
                                         for mode, target in targets.items()})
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
    for key, target in content.MASTER_KEYS:
        master.add("Buttons", key, to(target))
    for lamp, target in content.MASTER_LAMPS:
        master.add("Leds", lamp, to(target))
    # The bank and monitor keys light their own lamps; the preset keys choose the talkback preset.
    for key, target in content.BANK_KEYS:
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
    strips = [("VirtualStrip", bay_strip_groups(surface))]
    strips += [(kind, channel_groups(kind, surface)) for kind in ("Input", "Bus", "VCA", "Matrix")]
    return Bay(name, strips, [])


def control_bay(name, surface, kinds, own=()):
    strips = [("VirtualRovudivadoStrip", bay_strip_groups(surface)), ("VirtualMasterStrip", []),
              ("VirtualMonitorStrip", [])]
    strips += [(kind, channel_groups(kind, surface)) for kind in kinds]
    strips += [("Master", master_groups()), ("Monitor", monitor_groups())]
    return Bay(name, strips, control_bay_groups() + list(own))


def bays():
    return [fader_bay("Dazedazo", content.FADER_BAY),
            control_bay("Rovudivado", content.CONTROL_BAY, ("Input", "Bus", "VCA")),
            fader_bay("DazedazoKe1", content.FADER_BAY_KE1),
            control_bay("RovudivadoKe1", content.CONTROL_BAY_KE1, ("Bus", "VCA"), [right_touch_group()])]


def model_bays(model):
    """The bay types of a model's surface."""
    return content.MODEL_BAYS["Ke1" if model == "Ke1" else ""]


# --- The description files ------------------------------------------------------------------------------------


def mapping_name(attributes):
    if not attributes or attributes[0][0] != "To":
        head = "Ignore"
    else:
        head = f"To {attributes[0][2]}" if attributes[0][2] else "To Nothing"
        attributes = attributes[1:]
    return "; ".join([head] + [f"{name} {value}" for name, _, value in attributes])


class Writer:
    def __init__(self):
        self.files = {}
        self.modes = self.collection("mappingmodes.xml", "MappingModes", "MappingMode")
        self.mappings, self.controls = {}, {}
        for kind in content.KINDS:
            element = content.ELEMENT[kind]
            self.mappings[kind] = self.collection(f"{element.lower()}mappings.xml", f"{element}Mappings",
                                                  f"{element}Mapping")
        for kind in content.KINDS:
            self.controls[kind] = self.collection(f"{kind.lower()}.xml", kind, content.ELEMENT[kind])
        self.groups = self.collection("mappinggroups.xml", "MappingGroups", "MappingGroup")
        self.strips = self.collection("strips.xml", "Strips", "Strip")
        self.bays = self.collection("bays.xml", "Bays", "Bay")
        self.models = self.collection("controlmappings.xml", "ControlMappings", "ControlMapping")
        self.named = {}  # (collection file, content) -> template name
        self.groups.chosen = list(content.CHOSEN)

    def collection(self, name, element, template):
        collection = descriptions.Collection(element, template)
        self.files[name] = collection
        return collection

    def mapping(self, kind, mapping):
        attributes = mapping.attributes()
        name = mapping_name(attributes)
        if self.mappings[kind].get(name) is None:
            self.mappings[kind].add(name).attributes = attributes
        return name

    def once(self, collection, name, content_key, fill):
        """The template of that content in the collection, added (and filled) on first use."""
        key = (id(collection), content_key)
        if key not in self.named:
            taken = set(collection.names())
            number, unique = 1, name
            while unique in taken:
                number += 1
                unique = f"{name} ({number})"
            self.named[key] = unique
            fill(collection.add(unique))
        return self.named[key]

    def mode(self, mode):
        attributes = mode.attributes()

        def fill(template):
            template.attributes = attributes
        return self.once(self.modes, mode.name, (mode.name, tuple(attributes)), fill)

    def control(self, kind, control, keyed):
        element = content.ELEMENT[kind]
        mappings = [(key, self.mapping(kind, mapping)) for key, mapping in keyed]

        def fill(template):
            template.add_list(f"{element}Mappings", f"{element}Mapping").extend(mappings)
        return self.once(self.controls[kind], control, (control, tuple(mappings)), fill)

    def group(self, group):
        modes = [(mode.name, self.mode(mode)) for mode in group.modes]
        lists = [(kind, [(control, self.control(kind, control, keyed)) for control, keyed in group.controls[kind]])
                 for kind in content.KINDS if group.controls[kind]]
        attributes = group.attributes()

        def fill(template):
            template.add_list("MappingModes", "MappingMode").extend(modes)
            for kind, entries in lists:
                template.add_list(kind, content.ELEMENT[kind]).extend(entries)
            template.attributes = attributes
        content_key = (group.name, tuple(modes), tuple((kind, tuple(entries)) for kind, entries in lists), tuple(attributes))
        return self.once(self.groups, group.name, content_key, fill)

    def bay(self, bay):
        template = self.bays.add(bay.name)
        strips = template.add_list("Strips", "Strip")
        for kind, groups in bay.strips:
            strip = self.strips.add(f"{bay.name} {kind}")
            entries = strip.add_list("MappingGroups", "MappingGroup")
            entries += [(group.name, self.group(group)) for group in groups]
            strips.append((kind, strip.name))
        if bay.groups:
            entries = template.add_list("MappingGroups", "MappingGroup")
            entries += [(group.name, self.group(group)) for group in bay.groups]


def collections():
    writer = Writer()
    for bay in bays():
        writer.bay(bay)
    for model in content.MODELS:
        entries = writer.models.add(model).add_list("Bays", "Bay")
        entries += [(bay, bay) for bay in model_bays(model)]
    return writer.files


def generate():
    return descriptions.documents(collections(), SOURCE, LIST_ORDER)


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
