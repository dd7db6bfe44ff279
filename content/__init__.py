"""The configuration content of build/out/system: one module per area.

Each module writes one area (or, for the core folder, one part of it) from
the tables kept beside the plug-in that owns them (plugins/<name>/config:
template tables *.txt, tables *.tsv, tables as Python data *.py), through the
description writer content.descriptions. The build runs a module as

    python3 -m content MODULE [ARGUMENT...] OUTPUT_FOLDER

from the top of the tree (cmake/ZelkContent.cmake, zelk_content); the checks
of the written areas and their own fault cases are in content/test.
"""

import importlib
import pathlib
import sys

sys.dont_write_bytecode = True  # nothing of ours is written into the source tree

ROOT = pathlib.Path(__file__).resolve().parent.parent


def run(module, arguments):
    """Runs the module's generator as the build does: content.<module>.main
    with the arguments, the output folder last. A failure ends the program
    with the generator's message."""
    status = importlib.import_module(f"{__name__}.{module}").main(list(arguments))
    if status:
        raise SystemExit(status)


def write(area, folder):
    """Writes the area into the folder with the area's own module, the one
    zelk_content runs unless told another: the area's name in lower case."""
    run(area.lower(), [folder])
