"""Writes the map-logic area of the configuration tree: "mappings.xml", which
ties the controls of the virtual strips, effects and bays to mixer parameters
and status attributes. The tables below are the whole content.

Usage: python3 -m content maplogic OUT_FOLDER [--check]
  --check compares the folder with what would be written and fails on any
  difference, writing nothing.

A strip row applies to every virtual strip whose mixer channel has the type of
its mapping, an effect row to every virtual effect whose mixer effect has it,
a bay row to every virtual bay of that "Bay Type". A row is
  (list, name, link type, target, table, extra)
where list is the entry kind ("Fader", "Knob", "Button", "Led", "LedRing",
"Motor", "Touch", "FaderHalo", "Display"), target either a mixer parameter
(function, parameter, attribute) or a status path (category, parameter,
attribute) for bay rows, table the value table or None for the default
"Gain", extra the knob's sensitivity ranges [(from, to, sensitivity)], the
fader halo's value, or a bay row's per-model targets {models: target}. A
"VCA" row is a VCAMaps entry: its target is (function, parameter, attribute,
update), update naming the attribute the VCA writes on its members.

The mute logic owns the strips' "Mute" key and "Mute" and "External Mute"
LEDs, and the VCA and mute-group logic the "VCA Assign" and "Mute Group
Assign" LEDs: they get no static entry. Input, bus and VCA faders and sends
set "Value"; the VCA logic makes the "AudioValue" the audio hears from it.

Names chosen here where nothing else fixes one: the controls marked "!" in the
virtual desk's table, the value table "Brightness", the sensitivities.

It also writes "definitions.xml" and the dynamic entries of mappings.xml from
the tables of plugins/maplogic/config/dynamic_content.py; the header comment of definitions.xml lists
every name the control-mapping content may write into a dynamic control's
"Destination" or "Source", per channel or effect type and control kind.
"""
import os
import sys
from xml.sax.saxutils import escape

from content import descriptions

dynamic_content = descriptions.table_module("maplogic", "dynamic_content")

FADER = ("Fader", "Level", "AudioValue")
LABEL = ("Labels", "Short User", "Text")
SOLO = ("Solo", "On/Off", "AudioValue")
# Sends move finely near unity and coarsely near the bottom of "Gain".
SEND_SENSITIVITY = [(-90.0, -40.0, 0.25), (-40.0, 15.0, 1.0)]

FADER_VALUE = ("Fader", "Level", "Value")


def strip_keys(fader):
    return [
        ("Fader", "Level", "Fader", fader, None, None),
        ("Motor", "Level", "Motor", fader, None, None),
        ("Touch", "Level", "Touch", ("Fader", "Level", "Touch"), None, None),
        ("Led", "Solo", "Led", SOLO, None, None),
        ("Button", "Solo", "ButtonDirect", ("Solo", "On/Off", "Control"), None, None),
        ("Display", "Channel Label", "Display", LABEL, None, None),
    ]


def vca_maps(mute_attribute):
    """The VCAMaps rows: what a VCA's parameter writes on its members."""
    return [
        ("VCA", "Fader", "Fader", ("Fader", "Level", "Value", "VCA Offsets"), None, None),
        ("VCA", "Mute", "Button", ("Fader", "Mute", mute_attribute, "VCA Mute"), None, None),
        ("VCA", "Solo", "Button", ("Solo", "On/Off", "AudioValue", "AudioValue"), None, None),
        ("VCA", "Solo Position", "Button", ("Solo", "Position", "AudioValue", "AudioValue"), None, None),
        ("VCA", "SIP", "Button", ("Solo", "SIP On/Off", "AudioValue", "AudioValue"), None, None),
        ("VCA", "* Bus Send Level", "Level", ("Assign", "* Bus Send Level", "Value", "VCA Offsets"), None, None),
        ("VCA", "* Bus On/Off", "InvertedButton", ("Assign", "* Bus On/Off", "Value", "External Value"), None, None),
    ]


STRIP_MAPPINGS = [
    ("Input", strip_keys(FADER_VALUE) + [
        ("Knob", "* Bus Send Level", "ValidKnob", ("Assign", "", "Value"), None, SEND_SENSITIVITY),
    ] + vca_maps("Value")),
    ("VCA", strip_keys(FADER_VALUE) + vca_maps("AudioValue")),
    ("Bus", strip_keys(FADER_VALUE) + vca_maps("Value")),
    ("Master", strip_keys(FADER)),
    ("Monitor", [
        ("Knob", "Monitor Level", "Knob", ("MonitorA", "Level", "AudioValue"), None, [(0, 0, 0.5)]),
    ]),
    ("Matrix", [
        ("FaderHalo", "FaderHalo", "FaderHalo", None, None, 6),
        ("Display", "Channel Label", "Display", LABEL, None, None),
    ]),
]

GEQ = "Graphic EQ +15/-15"
EFFECT_MAPPINGS = [
    ("Reverix", [
        ("Button", "Tap", "ButtonDirect", ("Tap Tempo", "Tap", "AudioValue"), None, None),
        ("Led", "Tap Indication", "Led", ("Tap Tempo", "Tap Indication", "AudioValue"), None, None),
    ]),
    ("DynamicEQ", [row for band in range(1, 5) for row in (
        ("Button", f"DEQ{band} On/Off", "Button", ("DynamicEQ", f"DEQ{band} On/Off", "AudioValue"), None, None),
        ("Led", f"DEQ{band} On/Off", "Led", ("DynamicEQ", f"DEQ{band} On/Off", "AudioValue"), None, None),
    )]),
    ("Graphic EQ", [
        ("Touch", f"{band} Band", "Touch", (GEQ, f"{band} Band", "Touch"), None, None) for band in range(1, 31)
    ]),
]

BRIGHTNESS = "Brightness Settings"
BAY_MAPPINGS = [
    ("Dazedazo", [
        ("Button", "Configure Matrix Solo Change", "Button", ("Solo", "Changing Matrix Mode", "Value"), None, None),
    ]),
    ("Rovudivado", [
        ("Knob", "BRT LEDs", "Knob", ("Desk", BRIGHTNESS, "BRT LEDs"), "Brightness", [(0, 0, 4)]),
        ("Knob", "BRT Desk Illumination", "Knob", ("Desk", BRIGHTNESS, "BRT Desk Illumination"), "Brightness",
         [(0, 0, 4)]),
        ("Knob", "BRT TFTs", "Knob", ("Desk", BRIGHTNESS, "BRT TFTs"), "Brightness", [(0, 0, 4)]),
        ("Knob", "BRT Channel Label", "Knob", ("Desk", BRIGHTNESS, "BRT Channel Label"), "Brightness", [(0, 0, 4)]),
        # The side logos of the Ke5k and Ke7k have a brightness of their own.
        ("Knob", "BRT Side Logos", "Knob", {
            "Ta2,Ru2r,Ke1k,De2d,Ke3k,Zo4,Ze4v,Di6,Ta6r": ("Desk", BRIGHTNESS, "BRT Side Logos"),
            "Ke5k,Ke7k": ("Desk", BRIGHTNESS, "BRT Side Logos 5k7k"),
        }, "Brightness", [(0, 0, 4)]),
        ("Knob", "BRT Rear Lamps", "Knob", ("Desk", BRIGHTNESS, "BRT Rear Lamps"), "Brightness", [(0, 0, 4)]),
        ("Led", "Solo Clear", "FlashingLed", ("Solo", "Input Solos Active", "Value"), None, None),
    ]),
]

LISTS = {"Fader": "FaderMaps", "Knob": "KnobMaps", "Button": "ButtonMaps", "Led": "LedMaps",
         "LedRing": "LedRingMaps", "Motor": "MotorMaps", "Touch": "TouchMaps", "FaderHalo": "FaderHaloMaps",
         "Display": "DisplayMaps", "VCA": "VCAMaps"}
TABLE_KINDS = ("Fader", "Knob", "LedRing", "Motor", "Display")

HEADER = ('<?xml version="1.0" encoding="utf-8"?>\n'
          '<!-- Generated by plugins/maplogic/config/generate_mappings.py; do not edit. -->\n')


def number(value):
    return f"{value:g}"


def status_path(target):
    category, parameter, attribute = target
    return f"Status\\Categories\\{category}\\Parameters\\{parameter}\\Attributes\\{attribute}"


def entry(kind, name, link, target, table, extra, bay, indent, product=None):
    pad = " " * indent
    filter_text = f' ProductName="{escape(product)}"' if product else ""
    out = [f"{pad}<{kind}Map{filter_text}>\n", f"{pad}  <Name>{escape(name)}</Name>\n",
           f"{pad}  <LinkType>{escape(link)}</LinkType>\n"]
    if kind == "FaderHalo":
        if extra is not None:
            out.append(f"{pad}  <Value>{extra}</Value>\n")
    elif target is None:
        pass  # a dynamic entry: its target is named at run time
    elif bay:
        out.append(f"{pad}  <AttributePath>{escape(status_path(target))}</AttributePath>\n")
    else:
        function, parameter, attribute = target[:3]
        out.append(f"{pad}  <MixerParameter>\n{pad}    <Function>{escape(function)}</Function>\n")
        if parameter:
            out.append(f"{pad}    <Parameter>{escape(parameter)}</Parameter>\n")
        out.append(f"{pad}    <Attribute>{escape(attribute)}</Attribute>\n")
        if kind == "VCA":
            out.append(f"{pad}    <Update>{escape(target[3])}</Update>\n")
        out.append(f"{pad}  </MixerParameter>\n")
    if table and kind in TABLE_KINDS:
        out.append(f"{pad}  <Table>{escape(table)}</Table>\n")
    if kind == "Knob" and extra:
        if len(extra) == 1:
            out.append(f"{pad}  <Sensitivity>{number(extra[0][2])}</Sensitivity>\n")
        else:
            for low, high, sensitivity in extra:
                out.append(f'{pad}  <Sensitivity From="{number(low)}" To="{number(high)}">'
                           f"{number(sensitivity)}</Sensitivity>\n")
    out.append(f"{pad}</{kind}Map>\n")
    return out


def section(element, mappings, bay=False):
    out = [f"  <{element}s>\n"]
    for type_name, rows in mappings:
        out.append(f"    <{element}>\n      <Type>{escape(type_name)}</Type>\n")
        for kind in LISTS:
            chosen = [row for row in rows if row[0] == kind]
            if not chosen:
                continue
            out.append(f"      <{LISTS[kind]}>\n")
            for kind_, name, link, target, table, extra in chosen:
                if isinstance(target, dict):
                    for models, model_target in target.items():
                        out += entry(kind, name, link, model_target, table, extra, bay, 8, models)
                else:
                    out += entry(kind, name, link, target, table, extra, bay, 8)
            out.append(f"      </{LISTS[kind]}>\n")
        out.append(f"    </{element}>\n")
    out.append(f"  </{element}s>\n")
    return out


def dynamic_rows(rows):
    """Rows of the mapping tables: no target, no table."""
    return [(kind, name, link, None, None, None) for kind, name, link in rows]


def effect_parameter_targets():
    """The knobs under the effects unit's algorithm pages: "<algorithm> <parameter>" turns the parameter of the
    algorithm's function through the table its engine slot converts with (content/tables.py)."""
    from content import tables
    found = tables.algorithms(descriptions.config("mixer", "functions.txt"), descriptions.config("mixer", "effects.txt"))
    return [(f"{algorithm} {parameter}", algorithm, parameter, tables.slot_table(algorithm, kind, parameter))
            for algorithm, kind, parameters in found for parameter in parameters if parameter != "Effect ID"]


def definition_sets():
    """(type, {kind: [(name, link, function, parameter, attribute, table or value)]})"""
    sets = []
    for type_name, encoders, switches, faders, halos in (dynamic_content.STRIP_DEFINITIONS
                                                         + dynamic_content.EFFECT_DEFINITIONS):
        if type_name == dynamic_content.EFFECTS_UNIT:
            encoders = list(encoders) + effect_parameter_targets()
        kinds = {kind: [] for kind in ("Fader", "Button", "Knob", "Led", "LedRing", "Touch", "Motor", "FaderHalo")}
        for name, function, parameter, table in encoders:
            link = "ValidKnob" if parameter.startswith("*") and function == "Assign" else "Knob"
            kinds["Knob"].append((name, link, function, parameter, "AudioValue", table))
            kinds["LedRing"].append((name, "LedRing", function, parameter, "AudioValue", table))
            if not parameter.startswith("*") or function != "Assign":
                kinds["Touch"].append((name, "Touch", function, parameter, "Touch", None))
        for name, function, parameter, attribute, button, lamp in switches:
            kinds["Button"].append((name, button, function, parameter, attribute, None))
            shown = dynamic_content.BUS_LAMP_ATTRIBUTE if attribute == "Control" else attribute
            kinds["Led"].append((name, lamp, function, parameter, shown, None))
        for name, function, parameter, table in faders:
            kinds["Fader"].append((name, "Fader", function, parameter, "AudioValue", table))
            kinds["Motor"].append((name, "Motor", function, parameter, "AudioValue", table))
        for name, value in halos:
            kinds["FaderHalo"].append((name, "FaderHalo", None, None, None, value))
        sets.append((type_name, kinds))
    return sets


def with_dynamic(mappings, dynamic):
    """Each mapping's rows followed by its dynamic entries."""
    return [(type_name, rows + dynamic_rows(dynamic.get(type_name, [])))
            for type_name, rows in mappings]


def mappings_xml():
    lines = [HEADER, "<Mappings>\n"]
    lines += section("StripMapping", with_dynamic(STRIP_MAPPINGS, dynamic_content.STRIP_DYNAMIC))
    lines += section("EffectMapping", with_dynamic(EFFECT_MAPPINGS, dynamic_content.EFFECT_DYNAMIC))
    lines += section("BayMapping", BAY_MAPPINGS, bay=True)
    lines.append("</Mappings>\n")
    return "".join(lines)


DEFINITION_LISTS = [("Fader", "FaderDefinitions"), ("Button", "ButtonDefinitions"), ("Knob", "KnobDefinitions"),
                    ("Led", "LedDefinitions"), ("LedRing", "LedRingDefinitions"), ("Touch", "TouchDefinitions"),
                    ("Motor", "MotorDefinitions"), ("FaderHalo", "FaderHaloDefinitions")]


def definition_entry(kind, name, link, function, parameter, attribute, extra):
    pad = " " * 8
    out = [f"{pad}<{kind}Definition>\n", f"{pad}  <Name>{escape(name)}</Name>\n",
           f"{pad}  <LinkType>{escape(link)}</LinkType>\n"]
    if kind == "FaderHalo":
        out.append(f"{pad}  <Value>{extra}</Value>\n")
    else:
        out.append(f"{pad}  <MixerParameter>\n{pad}    <Function>{escape(function)}</Function>\n"
                   f"{pad}    <Parameter>{escape(parameter)}</Parameter>\n"
                   f"{pad}    <Attribute>{escape(attribute)}</Attribute>\n{pad}  </MixerParameter>\n")
        if extra:
            out.append(f"{pad}  <Table>{escape(extra)}</Table>\n")
    out.append(f"{pad}</{kind}Definition>\n")
    return out


def definitions_xml():
    sets = definition_sets()
    names = ["The names a dynamic control's \"Destination\" or \"Source\" may hold, per type and kind"
             " (\"*\" stands for the first word of the name):"]
    for type_name, kinds in sets:
        for kind, _ in DEFINITION_LISTS:
            if kinds[kind]:
                listed = ", ".join(row[0] for row in kinds[kind])
                names.append(f"  {type_name} {kind}: {listed}")
    comment = "\n".join(line.replace("--", "- -") for line in names)
    lines = [HEADER, f"<!--\n{comment}\n-->\n", "<StripDefinitions>\n"]
    for type_name, kinds in sets:
        lines.append(f"  <StripDefinition>\n    <Type>{escape(type_name)}</Type>\n")
        for kind, element in DEFINITION_LISTS:
            if not kinds[kind]:
                continue
            lines.append(f"    <{element}>\n")
            for row in kinds[kind]:
                lines += definition_entry(kind, *row)
            lines.append(f"    </{element}>\n")
        lines.append("  </StripDefinition>\n")
    lines.append("</StripDefinitions>\n")
    return "".join(lines)


def main(argv):
    check = "--check" in argv
    folders = [a for a in argv if a != "--check"]
    if len(folders) != 1:
        sys.exit(__doc__)
    files = {"mappings.xml": mappings_xml(), "definitions.xml": definitions_xml()}
    if check:
        for name, text in files.items():
            path = os.path.join(folders[0], name)
            with open(path, encoding="utf-8") as existing:
                if existing.read() != text:
                    sys.exit(f"{path} differs from what the generator writes")
        return
    os.makedirs(folders[0], exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(folders[0], name), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
