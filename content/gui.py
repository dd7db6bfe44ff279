"""Writes system/gui/EmulationWindows.xml, the panel sizes of the emulation
windows, from plugins/gui/config/emulation_windows.tsv: one EmulationWindow per
panel (in the order the panels first appear) with its Name and one Size per
group of models (ProductName), each with Width and Height.

    python3 -m content gui OUTPUT_FOLDER          write the file
    python3 -m content gui --check OUTPUT_FOLDER  fail when it differs
"""

import collections
from xml.sax.saxutils import escape, quoteattr

from content import descriptions

SOURCE = "plugins/gui/config/emulation_windows.tsv"
FILE = "EmulationWindows.xml"

Row = collections.namedtuple("Row", "panel models width height")


def read_rows(path=descriptions.config("gui", "emulation_windows.tsv")):
    rows = []
    for number, columns in descriptions.table_rows(path, 4):
        panel, models, width, height = columns
        if not panel or not models:
            raise descriptions.TableError(f"emulation_windows.tsv:{number}: an empty column")
        if not (width.isdigit() and height.isdigit()):
            raise descriptions.TableError(f"emulation_windows.tsv:{number}: the size '{width} x {height}' is not "
                                          "two whole numbers")
        rows.append(Row(panel, tuple(models.split(",")), int(width), int(height)))
    return rows


def emulation_windows(rows):
    panels = {}
    for row in rows:
        panels.setdefault(row.panel, []).append(row)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated from {SOURCE}; edit the table, not this file. -->", "<EmulationWindows>"]
    for panel, sizes in panels.items():
        lines += ["  <EmulationWindow>", f"    <Name>{escape(panel)}</Name>"]
        for row in sizes:
            lines.append(f"    <Size ProductName={quoteattr(','.join(row.models))}><Width>{row.width}</Width>"
                         f"<Height>{row.height}</Height></Size>")
        lines.append("  </EmulationWindow>")
    lines.append("</EmulationWindows>")
    return "\n".join(lines) + "\n"


def generate():
    return {FILE: emulation_windows(read_rows())}


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
