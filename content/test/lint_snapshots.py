"""The snapshots part of the content lint (system/snapshots, against
system/automation).

Snapshots.xml is there with the document element "Snapshots", its
"AccessViolation" with "WaitTime" and "TrialCount" as whole numbers of at
least 0, and under "Levels" each "Level" with a "Name" and a "CacheSize" of
at least 1, no name twice; each name is a tree ("Trees/Tree/Name") of every
model's automation description, since the engine keeps one level per tree
and a listed name that no tree has would configure nothing.
"""

import os
import xml.etree.ElementTree as ElementTree

from content.test import lint_automation, read_once


def whole(text, least):
    try:
        return int(text) >= least
    except (TypeError, ValueError):
        return False


class SnapshotsLint:
    def __init__(self, lint):
        self.lint = lint
        self.system = lint.system

    def trees(self, model):
        path = os.path.join(self.system, "automation", f"AutomationDescription_{model}.xml")
        try:
            # Asked per level of each file that names levels: read once while the file stays as it is.
            return read_once(path, "tree names", lambda: {tree.findtext("Name") for tree in
                                                          ElementTree.parse(path).getroot().findall("Trees/Tree")})
        except (OSError, ElementTree.ParseError):
            return None  # the automation part of the lint reports it

    def check(self):
        name = "snapshots/Snapshots.xml"
        try:
            root = ElementTree.parse(os.path.join(self.system, "snapshots", "Snapshots.xml")).getroot()
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"{name}: cannot be read: {error}")
            return
        if root.tag != "Snapshots":
            self.lint.fail(f"{name}: the document element is '{root.tag}', not 'Snapshots'")
            return
        for node in ("WaitTime", "TrialCount"):
            if not whole(root.findtext(f"AccessViolation/{node}"), 0):
                self.lint.fail(f"{name}: AccessViolation/{node} is no whole number of at least 0")
        names = []
        for level in root.findall("Levels/Level"):
            level_name = level.findtext("Name")
            if not level_name:
                self.lint.fail(f"{name}: a Level has no Name")
                continue
            if level_name in names:
                self.lint.fail(f"{name}: the level '{level_name}' is listed twice")
            names.append(level_name)
            if not whole(level.findtext("CacheSize"), 1):
                self.lint.fail(f"{name}: the CacheSize of '{level_name}' is no whole number of at least 1")
        for model in lint_automation.MODELS:
            trees = self.trees(model)
            if trees is None:
                continue
            for level_name in names:
                if level_name not in trees:
                    self.lint.fail(f"{name}: the level '{level_name}' is no automation tree of the {model}")


def snapshots(lint):
    SnapshotsLint(lint).check()
