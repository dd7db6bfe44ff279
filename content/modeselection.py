"""Writes system/ModeSelections: ModeSelections.xml for every model but the
Ke1 and its variant ModeSelections_Ke1.xml, from the tables of
plugins/modeselection/config/modeselection_content.py.

    python3 -m content modeselection OUTPUT_FOLDER

An element meant for some models only carries ProductName; the Ke1 reads its
own variant, which carries none (its name is part of "Ke1k").
"""

from xml.sax.saxutils import escape, quoteattr

from content import descriptions

content = descriptions.table_module("modeselection", "modeselection_content")

SOURCE = "plugins/modeselection/config/modeselection_content.py"


def models_of(entry):
    """The models of a selection's entry: those it names, or every model."""
    return entry.models or content.ALL_MODELS


def name_for(selector, model):
    """The selector's name on the model: the one of its names for the model's group, or its own."""
    for models, name in selector.names.items():
        if model in models:
            return name
    return selector.name


class Writer:
    """The file of a set of models: an element of other models is left out,
    one of some of them carries ProductName."""

    def __init__(self, models):
        self.models = models

    def shown(self, models):
        return [m for m in self.models if m in models]

    def filter(self, models):
        present = self.shown(models)
        return "" if present == self.models else f" ProductName={quoteattr(','.join(present))}"

    def text(self, tag, value, models=None):
        attribute = self.filter(models) if models is not None else ""
        return f"<{tag}{attribute}/>" if value == "" else f"<{tag}{attribute}>{escape(value)}</{tag}>"

    def conditions(self, tag, conditions, indent):
        conditions = [c for c in conditions if self.shown(models_of(c))]
        if not conditions:
            return []
        lines = [f"{indent}<{tag}>"]
        for c in conditions:
            lines.append(f"{indent}  <Condition{self.filter(models_of(c))}>{self.text('Attribute', c.attribute)}"
                         f"<{c.test}/>{self.text('Value', c.value)}</Condition>")
        lines.append(f"{indent}</{tag}>")
        return lines

    def selector(self, selector, indent):
        names = {}
        for model in self.shown(models_of(selector)):
            names.setdefault(name_for(selector, model), []).append(model)
        if len(names) == 1:
            name = self.text("Name", next(iter(names)))
        else:
            name = "".join(self.text("Name", n, models) for n, models in names.items())
        line = f"{indent}<Selector{self.filter(models_of(selector))}>{name}"
        line += self.text("Button", f"Buttons\\{selector.key}\\Attributes\\Value")
        if selector.led:
            line += self.text("Led", f"Leds\\{selector.key}\\Attributes\\Value")
        if not selector.conditions:
            return [line + "</Selector>"]
        return [line] + self.conditions("Conditions", selector.conditions, indent + "  ") + [f"{indent}</Selector>"]

    def selection(self, selection, indent):
        i2, i3 = indent + "  ", indent + "    "
        lines = [f"{indent}<Selection{self.filter(models_of(selection))}>", i2 + self.text("Name", selection.name),
                 i2 + self.text("Type", selection.kind), f"{i2}<Selectors>"]
        for selector in selection.selectors:
            if self.shown(models_of(selector)):
                lines += self.selector(selector, i3)
        lines.append(f"{i2}</Selectors>")
        lines.append(i2 + self.text("ModeTrigger", selection.trigger))
        lines.append(f"{i2}<Destinations>")
        destinations = selection.destinations or [(selection.trigger, content.ALL_MODELS)]
        lines += [i3 + self.text("Destination", path, models) for path, models in destinations if self.shown(models)]
        lines.append(f"{i2}</Destinations>")
        if selection.signals:
            lines.append(f"{i2}<Signals>" + "".join(self.text("Signal", s) for s in selection.signals) + "</Signals>")
        if selection.suspend:
            lines.append(i2 + self.text("Suspend", selection.suspend))
            if selection.lock:
                lines.append(i2 + self.text("TemporarilyLockSuspend", selection.lock))
        lines += self.conditions("Conditions", selection.conditions, i2)
        lines += self.conditions("CancelConditions", selection.cancel, i2)
        lines.append(f"{indent}</Selection>")
        return lines

    def link(self, link, indent):
        i2 = indent + "  "
        triggers = []
        for selector in link.trigger_selectors:
            for name in [selector.name] + list(selector.names.values()):
                if name not in triggers:
                    triggers.append(name)
        return [f"{indent}<SelectionLink>", i2 + self.text("Name", link.name),
                i2 + self.text("SourceSelectionName", link.source),
                i2 + self.text("DestinationSelectionName", link.destination),
                f"{i2}<TriggerButtons>" + "".join(self.text("TriggerButton", t) for t in triggers)
                + "</TriggerButtons>",
                f"{i2}<DestinationButtons>" + "".join(self.text("DestinationButton", d) for d in link.destinations)
                + "</DestinationButtons>",
                f"{indent}</SelectionLink>"]

    def document(self):
        lines = ['<?xml version="1.0" encoding="utf-8"?>',
                 f"<!-- Generated by {SOURCE}; edit the tables, not this file. -->",
                 "<!-- Names chosen by this configuration where no other subsystem fixes one:"]
        lines += [f"     {line}" for line in content.CHOSEN]
        lines += ["-->", "<Selections>"]
        for bay in content.BAY_SELECTIONS:
            if not self.shown(models_of(bay)):
                continue
            lines.append(f"  <BaySelection{self.filter(models_of(bay))}>")
            lines.append("    " + self.text("Type", bay.type))
            for selection in bay.selections:
                if self.shown(models_of(selection)):
                    lines += self.selection(selection, "    ")
            if bay.link is not None:
                lines += self.link(bay.link, "    ")
            lines.append("  </BaySelection>")
        lines.append("</Selections>")
        return "\n".join(lines) + "\n"


def files():
    return {"ModeSelections.xml": Writer(content.MAIN_MODELS).document(),
            "ModeSelections_Ke1.xml": Writer(["Ke1"]).document()}


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
