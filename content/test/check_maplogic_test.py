"""The map-logic lint finds the faults planted in copies of the generated
mappings and definitions files, and none in the files as generated.

    python3 -m content.test.check_maplogic_test SYSTEM_FOLDER
"""

import os
import sys
import tempfile

import content
from content.test import run_check, run_check_here

# (what is planted, text replaced, replacement, a text the findings must hold)
FAULTS = [
    ("unknown control", "<Name>Tap</Name>", "<Name>Tapp</Name>", "'Tapp' is no control of Buttons"),
    ("unknown parameter", "<Parameter>Tap Indication</Parameter>", "<Parameter>Tap Light</Parameter>",
     "no parameter 'Tap Light'"),
    ("unknown table", "<Table>Brightness</Table>", "<Table>Brightnes</Table>", "no table 'Brightnes'"),
    ("unresolved status path", "Attributes\\BRT TFTs<", "Attributes\\BRT TFT<", "does not resolve"),
    ("lower-case dynamic", "<LinkType>Touch</LinkType>", "<LinkType>dynamicTouch</LinkType>", "dynamic link type"),
    ("unknown word", "<LinkType>ButtonDirect</LinkType>", "<LinkType>DirectButton</LinkType>",
     "unknown link type 'DirectButton'"),
    ("zero sensitivity", "<Sensitivity>4</Sensitivity>", "<Sensitivity>0</Sensitivity>", "a sensitivity of 0"),
    ("uncovered table", 'From="-40" To="15"', 'From="-40" To="5"', "no sensitivity for the table's value"),
    ("halo on an array", "<Type>Matrix</Type>", "<Type>Bus</Type>", "holds no single value"),
    ("unknown VCA word", "<LinkType>InvertedButton</LinkType>", "<LinkType>Inverted</LinkType>",
     "unknown link type 'Inverted'"),
    ("VCA map on a missing parameter", "<Parameter>SIP On/Off</Parameter>", "<Parameter>SIP</Parameter>",
     "no parameter 'SIP'"),
    ("VCA map without update", "<Update>VCA Mute</Update>", "", "no MixerParameter with Update"),
    ("VCA map on an unknown slave attribute", "<Update>VCA Mute</Update>", "<Update>VCA Mutes</Update>",
     "no slave attribute 'VCA Mutes'"),
    ("dynamic control without arrays", "<Name>Tactronix Button 3</Name>", "<Name>Mute</Name>",
     "has no \"Value\" and \"Destination\" arrays"),
]
# The same for definitions.xml.
DEFINITION_FAULTS = [
    ("unknown definition parameter", "<Parameter>Trim</Parameter>", "<Parameter>Trimm</Parameter>",
     "no parameter 'Trimm'"),
    ("unknown definition word", "<LinkType>ValidButtonDirect</LinkType>", "<LinkType>ButtonDirekt</LinkType>",
     "unknown link type 'ButtonDirekt'"),
    ("gain name not defined", "<Name>Mic Gain SHURE</Name>", "<Name>Mic Gain Shure</Name>",
     "which the pan and gain links write, is not defined"),
    ("unknown bus link attribute", "<Attribute>Led State</Attribute>", "<Attribute>Led Stat</Attribute>",
     "no attribute 'Led Stat'"),
    ("unknown definition table", "<Table>TrimGain</Table>", "<Table>TrimGai</Table>", "no table 'TrimGai'"),
]


def run(folder, system, check=run_check):
    result = check("check_maplogic", folder, system)
    return result.returncode, result.stdout


def main(argv):
    system = argv[0]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = os.path.join(scratch, "clean")
        content.write("maplogic", clean)
        code, output = run(clean, system)
        if code != 0:
            failures.append("the generated file has findings:\n" + output)
        texts = {}
        for name in ("mappings.xml", "definitions.xml"):
            with open(os.path.join(clean, name), encoding="utf-8") as source:
                texts[name] = source.read()
        faults = [("mappings.xml",) + f for f in FAULTS] + [("definitions.xml",) + f for f in DEFINITION_FAULTS]
        for name, what, old, new, expected in faults:
            if old not in texts[name]:
                failures.append(f"{what}: the generated {name} no longer holds {old!r}")
                continue
            folder = os.path.join(scratch, what.replace(" ", "_"))
            os.makedirs(folder)
            for each, text in texts.items():
                with open(os.path.join(folder, each), "w", encoding="utf-8") as broken:
                    broken.write(text.replace(old, new, 1) if each == name else text)
            code, output = run(folder, system, run_check_here)
            if code == 0 or expected not in output:
                failures.append(f"{what}: expected a finding with {expected!r}, got:\n{output}")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
