"""Writes system/snapshots/Snapshots.xml, the snapshot engine's settings,
from plugins/snapshots/config/snapshots_tables.py: "AccessViolation" with
"WaitTime" and "TrialCount", and "Levels" with one "Level" ("Name",
"CacheSize") per level the table lists.

    python3 -m content snapshots [--check] OUTPUT_FOLDER
"""

from xml.sax.saxutils import escape

from content import descriptions

tables = descriptions.table_module("snapshots", "snapshots_tables")

SOURCE = "plugins/snapshots/config/snapshots_tables.py"
FILE = "Snapshots.xml"


def files():
    names = [level.name for level in tables.LEVELS]
    if len(set(names)) != len(names):
        raise descriptions.TableError("LEVELS: a level is listed twice")
    if any(level.cache_size < 1 for level in tables.LEVELS):
        raise descriptions.TableError("LEVELS: a cache holds at least one snapshot")
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The snapshot engine's settings. Generated from {SOURCE}; do not edit. -->",
             "<Snapshots>",
             "  <AccessViolation>",
             f"    <WaitTime>{int(tables.WAIT_TIME)}</WaitTime>",
             f"    <TrialCount>{int(tables.TRIAL_COUNT)}</TrialCount>",
             "  </AccessViolation>",
             "  <Levels>"]
    for level in tables.LEVELS:
        lines += ["    <Level>",
                  f"      <Name>{escape(level.name)}</Name>",
                  f"      <CacheSize>{int(level.cache_size)}</CacheSize>",
                  "    </Level>"]
    lines += ["  </Levels>", "</Snapshots>"]
    return {FILE: "\n".join(lines) + "\n"}


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
