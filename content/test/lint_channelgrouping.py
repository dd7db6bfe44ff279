"""The channel-grouping part of the content lint: what the plug-in
"ChannelGrouping" looks up by name in the shipped tree.

Per model: the masters "Mix L", "Mix R" and "Mix C" with their graphic
equalisers, which it chains at start; every channel type carries the link
attributes the chains live in ("Next Attached Channel", "Last Attached
Channel", "Width", "Link Type", "First Linked Channel Name"), and every
effect type of a graphic equaliser their effect forms; the masters' link
switches ("Link" of "Equalizer", of "HPF Frequency" and "HPF On/Off" of "Bus
Out", of the equalisers' "Graphic EQ +15/-15"); every control bay template
has the key "Gang" and the six master link keys.
"""

MASTERS = ("Mix L", "Mix R", "Mix C")
CHANNEL_LINKS = ("Next Attached Channel", "Last Attached Channel", "Width", "Link Type", "First Linked Channel Name")
EFFECT_LINKS = ("Next Attached Effect", "Last Attached Effect", "Width")
KEYS = ("Gang", "Link EQ MixL", "Link EQ MixR", "Link EQ MixC", "Link GEQ MixL", "Link GEQ MixR", "Link GEQ MixC")


def function_type(lint, owner, function):
    for name, type_name in owner.entries("Functions"):
        if name == function:
            return lint.functions.get(type_name)
    return None


def has_link(template):
    return template is not None and template.attribute("Link") is not None


def check_master(lint, model, name, type_name):
    template = lint.channels.get(type_name)
    if template is None:
        return  # reported by the mixer lint
    if not has_link(function_type(lint, template, "Equalizer")):
        lint.fail(f"Mixer/Channels.xml: master '{name}' of '{model}' ('{type_name}') lacks the 'Link' of "
                  "'Equalizer' its link keys switch")
    bus_out = function_type(lint, template, "Bus Out")
    parameters = dict(bus_out.entries("Parameters")) if bus_out is not None else {}
    for parameter in ("HPF Frequency", "HPF On/Off"):
        if not has_link(lint.parameters.get(parameters.get(parameter, ""))):
            lint.fail(f"Mixer/Channels.xml: master '{name}' of '{model}' lacks the 'Link' of 'Bus Out' / "
                      f"'{parameter}' its link keys switch")


def channelgrouping(lint):
    """Runs the channel-grouping checks on a Lint (after lint.mixer() and lint.desks())."""
    for model in lint.mixers.templates:
        channels = dict(model.entries("Channels"))
        effects = dict(model.entries("Effects"))
        for master in MASTERS:
            if master not in channels:
                lint.fail(f"Mixer/Mixers.xml: '{model.name}' lacks the master '{master}'")
            else:
                check_master(lint, model.name, master, channels[master])
            equaliser = effects.get(f"{master} Graphic Equalizer")
            if equaliser is None:
                lint.fail(f"Mixer/Mixers.xml: '{model.name}' lacks the effect '{master} Graphic Equalizer'")
            elif lint.effects.get(equaliser) is not None and not has_link(
                    function_type(lint, lint.effects.get(equaliser), "Graphic EQ +15/-15")):
                lint.fail(f"Mixer/Effects.xml: '{equaliser}' lacks the 'Link' of 'Graphic EQ +15/-15'")
    for channel in lint.channels.templates:
        for attribute in CHANNEL_LINKS:
            if channel.attribute(attribute) is None:
                lint.fail(f"Mixer/Channels.xml: '{channel.name}' lacks the link attribute '{attribute}'")
    for effect in lint.effects.templates:
        kind = effect.attribute("Type")
        if kind is None or kind[2] != "Graphic EQ":
            continue
        for attribute in EFFECT_LINKS:
            if effect.attribute(attribute) is None:
                lint.fail(f"Mixer/Effects.xml: '{effect.name}' lacks the link attribute '{attribute}'")
    for bay in lint.vbays.templates:
        if "Rovudivado" not in bay.name:
            continue
        have = {name for name, _ in bay.entries("Buttons")}
        for key in KEYS:
            if key not in have:
                lint.fail(f"VirtualDesk/Bays.xml: control bay '{bay.name}' lacks the button '{key}' of the "
                          "channel grouping")
