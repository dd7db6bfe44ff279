"""The static automation part of the content lint (system/staticautomation,
against system/automation, system/Mixer and system/clipboard).

Directories.xml names each level once with a "Directory" below the data
folder, the Config level among them; ProductNameMap.xml maps models to
models, each model once; DefaultValues.xml names each level once. A level
of either file is a tree of every model's automation description or
"SnapshotScope" (the scope's own level); a set's "ChannelType" is the "Type"
of a mixer channel template, and its "ClipboardEntryName" an entry of every
model's clipboard library, so that no default is asked for in vain. Every
status attribute the snapshot control resolves at its start is in every
model's status tree with its type.
"""

import glob
import os
import xml.etree.ElementTree as ElementTree

from content import descriptions
from content.test import lint_automation, lint_snapshots
from content.test.lint_zazo import status_of

tables = descriptions.table_module("staticautomation", "staticautomation_tables")

FOLDER = "staticautomation"
SCOPE_LEVEL = "SnapshotScope"


class StaticAutomationLint:
    def __init__(self, lint):
        self.lint = lint
        self.system = lint.system
        self.snapshots = lint_snapshots.SnapshotsLint(lint)

    def root(self, file_name, tag):
        name = f"{FOLDER}/{file_name}"
        try:
            root = ElementTree.parse(os.path.join(self.system, FOLDER, file_name)).getroot()
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"{name}: cannot be read: {error}")
            return None
        if root.tag != tag:
            self.lint.fail(f"{name}: the document element is '{root.tag}', not '{tag}'")
            return None
        return root

    def names(self, file_name, nodes):
        """The "Name" of each node, each once; a node without one is a finding."""
        names = []
        for node in nodes:
            text = node.findtext("Name")
            if not text:
                self.lint.fail(f"{FOLDER}/{file_name}: an element '{node.tag}' has no Name")
            elif text in names:
                self.lint.fail(f"{FOLDER}/{file_name}: '{text}' is listed twice")
            else:
                names.append(text)
        return names

    def levels(self, file_name, names):
        for model in lint_automation.MODELS:
            trees = self.snapshots.trees(model)
            for level in names if trees is not None else ():
                if level != SCOPE_LEVEL and level not in trees:
                    self.lint.fail(f"{FOLDER}/{file_name}: the level '{level}' is no automation tree of the {model}")

    def directories(self):
        root = self.root("Directories.xml", "FileStructure")
        if root is None:
            return
        nodes = root.findall("Levels/Level")
        names = self.names("Directories.xml", nodes)
        if "Config" not in names:
            self.lint.fail(f"{FOLDER}/Directories.xml: the Config level has no Directory")
        for node in nodes:
            directory = node.findtext("Directory")
            if not directory or directory.startswith("\\") or "/" in directory or ":" in directory:
                self.lint.fail(f"{FOLDER}/Directories.xml: '{node.findtext('Name')}' has no Directory below the "
                               "data folder")
        self.levels("Directories.xml", names)

    def products(self):
        root = self.root("ProductNameMap.xml", "Products")
        if root is None:
            return
        nodes = root.findall("Product")
        self.names("ProductNameMap.xml", nodes)
        for node in nodes:
            for child in ("Name", "MapTo"):
                model = node.findtext(child)
                if model not in lint_automation.MODELS:
                    self.lint.fail(f"{FOLDER}/ProductNameMap.xml: the {child} '{model}' is no model")

    def clipboard_entries(self):
        """The entry names every model's clipboard library holds (None when there is none)."""
        held = None
        folder = os.path.join(self.system, "clipboard")
        paths = (glob.glob(os.path.join(folder, "ClipboardLibrary.xml")) +
                 glob.glob(os.path.join(folder, "ClipboardLibrary_*.xml")))
        for path in sorted(paths):
            try:
                root = ElementTree.parse(path).getroot()
            except (OSError, ElementTree.ParseError):
                return None  # the clipboard's own check reports it
            names = {entry.findtext("Name") for entry in root.findall("ClipboardEntries/ClipboardEntry")}
            held = names if held is None else held & names
        return held

    def default_values(self):
        file_name = "DefaultValues.xml"
        root = self.root(file_name, "DefaultValues")
        if root is None:
            return
        nodes = root.findall("Levels/Level")
        self.levels(file_name, self.names(file_name, nodes))
        kinds = {kind[2] for kind in (channel.attribute("Type") for channel in self.lint.channels.templates)
                 if kind is not None}
        entries = self.clipboard_entries()
        for node in nodes:
            for entry in node.findall("Mixer/DefaultValueSet"):
                kind = entry.findtext("ChannelType")
                if kind is not None and kind not in kinds:
                    self.lint.fail(f"{FOLDER}/{file_name}: the ChannelType '{kind}' is no mixer channel Type")
                name = entry.findtext("ClipboardEntryName")
                if not name:
                    self.lint.fail(f"{FOLDER}/{file_name}: a DefaultValueSet of '{node.findtext('Name')}' has no "
                                   "ClipboardEntryName")
                elif entries is not None and name not in entries:
                    self.lint.fail(f"{FOLDER}/{file_name}: the clipboard entry '{name}' is not in every model's "
                                   "clipboard library")

    def status(self):
        for model in lint_automation.MODELS:
            have = status_of(self.lint, model)
            for category, parameter, attribute, kind in tables.SNAPSHOT_CONTROL_STATUS:
                found = have.get((category, parameter, attribute))
                if found != kind:
                    self.lint.fail(f"status: {model} lacks {category}\\{parameter}\\{attribute} ({kind}) that the "
                                   f"snapshot control resolves" + (f" (it is {found})" if found else ""))

    def check(self):
        self.directories()
        self.products()
        self.default_values()
        self.status()


def staticautomation(lint):
    StaticAutomationLint(lint).check()
