"""The function-key check on the built area and on copies of it broken in
known ways: the built area has no finding, each broken copy the one it was
broken for; and a tree whose table "F Key Functions" has lost a function.

    python3 -m content.test.check_functionkeys_test SYSTEM_FOLDER
"""

import os
import shutil
import sys
import tempfile

from content.test import check_built_and_broken, run_check

FILE = "functionkeydefinitions.xml"
# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("unknown bay", FILE, "<BayName>Rovudivado 1</BayName>", "<BayName>Rovudivado 2</BayName>",
     "Di6: functionkeydefinitions.xml: 'Open FX1 page' names the bay 'Rovudivado 2' that the model lacks"),
    ("unknown button", FILE, "<ButtonEventName>Menu FX</ButtonEventName>",
     "<ButtonEventName>Menu Effects</ButtonEventName>",
     "presses the button 'Menu Effects' that the bay template 'Rovudivado' lacks"),
    ("step without condition", FILE, '<Condition StateCheck="Equal">Menu</Condition>', "",
     "the step pressing 'Menu FX' has no condition"),
    ("unknown check", FILE, 'StateCheck="NotEqual"', 'StateCheck="Unequal"',
     "the StateCheck 'Unequal' is neither Equal nor NotEqual"),
    ("unknown attribute", FILE, "<AttributeName>SelectedItem</AttributeName>",
     "<AttributeName>SelectedEffect</AttributeName>", "tests the attribute 'SelectedEffect'"),
    ("unreadable value", FILE, "<AttributeName>SelectedItem</AttributeName><AttributeValue>1</AttributeValue>",
     "<AttributeName>SelectedStripIndex</AttributeName><AttributeValue>first</AttributeValue>",
     "expects 'first' of the attribute 'SelectedStripIndex'"),
    ("a function defined twice", FILE, "<Name>Open FX2 page</Name>", "<Name>Open FX1 page</Name>",
     "the function 'Open FX1 page' is defined twice"),
    ("a function the table does not offer", FILE, "<Name>Open Show Page</Name>", "<Name>Open Shows Page</Name>",
     "defines 'Open Shows Page', which 'F Key Functions' does not offer"),
]


def table_lost_a_function(system):
    """A tree whose table lacks "Open FX8 page": the check names the function it offers no more."""
    with tempfile.TemporaryDirectory() as scratch:
        tree = os.path.join(scratch, "system")
        os.makedirs(tree)
        for area in os.listdir(system):
            if area != "tables":
                os.symlink(os.path.abspath(os.path.join(system, area)), os.path.join(tree, area))
        shutil.copytree(os.path.join(system, "tables"), os.path.join(tree, "tables"))
        path = os.path.join(tree, "tables", "FunctionKeyTables.xml")
        text = open(path, encoding="utf-8").read()
        open(path, "w", encoding="utf-8").write(text.replace("<StringValue>Open FX8 page</StringValue>",
                                                             "<StringValue>Open FX8 pages</StringValue>"))
        result = run_check("check_functionkeys", os.path.join(tree, "functionkeys"), tree)
    expected = "'F Key Functions' offers 'Open FX8 pages', which functionkeydefinitions.xml does not define"
    if result.returncode == 0 or expected not in result.stdout:
        print(f"a table that lost a function: expected {expected!r}, got:\n{result.stdout}")
        return 1
    return 0


def main(argv):
    system = argv[1]
    status = check_built_and_broken("check_functionkeys", "functionkeys", system, FAULTS)
    return 1 if status or table_lost_a_function(system) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
