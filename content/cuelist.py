"""Writes system/cuelist: Events.xml (the event kinds every cue event is
copied from) and Cues.xml (the cue description "Cue"), from
plugins/cuelist/config/cuelist_tables.py.

    python3 -m content cuelist OUTPUT_FOLDER

Both files serve every model: the one scope flag only some models have
("Bus Dynamics GATE", Ke5k and Ke7k) carries a ProductName, which no other
model's name contains.
"""

import pathlib
from xml.sax.saxutils import escape, quoteattr

from content import descriptions

tables = descriptions.table_module("cuelist", "cuelist_tables")


def scope_flags():
    """[(name, initial value, models)] of the "SnapshotScope" flags in file order; models None: every model."""
    flags = []
    for prefix, names, initial, models in tables.SCOPE_GROUP_RUNS:
        flags += [(prefix + name, initial, models) for name in names]
    for run in tables.SCOPE_CHANNEL_RUNS:
        if len(run) == 4:
            prefix, names, initial, models = run
            flags += [(prefix + name, initial, models) for name in names]
        else:
            prefix, first, last, suffix, initial = run
            flags += [(f"{prefix}{n}{suffix}", initial, None) for n in range(first, last + 1)]
    return flags


def scope_flags_of(model):
    """The names of the flags the model's product filter shows, in file order."""
    return [name for name, _, models in scope_flags() if models is None or model in models]


def event_kinds():
    """[(kind, [(name, type word, initial value, models)])] in the order of Events.xml."""
    kinds = {name: [(a, word, initial, None) for a, word, initial in attributes]
             for name, attributes in tables.EVENT_KINDS}
    kinds["SnapshotScope"] = [(name, "long", initial, models) for name, initial, models in scope_flags()]
    return [(name, kinds[name]) for name in tables.EVENT_ORDER]


def attribute_lines(attributes, indent):
    pad = "  " * indent
    lines = [f"{pad}<Attributes>"]
    for name, word, initial, models in attributes:
        product = f" ProductName={quoteattr(','.join(models))}" if models is not None else ""
        value = f"<InitialValue>{escape(initial)}</InitialValue>" if initial is not None else ""
        lines.append(f"{pad}  <Attribute{product}><Name>{escape(name)}</Name><Type>{word}</Type>{value}</Attribute>")
    lines.append(f"{pad}</Attributes>")
    return lines


def header(root):
    return ['<?xml version="1.0" encoding="utf-8"?>',
            "<!-- Generated from plugins/cuelist/config/cuelist_tables.py; edit the tables, not this file. -->",
            f"<{root}>"]


def events_document():
    lines = header("Events")
    for name, attributes in event_kinds():
        lines += ["  <Event>", f"    <Name>{escape(name)}</Name>"]
        lines += attribute_lines(attributes, 2)
        lines.append("  </Event>")
    lines.append("</Events>")
    return "\n".join(lines) + "\n"


def cues_document():
    lines = header("Cues")
    for name, attributes, events in tables.CUES:
        lines += ["  <Cue>", f"    <Name>{escape(name)}</Name>", "    <Events>"]
        for event, kind in events:
            lines.append(f"      <Event><Name>{escape(event)}</Name><Type>{escape(kind)}</Type></Event>")
        lines.append("    </Events>")
        lines += attribute_lines([(a, word, initial, None) for a, word, initial in attributes], 2)
        lines.append("  </Cue>")
    lines.append("</Cues>")
    return "\n".join(lines) + "\n"


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    flags = scope_flags()
    if len(flags) != tables.SCOPE_FLAG_COUNT or len({name for name, _, _ in flags}) != len(flags):
        raise descriptions.TableError(f"cuelist_tables.py: {len(flags)} scope flags, expected "
                                      f"{tables.SCOPE_FLAG_COUNT} different ones")
    folder = pathlib.Path(arguments[0])
    for name, text in (("Events.xml", events_document()), ("Cues.xml", cues_document())):
        text.encode("ascii")
        (folder / name).write_text(text, encoding="utf-8")
