"""python3 -m content [--tables TABLE... --] MODULE [ARGUMENT...] OUTPUT_FOLDER

Runs one generator of the package. With --tables (the build passes the
tables zelk_content lists), a table of plugins/ or controls/ that the
generator reads and the list lacks fails the run, so that the build watches every table the area
is written from.
"""

import os
import sys

import content


def main(arguments):
    watched = None
    if arguments[:1] == ["--tables"]:
        if "--" not in arguments:
            raise SystemExit(__doc__)
        end = arguments.index("--")
        watched = {os.path.realpath(path) for path in arguments[1:end]}
        arguments = arguments[end + 1:]
    if not arguments:
        raise SystemExit(__doc__)
    watched_folders = tuple(str(content.ROOT / folder) + os.sep for folder in ("plugins", "controls"))
    read = set()

    def audit(event, details):
        if event == "open" and isinstance(details[0], (str, os.PathLike)):
            path = os.path.realpath(os.fspath(details[0]))
            if path.startswith(watched_folders) and "__pycache__" not in path:
                read.add(path)

    if watched is not None:
        sys.addaudithook(audit)
    content.run(arguments[0], arguments[1:])
    if watched is not None:
        unwatched = sorted(read - watched)
        if unwatched:
            raise SystemExit(f"content.{arguments[0]} reads what zelk_content does not list in TABLES: " +
                             ", ".join(os.path.relpath(path, content.ROOT) for path in unwatched))


main(sys.argv[1:])
