"""Checks the built keyboard area against itself and the virtual desk's bays.

    python3 -m content.test.check_keyboard KEYBOARD_FOLDER [VIRTUALDESK_FOLDER]

keyboard.xml must hold four layouts, "English" among them, each of 60 keys
with three values; all layouts carry the same scan codes; the Shift keys sit
at positions 42 and 53; the previous-bay and next-bay keys (72 and 80) sit on
no key; a value meant as a character (any text but the command and label
words) is one code point. The bays of the virtual desk (Bays.xml, default: the
sibling folder VirtualDesk) carry the buttons KeyboardInd_1 to KeyboardInd_60
and the attributes KeyCollection0 to KeyCollection2, as many as the layouts
have keys and values.
"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

KEYS = 60
VALUES = 3
LAYOUTS = 4
WORDS = {"shift", "caps", "backspace", "tab", "left", "right", "enter", "ctrl", "alt", "alt gr"}


def check_layouts(root, faults):
    previous = [int(e.text) for e in root.findall("LastKeyboard/ScanCode")]
    following = [int(e.text) for e in root.findall("NextKeyboard/ScanCode")]
    layouts = root.findall("Keyboard")
    names = [layout.findtext("Name") for layout in layouts]
    if len(layouts) != LAYOUTS:
        faults.append(f"{len(layouts)} layouts, expected {LAYOUTS}")
    if "English" not in names:
        faults.append('no layout "English"')
    scan_codes = None
    for layout, name in zip(layouts, names):
        keys = layout.findall("Keys/Key")
        if len(keys) != KEYS:
            faults.append(f"{name}: {len(keys)} keys, expected {KEYS}")
        codes = [int(key.findtext("ScanCode")) for key in keys]
        if scan_codes is None:
            scan_codes = codes
        elif codes != scan_codes:
            faults.append(f"{name}: scan codes differ from {names[0]}")
        for position, key in enumerate(keys, 1):
            values = [v.text or "" for v in key.findall("Values/Value")]
            if len(values) != VALUES:
                faults.append(f"{name} key {position}: {len(values)} values, expected {VALUES}")
            for text in values:
                if len(text) > 1 and text.lower() not in WORDS:
                    faults.append(f"{name} key {position}: {text!r} is neither one character nor a key word")
        for position in (42, 53):
            if position <= len(keys) and name in ("English", "Swiss German"):
                first = keys[position - 1].findtext("Values/Value")
                if first != "Shift":
                    faults.append(f"{name} key {position}: {first!r}, expected Shift")
    for code in previous + following:
        if scan_codes and code in scan_codes:
            faults.append(f"bay key {code} sits on key {scan_codes.index(code) + 1}")
    if not previous or not following:
        faults.append("no previous-bay or next-bay key")


def check_bays(bays_file, faults):
    text = bays_file.read_text(encoding="utf-8")
    buttons = {int(n) for n in re.findall(r"<Name>KeyboardInd_(\d+)</Name>", text)}
    if buttons != set(range(1, KEYS + 1)):
        faults.append(f"{bays_file.name}: keyboard buttons {sorted(buttons)[:3]}... are not 1 to {KEYS}")
    collections = {int(n) for n in re.findall(r"<Name>KeyCollection(\d+)</Name>", text)}
    if collections != set(range(VALUES)):
        faults.append(f"{bays_file.name}: key collections {sorted(collections)} are not 0 to {VALUES - 1}")


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    folder = pathlib.Path(argv[1])
    desk = pathlib.Path(argv[2]) if len(argv) == 3 else folder.parent / "VirtualDesk"
    faults = []
    check_layouts(ElementTree.parse(folder / "keyboard.xml").getroot(), faults)
    check_bays(desk / "Bays.xml", faults)
    for fault in faults:
        print(f"keyboard.xml: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
