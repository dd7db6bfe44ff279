"""Writes system/meterbridge/MeterBridgeAttributes.xml, the meter map of the
meter bridge, from plugins/meterbridge/config/meter_map.tsv: one Path per root
(in the order the roots first appear), one SubItem per row with its Category
and Attribute.

    python3 -m content meterbridge OUTPUT_FOLDER          write the file
    python3 -m content meterbridge --check OUTPUT_FOLDER  fail when it differs
"""

import collections
from xml.sax.saxutils import escape, quoteattr

from content import descriptions

SOURCE = "plugins/meterbridge/config/meter_map.tsv"
CATEGORIES = ("Level", "Peak", "Overload", "Grm", "Gate", "Gate On/Off")
PRESENCE = ("all", "some")

Row = collections.namedtuple("Row", "root sub_item attribute category presence")


def read_rows(path=descriptions.config("meterbridge", "meter_map.tsv")):
    rows = []
    for number, columns in descriptions.table_rows(path, 5):
        row = Row(*columns)
        if not all(columns):
            raise descriptions.TableError(f"meter_map.tsv:{number}: an empty column")
        if row.category not in CATEGORIES:
            raise descriptions.TableError(f"meter_map.tsv:{number}: unknown category '{row.category}'")
        if row.presence not in PRESENCE:
            raise descriptions.TableError(f"meter_map.tsv:{number}: presence '{row.presence}' is none of "
                                          f"{', '.join(PRESENCE)}")
        rows.append(row)
    return rows


def meter_map(rows):
    roots = {}
    for row in rows:
        roots.setdefault(row.root, []).append(row)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated from {SOURCE}; edit the table, not this file. -->", "<Paths>"]
    for root, members in roots.items():
        lines += ["  <Path>", f"    <Root>{escape(root)}</Root>"]
        for row in members:
            lines += [f"    <SubItem Category={quoteattr(row.category)}>",
                      f"      <Root>{escape(row.sub_item)}</Root>",
                      f"      <Attribute>{escape(row.attribute)}</Attribute>",
                      "    </SubItem>"]
        lines.append("  </Path>")
    lines.append("</Paths>")
    return "\n".join(lines) + "\n"


def generate():
    return {"MeterBridgeAttributes.xml": meter_map(read_rows())}


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
