"""Breaks copies of the built clipboard area and its neighbours in known ways
and expects content.test.check_clipboard to name each fault.

    python3 -m content.test.check_clipboard_test SYSTEM_FOLDER
"""

import pathlib
import shutil
import sys
import tempfile

from content.test import run_check, run_check_here

AREAS = ("clipboard", "Mixer", "busassign")

# (file, text replaced, replacement, what the check must say)
CASES = [
    (None, None, None, None),
    ("clipboard/ClipboardLibrary.xml", "<Name>LMF Gain</Name>", "<Name>LMF Gains</Name>", "differs from what"),
    ("clipboard/ClipboardEntryAttributeDefinitions.xml", "<Parameter>Short User</Parameter>",
     "<Parameter>User</Parameter>", "(Labels, User) is defined twice"),
    ("clipboard/ClipboardEntryAttributeDefinitions.xml", "<Attribute>Text</Attribute>",
     "<Attribute>Txt</Attribute>", "no channel of any model has Labels\\User"),
    ("Mixer/Functions.xml", "<Parameter><Name>LF Gain</Name>", "<Parameter><Name>LF Boost</Name>",
     "EQ Flat on channel Input\\Equalizer: no parameter 'LF Gain'"),
    ("Mixer/Functions.xml", "<Parameter><Name>Gate Hold</Name>", "<Parameter><Name>Hold</Name>",
     "InputChannelDefaultValues on channel Input\\Dynamics: no parameter 'Gate Hold'"),
    ("Mixer/Effects.xml", "<Attribute><Name>Algorithm</Name><Type>string</Type><Value>Graphic EQ",
     "<Attribute><Name>Algorithm2</Name><Type>string</Type><Value>Graphic EQ",
     "GEQ Flat on effect GraphicEQ: no attribute 'Algorithm' of the item itself"),
    ("busassign/AssignableBusses.xml", "<Name>Send Level</Name>", "<Name>Level</Name>",
     "no parameter '1 Bus Send Level'"),
]


def run(system, broken):
    """The check on the copy: the unbroken one as the build's test runs it, a broken one in this process."""
    return (run_check_here if broken else run_check)("check_clipboard", system / "clipboard")


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    source = pathlib.Path(arguments[0])
    failures = []
    for relative, old, new, expected in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            system = pathlib.Path(scratch)
            for area in AREAS:
                shutil.copytree(source / area, system / area)
            if relative is not None:
                path = system / relative
                text = path.read_text(encoding="utf-8")
                if old not in text:
                    failures.append(f"{relative}: the case's text '{old}' is not there")
                    continue
                path.write_text(text.replace(old, new, 1), encoding="utf-8")
            result = run(system, relative is not None)
            if expected is None and result.returncode != 0:
                failures.append("the unbroken copy fails:\n" + result.stderr)
            elif expected is not None and (result.returncode == 0 or expected not in result.stderr):
                failures.append(f"{relative}: expected '{expected}', got:\n{result.stderr[:2000]}")
    if failures:
        raise SystemExit("\n".join(failures))


if __name__ == "__main__":
    main(sys.argv[1:])
