"""Checks the core drivers' files of a built core folder the way the drivers read them.

    python3 -m content.test.check_core_settings CORE_FOLDER

- Each USB console finds its section of QuillonCoreSettings.xml (the first
  whose "ProductName" contains the model's name) with all required elements,
  one DSP file per DSP of its core, and every file it names exists; the
  version read from each file name follows the naming rule (FPGA: two digits
  of major and three of minor version before ".bin"; DSP: the DSP's digit
  before the first "_", then the two versions), and each DSP file holds more
  than its bootloader.
- HardwareSettings.xml gives an IPv4 address and a whole connect time.
- Each network console's code file carries a version in its second
  big-endian word, and its setup file exists.
"""

import ipaddress
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

USB_MODELS = {"Ke1": 4, "Ke1k": 8, "De2d": 8, "Ke3k": 8}  # model: DSPs of its core
CONFIGURATIONS = ("", "128ch48kHz", "64ch96kHz")
BOOTLOADER_BYTES = 1536
PORT_ELEMENTS = ("FTDIPortName", "FTDIPortSerialNr", "FTDIProductId", "FTDIOpenType", "FTDIPortIndex")


def fpga_version(name):
    m = name.find(".bin")
    return (int(name[m - 6:m - 4]), int(name[m - 3:m])) if m >= 6 else None


def dsp_version(name):
    m = name.find("_")
    k = name.find("_", m + 1)
    if m < 1 or k < 0:
        return None
    return int(name[m - 1]), int(name[m + 1:m + 3]), int(name[k + 1:k + 4])


def check_usb(folder, faults):
    root = ElementTree.parse(os.path.join(folder, "QuillonCoreSettings.xml")).getroot()
    for model, dsps in USB_MODELS.items():
        configs = [c for c in root.findall("QuillonCoreConfig") if model in c.get("ProductName", model)]
        if not configs:
            faults.append(f"QuillonCoreSettings.xml: no section for {model}")
            continue
        config = configs[0]
        for path in [f"SPIPort/{e}" for e in PORT_ELEMENTS + ("SPIClockDivisor",)] + \
                    [f"IOQ47Ports/{p}/{e}" for p in ("LocalPort", "EXT1Port") for e in PORT_ELEMENTS + ("IOQ47Address",)]:
            if config.find(path) is None:
                faults.append(f"QuillonCoreSettings.xml: {model} lacks {path}")
        files = [child.text or "" for child in config.find("Configfiles")]
        expected = ["FPGAFileName"] + [f"DSP{n}FileName" for n in range(1, dsps + 1)]
        if [child.tag for child in config.find("Configfiles")] != expected:
            faults.append(f"QuillonCoreSettings.xml: {model} names {len(files)} files, its core needs {expected}")
            continue
        if fpga_version(files[0]) is None:
            faults.append(f"{files[0]}: no version in the FPGA file's name")
        for number, name in enumerate(files[1:], 1):
            version = dsp_version(name)
            if version is None or version[0] != number:
                faults.append(f"{name}: the name does not give DSP {number} and a version")
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                faults.append(f"{model}: the firmware file {name} is missing")
            elif name != files[0] and os.path.getsize(path) <= BOOTLOADER_BYTES:
                faults.append(f"{name}: no firmware after the {BOOTLOADER_BYTES}-byte bootloader")


def check_tcp(folder, faults):
    root = ElementTree.parse(os.path.join(folder, "HardwareSettings.xml")).getroot()
    try:
        ipaddress.IPv4Address(root.findtext("IP-Address"))
        int(root.findtext("TryConnectTime"))
    except (ValueError, TypeError) as error:
        faults.append(f"HardwareSettings.xml: {error}")
    for configuration in CONFIGURATIONS:
        code = os.path.join(folder, f"Core{configuration}.cor")
        if not os.path.isfile(code) or os.path.getsize(code) < 8:
            faults.append(f"Core{configuration}.cor: missing or without its version word")
        else:
            with open(code, "rb") as file:
                if struct.unpack(">i", file.read(8)[4:])[0] < 0:
                    faults.append(f"Core{configuration}.cor: a negative version reads as no file")
        if not os.path.isfile(os.path.join(folder, f"core{configuration}.bcf")):
            faults.append(f"core{configuration}.bcf: missing")


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    faults = []
    check_usb(arguments[0], faults)
    check_tcp(arguments[0], faults)
    if faults:
        raise SystemExit("\n".join(faults))


if __name__ == "__main__":
    main(sys.argv[1:])
