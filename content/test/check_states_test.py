"""The state-machine lint on the built area and on copies of it broken in
known ways: the built area has no finding, each broken copy the one it was
broken for.

    python3 -m content.test.check_states_test SYSTEM_FOLDER
"""

import sys

from content.test import check_built_and_broken

R = "RovudivadoScreenStates.xml"
# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("unknown new state", R, "<NewState>Menu - Show</NewState>", "<NewState>Menu - Shows</NewState>",
     "transition 'Menu - Shows' is no state"),
    ("unknown default state", "PreviewStates.xml", "<DefaultState>NoPreview", "<DefaultState>No Preview",
     "the default state 'No Preview' is no state"),
    ("substitute before its state", R, "<Substitute>Menu - FX - Reverix</Substitute>",
     "<Substitute>Menu - Master</Substitute>", "substitutes 'Menu - Master' before it is described"),
    ("a state function keys walk", R, "<Name>Menu - FX</Name>", "<Name>Menu - Effects</Name>",
     "the states ['Menu - FX'] are missing"),
    ("unknown button", R, "<Button>Menu Show</Button>", "<Button>Menu Shows</Button>",
     "the button 'Menu Shows' is not on the bay"),
    ("unknown attribute", R, "<Attribute>TouchTopLeftMode</Attribute>", "<Attribute>TouchTopRightMode</Attribute>",
     "the attribute 'TouchTopRightMode' written does not resolve"),
    ("unknown status path", "PreviewStates.xml", "Preview Mode\\Attributes\\State", "Preview Mood\\Attributes\\State",
     "Preview Mood"),
    ("mapping mode no group has", R, "<Value>Effect</Value>", "<Value>Effects</Value>",
     "'Effects' written into 'TouchMappingMode' is no mapping mode"),
    ("event the machine does not raise", R, "<Event><Name>EXIT</Name></Event>", "<Event><Name>EXIT!</Name></Event>",
     "waits for the event 'EXIT!'"),
    ("a compare value no handler takes", R, "<Button>Exit</Button>",
     "<Button><Name>Exit</Name><ButtonCompareValue>3</ButtonCompareValue></Button>", "compares with 3"),
    ("an entry that can fail without fallback", R, "<Set><Attribute>ConfirmedAction</Attribute><Value/></Set>",
     "<Check><Type>StripHasAssignedChannel</Type><Value/></Check>", "can fail its entry and has no Fallback"),
    ("a lamp the bay lacks", "CopyPasteStates.xml", "Leds\\Paste\\Attributes", "Leds\\Pastes\\Attributes",
     "'VirtualDesk\\Bays\\Rovudivado 1\\Leds\\Pastes\\Attributes\\Value' written does not resolve"),
    ("a machine attribute the bays lack", "PreviewStates.xml", "<Name>PreviewStateMachine</Name>",
     "<Name>PreviewMachine</Name>", "does not declare the machine's attribute 'PreviewMachine'"),
    ("a touch-screen page the bay type lacks", R, "Screens\\FX - Configure FX Type\\Attributes",
     "Screens\\FX - Configure Effect Type\\Attributes",
     "'GraphicalUI\\Bays\\Bay %bay%\\Screens\\FX - Configure Effect Type\\Attributes\\Selected FX Category' "
     "written does not resolve"),
    ("a cue-list answer word nobody writes", R, "<Value>RecallSelectedSnapshot</Value>",
     "<Value>RecallSelected</Value>", "does not answer 'RecallSelectedSnapshot'"),
    ("a cue-list cancel answer nobody writes", R, "<Value>DiscardRenumberCue</Value>", "<Value>Discard</Value>",
     "does not answer 'DiscardRenumberCue' on cancel"),
    ("an update question without its text", R,
     "<Value>SetUpdateName</Value></Set>\n          <Set><Attribute>TouchTopLeftMode</Attribute><Value>CueList Update Cue",
     "<Value>SetUpdate</Value></Set>\n          <Set><Attribute>TouchTopLeftMode</Attribute><Value>CueList Update Cue",
     "does not ask for 'SetUpdateName' before 'CueList Update Cue'"),
    ("a cue-list question its key does not open", R, "<Button>CueListBase - Confirm Apply Changes</Button>",
     "<Button>Exit</Button>", "no state opens the question 'CueList Apply Changes'"),
    ("a check of another kind", R, "<Set><Attribute>ConfirmedAction</Attribute><Value/></Set>",
     "<Check><Type>StripIsRed</Type><Value/></Check>", "a Check of the kind 'StripIsRed'"),
]


def main(argv):
    system = argv[1]
    return check_built_and_broken("check_states", "States", system, FAULTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
