"""Writes the isolation configuration from plugins/isolation/config/isolation_tables.py.

    python3 -m content isolation OUTPUT_FOLDER

isolation.xml serves every model but the Ke1; isolation_Ke1.xml, which the
XML service prefers on a Ke1, serves the Ke1. The XML service shows an
element with a ProductName only to the models whose name that text contains,
and "Ke1" is contained in "Ke1k": so the Ke1 gets a file of its own, and each
file carries only the elements of its models, with a ProductName where not all
of them share the element.
"""

import pathlib
from xml.sax.saxutils import escape

from content import descriptions

tables = descriptions.table_module("isolation", "isolation_tables")

FILES = (("isolation.xml", tables.NOT_KE1), ("isolation_Ke1.xml", tables.KE1))


def bus_groups():
    """The inputs' "Bus 1-16" and "Bus 17-32": on the Ke1 the sends to its own buses up to its last, on the
    other models each send k with the send to bus k + 32."""
    def send(k):
        return [tables.P(f"{k} Bus On/Off", None, "Isolate Bus")] + [
            tables.P(f"{k} Bus {suffix}") for suffix in tables.BUS_SEND_PARAMETERS]

    groups = []
    for name, button, first, last in tables.BUS_GROUPS:
        ke1 = [tables.PG(f"AUX{k} SEND", None, send(k)) for k in range(first, min(last, tables.KE1_BUSES) + 1)]
        others = [tables.PG(f"AUX{k} SEND", None, send(k) + send(k + 32)) for k in range(first, last + 1)]
        groups.append(tables.G(name, button, [tables.F("Assign", None, ke1)], models=tables.KE1))
        groups.append(tables.G(name, button, [tables.F("Assign", None, others)], models=tables.NOT_KE1))
    return groups


def scope(row):
    """A scope of the tables: each group one function listing its parameter-group names."""
    return tables.Scope(row.name, row.type, [
        tables.G(name, None, [tables.F(name, None, [tables.PG(pg, None, [], models=models_of.get(pg))
                                                    for pg in parameter_groups])])
        for name, parameter_groups, models_of in row.groups])


def trees():
    channel_type, automation_group, related, attributes = tables.INPUT_CHANNEL
    inputs = tables.Channel(channel_type, automation_group,
                            tables.INPUT_GROUPS_BEFORE_BUSES + bus_groups() + tables.INPUT_GROUPS_AFTER_BUSES,
                            related=related, attributes=attributes)
    snapshot = tables.Tree("Snapshot", [tables.VCA_CHANNEL, tables.MASTER_CHANNEL, tables.BUS_CHANNEL, inputs],
                           [scope(row) for row in tables.SNAPSHOT_SCOPES], tables.SNAPSHOT_EFFECTS)
    return [snapshot, tables.SHOW_TREE]


def automation_names():
    """(automation groups, automation item names) the configuration names."""
    groups, items = set(), set()
    for tree in trees():
        for channel in tree.channels:
            groups.add(channel.automation_group)
            for group in channel.groups:
                for function in group.functions:
                    items.add(function.automation or function.name)
                    for pg in function.parameter_groups:
                        for p in pg.parameters:
                            if p.automation != "":
                                items.add(p.name if p.automation is None else p.automation)
        groups.update(effect.automation_group for effect in tree.effects)
    return sorted(groups), sorted(items)


class Writer(descriptions.ModelLines):
    def __init__(self, models):
        super().__init__(models, tables.MODELS)

    def text(self, indent, tag, value):
        if value == "":
            self.lines.append(f"{'  ' * indent}<{tag}/>")
        else:
            self.lines.append(f"{'  ' * indent}<{tag}>{escape(value)}</{tag}>")

    def button(self, indent, name):
        if name is not None:
            self.lines.append(f"{'  ' * indent}<Button><Name>{escape(name)}</Name></Button>")

    def groups(self, indent, groups):
        self.open(indent, "Groups")
        for group in groups:
            if not self.visible(group):
                continue
            self.open(indent + 1, "Group", group)
            self.open(indent + 2, "Functions")
            for function in group.functions:
                if self.visible(function):
                    self.function(indent + 3, function)
            self.close(indent + 2, "Functions")
            self.text(indent + 2, "Name", group.name)
            self.button(indent + 2, group.button)
            self.close(indent + 1, "Group")
        self.close(indent, "Groups")

    def function(self, indent, function):
        self.open(indent, "Function", function)
        self.open(indent + 1, "ParameterGroups")
        for pg in function.parameter_groups:
            if not self.visible(pg):
                continue
            self.open(indent + 2, "ParameterGroup", pg)
            self.open(indent + 3, "Parameters")
            for p in pg.parameters:
                self.parameter(indent + 4, p)
            self.close(indent + 3, "Parameters")
            self.text(indent + 3, "Name", pg.name)
            if pg.function_attribute is not None:
                self.text(indent + 3, "FunctionAttribute", pg.function_attribute)
            self.close(indent + 2, "ParameterGroup")
        self.close(indent + 1, "ParameterGroups")
        self.text(indent + 1, "Name", function.name)
        if function.automation is not None:
            self.text(indent + 1, "AutomationItemName", function.automation)
        self.close(indent, "Function")

    def parameter(self, indent, p):
        parts = [f"<Name>{escape(p.name)}</Name>"]
        if p.automation is not None:
            parts.append(f"<AutomationItemName>{escape(p.automation)}</AutomationItemName>" if p.automation
                         else "<AutomationItemName/>")
        for tag, value in (("ParameterAttribute", p.attribute), ("ValidAttributeName", p.valid),
                           ("LinkMixerAttribute", p.link)):
            if value is not None:
                parts.append(f"<{tag}>{escape(value)}</{tag}>")
        self.lines.append(f"{'  ' * indent}<Parameter>{''.join(parts)}</Parameter>")

    def tree(self, tree):
        self.open(2, "Tree")
        self.open(3, "Channels")
        for channel in tree.channels:
            self.open(4, "Channel")
            self.groups(5, channel.groups)
            self.text(5, "Type", channel.type)
            if channel.link is not None:
                self.text(5, "Link", channel.link)
            self.text(5, "AutomationGroup", channel.automation_group)
            if channel.related:
                self.text(5, "RelatedEffectAttributes", "|".join(channel.related))
            if channel.attributes:
                self.open(5, "Attributes")
                for name in channel.attributes:
                    self.lines.append(f"{'  ' * 6}<Attribute><Name>{escape(name)}</Name></Attribute>")
                self.close(5, "Attributes")
            self.close(4, "Channel")
        self.close(3, "Channels")
        self.open(3, "Scopes")
        for scope in tree.scopes:
            self.open(4, "Scope")
            self.groups(5, scope.groups)
            self.text(5, "Type", scope.type)
            self.text(5, "Name", scope.name)
            self.close(4, "Scope")
        self.close(3, "Scopes")
        self.open(3, "Effects")
        for effect in tree.effects:
            if not self.visible(effect):
                continue
            self.open(4, "Effect", effect)
            self.text(5, "Type", effect.type)
            self.text(5, "AutomationGroup", effect.automation_group)
            self.button(5, effect.button)
            self.close(4, "Effect")
        self.close(3, "Effects")
        self.text(3, "Name", tree.name)
        self.close(2, "Tree")


def header():
    groups, items = automation_names()
    lines = ["<!-- Generated from plugins/isolation/config/isolation_tables.py; edit the tables, not this file.",
             "     Automation groups named here: " + ", ".join(groups) + ".",
             "     Automation items named here: " + ", ".join(items) + ". -->"]
    return lines


def document(models):
    writer = Writer(models)
    writer.lines += ['<?xml version="1.0" encoding="utf-8"?>'] + header() + ["<Isolation>", "  <Trees>"]
    for tree in trees():
        writer.tree(tree)
    writer.lines += ["  </Trees>", "</Isolation>"]
    return "\n".join(writer.lines) + "\n"


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    for name, models in FILES:
        text = document(models)
        text.encode("ascii")
        (pathlib.Path(arguments[0]) / name).write_text(text, encoding="utf-8")
