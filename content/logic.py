"""Writes the six rule files of the plug-in "Logic" (system/logic) from the
tables of plugins/logic/config/logic_content.py: "StaticLogic.xml",
"VirtualBaysLogic.xml", "ChannelsLogic.xml", "StripsLogic.xml",
"EffectsLogic.xml" and "PhysicalStripsLogic.xml".

    python3 -m content logic OUTPUT_FOLDER

The defaults of the bays' mode attributes are the initial modes of the
control-mapping groups that read them (content.controlmapping); the bus
packs of buses 17 to 32 go to the models whose mixer has 32 buses
(content.mixer); the lamps of the control bays' monitor keys follow the
studios of content.monitoring. A rule's models become its ProductName.
"""

from xml.sax.saxutils import escape, quoteattr

from content import controlmapping, descriptions, mixer, monitoring

content = descriptions.table_module("logic", "logic_content")

SOURCE = "plugins/logic/config/logic_content.py"
FILES = ("StaticLogic.xml", "VirtualBaysLogic.xml", "ChannelsLogic.xml", "StripsLogic.xml", "EffectsLogic.xml",
         "PhysicalStripsLogic.xml")


def element(name, text, indent):
    if text == "":
        return f"{indent}<{name}/>"
    return f"{indent}<{name}>{escape(text)}</{name}>"


def product(models):
    return f" ProductName={quoteattr(','.join(models))}" if models else ""


def result(name, value, indent):
    if value is None:
        return []
    if isinstance(value, str):
        value = content.Result(value)
    if value.context is None and value.delay is None:
        return [element(name, value.value, indent)]
    lines = [f"{indent}<{name}>", element("Value", value.value, indent + "  ")]
    if value.context is not None:
        lines += [f"{indent}  <Context>", element("Type", value.context[0], indent + "    "),
                  element("Value", value.context[1], indent + "    "), f"{indent}  </Context>"]
    else:
        lines.append(element("Delay", value.delay, indent + "  "))
    return lines + [f"{indent}</{name}>"]


def common(rule, indent):
    lines = [element("Name", rule.name, indent)]
    lines += result("Success", rule.success, indent)
    lines += result("Failure", rule.failure, indent)
    if rule.success_attribute:
        lines.append(element("SuccessAttribute", rule.success_attribute, indent))
    if rule.failure_attribute:
        lines.append(element("FailureAttribute", rule.failure_attribute, indent))
    return lines


def mixer_parameter(names, indent):
    lines = [f"{indent}<MixerParameter>"]
    lines += [element(tag, text, indent + "  ") for tag, text in zip(("Function", "Parameter", "Attribute"), names)]
    return lines + [f"{indent}</MixerParameter>"]


# The element of each kind of condition.
WHERE = {content.When: "Condition", content.OnBay: "VirtualBayCondition", content.OnChannel: "ChannelCondition",
         content.OnStrip: "StripCondition"}


def condition(item, indent):
    where = WHERE[type(item)]
    lines = [f"{indent}<{where}>", element("Operation", item.operation, indent + "  "),
             element("Value", item.value, indent + "  ")]
    inner = indent + "  "
    if isinstance(item, content.OnChannel):
        lines += mixer_parameter(item.mixer, inner)
    elif isinstance(item, content.OnStrip):
        lines += [f"{inner}<StripParameter>", element("AttributePath", item.strip, inner + "  "),
                  f"{inner}</StripParameter>"]
    else:
        lines.append(element("Attribute", item.path, inner))
    if item.context is not None:
        lines += [f"{inner}<Context>", element("Type", item.context[0], inner + "  "),
                  element("Value", item.context[1], inner + "  "), f"{inner}</Context>"]
    if item.trigger:
        lines.append(f"{inner}<UseAsTrigger/>")
    return lines + [f"{indent}</{where}>"]


def groups(rule_groups, group_element, indent):
    lines = []
    for group in rule_groups:
        lines.append(f"{indent}<{group_element}>")
        for item in group:
            lines += condition(item, indent + "  ")
        lines.append(f"{indent}</{group_element}>")
    return lines


def static_rule(rule, indent):
    lines = [f"{indent}<LogicMapping{product(rule.models)}>"] + common(rule, indent + "  ")
    lines += [element("Target", target, indent + "  ") for target in rule.targets]
    lines += groups(rule.groups, "Conditions", indent + "  ")
    return lines + [f"{indent}</LogicMapping>"]


def bay_rule(rule, indent):
    lines = [f"{indent}<VirtualBayLogicMapping{product(rule.models)}>"] + common(rule, indent + "  ")
    lines += [element("Target", target, indent + "  ") for target in rule.targets]
    lines += groups(rule.groups, "VirtualBayConditions", indent + "  ")
    return lines + [f"{indent}</VirtualBayLogicMapping>"]


def channel_rule(rule, indent):
    lines = [f"{indent}<ChannelLogicMapping{product(rule.models)}>"] + common(rule, indent + "  ")
    if rule.mixer is not None:
        lines += mixer_parameter(rule.mixer, indent + "  ")
    else:
        lines.append(element("AttributePath", rule.path, indent + "  "))
    channel_groups = [g for g in rule.groups if any(isinstance(c, content.OnChannel) for c in g)]
    global_groups = [g for g in rule.groups if g not in channel_groups]
    lines += groups(channel_groups, "ChannelConditions", indent + "  ")
    lines += groups(global_groups, "Conditions", indent + "  ")
    return lines + [f"{indent}</ChannelLogicMapping>"]


def valid_rule(rule, indent):
    lines = [f"{indent}<ValidMapping>", element("Name", rule.name, indent + "  "),
             f"{indent}  <MixerParameter>", element("Function", rule.function, indent + "    "),
             element("Parameter", rule.parameter, indent + "    "), f"{indent}  </MixerParameter>"]
    lines += groups(rule.groups, "ChannelConditions", indent + "  ")
    return lines + [f"{indent}</ValidMapping>"]


def pack_rule(rule, indent):
    lines = [f"{indent}<PackMapping{product(rule.models)}>", element("Name", rule.name, indent + "  "),
             element("BitsPerValue", str(rule.bits), indent + "  "), f"{indent}  <SourceAttributes>"]
    lines += [element("SourceAttribute", source, indent + "    ") for source in rule.sources]
    lines += [f"{indent}  </SourceAttributes>", element("TargetAttribute", rule.target, indent + "  ")]
    return lines + [f"{indent}</PackMapping>"]


def strip_rule(rule, indent, tag="StripLogicMapping"):
    lines = [f"{indent}<{tag}{product(rule.models)}>"] + common(rule, indent + "  ")
    if rule.strip is not None:
        lines += [f"{indent}  <StripParameter>", element("AttributePath", rule.strip, indent + "    "),
                  f"{indent}  </StripParameter>"]
    else:
        lines.append(element("AttributePath", rule.path, indent + "  "))
    if rule.group_mode:
        lines.append(element("GroupMode", "Group", indent + "  "))
    lines += groups(rule.groups, "StripConditions", indent + "  ")
    return lines + [f"{indent}</{tag}>"]


def effect_rule(rule, indent):
    return strip_rule(rule, indent, "EffectLogicMapping")


def document(top, what, body):
    return "\n".join(['<?xml version="1.0" encoding="utf-8"?>',
                      f"<!-- {what} Generated by {SOURCE}; do not edit. -->",
                      f"<{top}>"] + body + [f"</{top}>"]) + "\n"


def per_type(items, element_name, list_element, write, extra=None):
    body = []
    for type_name, rules in items.items():
        body += [f"  <{element_name}>", element("Type", type_name, "    "), f"    <{list_element}>"]
        for rule in rules:
            body += write(rule, "      ")
        body.append(f"    </{list_element}>")
        if extra is not None:
            body += extra(type_name)
        body.append(f"  </{element_name}>")
    return body


def channels_file(channels, whose=""):
    return document(
        "ChannelsLogic", f"Rules, valid flags and packs per mixer channel of a channel type{whose}.",
        per_type({t: c["rules"] for t, c in channels.items()}, "ChannelLogic", "ChannelLogicMappings", channel_rule,
                 lambda t: (["    <ValidMappings>"] +
                            [line for rule in channels[t]["valid"] for line in valid_rule(rule, "      ")] +
                            ["    </ValidMappings>", "    <PackMappings>"] +
                            [line for rule in channels[t]["pack"] for line in pack_rule(rule, "      ")] +
                            ["    </PackMappings>"])))


# --- The rules built from other tables -----------------------------------------------------------------------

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
        rules.append(content.Rule(f"Default {bay_type} {mode_words(attribute)} Mapping Mode", targets=[target],
                                  success=mode, groups=[[content.OnBay(target, "==", "")]]))
    return rules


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
            rules.append(content.Rule(f"{studio} {selector} Lamp",
                                      targets=[f"Leds\\{studio} {selector}\\Attributes\\Value"],
                                      success="1", failure="0",
                                      groups=[[content.When(selection(studio), "==", str(v))] for v in values]))
    return rules


def virtual_bays(mode_defaults, selector_lamps=()):
    """mode_defaults: {bay type: [(mode attribute, initial mode)]}, the
    modes the control-mapping groups read; selector_lamps: the rules of the
    control bays' monitor-key lamps."""
    bays = {}
    for bay_type, defaults in mode_defaults.items():
        bays[bay_type] = default_mode_rules(family(bay_type), defaults) + list(content.SOLO_MODE_RULES)
        if family(bay_type) == "Rovudivado":
            bays[bay_type] += list(selector_lamps)
        if family(bay_type) == "Dazedazo":
            bays[bay_type].append(content.FOLLOW_MATRIX_SOLO)
    return bays


def bus_pack(name, first, parameter, attribute, target, models=None):
    """Sixteen assign parameters of the buses first.. first+15, two bits each."""
    sources = [f"{content.ASSIGN}Parameters\\{n} Bus {parameter}\\Attributes\\{attribute}"
               for n in range(first, first + content.BUSES_PER_PACK)]
    return content.Pack(name, 2, sources, f"{content.ASSIGN}Attributes\\{target}", models)


def channels_of(wide_models):
    """wide_models: the models with 32 assignable buses."""
    channels = {"Input": {
        "rules": list(content.INPUT_RULES),
        "valid": list(content.INPUT_VALID),
        "pack": [bus_pack(name, first, parameter, attribute, target, wide_models if wide else None)
                 for name, first, parameter, attribute, target, wide in content.BUS_PACKS],
    }}
    for channel_type in content.INSERTED_EFFECT_TYPES:
        channels.setdefault(channel_type, {"rules": [content.INSERTED_EFFECT], "valid": [], "pack": []})
    return channels


def effects(bands=content.GEQ_BANDS):
    rules = []
    for band in range(1, bands + 1):
        touch = f"*\\Touches\\{band} Band\\Attributes\\Value"
        rules.append(content.Rule(f"Gain {band} Fader Moving Off", strip=touch,
                                  success=content.Result("0", delay=content.FADER_MOVING_DELAY),
                                  groups=[[content.OnStrip(touch, "==", "1", trigger=True)]]))
    return {"GraphicEQ": rules}


def physical_strips():
    """The Ke1's merged touches, per strip type."""
    strips = {}
    for strip_type, bay in content.MERGED_TOUCH_BAYS:
        strips[strip_type] = [
            content.Rule(f"TACTRONIX TOUCH {touch} to TACTRONIX 1", strip="*\\Buttons\\TACTRONIX 1\\Attributes\\Value",
                         success_attribute=f"PhysicalDesk\\Bays\\{bay}\\Strips\\%virtualstrip%\\Buttons\\"
                                           f"TACTRONIX TOUCH {touch}\\Attributes\\Value",
                         group_mode=True, models=("Ke1",))
            for touch in content.MERGED_TOUCHES]
    return strips


def mode_defaults():
    """{virtual bay type: [(mode attribute, initial mode)]}: every bay-level
    mode attribute a control-mapping group of the bay reads, with the
    initial mode of the first group that reads it (the bay's own groups
    first). A control-mapping bay is named by the bay type it serves."""
    defaults = {}
    for bay in controlmapping.bays():
        found = defaults.setdefault(bay.name, {})
        for group in list(bay.groups) + [g for _, strip_groups in bay.strips for g in strip_groups]:
            attribute = dict(group.attributes_).get("ModeControl")
            if attribute and attribute not in found:
                found[attribute] = group.modes[0].name
    return {bay: sorted(found.items()) for bay, found in defaults.items()}


def monitor_lamps():
    """The lamp rules of the monitor studios' source keys, from the studios of
    content.monitoring."""
    studios = {name: selectors for name, (selectors, _) in monitoring.content.STUDIOS.items()}
    return selector_lamp_rules(
        studios, lambda studio: monitoring.parameter(studio, monitoring.content.SELECTION))


def wide_models():
    """The models whose mixer has at least 32 buses."""
    wide = {model.name for model in mixer.read_models() if model.buses >= 2 * content.BUSES_PER_PACK}
    return tuple(model for model in content.MODELS if model in wide)


def ke1_view(rules):
    """The rules the Ke1 reads. The Xml service shows an element to a model
    whose name its ProductName contains, so the Ke1 sees everything the Ke1k
    sees: where a rule is for the Ke1k but not for the Ke1, the Ke1 reads a
    variant file of its own (the service prefers "<file>_Ke1.xml")."""
    return [rule for rule in rules if not rule.models or "Ke1" in rule.models]


def files():
    channels = channels_of(wide_models())
    out = {
        "StaticLogic.xml": document("StaticLogic", "Rules of the whole console.",
                                    [line for rule in content.STATIC for line in static_rule(rule, "  ")]),
        "VirtualBaysLogic.xml": document(
            "VirtualBaysLogic", "Rules per virtual bay of a bay type.",
            per_type(virtual_bays(mode_defaults(), monitor_lamps()), "VirtualBayLogic",
                     "VirtualBayLogicMappings", bay_rule)),
        "ChannelsLogic.xml": channels_file(channels),
        "StripsLogic.xml": document("StripsLogic", "Rules per virtual strip of a strip type.",
                                    per_type(content.STRIPS, "StripLogic", "StripLogicMappings", strip_rule)),
        "EffectsLogic.xml": document("EffectsLogic", "Rules per virtual effect of an effect type.",
                                     per_type(effects(), "EffectLogic", "EffectLogicMappings", effect_rule)),
        "PhysicalStripsLogic.xml": document(
            "PhysicalStripsLogic", "Rules per physical strip of a strip type.",
            per_type(physical_strips(), "PhysicalStripLogic", "StripLogicMappings", strip_rule)),
    }
    ke1_channels = {t: dict(c, pack=ke1_view(c["pack"])) for t, c in channels.items()}
    if ke1_channels != channels:
        out["ChannelsLogic_Ke1.xml"] = channels_file(ke1_channels, ", the Ke1's own")
    return out


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
