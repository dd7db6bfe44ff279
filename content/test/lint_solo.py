"""The solo part of the content lint: what the plug-in "MirakSolo" looks up by
name in the shipped tree.

Per model: every input, VCA and bus has in its function "Solo" the long
"AudioValue" and "Control" of "On/Off" and the long "AudioValue" of
"Position"; inputs and VCAs also "SIP On/Off"; inputs the long "Dynamics" /
"Dynamics Solo" "AudioValue" and the fader's "Mute" "AudioValue"; buses "Bus" /
"Type" "AudioValue" and, on the Ke5k and Ke7k, "Dynamics" / "Dynamics Solo";
the strip template of each of them the LED and the key "Solo" with a long
"Value"; the monitor channel the double "Monitor Control" / "Solo Blend"
"AudioValue"; on the models with dynamic-EQ solos every dynamic equaliser
"DynamicEQ" / "DEQ1 SC Solo" to "DEQ4 SC Solo". Every control bay has the button "Solo Clear" and
the LEDs "Solo Clear", "PFL" and "AFL". Every status file declares the
"Solo" values the solo system reads and writes, "Desk" / "Current Follow
Solo" and "System Information" / "Product Information" / "Name".
"""

import glob
import os

from content.test.lint_labels import entry_type, parameter_attribute_type, status_declares
from content.test.lint_selection import channel_kind

ON_OFF = [("Solo", "On/Off", "AudioValue", "long"), ("Solo", "On/Off", "Control", "long"),
          ("Solo", "Position", "AudioValue", "long")]
SIP = [("Solo", "SIP On/Off", "AudioValue", "long")]
DYNAMICS = [("Dynamics", "Dynamics Solo", "AudioValue", "long")]
# (function, parameter, attribute, type word) per channel kind.
READ = {
    "Input": ON_OFF + SIP + DYNAMICS + [("Fader", "Mute", "AudioValue", "long")],
    "VCA": ON_OFF + SIP,
    "Bus": ON_OFF + [("Bus", "Type", "AudioValue", "long")],
    "Monitor": [("Monitor Control", "Solo Blend", "AudioValue", "double")],
}
BUS_DYNAMICS_MODELS = {"Ke5k", "Ke7k"}
DYNAMIC_EQ_MODELS = {"Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"}
BANDS = [f"DEQ{band} SC Solo" for band in range(1, 5)]
BAY_CONTROLS = {"Buttons": ["Solo Clear"], "Leds": ["Solo Clear", "PFL", "AFL"]}
SOLO_LONGS = ["Mode", "Interlock", "Auto Cancel", "Input Priority Mode", "Default Input Mode", "Default Output Mode",
              "Input Solos Active", "Output Solos Active", "Effect Solos Active", "Active Output Solo Type",
              "VCA Solo Clearing", "Input Solos Suspended", "Solo In Place"]
SOLO_STRINGS = ["First Active Output Solo", "Active Output Solo", "Active Input Solo"]
STATUS = ([(("Solo", name, "Value"), "Long") for name in SOLO_LONGS] +
          [(("Solo", name, "Value"), "String") for name in SOLO_STRINGS] +
          [(("Desk", "Current Follow Solo", "Value"), "String"),
           (("System Information", "Product Information", "Name"), "String")])


def check_channel(lint, model, name, type_name, checked):
    kind = channel_kind(lint, type_name)
    wanted = list(READ.get(kind, []))
    if kind == "Bus" and model.name in BUS_DYNAMICS_MODELS:
        wanted += DYNAMICS
    key = (type_name, tuple(wanted))
    if not wanted or key in checked:
        return
    checked.add(key)
    channel = lint.channels.get(type_name)
    if channel is None:
        return  # reported by the mixer lint
    where = f"Mixer/Channels.xml: '{type_name}' ('{model.name}' channel '{name}')"
    for function, parameter, attribute, word in wanted:
        if parameter_attribute_type(lint, channel, function, parameter, attribute) != word:
            lint.fail(f"{where} lacks the {word} '{function}/{parameter}/{attribute}' the solo system reads")
    if kind == "Monitor":
        return
    strip = lint.vstrips.get(type_name)
    for kind, what in (("Leds", "LED 'Solo' with a long 'Value' the solo system lights"),
                       ("Buttons", "key 'Solo' with a long 'Value' that map logic passes to the solo")):
        control = lint.vcontrols[kind].get(entry_type(strip, kind, "Solo") or "")
        value = control.attribute("Value") if control else None
        if value is None or value[1].lower() != "long":
            lint.fail(f"VirtualDesk/Strips.xml: '{type_name}' lacks the {what}")


def check_effects(lint, model):
    if model.name not in DYNAMIC_EQ_MODELS:
        return
    for name, type_name in model.entries("Effects"):
        effect = lint.effects.get(type_name)
        kind = effect.attribute("Type") if effect is not None else None
        if kind is None or kind[2] != "DynamicEQ":
            continue
        for band in BANDS:
            if parameter_attribute_type(lint, effect, "DynamicEQ", band, "AudioValue") != "long":
                lint.fail(f"Mixer/Effects.xml: '{type_name}' ('{model.name}' effect '{name}') lacks the long "
                          f"'DynamicEQ/{band}/AudioValue' the solo system reads")


def solo(lint):
    """Runs the solo checks on a Lint (after lint.mixer() and lint.desks())."""
    checked = set()
    for model in lint.mixers.templates:
        for name, type_name in model.entries("Channels"):
            check_channel(lint, model, name, type_name, checked)
        check_effects(lint, model)
    for bay in lint.vbays.templates:
        if "Rovudivado" not in bay.name:
            continue
        for kind, names in BAY_CONTROLS.items():
            have = {name for name, _ in bay.entries(kind)}
            for control in names:
                if control not in have:
                    lint.fail(f"VirtualDesk/Bays.xml: control bay '{bay.name}' lacks the {kind[:-1].lower()} "
                              f"'{control}' of the solo system")
    for path in sorted(glob.glob(os.path.join(lint.system, "status", "Status*.xml"))):
        for names, word in STATUS:
            if not status_declares(path, names, word):
                lint.fail(f"status/{os.path.basename(path)}: lacks the {word} '{'/'.join(names)}' the solo system "
                          "reads")
