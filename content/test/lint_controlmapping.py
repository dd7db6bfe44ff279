"""The control-mapping part of the content lint (system/ControlMapping against
the physical and the virtual desk).

Besides every template name the files use, it refuses what the control-mapping
client would leave unmapped at start or at a mode switch:
- a model without a control-mapping bay for a bay type of its surface (the Ke1
  has the "...Ke1" bay templates, every other model the others), or one naming
  a bay that is no physical bay type;
- a group control the physical bay or strip lacks: each control of a strip
  group must be on every physical strip of the bay that takes the strip type
  (its "AssignableStripTypes", or the type of the placeholder strip at its
  position);
- a mode key ("ModesToSet", or the mode's name without them) missing from a
  control's mappings;
- a "To" that names no control of its kind in a virtual template the mode
  reaches: the bay's own virtual bay (bay groups), the placeholder strips
  (own groups), the strips of that "Type" (assignable groups), those of that
  "VirtualStripType" ("VirtualStripControl" modes), every virtual bay of a
  console that has the bay ("VirtualBayControl": the Ke1's, or the others), every effect ("VirtualEffectControl", and the
  controls that carry "AssignedVirtualEffect"); a "VirtualEffectAttribute"
  that the reached strip or bay lacks;
- an attribute a group or mode names that the virtual bay lacks ("ModeControl",
  "VirtualStripControl", "VirtualBayControl", "VirtualEffectControl", a mode's
  "SourceDestination"), or a "StripModeControl" missing from a virtual strip the
  group may be bound to (every strip type the physical strip can be assigned);
  a "ControlAttribute" whose group lacks that attribute;
- "StripModeControl" without "ModeControl", and a group without a current mode
  (no "InitialMappingMode" naming one of its modes);
- a virtual control whose "RemapTo" names no sibling of its collection.
"""

# (list element of the groups and desks, element of the control and mapping files)
KINDS = (("Buttons", "Button"), ("Knobs", "Knob"), ("Leds", "Led"), ("Faders", "Fader"), ("Meters", "Meter"),
         ("Motors", "Motor"), ("Touches", "Touch"), ("Displays", "Display"), ("LedRings", "LedRing"),
         ("FaderHalos", "FaderHalo"))
CONTROL_ATTRIBUTES = {"VirtualBayControl", "VirtualStripControl", "VirtualEffectControl", "PureVirtualStripControl"}
GROUP_REFERENCES = ("ModeControl", "VirtualStripControl", "VirtualBayControl", "VirtualEffectControl")


def value(template, name):
    attribute = template.attribute(name) if template else None
    return attribute[2] if attribute is not None and attribute[2] is not None else None


class ControlMappingLint:
    def __init__(self, lint, models, tokens):
        self.lint, self.models, self.tokens = lint, models, tokens
        self.fail = lint.fail
        c = "ControlMapping"
        self.modes = lint.read(c, "mappingmodes.xml", "MappingModes", "MappingMode")
        self.mappings, self.controls = {}, {}
        for kind, element in KINDS:
            self.mappings[kind] = lint.read(c, f"{element.lower()}mappings.xml", f"{element}Mappings",
                                            f"{element}Mapping")
            self.controls[kind] = lint.read(c, f"{kind.lower()}.xml", kind, element)
            lint.refer(self.controls[kind], f"{element}Mappings", self.mappings[kind], "the mapping template")
        self.groups = lint.read(c, "mappinggroups.xml", "MappingGroups", "MappingGroup")
        lint.refer(self.groups, "MappingModes", self.modes, "the mapping mode")
        for kind, _ in KINDS:
            lint.refer(self.groups, kind, self.controls[kind], "the control template")
        self.strips = lint.read(c, "strips.xml", "Strips", "Strip")
        self.bays = lint.read(c, "bays.xml", "Bays", "Bay")
        self.sets = lint.read(c, "controlmappings.xml", "ControlMappings", "ControlMapping")
        lint.refer(self.strips, "MappingGroups", self.groups, "the mapping group")
        lint.refer(self.bays, "MappingGroups", self.groups, "the mapping group")
        lint.refer(self.bays, "Strips", self.strips, "the strip template")
        lint.refer(self.sets, "Bays", self.bays, "the bay template")
        effect_types = {t for model in lint.mixers.templates for _, t in model.entries("Effects")}
        self.effects = [s for s in lint.vstrips.templates if s.name in effect_types]
        self.channels = [s for s in lint.vstrips.templates if s.name not in effect_types]
        # The templates stay as read for the whole pass: what is asked of them again and again is worked out once.
        self._names, self._assignable = {}, {}

    def names(self, template, kind):
        """The names of the template's entries of the kind."""
        key = (id(template), kind)
        if key not in self._names:
            self._names[key] = frozenset(n for n, _ in template.entries(kind))
        return self._names[key]

    # --- the groups on their own -------------------------------------------------------------------------------
    def group_modes(self, group):
        """[(mode name, mode template or None)]"""
        return [(name, self.modes.get(t)) for name, t in group.entries("MappingModes")]

    def check_group(self, group):
        where = f"ControlMapping/mappinggroups.xml: '{group.name}'"
        modes = self.group_modes(group)
        initial = value(group, "InitialMappingMode")
        if initial is None or initial not in [name for name, _ in modes]:
            self.fail(f"{where} has no current mode: its InitialMappingMode '{initial}' names none of its modes")
        if value(group, "StripModeControl") and not value(group, "ModeControl"):
            self.fail(f"{where} has a StripModeControl without a ModeControl")
        keys = []
        for name, mode in modes:
            control = value(mode, "ControlAttribute")
            if control is not None and control not in CONTROL_ATTRIBUTES:
                self.fail(f"{where} mode '{name}' has the ControlAttribute '{control}'")
            elif control in GROUP_REFERENCES and not value(group, control):
                self.fail(f"{where} mode '{name}' follows the {control} that the group lacks")
            keys += self.mode_keys(name, mode)
        for kind, element in KINDS:
            for control, template_name in group.entries(kind):
                template = self.controls[kind].get(template_name)
                mapped = {key for key, _ in (template.entries(f"{element}Mappings") if template else [])}
                for key in keys:
                    if key not in mapped:
                        self.fail(f"ControlMapping/{kind.lower()}.xml: the {element.lower()} '{control}' of the group "
                                  f"'{group.name}' has no mapping for the key '{key}'")

    def mode_keys(self, name, mode):
        keys = self.tokens(value(mode, "ModesToSet") or "")
        return keys or [name]

    def targets(self, group, kind, element):
        """(control, mode template, mapping template) of every key of every control."""
        keyed = {}
        for name, mode in self.group_modes(group):
            for key in self.mode_keys(name, mode):
                keyed.setdefault(key, mode)
        for control, template_name in group.entries(kind):
            template = self.controls[kind].get(template_name)
            for key, mapping_name in (template.entries(f"{element}Mappings") if template else []):
                mapping = self.mappings[kind].get(mapping_name)
                if key in keyed and mapping is not None:
                    yield control, keyed[key], mapping

    # --- the groups where they are used -------------------------------------------------------------------------
    def reached(self, mode, own, strip_type, virtual_bay):
        """The virtual templates a mode of a group applies to and what they are."""
        control = value(mode, "ControlAttribute")
        if control == "VirtualBayControl":
            # Any bay of a console with this bay: the Ke1's bays, or every other model's.
            family = virtual_bay.name.endswith("Ke1")
            return [b for b in self.lint.vbays.templates if b.name.endswith("Ke1") == family], "virtual bay"
        if control == "VirtualEffectControl":
            return self.effects, "effect"
        if strip_type is None:
            return [virtual_bay], "virtual bay"
        if control == "VirtualStripControl":
            if value(mode, "ModesToSet"):
                return [s for s in self.channels if value(s, "VirtualStripType") == strip_type], "virtual strip"
            return self.channels, "virtual strip"
        if own:
            return [s for s in self.channels if value(s, "VirtualStripType") == strip_type], "virtual strip"
        return [s for s in self.channels if value(s, "Type") == strip_type], "virtual strip"

    def check_use(self, group, where, virtual_bay, physical_items, own, strip_type, bound):
        """A group of a bay (strip_type None) or of a strip type, on the physical bay or strips that take it;
        bound are the virtual strips its StripModeControl is looked up on."""
        for name in GROUP_REFERENCES:
            attribute = value(group, name)
            if attribute and virtual_bay.attribute(attribute) is None:
                self.fail(f"{where}: the group '{group.name}' names the {name} '{attribute}' that the virtual bay "
                          f"'{virtual_bay.name}' lacks")
        for mode_name, mode in self.group_modes(group):
            attribute = value(mode, "SourceDestination")
            if attribute and virtual_bay.attribute(attribute) is None:
                self.fail(f"{where}: the mode '{mode_name}' of '{group.name}' names the SourceDestination "
                          f"'{attribute}' that the virtual bay '{virtual_bay.name}' lacks")
        strip_mode = value(group, "StripModeControl")
        if strip_mode:
            self.require(bound, strip_mode, f"{where}: the group '{group.name}' names the StripModeControl "
                                            f"'{strip_mode}' that the virtual strip")
        for kind, element in KINDS:
            for physical in physical_items:
                have = self.names(physical, kind)
                for control, _ in group.entries(kind):
                    if control not in have:
                        self.fail(f"{where}: the group '{group.name}' maps the {element.lower()} '{control}' that the "
                                  f"physical {'strip' if strip_type else 'bay'} '{physical.name}' lacks")
            assigned_effect = self.assignable_to_effect(physical_items, kind)
            for control, mode, mapping in self.targets(group, kind, element):
                templates, what = self.reached(mode, own, strip_type, virtual_bay)
                if control in assigned_effect and what != "effect":
                    templates, what = list(templates) + self.effects, what + " or effect"
                effect_attribute = value(mapping, "VirtualEffectAttribute")
                if effect_attribute:
                    self.require(templates, effect_attribute, f"{where}: '{group.name}' maps the {element.lower()} "
                                 f"'{control}' through the VirtualEffectAttribute '{effect_attribute}' that the {what}")
                    templates, what = self.effects, "effect"
                target = value(mapping, "To")
                if not target:
                    continue
                for template in templates:
                    if target not in self.names(template, kind):
                        self.fail(f"{where}: '{group.name}' maps the {element.lower()} '{control}' to '{target}' that "
                                  f"the {what} '{template.name}' lacks")

    def require(self, templates, attribute, text):
        """A finding "text 'template' lacks" for every template without the attribute."""
        for template in templates:
            if template.attribute(attribute) is None:
                self.fail(f"{text} '{template.name}' lacks")

    def assignable_to_effect(self, physical_items, kind):
        key = (tuple(id(physical) for physical in physical_items), kind)
        if key not in self._assignable:
            names = set()
            for physical in physical_items:
                for name, template_name in physical.entries(kind):
                    template = self.lint.pcontrols[kind].get(template_name)
                    if template is not None and template.attribute("AssignedVirtualEffect") is not None:
                        names.add(name)
            self._assignable[key] = names
        return self._assignable[key]

    def check_models(self):
        models = set(self.sets.names())
        if models != self.models:
            self.fail(f"ControlMapping/controlmappings.xml: models {sorted(models)}, expected {sorted(self.models)}")
        checked = set()
        for model in self.sets.templates:
            named = {n for n, _ in model.entries("Bays")}
            family = [b for b in self.lint.pbays.names() if b.endswith("Ke1") == (model.name == "Ke1")]
            for bay_type in family:
                if bay_type not in named:
                    self.fail(f"ControlMapping/controlmappings.xml: '{model.name}' has no control-mapping bay for the "
                              f"bay type '{bay_type}'")
            for bay_name, bay_type in model.entries("Bays"):
                physical, virtual = self.lint.pbays.get(bay_name), self.lint.vbays.get(bay_name)
                if physical is None or virtual is None:
                    self.fail(f"ControlMapping/controlmappings.xml: '{model.name}' names the bay '{bay_name}' that is "
                              "no bay type of the desks")
                    continue
                bay = self.bays.get(bay_type)
                if bay is not None and (bay_type, bay_name) not in checked:
                    checked.add((bay_type, bay_name))
                    self.check_bay(bay, bay_name, physical, virtual)

    def check_bay(self, bay, bay_name, physical, virtual):
        where = f"ControlMapping/bays.xml: '{bay.name}' on the bay type '{bay_name}'"
        positions = []  # (physical strip template, placeholder type, assignable types)
        virtual_strips = [t for _, t in virtual.entries("Strips")]
        for index, (_, strip_type) in enumerate(physical.entries("Strips")):
            strip = self.lint.pstrips.get(strip_type)
            if strip is None:
                continue
            placeholder = self.lint.vstrips.get(virtual_strips[index]) if index < len(virtual_strips) else None
            assignable = self.tokens(value(strip, "AssignableStripTypes") or "")
            positions.append((strip, value(placeholder, "VirtualStripType"), assignable))
        for strip_name, template_name in bay.entries("Strips"):
            taking = [(p, own == strip_name, assignable) for p, own, assignable in positions
                      if own == strip_name or strip_name in assignable]
            if not taking:
                self.fail(f"{where}: the strip '{strip_name}' is shown by no strip of the bay")
                continue
            strip = self.strips.get(template_name)
            for group_name, group_type in (strip.entries("MappingGroups") if strip else []):
                group = self.groups.get(group_type)
                if group is None:
                    continue
                for own in {o for _, o, _ in taking}:
                    items = [p for p, o, _ in taking if o == own]
                    if own:
                        bound = [s for s in self.channels if value(s, "VirtualStripType") == strip_name]
                    else:
                        # Strip logic assigns channels; the placeholder type is the strip's own.
                        types = {t for p, o, assignable in taking if o == own for t in assignable
                                 if t not in {placeholder for _, placeholder, _ in positions}}
                        bound = [s for s in self.channels if value(s, "Type") in types]
                    self.check_use(group, f"{where}, strip '{strip_name}'", virtual, items, own, strip_name, bound)
        for group_name, group_type in bay.entries("MappingGroups"):
            group = self.groups.get(group_type)
            if group is not None:
                self.check_use(group, where, virtual, [physical], False, None, [])

    def check_remaps(self):
        """A virtual control's "RemapTo" names a sibling in every strip or bay that lists it."""
        for collection, area in ((self.lint.vstrips, "Strips.xml"), (self.lint.vbays, "Bays.xml")):
            for item in collection.templates:
                for kind, element in KINDS:
                    siblings = {n for n, _ in item.entries(kind)}
                    for name, template_name in item.entries(kind):
                        remap = value(self.lint.vcontrols[kind].get(template_name), "RemapTo")
                        if remap and remap not in siblings:
                            self.fail(f"VirtualDesk/{area}: '{item.name}' {element.lower()} '{name}' remaps to "
                                      f"'{remap}' that it lacks")


def control_mapping(lint, models, tokens):
    """models: the twelve model names; tokens: splits a stringarray value."""
    check = ControlMappingLint(lint, models, tokens)
    for group in check.groups.templates:
        check.check_group(group)
    check.check_models()
    check.check_remaps()
    return check


def bay_targets(check, bay, kind):
    """The virtual controls of the kind ("Buttons", "Leds") that the
    control-mapping bay's own groups map a physical control to, in any mode."""
    element = dict(KINDS)[kind]
    found = set()
    for _, group_type in bay.entries("MappingGroups"):
        group = check.groups.get(group_type)
        if group is not None:
            found.update(value(mapping, "To") for _, _, mapping in check.targets(group, kind, element))
    return found - {None, ""}
