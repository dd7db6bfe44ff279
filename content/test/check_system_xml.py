"""Checks that every *.xml and *.xsl file of a built system area is well-formed.

    python3 -m content.test.check_system_xml AREA_FOLDER [MALFORMED_NAME...]

The names given after the folder are files broken on purpose (self tests read
them and expect them not to parse): they must exist and must not parse.
"""

import pathlib
import sys
import xml.etree.ElementTree as ElementTree


def parses(path):
    try:
        ElementTree.parse(path)
        return None
    except ElementTree.ParseError as error:
        return str(error)


def main(arguments):
    if not arguments:
        raise SystemExit(__doc__)
    folder = pathlib.Path(arguments[0])
    malformed = set(arguments[1:])
    if not folder.is_dir():
        raise SystemExit(f"{folder}: the area was not built")
    faults = []
    files = sorted(path for path in folder.rglob("*") if path.suffix.lower() in (".xml", ".xsl"))
    if not files:
        faults.append(f"{folder}: no configuration file")
    for path in files:
        error = parses(path)
        name = path.relative_to(folder).as_posix()
        if name in malformed:
            if error is None:
                faults.append(f"{path}: meant to be malformed, but it parses")
        elif error is not None:
            faults.append(f"{path}: {error}")
    for name in malformed:
        if not (folder / name).is_file():
            faults.append(f"{folder / name}: missing")
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
