"""The logic-rule lint on the built area and on copies of it broken in known
ways: the built area has no finding, each broken copy the one it was broken
for.

    python3 -m content.test.lint_logic_test SYSTEM_FOLDER
"""

import os
import shutil
import sys
import tempfile

from content.test import check_built_and_broken, run_check

S, B, C = "StaticLogic.xml", "VirtualBaysLogic.xml", "ChannelsLogic.xml"
E, P = "EffectsLogic.xml", "PhysicalStripsLogic.xml"
# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("unknown status path", S, "Parameters\\Bank Changing\\", "Parameters\\Bank Changin\\",
     "'Status\\Categories\\Desk\\Parameters\\Bank Changin\\Attributes\\Value' does not resolve"),
    ("a rule without Name", S, "<Name>Monitor on Fader</Name>", "", "a rule without Name"),
    ("unknown operation", S, "<Operation>!=</Operation>", "<Operation>=!</Operation>", "the operation '=!'"),
    ("unknown context word", S, "<Type>Empty</Type>", "<Type>Emty</Type>", "the context type word 'Emty'"),
    ("a value of the wrong type", S, "<Success>5000</Success>", "<Success>slow</Success>",
     "the success value 'slow' is no long"),
    ("an item path naming nothing", S, "<Success>VirtualDesk\\Strips\\Monitor</Success>",
     "<Success>VirtualDesk\\Strips\\Monitors</Success>", "names no item of the model"),
    ("a condition no kind compares", S,
     "<Attribute>Status\\Categories\\Desk\\Parameters\\Monitor Volume On Fader\\Attributes\\Value</Attribute>",
     "<Attribute>Status\\Categories\\Gui\\Parameters\\ScreenResolution\\Attributes\\Value</Attribute>",
     "of type 'longarray', which no condition compares"),
    ("a plug-in that is not built", S, "<Target>Status\\Categories\\Gui\\Parameters\\RefreshRate",
     "<Target>Gui\\Categories\\Gui\\Parameters\\RefreshRate", "names nothing the lint knows"),
    ("a bay attribute the bay lacks", B, "<Target>Attributes\\FollowMatrixSolo</Target>",
     "<Target>Attributes\\FollowMatrixSolos</Target>", "is no attribute of the bay 'Dazedazo'"),
    ("a bay condition the bay lacks", B, "<Attribute>Attributes\\SoloSelectMappingMode</Attribute>",
     "<Attribute>Attributes\\SoloMappingMode</Attribute>", "the condition attribute 'Attributes\\SoloMappingMode'"),
    ("a bay type no model has", B, "<Type>Dazedazo</Type>", "<Type>dazedazo</Type>", "the bay type 'dazedazo'"),
    ("a channel attribute the channels lack", C, "<Attribute>Enabled</Attribute>",
     "<Attribute>Enable</Attribute>", "has no target //Enable"),
    ("a channel condition naming nothing", C, "<Parameter>Corvel Patched</Parameter>",
     "<Parameter>Corvel Patch</Parameter>", "has no Input/Corvel Patch/AudioValue"),
    ("a valid rule for a parameter without Valid", C, "<Parameter>Pad</Parameter>",
     "<Parameter>Weight</Parameter>", "has no long 'Valid' of Input/Weight"),
    ("a virtual-strip attribute the strips lack", C, "\\Attributes\\InsertedEffect<", "\\Attributes\\InsertedEffects<",
     "'VirtualDesk\\Strips\\1\\Attributes\\InsertedEffects' does not resolve"),
    ("pack fields beyond 32 bits", C, "<BitsPerValue>2</BitsPerValue>", "<BitsPerValue>3</BitsPerValue>",
     "16 fields of 3 bits do not fit 32 bits"),
    ("a pack source naming nothing", C, "Parameters\\16 Bus On/Off\\", "Parameters\\16 Bus Off\\",
     "'Mixer\\Channels\\1\\Functions\\Assign\\Parameters\\16 Bus Off\\Attributes\\AudioValue' does not resolve"),
    ("a bus the Ke1 lacks, in its own file", "ChannelsLogic_Ke1.xml", "Parameters\\16 Bus On/Off\\",
     "Parameters\\25 Bus On/Off\\", "Ke1: ChannelsLogic.xml 'Input' pack 'Bus On/Off 1-16 AudioValue'"),
    ("an effect control the effect lacks", E, "*\\Touches\\30 Band\\", "*\\Touches\\31 Band\\",
     "the target '*\\Touches\\31 Band\\Attributes\\Value' is not in 'GraphicEQ'"),
    ("an effect rule under the strips' element", E, "<EffectLogicMappings>",
     "<EffectLogicMappings><StripLogicMapping><Name>Strip rule</Name></StripLogicMapping>",
     "holds rules that are no EffectLogicMapping"),
    ("a delay that is no number", E, "<Delay>1000</Delay>", "<Delay>1s</Delay>", "delay is no whole number"),
    ("a group mode the engine takes for none", P, "<GroupMode>Group</GroupMode>", "<GroupMode>group</GroupMode>",
     "the GroupMode 'group' is not 'Group'"),
    ("a touch the strips lack", P, "TACTRONIX TOUCH 416\\", "TACTRONIX TOUCH 419\\",
     "TACTRONIX TOUCH 419\\Attributes\\Value' does not resolve"),
]


# A path into the automation tree is checked like any other: one the lint
# does not know is refused.
AUTOMATION = (S, "<Target>Status\\Categories\\Gui\\Parameters\\RefreshRate\\Attributes\\Value</Target>",
              "<Target>Automation\\Running\\Attributes\\Value</Target>")


def automation_path_is_checked(system):
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "logic")
        shutil.copytree(os.path.join(system, "logic"), copy)
        name, old, new = AUTOMATION
        path = os.path.join(copy, name)
        text = open(path, encoding="utf-8").read()
        open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))
        result = run_check("lint_logic", copy, system)
        if old not in text or result.returncode == 0:
            print(f"an unknown path into the automation tree is let through:\n{result.stdout}")
            return 1
    return 0


def main(argv):
    return check_built_and_broken("lint_logic", "logic", argv[1], FAULTS) | automation_path_is_checked(argv[1])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
