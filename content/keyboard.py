"""Writes system/keyboard/keyboard.xml from the key table
plugins/keyboard/config/key_layouts.tsv.

    python3 -m content keyboard OUT_FOLDER

The file holds the previous-bay key 72 and the next-bay key 80, and four
layouts of 60 keys with three values each (normal, shift, caps): "English"
and "Swiss German" as the table gives them, and "Hexadecimal" and "Decimal"
derived from the English one: Hexadecimal keeps the digit keys 2 to 11 (the
digit in the normal and caps columns, the shift column empty), the keys of
e, a, d, f, c and b (the letter, then its capital twice), key 39 with ":" in
all three columns, and Backspace, Enter, LEFT and RIGHT; Decimal keeps the
digits, Backspace, Enter, LEFT and RIGHT the same way. Every other value of
those two is empty. The file is UTF-8.
"""

import pathlib
import sys
from xml.sax.saxutils import escape

from content import descriptions

PREVIOUS_BAY_KEYS = (72,)
NEXT_BAY_KEYS = (80,)
DIGIT_KEYS = range(2, 12)
HEX_LETTER_KEYS = (18, 30, 32, 33, 45, 47)
KEPT_COMMANDS = ("Backspace", "Enter", "LEFT", "RIGHT")


def value(text):
    return " " if text == "{space}" else text


def read_table(path):
    """(position, scan code, english values, swiss values) per key, in order."""
    keys = []
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        columns = line.split("\t")
        english = [value(c) for c in columns[2:5]]
        if len(columns) == 6 and columns[5] == "=":
            swiss = list(english)
        elif len(columns) == 8:
            swiss = [value(c) for c in columns[5:8]]
        else:
            sys.exit(f"{path}:{number}: expected 6 or 8 columns, found {len(columns)}")
        keys.append((int(columns[0]), int(columns[1]), english, swiss))
    return keys


def hexadecimal(position, english, decimal_only):
    if position in DIGIT_KEYS:
        return [english[0], "", english[0]]
    if english[0] in KEPT_COMMANDS:
        return list(english)
    if decimal_only:
        return ["", "", ""]
    if position in HEX_LETTER_KEYS:
        return [english[0], english[0].upper(), english[0].upper()]
    if position == 39:
        return [":", ":", ":"]
    return ["", "", ""]


def layouts(keys):
    return [
        ("English", [(k[1], k[2]) for k in keys]),
        ("Swiss German", [(k[1], k[3]) for k in keys]),
        ("Hexadecimal", [(k[1], hexadecimal(k[0], k[2], False)) for k in keys]),
        ("Decimal", [(k[1], hexadecimal(k[0], k[2], True)) for k in keys]),
    ]


def keyboard_xml(keys):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by plugins/keyboard/config/generate_keyboard.py from key_layouts.tsv. -->",
             "<Keyboards>", "  <LastKeyboard>"]
    lines += [f"    <ScanCode>{code}</ScanCode>" for code in PREVIOUS_BAY_KEYS]
    lines += ["  </LastKeyboard>", "  <NextKeyboard>"]
    lines += [f"    <ScanCode>{code}</ScanCode>" for code in NEXT_BAY_KEYS]
    lines.append("  </NextKeyboard>")
    for name, layout in layouts(keys):
        lines += ["  <Keyboard>", f"    <Name>{escape(name)}</Name>", "    <Keys>"]
        for scan_code, values in layout:
            texts = "".join(f"<Value>{escape(v)}</Value>" if v else "<Value/>" for v in values)
            lines.append(f"      <Key><ScanCode>{scan_code}</ScanCode><Values>{texts}</Values></Key>")
        lines += ["    </Keys>", "  </Keyboard>"]
    lines.append("</Keyboards>")
    return "\n".join(lines) + "\n"


def main(arguments):
    if len(arguments) != 1:
        sys.exit(__doc__)
    out = pathlib.Path(arguments[0])
    out.mkdir(parents=True, exist_ok=True)
    table = pathlib.Path(descriptions.config("keyboard", "key_layouts.tsv"))
    (out / "keyboard.xml").write_text(keyboard_xml(read_table(table)), encoding="utf-8")
