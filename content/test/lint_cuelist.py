"""The cue list part of the content lint: what the plug-in "CueList" reads of
system/cuelist (Events.xml, Cues.xml) against what it and the cue list's
scope page meet on each model.

Every cue event's Type names an event kind of Events.xml and every attribute
a type word the plug-in reads; the cue description "Cue" exists with the
attributes the model sets ("MIDITXEventNumbers" long array, "Comment" and
"Name" string, "#" double, "Enabled" long) and its event "Snapshot" with the
string "Snapshot", and every cue description has its long array. Per model,
as its product filter shows the files: every scope group flag of the kind
"SnapshotScope" (a name not beginning "Channel ") is an attribute of the
status parameter "Snapshot"\\"Snapshot Scope", and each such attribute but
the page's "SnapScope" switches and the groups' "ParameterState" is a flag;
every scope channel the isolation tree "Snapshot" makes (each mixer channel
of type Input, Bus, VCA or Master) has its flag "Channel <name>"; the status
has "Snapshot"\\"Cue List"\\"Stored Cues" as a long.
"""

import os
import xml.etree.ElementTree as ElementTree

from content import descriptions
from content.test.lint_zazo import for_model, status_of

tables = descriptions.table_module("cuelist", "cuelist_tables")

FOLDER = "cuelist"
SCOPE_CHANNEL_KINDS = ("Input", "Bus", "VCA", "Master")
CHANNEL = "Channel "


def read(lint, name):
    path = os.path.join(lint.system, FOLDER, name)
    try:
        return ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        lint.fail(f"{FOLDER}/{name}: cannot be read: {error}")
        return None


def attributes_of(element, model=None):
    """[(name, type word)] of the element's attributes the model sees (every one for None)."""
    found = []
    for attribute in element.findall("Attributes/Attribute"):
        if model is None or for_model(attribute, model):
            found.append((attribute.findtext("Name"), attribute.findtext("Type")))
    return found


def kinds_of(events, model=None):
    """{kind: element} of Events.xml as the model sees it; a later kind of a name replaces the earlier."""
    kinds = {}
    for event in events.findall("Event"):
        if model is None or for_model(event, model):
            kinds[event.findtext("Name")] = event
    return kinds


def check_files(lint, events, cues):
    kinds = kinds_of(events)
    for file, root in (("Events.xml", events), ("Cues.xml", cues)):
        for owner in list(root):
            for name, word in attributes_of(owner):
                if word not in tables.TYPE_WORDS:
                    lint.fail(f"{FOLDER}/{file}: '{owner.findtext('Name')}' attribute '{name}' has the type word "
                              f"'{word}', which makes no attribute")
    descriptions = {cue.findtext("Name"): cue for cue in cues.findall("Cue")}
    for name, cue in descriptions.items():
        for event in cue.findall("Events/Event"):
            if event.findtext("Type") not in kinds:
                lint.fail(f"{FOLDER}/Cues.xml: the event '{event.findtext('Name')}' of '{name}' is of the kind "
                          f"'{event.findtext('Type')}' that Events.xml does not describe")
        if ("MIDITXEventNumbers", "longarray") not in attributes_of(cue):
            lint.fail(f"{FOLDER}/Cues.xml: '{name}' lacks the longarray attribute 'MIDITXEventNumbers'")
    cue = descriptions.get("Cue")
    if cue is None:
        lint.fail(f"{FOLDER}/Cues.xml: there is no cue description 'Cue'")
        return
    have = attributes_of(cue)
    for name, word in tables.REQUIRED_CUE_ATTRIBUTES:
        if (name, word) not in have:
            lint.fail(f"{FOLDER}/Cues.xml: 'Cue' lacks the {word} attribute '{name}' the cue list sets")
    event, attribute, word = tables.REQUIRED_SNAPSHOT_EVENT
    kind = [e.findtext("Type") for e in cue.findall("Events/Event") if e.findtext("Name") == event]
    if not kind:
        lint.fail(f"{FOLDER}/Cues.xml: 'Cue' lacks the event '{event}'")
    elif kind[0] in kinds and (attribute, word) not in attributes_of(kinds[kind[0]]):
        lint.fail(f"{FOLDER}/Events.xml: the kind '{kind[0]}' of the event '{event}' lacks the {word} '{attribute}'")


def scope_channels(lint, model):
    """The names of the model's mixer channels the isolation tree "Snapshot" gives a scope channel."""
    names = []
    for name, type_name in model.entries("Channels"):
        template = lint.channels.get(type_name)
        kind = template.attribute("Type") if template is not None else None
        if kind is not None and kind[2] in SCOPE_CHANNEL_KINDS:
            names.append(name)
    return names


def check_model(lint, model, events, cues):
    kinds = kinds_of(events, model.name)
    scope_kinds = {event.findtext("Type") for cue in cues.findall("Cue") for event in cue.findall("Events/Event")
                   if event.findtext("Name") == "SnapshotScope"}
    have = status_of(lint, model.name)
    status_groups = {attribute for (category, parameter, attribute) in have
                     if (category, parameter) == ("Snapshot", "Snapshot Scope")}
    shown = {name for name in status_groups
             if not name.startswith(tables.STATUS_ONLY_PREFIX) and not name.endswith(tables.STATUS_ONLY_SUFFIX)}
    for kind in sorted(scope_kinds & set(kinds)):
        flags = {name for name, _ in attributes_of(kinds[kind], model.name)}
        groups = {name for name in flags if not name.startswith(CHANNEL)}
        for name in sorted(groups - status_groups):
            lint.fail(f"{FOLDER}/Events.xml: {model.name} shows the scope flag '{name}' of '{kind}', which the status "
                      "parameter Snapshot\\Snapshot Scope lacks")
        for name in sorted(shown - groups):
            lint.fail(f"status: {model.name}'s Snapshot\\Snapshot Scope has '{name}', which no scope flag of '{kind}' "
                      "carries")
        for channel in scope_channels(lint, model):
            if CHANNEL + channel not in flags:
                lint.fail(f"{FOLDER}/Events.xml: '{kind}' lacks the flag '{CHANNEL}{channel}' of {model.name}'s scope "
                          f"channel '{channel}'")
    if have.get(("Snapshot", "Cue List", "Stored Cues")) != "Long":
        lint.fail(f"status: {model.name} lacks Snapshot\\Cue List\\Stored Cues (Long) that the cue list keeps")


def cuelist(lint):
    """Runs the cue list checks on a Lint (after lint.mixer())."""
    events = read(lint, "Events.xml")
    cues = read(lint, "Cues.xml")
    if events is None or cues is None:
        return
    check_files(lint, events, cues)
    for model in lint.mixers.templates:
        check_model(lint, model, events, cues)
