"""Writes system/automation from plugins/automation/config/missed_hashes.py:

    MissedHash_<model>.xml  the missed-hash map of each model that reads one
                            (MissedHash_Ke5k.xml, MissedHash_Ke7k.xml): the
                            XML service prefers the model's file, and no other
                            model reads any, so there is no plain MissedHash.xml

    python3 -m content automation OUTPUT_FOLDER
"""

import os
from xml.sax.saxutils import escape

from content import descriptions

tables = descriptions.table_module("automation", "missed_hashes")

SOURCE = "plugins/automation/config/missed_hashes.py"


def entries(pairs):
    return [f"    <MissedHash><SourceHash>{escape(old)}</SourceHash><TargetHash>{escape(new)}</TargetHash></MissedHash>"
            for old, new in pairs]


def missed_hash(model):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- Generated from {SOURCE}; edit the tables, not this file. -->",
             "<MissedHashes>"]
    for element, pairs in (("InputMissedHash", tables.INPUT[model]), ("OutputMissedHash", tables.OUTPUT[model])):
        if pairs:
            lines += [f"  <{element}>"] + entries(pairs) + [f"  </{element}>"]
        else:
            lines.append(f"  <{element}/>")
    lines.append("</MissedHashes>")
    return "\n".join(lines) + "\n"


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = arguments[0]
    for model in tables.MODELS:
        with open(os.path.join(folder, f"MissedHash_{model}.xml"), "w", encoding="utf-8") as out:
            out.write(missed_hash(model))
    return 0
