"""The encoder-row part of the content lint: what the plug-in
"TCXEncoderAssign" reads of the shipped tree by name, per model
(system/tcxEncoderAssign, the model's "_<model>" variant where there is one,
elements filtered by model).

tcxEncoderassign.xml gives one screen and as many distinct fader bays "Bay
<n>" as the model has fader bays, each a bay of the model's touch screens;
the screen is one the model's graphical-UI folder gives the fader bay type;
every row's groups are groups of that screen ("Conditional Controls <k>",
numbered over the per-bay groups and then strip by strip), and the first
condition path of each names a bus pan ("...\\<n> Bus Pan\\..."): a group
without one would stay out of its row. assignmodes.xml names only rows of
tcxEncoderassign.xml. Every status file declares, for the model, each row's
"User Mode Values" and "Default Mode Values" (string arrays; the defaults one
bus number per group and bay), the fast-assign states, the modifier, "Current
Follow Solo" and "Active Output Solo". The control bay has the keys "Upper
Fast Assign", "User Row Assign" (and "Lower Fast Assign" with a lower row) and
the LED "User Row Assign"; every virtual bay "SoloSelectBusMappingMode"; every
bus "Bus" / "Fast Assign" / "AudioValue" and "Last Attached Channel".
"""

import glob
import os
import re
import xml.etree.ElementTree as ElementTree

from content import graphicalui
from content.test.check_modeselection import striplogic
from content.test.check_striplogic import children, text, visible
from content.test.lint_labels import parameter_attribute_type
from content.test.lint_selection import bus_types

AREA = "tcxEncoderAssign"
MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
UPPER, LOWER = "Upper TCX Encoder Assign", "Lower TCX Encoder Assign"
BUS_PAN = re.compile(r"\\[^\\]+ Bus Pan")
STATUS = [(("Desk", "Upper Fast Assign Mode", "Value"), "String"),
          (("Desk", "Current Rovudivado Tactronix Modifier", "Value"), "String"),
          (("Desk", "Current Follow Solo", "Value"), "String"),
          (("Solo", "Active Output Solo", "Value"), "String")]


def variant(lint, area, name, model):
    """The file the XML service loads for the model: its "_<model>" variant when there is one."""
    stem, extension = os.path.splitext(name)
    own = os.path.join(lint.system, area, f"{stem}_{model}{extension}")
    return own if os.path.exists(own) else os.path.join(lint.system, area, name)


def texts(element, path, model):
    """The texts of the visible elements along the path ("Bays/Bay")."""
    found = [element]
    for step in path.split("/"):
        found = [child for parent in found for child in children(parent, step, model)]
    return [child.text or "" for child in found]


def status_attribute(root, names, model):
    """The model's status Attribute element of (category, parameter, attribute); None when it has none."""
    category, parameter, attribute = names
    for c in root.iter("Category"):
        if not visible(c, model) or text(c, "Name", model) != category:
            continue
        for p in c.iter("Parameter"):
            if not visible(p, model) or text(p, "Name", model) != parameter:
                continue
            for a in p.iter("Attribute"):
                if visible(a, model) and text(a, "Name", model) == attribute:
                    return a
    return None


def screen_groups(lint, model, screen_name, bay_type):
    """[first condition path] of the screen's groups in their numbering for the bay type on the model; None when
    the model's folder gives that bay type no such screen."""
    folder = os.path.join(lint.system, f"graphicalui_{model}")
    if not os.path.isdir(folder):
        folder = os.path.join(lint.system, "graphicalui")
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        root = ElementTree.parse(path).getroot()
        if root.tag != "Screens":
            continue
        for screen in children(root, "Screen", model):
            if text(screen, "Name", model) != screen_name or bay_type not in (text(screen, "BayType", model) or "")\
                    .split("|"):
                continue
            def first(group):
                return (texts(group, "ConditionAttributes/ConditionAttribute", model) or [""])[0]

            groups = [first(g) for place in children(screen, "PerBayControls", model)
                      for g in children(place, "ConditionalControlGroup", model)]
            strips = graphicalui.content.CHANNEL_STRIPS.get(bay_type, 0)
            for place in children(screen, "PerStripControls", model):
                per_strip = [first(g) for g in children(place, "ConditionalControlGroup", model)]
                groups += per_strip * strips
            return groups
    return None


def tcxencoderassign(lint):
    """Runs the encoder-row checks on a Lint (after lint.mixer() and lint.desks())."""
    for model in MODELS:
        rows_path = variant(lint, AREA, "tcxEncoderassign.xml", model)
        modes_path = variant(lint, AREA, "assignmodes.xml", model)
        where = f"{AREA}/{os.path.basename(rows_path)} on {model}"
        try:
            rows_root = ElementTree.parse(rows_path).getroot()
            modes_root = ElementTree.parse(modes_path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            lint.fail(f"{AREA}: cannot be read on {model}: {error}")
            continue
        fader_bays = striplogic.FADER_BAYS[model]
        bays = texts(rows_root, "Bays/Bay", model)
        numbers = [int(bay[4:]) for bay in bays if re.fullmatch(r"Bay [1-9]\d*", bay)]
        if len(numbers) != len(bays) or len(set(numbers)) != len(bays) or len(bays) != fader_bays or \
                any(n > fader_bays + 1 for n in numbers):
            lint.fail(f"{where}: the bays {bays} are not the model's {fader_bays} fader bays")
        screens = texts(rows_root, "Screen", model)
        fader_type = graphicalui.content.FOLDERS["Ke1" if model == "Ke1" else ""]["fader"]
        groups = screen_groups(lint, model, screens[0], fader_type) if len(screens) == 1 else None
        if groups is None:
            lint.fail(f"{where}: the screen {screens} is not one screen of the bay type '{fader_type}'")
            groups = []
        rows = {}
        for row in children(children(rows_root, "EncoderRows", model)[0], "EncoderRow", model) \
                if children(rows_root, "EncoderRows", model) else []:
            name = text(row, "Name", model)
            rows[name] = texts(row, "ConditionalControlGroups/ConditionalControlGroup", model)
            for group in rows[name]:
                match = re.fullmatch(r"Conditional Controls ([1-9]\d*)", group)
                if not match or int(match.group(1)) > len(groups):
                    lint.fail(f"{where}: row '{name}' names the group '{group}', which '{screens[0]}' lacks")
                elif not BUS_PAN.search(groups[int(match.group(1)) - 1]):
                    lint.fail(f"{where}: row '{name}': the first condition of '{group}' names no ' Bus Pan' "
                              f"({groups[int(match.group(1)) - 1]!r}); the group would stay out of the row")
        for name in texts(modes_root, "EncoderRows/EncoderRow/Name", model):
            if name not in rows:
                lint.fail(f"{AREA}/{os.path.basename(modes_path)} on {model}: the row '{name}' is no encoder row")
        if UPPER not in rows:
            lint.fail(f"{where}: no row '{UPPER}', which the keys and the follow selection drive")
        check_status(lint, model, rows, len(bays))
        check_desk(lint, model, LOWER in rows)
    check_buses(lint)


def check_status(lint, model, rows, bays):
    path = os.path.join(lint.system, "status", "Status_Ke1.xml" if model == "Ke1" else "Status.xml")
    if not os.path.exists(path):
        path = os.path.join(lint.system, "status", "Status.xml")
    root = ElementTree.parse(path).getroot()
    where = f"status/{os.path.basename(path)} on {model}"
    wanted = list(STATUS) + ([(("Desk", "Lower Fast Assign Mode", "Value"), "String")] if LOWER in rows else [])
    for row in rows:
        wanted += [(("Desk", row, "User Mode Values"), "StringArray"), (("Desk", row, "Default Mode Values"),
                                                                        "StringArray")]
    for names, word in wanted:
        attribute = status_attribute(root, names, model)
        if attribute is None or text(attribute, "Type", model) != word:
            lint.fail(f"{where}: lacks the {word} '{'/'.join(names)}' the encoder rows use")
            continue
        if names[2] == "Default Mode Values":
            lists = children(attribute, "InitialValues", model)
            values = texts(lists[0], "InitialValue", model) if lists else []
            if len(values) != len(rows[names[1]]) * bays or not all(re.fullmatch(r"\d+", v) for v in values):
                lint.fail(f"{where}: '{names[1]}' has the default values {values}, not one bus number for each of "
                          f"its {len(rows[names[1]])} groups in {bays} bays")


def check_desk(lint, model, lower):
    control = lint.vbays.get("RovudivadoKe1" if model == "Ke1" else "Rovudivado")
    have = {kind: {name for name, _ in control.entries(kind)} if control else set() for kind in ("Buttons", "Leds")}
    for kind, name in [("Buttons", "Upper Fast Assign"), ("Buttons", "User Row Assign"), ("Leds", "User Row Assign")] + \
            ([("Buttons", "Lower Fast Assign")] if lower else []):
        if name not in have[kind]:
            lint.fail(f"VirtualDesk/Bays.xml: the control bay of {model} lacks the {kind[:-1].lower()} '{name}' of the "
                      "encoder rows")


def check_buses(lint):
    for bay in lint.vbays.templates:
        if bay.attribute("SoloSelectBusMappingMode") is None:
            lint.fail(f"VirtualDesk/Bays.xml: '{bay.name}' lacks 'SoloSelectBusMappingMode', which fast assign switches")
    for model, name, type_name, channel in bus_types(lint):
        if parameter_attribute_type(lint, channel, "Bus", "Fast Assign", "AudioValue") != "long":
            lint.fail(f"Mixer/Channels.xml: '{type_name}' ('{model.name}' channel '{name}') lacks the long "
                      "'Bus/Fast Assign/AudioValue' a fast assignment picks with")
        if channel.attribute("Last Attached Channel") is None:
            lint.fail(f"Mixer/Channels.xml: '{type_name}' lacks 'Last Attached Channel', which a fast assignment "
                      "follows")
