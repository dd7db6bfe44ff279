#!/usr/bin/env python3
"""A fake machine whose volumes are folders: scripts/run --usb DIR's stand-in
USB stick, in the layout of the test kit's zelktest/fake_volumes.h. Point
ZELK_MACHINE_ROOT at ROOT before the console starts; the Files plug-in then
lists DIR as a writable removable drive while it is plugged.

    scripts/lib/fake_volumes.py plug ROOT DIR [LABEL]
    scripts/lib/fake_volumes.py unplug ROOT DIR

ROOT/proc/self/mountinfo holds one line per mount; ROOT/sys/devices/<disk>/removable,
ROOT/sys/dev/block/<major:minor> -> the disk, ROOT/dev/<disk>, ROOT/dev/disk/by-label/<label>.
The mount table is replaced whole at each change. A folder may be plugged
again after it was unplugged (a new disk; the label then names the new one).
"""

import os
import pathlib
import sys


def escaped(path):
    return "".join("\\%03o" % ord(c) if c in " \t\n\\" else c for c in path)


def unescaped(text):
    out, i = "", 0
    while i < len(text):
        if text[i] == "\\" and text[i + 1:i + 4].isdigit():
            out += chr(int(text[i + 1:i + 4], 8))
            i += 4
        else:
            out += text[i]
            i += 1
    return out


def mounts(root):
    table = root / "proc" / "self" / "mountinfo"
    return table.read_text().splitlines() if table.exists() else []


def write_mounts(root, lines):
    table = root / "proc" / "self" / "mountinfo"
    table.parent.mkdir(parents=True, exist_ok=True)
    new = table.with_name("mountinfo.new")
    new.write_text("".join(line + "\n" for line in lines))
    os.replace(new, table)


def mount_points(root):
    return [unescaped(line.split(" ")[4]) for line in mounts(root)]


def plug(root, folder, label=""):
    if str(folder) in mount_points(root):
        raise SystemExit(f"fake_volumes: {folder} is plugged already")
    disks = root / "sys" / "devices"
    numbers = [int(p.name[len("fakedisk"):]) for p in disks.glob("fakedisk*")] if disks.exists() else []
    number = 1 + max(numbers, default=0)
    disk, device = f"fakedisk{number}", f"8:{16 * number}"
    (disks / disk).mkdir(parents=True, exist_ok=True)
    (disks / disk / "removable").write_text("1\n")
    (root / "sys" / "dev" / "block").mkdir(parents=True, exist_ok=True)
    (root / "sys" / "dev" / "block" / device).symlink_to(disks / disk, target_is_directory=True)
    source = root / "dev" / disk
    (root / "dev" / "disk" / "by-label").mkdir(parents=True, exist_ok=True)
    source.write_text("")
    if label:
        name = "".join("\\x%02x" % ord(c) if c in " /\\" else c for c in label)
        # As udev does, the label names the volume plugged last.
        link = root / "dev" / "disk" / "by-label" / name
        link.unlink(missing_ok=True)
        link.symlink_to(source)
    folder.mkdir(parents=True, exist_ok=True)
    lines = mounts(root) or ["20 1 0:21 / /proc rw,nosuid shared:1 - proc proc rw"]
    lines.append(f"{30 + len(lines)} 1 {device} / {escaped(str(folder))} rw,relatime shared:1 - vfat {source} rw")
    write_mounts(root, lines)


def unplug(root, folder):
    if str(folder) not in mount_points(root):
        raise SystemExit(f"fake_volumes: {folder} is not plugged")
    write_mounts(root, [line for line in mounts(root) if unescaped(line.split(" ")[4]) != str(folder)])


def main(arguments):
    if len(arguments) < 3 or arguments[0] not in ("plug", "unplug"):
        raise SystemExit(__doc__)
    root = pathlib.Path(arguments[1]).absolute()
    folder = pathlib.Path(arguments[2]).absolute()
    if arguments[0] == "plug":
        plug(root, folder, arguments[3] if len(arguments) > 3 else "")
    else:
        unplug(root, folder)


if __name__ == "__main__":
    main(sys.argv[1:])
